#include "peers/rig/rig_session.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "common/text.h"
#include "peers/rig/rig_protocol.h"

namespace peers::rig {
namespace {

using Clock = std::chrono::steady_clock;

// How long one wait lasts before a stop is looked at.
constexpr std::chrono::milliseconds kStopSlice{100};

// A reply larger than this is no reply of the protocol.
constexpr std::size_t kMaxReply = 4096;

class Connection {
public:
    Connection(platform::TcpConnector& tcp, const Endpoint& endpoint, const std::atomic<bool>* stop)
        : tcp_(tcp), endpoint_(endpoint), stop_(stop) {
        Connect();
    }
    bool Connected() const { return stream_ != nullptr; }

    // Sends one command and waits for its whole reply. The daemon now and
    // then drops a fresh connection unanswered when connections follow each
    // other closely: a connection that closes before its first reply is made
    // once more and the command sent again (each command here may come
    // twice). A daemon that is gone by then is still "no answer".
    std::variant<Reply, Failure> Exchange(std::string_view command) {
        std::variant<Reply, Failure> result = ExchangeOnce(command);
        if (std::holds_alternative<Failure>(result) && closedUnanswered_ && !answered_ && !renewed_) {
            renewed_ = true;
            if (Connect()) result = ExchangeOnce(command);
        }
        if (std::holds_alternative<Reply>(result)) answered_ = true;
        return result;
    }

    // An exchange whose reply must be RPRT 0.
    std::variant<Reply, Failure> Command(std::string_view command) {
        std::variant<Reply, Failure> result = Exchange(command);
        if (const Reply* reply = std::get_if<Reply>(&result); reply && reply->code != 0) {
            return Failure{Failure::Kind::Refused, reply->code};
        }
        return result;
    }

private:
    bool Connect() {
        stream_.reset();
        received_.clear();
        auto connected = tcp_.Connect(endpoint_.host, endpoint_.port, kConnectTimeout);
        if (auto* stream = std::get_if<std::unique_ptr<platform::TcpStream>>(&connected)) stream_ = std::move(*stream);
        return stream_ != nullptr;
    }

    std::variant<Reply, Failure> ExchangeOnce(std::string_view command) {
        closedUnanswered_ = false;
        const Clock::time_point deadline = Clock::now() + kReplyTimeout;
        if (!stream_->Send(command, kReplyTimeout)) {
            closedUnanswered_ = true;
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
            if (left <= std::chrono::milliseconds::zero() || received_.size() > kMaxReply || Stopped()) {
                return Failure{Failure::Kind::NoAnswer};
            }
            auto got = stream_->Receive(std::min(left, kStopSlice));
            if (auto* bytes = std::get_if<std::string>(&got)) {
                received_ += *bytes;
            } else if (std::get<platform::TcpFailure>(got) != platform::TcpFailure::TimedOut) {
                closedUnanswered_ = received_.empty();
                return Failure{Failure::Kind::NoAnswer};
            }
        }
    }

    bool Stopped() const { return stop_ != nullptr && stop_->load(); }

    platform::TcpConnector& tcp_;
    Endpoint endpoint_;
    const std::atomic<bool>* stop_;
    std::unique_ptr<platform::TcpStream> stream_;
    std::string received_;
    bool answered_ = false;          // a reply came on this exchange's connection
    bool closedUnanswered_ = false;  // the last command's connection closed before any byte of its reply
    bool renewed_ = false;           // the connection was made once more
};

}  // namespace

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
    Connection connection(tcp, endpoint, stop);
    if (!connection.Connected()) return Failure{Failure::Kind::NoConnection};
    const std::variant<Reply, Failure> frequency = connection.Command(SetFrequencyCommand(hz));
    if (const auto* failed = std::get_if<Failure>(&frequency)) return *failed;
    if (!mode) return std::nullopt;
    const std::variant<Reply, Failure> set = connection.Command(SetModeCommand(*mode));
    if (const auto* failed = std::get_if<Failure>(&set)) return *failed;
    return std::nullopt;
}

std::variant<Reading, Failure> Read(platform::TcpConnector& tcp, const Endpoint& endpoint, const std::atomic<bool>* stop) {
    Connection connection(tcp, endpoint, stop);
    if (!connection.Connected()) return Failure{Failure::Kind::NoConnection};
    std::variant<Reply, Failure> frequency = connection.Command(kGetFrequencyCommand);
    if (auto* failed = std::get_if<Failure>(&frequency)) return *failed;
    const std::optional<long long> hz = FrequencyOf(std::get<Reply>(frequency));
    if (!hz) return Failure{Failure::Kind::NoAnswer};
    std::variant<Reply, Failure> mode = connection.Command(kGetModeCommand);
    if (auto* failed = std::get_if<Failure>(&mode)) return *failed;
    return Reading{*hz, ModeOf(std::get<Reply>(mode)).value_or(std::string())};
}

}  // namespace peers::rig
