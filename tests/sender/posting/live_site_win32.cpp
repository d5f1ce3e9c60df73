#include <winsock2.h>
#include <windows.h>

#include <fstream>
#include <string>

#include "common/text.h"
#include "live_site.h"
#include "platform/win32/http_client.h"

namespace posting_test {
namespace {

// A listening loopback socket on a free port (backlog only, never accepted).
SOCKET ListenOnLoopback(int& port) {
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    if (!started) return INVALID_SOCKET;
    const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    if (s == INVALID_SOCKET || bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(s, 8) != 0 || getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (s != INVALID_SOCKET) closesocket(s);
        return INVALID_SOCKET;
    }
    port = ntohs(address.sin_port);
    return s;
}

}  // namespace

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

SilentServer::SilentServer() { socket_ = static_cast<long long>(ListenOnLoopback(port_)); }

SilentServer::~SilentServer() {
    if (static_cast<SOCKET>(socket_) != INVALID_SOCKET) closesocket(static_cast<SOCKET>(socket_));
}

int ClosedPort() {
    int port = 0;
    const SOCKET s = ListenOnLoopback(port);
    if (s != INVALID_SOCKET) closesocket(s);
    return port;
}

}  // namespace posting_test
