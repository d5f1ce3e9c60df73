#pragma once

// The headless TCP connector: daemons a test registers by host and port,
// each a function from what was sent to what it answers, and a record of
// every connection and of what was sent on it. Nothing waits: a read with
// nothing to give times out at once. Safe to use from a worker thread while
// the test reads the record.

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/tcp_stream.h"

namespace platform::headless {

class ScriptedTcp : public TcpConnector {
public:
    // What a daemon answers to one send; nullopt: nothing (the read times
    // out).
    using Daemon = std::function<std::optional<std::string>(std::string_view sent)>;

    // A daemon listening on `port` of `host`; a connect to any other place
    // fails with NoConnection.
    void Listen(std::u16string host, int port, Daemon daemon);
    // The daemon closes its connections (reads after what it sent fail with
    // Closed) and takes no more.
    void Stop(const std::u16string& host, int port);

    // Connections opened so far, and every send on them, in order.
    int Connections() const;
    std::vector<std::string> Sent() const;

    std::variant<std::unique_ptr<TcpStream>, TcpFailure> Connect(std::u16string_view host, int port,
                                                                 std::chrono::milliseconds timeout) override;

private:
    struct Endpoint {
        Daemon daemon;
        bool stopped = false;
    };
    class Stream;
    mutable std::mutex mutex_;
    std::map<std::pair<std::u16string, int>, Endpoint> endpoints_;
    int connections_ = 0;
    std::vector<std::string> sent_;
};

}  // namespace platform::headless
