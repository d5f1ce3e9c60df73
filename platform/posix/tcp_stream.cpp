/*
 * Opens TCP connections and moves bytes over them, with each wait in poll() bound by a deadline.
 * The connector resolves the host, tries its addresses in turn and hands the first connected
 * socket to a stream object, which owns it from then on. The sockets are non-blocking: sending and
 * receiving try the operation first and wait only when the kernel says it would block. A call
 * fixes its deadline once at its start, so its retries share one time budget.
 */
#include "platform/posix/tcp_stream.h"

#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "common/text.h"

namespace platform::posix {
namespace {

using Clock = std::chrono::steady_clock;

// The milliseconds left until `deadline`, for poll().
int RemainingMs(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A negative time would make poll() wait without end, so a passed deadline gives 0, which
    // merely looks at the present state.
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for `events` on `fd` until the deadline; false when it passed (or
// the wait failed). A signal does not cut the wait short.
bool WaitFor(int fd, short events, Clock::time_point deadline, short& seen) {
    for (;;) {
        pollfd entry{fd, events, 0};
        // The time left is worked out anew each round, so a wait resumed after a signal does not
        // get its full time again.
        const int ready = poll(&entry, 1, RemainingMs(deadline));
        if (ready > 0) {
            // poll() also reports errors and hang-ups that were not asked for, so true means
            // "something happened", not "ready for the wanted event".
            seen = entry.revents;
            return true;
        }
        if (ready == 0 || errno != EINTR) return false;
    }
}

// Owns the descriptor and closes it in the destructor, hence no copies. The socket must be
// non-blocking, or send() and recv() could outlast the deadline.
class PosixTcpStream : public TcpStream {
public:
    explicit PosixTcpStream(int fd) : fd_(fd) {}
    ~PosixTcpStream() override { close(fd_); }
    PosixTcpStream(const PosixTcpStream&) = delete;
    PosixTcpStream& operator=(const PosixTcpStream&) = delete;

    // True means the kernel took all the bytes, not that the peer has them. After false, a first
    // part may already be on its way.
    bool Send(std::string_view bytes, std::chrono::milliseconds timeout) override {
        const Clock::time_point deadline = Clock::now() + timeout;
        while (!bytes.empty()) {
            // No SIGPIPE for a peer that went away: it is a failed send.
            const ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (sent > 0) {
                // The kernel may take less than offered: of 10 bytes with 4 taken, the next round
                // sends the other 6.
                bytes.remove_prefix(static_cast<std::size_t>(sent));
                continue;
            }
            if (sent < 0 && errno == EINTR) continue;
            if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                short seen = 0;
                if (!WaitFor(fd_, POLLOUT, deadline, seen) || (seen & (POLLERR | POLLHUP))) return false;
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
            // Reading comes before waiting, so data already there is returned even with a time-out
            // of 0. One call gives at most 4096 bytes and keeps no message borders; the caller
            // joins the pieces.
            const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
            if (got > 0) return std::string(buffer, static_cast<std::size_t>(got));
            if (got == 0) return TcpFailure::Closed;
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) return TcpFailure::Closed;
            short seen = 0;
            // What was seen needs no test here: after an error or hang-up the next recv() tells
            // which it is.
            if (!WaitFor(fd_, POLLIN, deadline, seen)) return TcpFailure::TimedOut;
        }
    }

private:
    int fd_;
};

// One connect attempt to one address, without blocking past the deadline.
int ConnectTo(const addrinfo& address, Clock::time_point deadline) {
    const int fd = socket(address.ai_family, address.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, address.ai_protocol);
    if (fd < 0) return -1;
    if (connect(fd, address.ai_addr, address.ai_addrlen) != 0) {
        short seen = 0;
        int error = 0;
        socklen_t length = sizeof error;
        // errno is read first, before another call can overwrite it. A writable socket only means
        // that the attempt has ended; SO_ERROR tells how, with 0 for a connection.
        if (errno != EINPROGRESS || !WaitFor(fd, POLLOUT, deadline, seen) ||
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
            close(fd);
            return -1;
        }
    }
    // Each command is one short line: send it at once.
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    return fd;
}

}  // namespace

std::variant<std::unique_ptr<TcpStream>, TcpFailure> PosixTcpConnector::Connect(std::u16string_view host, int port,
                                                                                std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    if (host.empty() || port <= 0 || port > 65535) return TcpFailure::NoConnection;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const std::string service = std::to_string(port);
    if (getaddrinfo(common::ToUtf8(host).c_str(), service.c_str(), &hints, &found) != 0 || found == nullptr) {
        return TcpFailure::NoConnection;
    }
    int fd = -1;
    // All addresses share one deadline, so a first address that uses up the time leaves the later
    // ones a wait of 0.
    for (const addrinfo* address = found; address != nullptr && fd < 0; address = address->ai_next) {
        fd = ConnectTo(*address, deadline);
    }
    // ConnectTo reads the addresses out of this list, so it is freed only after the last attempt.
    freeaddrinfo(found);
    if (fd < 0) return TcpFailure::NoConnection;
    return std::unique_ptr<TcpStream>(std::make_unique<PosixTcpStream>(fd));
}

}  // namespace platform::posix
