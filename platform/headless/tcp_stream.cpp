/*
 * Connects streams to daemon functions held in a map by host and port, all in process with no
 * socket. Connect hands out a Stream that keeps only its key and a reference to the connector, so
 * each Send and Receive looks the endpoint up again and notices a later Stop or Listen. Send runs
 * the daemon on the spot and adds its answer to the stream's inbox, which Receive empties. The
 * connector's one mutex guards all of this, and a stream must not outlive its connector.
 */
#include "platform/headless/tcp_stream.h"

namespace platform::headless {

class ScriptedTcp::Stream : public TcpStream {
public:
    Stream(ScriptedTcp& owner, std::pair<std::u16string, int> endpoint) : owner_(owner), endpoint_(std::move(endpoint)) {}

    bool Send(std::string_view bytes, std::chrono::milliseconds) override {
        std::lock_guard lock(owner_.mutex_);
        const auto found = owner_.endpoints_.find(endpoint_);
        if (found == owner_.endpoints_.end() || found->second.stopped) return false;
        owner_.sent_.emplace_back(bytes);
        // The daemon runs while the mutex is held, and std::mutex is not recursive, so a daemon
        // must not call back into the connector or its streams.
        if (std::optional<std::string> answer = found->second.daemon(bytes)) inbox_ += *answer;
        return true;
    }

    std::variant<std::string, TcpFailure> Receive(std::chrono::milliseconds) override {
        std::lock_guard lock(owner_.mutex_);
        // The inbox is looked at before the endpoint, so answers taken before a Stop can still be
        // read. Sends answered "a" and "b" come back as one read, "ab".
        if (!inbox_.empty()) return std::exchange(inbox_, std::string());
        const auto found = owner_.endpoints_.find(endpoint_);
        if (found == owner_.endpoints_.end() || found->second.stopped) return TcpFailure::Closed;
        return TcpFailure::TimedOut;
    }

private:
    ScriptedTcp& owner_;
    std::pair<std::u16string, int> endpoint_;
    std::string inbox_;
};

void ScriptedTcp::Listen(std::u16string host, int port, Daemon daemon) {
    std::lock_guard lock(mutex_);
    // Listening again on the same place replaces the daemon and clears the stop, which also
    // revives streams already open to it.
    endpoints_[{std::move(host), port}] = Endpoint{std::move(daemon), false};
}

void ScriptedTcp::Stop(const std::u16string& host, int port) {
    std::lock_guard lock(mutex_);
    const auto found = endpoints_.find({host, port});
    if (found != endpoints_.end()) found->second.stopped = true;
}

int ScriptedTcp::Connections() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

std::vector<std::string> ScriptedTcp::Sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
}

std::variant<std::unique_ptr<TcpStream>, TcpFailure> ScriptedTcp::Connect(std::u16string_view host, int port,
                                                                        std::chrono::milliseconds) {
    std::lock_guard lock(mutex_);
    std::pair<std::u16string, int> endpoint{std::u16string(host), port};
    const auto found = endpoints_.find(endpoint);
    if (found == endpoints_.end() || found->second.stopped) return TcpFailure::NoConnection;
    ++connections_;
    return std::unique_ptr<TcpStream>(std::make_unique<Stream>(*this, std::move(endpoint)));
}

}  // namespace platform::headless
