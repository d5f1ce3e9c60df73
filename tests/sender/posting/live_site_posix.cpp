#include "common/text.h"
#include "live_site.h"
#include "platform/posix/http_client.h"
#include "tests/tools/standins/standin_process.h"

namespace posting_test {

std::u16string StandinBase() {
    // One site per test process, ended by SIGTERM when the process ends.
    static standin_test::StandinProcess site(
        {"--port", "0", "--seed", "7", "--refresh", "0", "--traffic", "0", "--relay-call", "JA1ZLK"},
        {"ORVANE_STANDIN_PASSWORD=orvane-pw", "ORVANE_STANDIN_RELAY_PASSWORD=relaypw"});
    return common::FromUtf8(site.BaseAddress());
}

std::unique_ptr<platform::HttpClient> MakeHttpClient(std::chrono::milliseconds timeout) {
    // Static because the client is handed this object and is used after the function returns.
    static platform::posix::PlainWait wait;
    return std::make_unique<platform::posix::CurlHttpClient>(wait, timeout);
}

}  // namespace posting_test
