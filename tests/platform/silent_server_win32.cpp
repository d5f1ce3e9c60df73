/*
 * Does the same over Winsock: a listener on a free loopback port that never accepts, held for a
 * SilentServer's lifetime or closed at once by ClosedPort.
 */
#include <winsock2.h>

#include "common/text.h"
#include "tests/platform/silent_server.h"

namespace test_support {
namespace {

// A listening loopback socket on a free port; its connections wait in the
// backlog, never accepted.
SOCKET ListenOnLoopback(int& port) {
    // Winsock must be started before the first socket call. The static runs this once per process
    // and remembers a failure, which every later call then reports.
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

SilentServer::SilentServer() { socket_ = static_cast<long long>(ListenOnLoopback(port_)); }

// Cast back before comparing: in a 32-bit build INVALID_SOCKET widens to 4294967295 in socket_,
// not to -1.
SilentServer::~SilentServer() {
    if (static_cast<SOCKET>(socket_) != INVALID_SOCKET) closesocket(static_cast<SOCKET>(socket_));
}

std::u16string SilentServer::Url(std::u16string_view path) const {
    return u"http://127.0.0.1:" + common::ToText(port_) + std::u16string(path);
}

int ClosedPort() {
    int port = 0;
    const SOCKET s = ListenOnLoopback(port);
    if (s != INVALID_SOCKET) closesocket(s);
    return port;
}

}  // namespace test_support
