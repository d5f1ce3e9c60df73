#include "peers/rig/rig_session.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <thread>

#include "common/text.h"
#include "peers/rig/rig_protocol.h"

namespace peers::rig {
namespace {

using Clock = std::chrono::steady_clock;

// How long one wait lasts before a stop is looked at.
constexpr std::chrono::milliseconds kStopSlice{100};
// A reply larger than this is no reply of the protocol.
constexpr std::size_t kMaxReply = 4096;
// The pause before a dropped connection is made again, so the daemon has
// finished with the one it dropped.
constexpr std::chrono::milliseconds kRenewPause{20};

}  // namespace

// One connection to the daemon, and the exchange of one command on it.
class RigSession::Connection {
public:
    Connection(platform::TcpConnector& tcp, Endpoint endpoint) : tcp_(tcp), endpoint_(std::move(endpoint)) {}
    const Endpoint& Where() const { return endpoint_; }
    bool Open() {
        received_.clear();
        auto connected = tcp_.Connect(endpoint_.host, endpoint_.port, kConnectTimeout);
        stream_.reset();
        if (auto* stream = std::get_if<std::unique_ptr<platform::TcpStream>>(&connected)) stream_ = std::move(*stream);
        return stream_ != nullptr;
    }

    // Sends one command and waits for its whole reply. `closedUnanswered`
    // tells whether the connection closed before any byte of it came.
    std::variant<Reply, Failure> Exchange(std::string_view command, const std::atomic<bool>* stop, bool& closedUnanswered) {
        closedUnanswered = false;
        const Clock::time_point deadline = Clock::now() + kReplyTimeout;
        if (!stream_->Send(command, kReplyTimeout)) {
            closedUnanswered = true;
            return Failure{Failure::Kind::NoAnswer};
        }
        for (;;) {
            if (const std::size_t length = ReplyLength(received_)) {
                std::optional<Reply> reply = ParseReply(std::string_view(received_).substr(0, length));
                received_.erase(0, length);
                if (!reply) return Failure{Failure::Kind::NoAnswer};
                return *reply;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left <= std::chrono::milliseconds::zero() || received_.size() > kMaxReply || (stop != nullptr && *stop)) {
                return Failure{Failure::Kind::NoAnswer};
            }
            auto got = stream_->Receive(std::min(left, kStopSlice));
            if (auto* bytes = std::get_if<std::string>(&got)) {
                received_ += *bytes;
            } else if (std::get<platform::TcpFailure>(got) != platform::TcpFailure::TimedOut) {
                closedUnanswered = received_.empty();
                return Failure{Failure::Kind::NoAnswer};
            }
        }
    }

private:
    platform::TcpConnector& tcp_;
    Endpoint endpoint_;
    std::unique_ptr<platform::TcpStream> stream_;
    std::string received_;
};

RigSession::RigSession(platform::TcpConnector& tcp) : tcp_(tcp) {}

RigSession::~RigSession() = default;

std::optional<Failure> RigSession::Connect(const Endpoint& endpoint) {
    if (connection_ && connection_->Where() == endpoint) return std::nullopt;
    connection_ = std::make_unique<Connection>(tcp_, endpoint);
    if (connection_->Open()) return std::nullopt;
    connection_.reset();
    return Failure{Failure::Kind::NoConnection};
}

std::variant<Reply, Failure> RigSession::Command(std::string_view command, const std::atomic<bool>* stop) {
    bool closedUnanswered = false;
    std::variant<Reply, Failure> result = connection_->Exchange(command, stop, closedUnanswered);
    // A connection that closes before any of the reply came (one kept from
    // an earlier exchange that the daemon has let go, or a fresh one it
    // dropped: it now and then drops connections that follow each other
    // closely) is made once more and the command sent again; each command
    // here may come twice. A daemon that is gone by then is "no answer".
    if (closedUnanswered && (stop == nullptr || !*stop)) {
        std::this_thread::sleep_for(kRenewPause);
        if (connection_->Open()) result = connection_->Exchange(command, stop, closedUnanswered);
    }
    if (const Reply* reply = std::get_if<Reply>(&result); reply && reply->code != 0) {
        return Failure{Failure::Kind::Refused, reply->code};
    }
    // After a stall or a broken reply the connection's state is unknown (a
    // late answer would be taken for the next one's): the next exchange
    // connects anew. An error reply leaves it in step.
    if (std::holds_alternative<Failure>(result)) connection_.reset();
    return result;
}

std::optional<Failure> RigSession::Tune(const Endpoint& endpoint, long long hz, const std::optional<std::string>& mode,
                                        const std::atomic<bool>* stop) {
    if (std::optional<Failure> failed = Connect(endpoint)) return failed;
    const std::variant<Reply, Failure> frequency = Command(SetFrequencyCommand(hz), stop);
    if (const auto* failed = std::get_if<Failure>(&frequency)) return *failed;
    if (!mode) return std::nullopt;
    const std::variant<Reply, Failure> set = Command(SetModeCommand(*mode), stop);
    if (const auto* failed = std::get_if<Failure>(&set)) return *failed;
    return std::nullopt;
}

std::variant<Reading, Failure> RigSession::Read(const Endpoint& endpoint, const std::atomic<bool>* stop) {
    if (std::optional<Failure> failed = Connect(endpoint)) return *failed;
    const std::variant<Reply, Failure> frequency = Command(kGetFrequencyCommand, stop);
    if (const auto* failed = std::get_if<Failure>(&frequency)) return *failed;
    const std::optional<long long> hz = FrequencyOf(std::get<Reply>(frequency));
    if (!hz) {
        connection_.reset();
        return Failure{Failure::Kind::NoAnswer};
    }
    const std::variant<Reply, Failure> mode = Command(kGetModeCommand, stop);
    if (const auto* failed = std::get_if<Failure>(&mode)) return *failed;
    return Reading{*hz, ModeOf(std::get<Reply>(mode)).value_or(std::string())};
}

std::u16string FailureText(const Failure& failure) {
    switch (failure.kind) {
    case Failure::Kind::NoConnection: return u"リグに接続できません";
    case Failure::Kind::NoAnswer: return u"リグ応答なし";
    case Failure::Kind::Refused: return u"リグエラー (RPRT " + common::ToText(failure.code) + u")";
    }
    return {};
}

std::optional<Failure> Tune(platform::TcpConnector& tcp, const Endpoint& endpoint, long long hz,
                            const std::optional<std::string>& mode, const std::atomic<bool>* stop) {
    return RigSession(tcp).Tune(endpoint, hz, mode, stop);
}

std::variant<Reading, Failure> Read(platform::TcpConnector& tcp, const Endpoint& endpoint, const std::atomic<bool>* stop) {
    return RigSession(tcp).Read(endpoint, stop);
}

}  // namespace peers::rig
