#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "common/text.h"
#include "live_site.h"
#include "platform/posix/http_client.h"
#include "tests/tools/standins/standin_process.h"

namespace posting_test {
namespace {

// A listening loopback socket on a free port (backlog only, never accepted).
int ListenOnLoopback(int& port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(s, 8) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (s >= 0) close(s);
        return -1;
    }
    port = ntohs(address.sin_port);
    return s;
}

}  // namespace

std::u16string StandinBase() {
    // One site per test process, ended by SIGTERM when the process ends.
    static standin_test::StandinProcess site(
        {"--port", "0", "--seed", "7", "--refresh", "0", "--traffic", "0", "--relay-call", "JA1ZLK"},
        {"ORVANE_STANDIN_PASSWORD=orvane-pw", "ORVANE_STANDIN_RELAY_PASSWORD=relaypw"});
    return common::FromUtf8(site.BaseAddress());
}

std::unique_ptr<platform::HttpClient> MakeHttpClient(std::chrono::milliseconds timeout) {
    static platform::posix::PlainWait wait;
    return std::make_unique<platform::posix::CurlHttpClient>(wait, timeout);
}

SilentServer::SilentServer() { socket_ = ListenOnLoopback(port_); }

SilentServer::~SilentServer() {
    if (socket_ >= 0) close(static_cast<int>(socket_));
}

int ClosedPort() {
    int port = 0;
    const int s = ListenOnLoopback(port);
    if (s >= 0) close(s);
    return port;
}

}  // namespace posting_test
