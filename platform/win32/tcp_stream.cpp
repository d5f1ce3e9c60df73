#include "platform/win32/tcp_stream.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <string>

#include "platform/win32/wide_text.h"

namespace platform::win32 {
namespace {

using Clock = std::chrono::steady_clock;

timeval Remaining(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now()).count();
    const long long micros = left > 0 ? left : 0;
    return timeval{static_cast<long>(micros / 1000000), static_cast<long>(micros % 1000000)};
}

enum class Ready { Yes, TimedOut, Failed };

// Waits until `s` can be written (`write`) or read, until the deadline. A
// socket in the exception set (a refused connect) counts as failed.
Ready WaitFor(SOCKET s, bool write, Clock::time_point deadline) {
    fd_set wanted;
    fd_set failed;
    FD_ZERO(&wanted);
    FD_ZERO(&failed);
    FD_SET(s, &wanted);
    FD_SET(s, &failed);
    timeval left = Remaining(deadline);
    const int ready = select(0, write ? nullptr : &wanted, write ? &wanted : nullptr, &failed, &left);
    if (ready == 0) return Ready::TimedOut;
    if (ready < 0 || FD_ISSET(s, &failed)) return Ready::Failed;
    return Ready::Yes;
}

class WinsockTcpStream : public TcpStream {
public:
    explicit WinsockTcpStream(SOCKET s) : socket_(s) {}
    ~WinsockTcpStream() override { closesocket(socket_); }
    WinsockTcpStream(const WinsockTcpStream&) = delete;
    WinsockTcpStream& operator=(const WinsockTcpStream&) = delete;

    bool Send(std::string_view bytes, std::chrono::milliseconds timeout) override {
        const Clock::time_point deadline = Clock::now() + timeout;
        while (!bytes.empty()) {
            const int sent = send(socket_, bytes.data(), static_cast<int>(bytes.size()), 0);
            if (sent > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(sent));
                continue;
            }
            if (sent == SOCKET_ERROR && WSAGetLastError() == WSAEWOULDBLOCK) {
                if (WaitFor(socket_, true, deadline) != Ready::Yes) return false;
                continue;
            }
            return false;
        }
        return true;
    }

    std::variant<std::string, TcpFailure> Receive(std::chrono::milliseconds timeout) override {
        const Clock::time_point deadline = Clock::now() + timeout;
        char buffer[4096];
        for (;;) {
            const int got = recv(socket_, buffer, sizeof buffer, 0);
            if (got > 0) return std::string(buffer, static_cast<std::size_t>(got));
            if (got == 0) return TcpFailure::Closed;
            if (WSAGetLastError() != WSAEWOULDBLOCK) return TcpFailure::Closed;
            const Ready ready = WaitFor(socket_, false, deadline);
            if (ready == Ready::TimedOut) return TcpFailure::TimedOut;
            if (ready == Ready::Failed) return TcpFailure::Closed;
        }
    }

private:
    SOCKET socket_;
};

// One connect attempt to one address, without blocking past the deadline.
SOCKET ConnectTo(const ADDRINFOW& address, Clock::time_point deadline) {
    const SOCKET s = socket(address.ai_family, address.ai_socktype, address.ai_protocol);
    if (s == INVALID_SOCKET) return s;
    u_long nonBlocking = 1;
    bool connected = ioctlsocket(s, FIONBIO, &nonBlocking) == 0;
    if (connected && connect(s, address.ai_addr, static_cast<int>(address.ai_addrlen)) == SOCKET_ERROR) {
        int error = 0;
        int length = sizeof error;
        connected = WSAGetLastError() == WSAEWOULDBLOCK && WaitFor(s, true, deadline) == Ready::Yes &&
                    getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&error), &length) == 0 && error == 0;
    }
    if (!connected) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    // Each command is one short line: send it at once.
    const BOOL on = TRUE;
    setsockopt(s, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&on), sizeof on);
    return s;
}

}  // namespace

WinsockTcpConnector::WinsockTcpConnector() {
    WSADATA data;
    started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

WinsockTcpConnector::~WinsockTcpConnector() {
    if (started_) WSACleanup();
}

std::variant<std::unique_ptr<TcpStream>, TcpFailure> WinsockTcpConnector::Connect(std::u16string_view host, int port,
                                                                                  std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    if (!started_ || host.empty() || port <= 0 || port > 65535) return TcpFailure::NoConnection;
    ADDRINFOW hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    hints.ai_flags = AI_NUMERICSERV;
    ADDRINFOW* found = nullptr;
    const std::wstring name = ToWide(host);
    const std::wstring service = std::to_wstring(port);
    if (GetAddrInfoW(name.c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr) return TcpFailure::NoConnection;
    SOCKET s = INVALID_SOCKET;
    for (const ADDRINFOW* address = found; address != nullptr && s == INVALID_SOCKET; address = address->ai_next) {
        s = ConnectTo(*address, deadline);
    }
    FreeAddrInfoW(found);
    if (s == INVALID_SOCKET) return TcpFailure::NoConnection;
    return std::unique_ptr<TcpStream>(std::make_unique<WinsockTcpStream>(s));
}

}  // namespace platform::win32
