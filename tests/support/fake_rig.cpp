/*
 * Runs a small line-based TCP server on one background thread, so that tests can see how a client
 * copes with faulty answers. The constructor binds a loopback port and starts Serve(), which polls
 * the listener and the open connections in turn and treats each complete line as the chosen manner
 * demands. The test's thread and the server share the lines, the connection count and the release
 * flag under one mutex, while the stop flag is atomic. The destructor stops the loop and joins it
 * before the listener is closed.
 */
#include "tests/support/fake_rig.h"

#ifdef _WIN32
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace test_support {
namespace {

#ifdef _WIN32
using Socket = SOCKET;
constexpr Socket kNoSocket = INVALID_SOCKET;
void CloseSocket(Socket s) { closesocket(s); }
#else
using Socket = int;
constexpr Socket kNoSocket = -1;
void CloseSocket(Socket s) { close(s); }
#endif

// Whether `s` has something to read within `ms` (a connection to accept, or bytes).
bool Readable(Socket s, int ms) {
#ifdef _WIN32
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    // The wait is given in microseconds, so 5 ms becomes 5000; `ms` has to stay below 1000 to fit
    // this field.
    timeval wait{0, ms * 1000};
    return select(0, &set, nullptr, nullptr, &wait) > 0;
#else
    pollfd entry{s, POLLIN, 0};
    return poll(&entry, 1, ms) > 0;
#endif
}

}  // namespace

FakeRig::FakeRig(Manner manner) : manner_(manner) {
#ifdef _WIN32
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
#endif
    const Socket s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
#ifdef _WIN32
    int length = sizeof address;
#else
    socklen_t length = sizeof address;
#endif
    // The port was left at 0, so bind lets the system pick a free one, and getsockname reads back
    // which it was.
    if (s == kNoSocket || bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(s, 8) != 0 ||
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (s != kNoSocket) CloseSocket(s);
        return;
    }
    listener_ = static_cast<long long>(s);
    port_ = ntohs(address.sin_port);
    // Started last, because Serve() reads listener_ without a lock.
    server_ = std::thread([this] { Serve(); });
}

FakeRig::~FakeRig() {
    stop_ = true;
    changed_.notify_all();
    // There is no thread to join when the constructor gave up early.
    if (server_.joinable()) server_.join();
    if (listener_ != -1) CloseSocket(static_cast<Socket>(listener_));
#ifdef _WIN32
    WSACleanup();
#endif
}

std::vector<std::string> FakeRig::Lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

int FakeRig::Connections() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

bool FakeRig::AwaitLines(std::size_t count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // The wait lets go of the mutex so that Serve() can add lines, and the count is checked again
    // at every wake-up and at the time limit.
    return changed_.wait_for(lock, limit, [&] { return lines_.size() >= count; });
}

void FakeRig::Release() {
    {
        std::lock_guard lock(mutex_);
        released_ = true;
    }
    changed_.notify_all();
}

void FakeRig::Serve() {
    const Socket listener = static_cast<Socket>(listener_);
    std::vector<Socket> connections;
    // These three vectors share one index per connection. A closed connection keeps its slot as
    // kNoSocket, so index 0 stays the first one accepted.
    std::vector<std::string> pending;  // each connection's unfinished line
    std::vector<int> owed;             // answers a holding daemon still owes
    while (!stop_) {
        if (Readable(listener, 0)) {
            const Socket accepted = accept(listener, nullptr, nullptr);
            if (accepted != kNoSocket) {
                {
                    std::lock_guard lock(mutex_);
                    ++connections_;
                }
                connections.push_back(accepted);
                pending.emplace_back();
                owed.push_back(0);
            }
        }
        bool released = false;
        {
            std::lock_guard lock(mutex_);
            released = released_;
        }
        for (std::size_t i = 0; i < connections.size(); ++i) {
            if (connections[i] == kNoSocket) continue;
            if (Readable(connections[i], 5)) {
                char buffer[512];
                const int got = static_cast<int>(recv(connections[i], buffer, sizeof buffer, 0));
                // A peer that closed also counts as readable; recv then gives 0.
                if (got <= 0) {
                    CloseSocket(connections[i]);
                    connections[i] = kNoSocket;
                    continue;
                }
                pending[i].append(buffer, static_cast<std::size_t>(got));
                // TCP keeps no line bounds: "f\nm" yields the line "f" now, and "m" waits for its
                // line end.
                for (std::size_t end; (end = pending[i].find('\n')) != std::string::npos;) {
                    {
                        std::lock_guard lock(mutex_);
                        lines_.push_back(pending[i].substr(0, end));
                    }
                    changed_.notify_all();
                    pending[i].erase(0, end + 1);
                    if (manner_ == Manner::Refuses) send(connections[i], "RPRT -1\n", 8, 0);
                    if (manner_ == Manner::Holds) ++owed[i];
                    if (manner_ == Manner::DropsFirst && i == 0) {
                        CloseSocket(connections[i]);
                        connections[i] = kNoSocket;
                        break;
                    }
                    if (manner_ == Manner::DropsFirst) send(connections[i], "RPRT 0\n", 7, 0);
                }
                if (connections[i] == kNoSocket) continue;
            }
            // Three lines held before the release leave owed at 3, so three answers go out in the
            // first pass that sees the flag.
            for (; released && owed[i] > 0; --owed[i]) send(connections[i], "RPRT 0\n", 7, 0);
        }
    }
    for (Socket s : connections) {
        if (s != kNoSocket) CloseSocket(s);
    }
}

}  // namespace test_support
