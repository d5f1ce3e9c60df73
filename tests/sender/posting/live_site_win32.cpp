#include <fstream>
#include <string>

#include "common/text.h"
#include "live_site.h"
#include "platform/win32/http_client.h"

namespace posting_test {

std::u16string StandinBase() {
    // The test's fixture started the Linux stand-in and wrote its address here.
    std::ifstream file(POSTING_STANDIN_ADDRESS_FILE);
    std::string line;
    std::getline(file, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return common::FromUtf8(line);
}

std::unique_ptr<platform::HttpClient> MakeHttpClient(std::chrono::milliseconds timeout) {
    return std::make_unique<platform::win32::WinHttpClient>(timeout);
}

}  // namespace posting_test
