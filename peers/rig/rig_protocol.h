#pragma once

// The rig daemon's network protocol, as the programs speak it: one command a
// line, each with the "+" prefix that asks for the extended reply form, so
// every reply ends in its "RPRT n" line and an error is told apart from a
// value.
//
//   +F 7025000      set_freq: 7025000        +f     get_freq:
//                   RPRT 0                          Frequency: 7025000
//                                                   RPRT 0

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace peers::rig {

// Sets the radio's frequency, in Hz.
std::string SetFrequencyCommand(long long hz);
// Sets the radio's mode (a daemon mode name such as "CW" or "PKTUSB") with
// passband 0: the radio's normal width for that mode.
std::string SetModeCommand(std::string_view mode);
inline constexpr std::string_view kGetFrequencyCommand = "+f\n";
inline constexpr std::string_view kGetModeCommand = "+m\n";

// One extended reply: its "Key: value" lines and its RPRT code (0 done,
// negative: the daemon's error number).
struct Reply {
    int code = 0;
    std::vector<std::pair<std::string, std::string>> values;
    // The value of the first line with this key; nullopt when there is none.
    std::optional<std::string> Value(std::string_view key) const;
};

// The length of the first whole reply at the start of `received` (up to and
// with its RPRT line's end); 0 while no RPRT line has ended yet.
std::size_t ReplyLength(std::string_view received);
// The reply in `text` (one whole reply as ReplyLength measured it); nullopt
// when its RPRT line carries no number.
std::optional<Reply> ParseReply(std::string_view text);

// The "Frequency" value in Hz (a decimal value is rounded); nullopt when the
// reply has none that is a number.
std::optional<long long> FrequencyOf(const Reply& reply);
// The "Mode" value; nullopt when the reply has none or it is empty.
std::optional<std::string> ModeOf(const Reply& reply);

}  // namespace peers::rig
