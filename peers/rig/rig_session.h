#pragma once

// The exchanges with the rig daemon, on the caller's thread: the commands
// one after the other, each waiting for its reply. Connect and each reply
// have short time-outs, so a daemon that is missing, stalled or gone costs
// about a second at most; the first failure ends the exchange. RigLink runs
// these off the window's thread.

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "peers/rig/rig_protocol.h"
#include "peers/rig/rig_settings.h"
#include "platform/tcp_stream.h"

namespace peers::rig {

inline constexpr std::chrono::milliseconds kConnectTimeout{500};
inline constexpr std::chrono::milliseconds kReplyTimeout{1000};

// Why an exchange did not go through.
struct Failure {
    enum class Kind {
        NoConnection,  // nothing to connect to: no daemon, refused, no such host
        NoAnswer,      // connected, but a reply did not come (stalled, closed, or no reply of the protocol)
        Refused,       // the daemon answered with an error (RPRT code)
    };
    Kind kind = Kind::NoConnection;
    int code = 0;  // the RPRT code of Refused
    bool operator==(const Failure&) const = default;
};

// What the radio is set to.
struct Reading {
    long long hz = 0;
    std::string mode;  // the daemon's mode name ("USB", "CW", …)
    bool operator==(const Reading&) const = default;
};

// The status texts of each failure: "リグに接続できません", "リグ応答なし",
// "リグエラー (RPRT -1)".
std::u16string FailureText(const Failure& failure);

// A conversation with one daemon that keeps its connection from one
// exchange to the next (the daemon now and then drops a fresh connection
// that follows the last one closely, and connecting costs a round trip).
// After a stall or a broken reply, or for another place, it connects anew.
// One thread at a time.
class RigSession {
public:
    explicit RigSession(platform::TcpConnector& tcp);
    ~RigSession();
    RigSession(const RigSession&) = delete;
    RigSession& operator=(const RigSession&) = delete;

    // Sets the frequency, then (when given) the mode. `stop` set from
    // another thread ends a wait for a reply early, as NoAnswer.
    std::optional<Failure> Tune(const Endpoint& endpoint, long long hz, const std::optional<std::string>& mode,
                                const std::atomic<bool>* stop = nullptr);
    // Reads the frequency and the mode.
    std::variant<Reading, Failure> Read(const Endpoint& endpoint, const std::atomic<bool>* stop = nullptr);

private:
    class Connection;
    std::optional<Failure> Connect(const Endpoint& endpoint);
    // An exchange whose reply must be RPRT 0.
    std::variant<Reply, Failure> Command(std::string_view command, const std::atomic<bool>* stop);

    platform::TcpConnector& tcp_;
    std::unique_ptr<Connection> connection_;
};

// One exchange on a connection of its own, closed at its end.
std::optional<Failure> Tune(platform::TcpConnector& tcp, const Endpoint& endpoint, long long hz,
                            const std::optional<std::string>& mode, const std::atomic<bool>* stop = nullptr);
std::variant<Reading, Failure> Read(platform::TcpConnector& tcp, const Endpoint& endpoint,
                                    const std::atomic<bool>* stop = nullptr);

}  // namespace peers::rig
