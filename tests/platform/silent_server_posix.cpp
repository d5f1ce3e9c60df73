/*
 * Opens a loopback listener and never calls accept, so a client connects through the backlog and
 * then waits for an answer that does not come. A SilentServer keeps that socket until it is
 * destroyed, while ClosedPort closes it at once and hands back only the number.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "common/text.h"
#include "tests/platform/silent_server.h"

namespace test_support {
namespace {

// A listening loopback socket on a free port; its connections wait in the
// backlog, never accepted.
int ListenOnLoopback(int& port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so sin_port is 0 and bind picks a free port.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (s < 0 || bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(s, 8) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (s >= 0) close(s);
        return -1;
    }
    // getsockname put the chosen port into address. On failure port keeps the caller's 0.
    port = ntohs(address.sin_port);
    return s;
}

}  // namespace

SilentServer::SilentServer() { socket_ = ListenOnLoopback(port_); }

SilentServer::~SilentServer() {
    if (socket_ >= 0) close(static_cast<int>(socket_));
}

std::u16string SilentServer::Url(std::u16string_view path) const {
    return u"http://127.0.0.1:" + common::ToText(port_) + std::u16string(path);
}

int ClosedPort() {
    int port = 0;
    const int s = ListenOnLoopback(port);
    if (s >= 0) close(s);
    return port;
}

}  // namespace test_support
