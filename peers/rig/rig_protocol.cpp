/*
 * Builds the command lines for the rig daemon and takes its replies apart. Received bytes go first
 * to ReplyLength, which finds where a whole reply ends, then that part goes to ParseReply, and
 * FrequencyOf or ModeOf picks the value out of the result. Nothing is kept between calls, so the
 * caller holds the bytes of an unfinished reply.
 */
#include "peers/rig/rig_protocol.h"

#include <charconv>
#include <cmath>

namespace peers::rig {
namespace {

constexpr std::string_view kReportPrefix = "RPRT ";

// Takes the carriage return off as well, so lines ending in CR LF read the same as those ending in
// LF. The result is a view into the caller's text.
std::string_view TrimmedLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    return line;
}

// The whole text as one integer (an optional minus sign and digits).
std::optional<int> WholeInteger(std::string_view text) {
    // Nine characters at most keep the sum below within an int: 999999999 still fits.
    if (text.empty() || text.size() > 9) return std::nullopt;
    std::size_t i = text.front() == '-' ? 1 : 0;
    // A minus sign alone is no number.
    if (i == text.size()) return std::nullopt;
    int value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return text.front() == '-' ? -value : value;
}

}  // namespace

std::string SetFrequencyCommand(long long hz) { return "+F " + std::to_string(hz) + "\n"; }

std::string SetModeCommand(std::string_view mode) { return "+M " + std::string(mode) + " 0\n"; }

std::optional<std::string> Reply::Value(std::string_view key) const {
    for (const auto& [name, value] : values) {
        if (name == key) return value;
    }
    return std::nullopt;
}

// "Frequency: 7025000\nRPRT 0\n" gives 19 + 7 = 26. Without the last line end it gives 0, since
// the code might still be cut short: "RPRT -1" may be the start of "RPRT -11".
std::size_t ReplyLength(std::string_view received) {
    std::size_t start = 0;
    while (start < received.size()) {
        const std::size_t end = received.find('\n', start);
        if (end == std::string_view::npos) return 0;
        if (TrimmedLine(received.substr(start, end - start)).starts_with(kReportPrefix)) return end + 1;
        start = end + 1;
    }
    return 0;
}

std::optional<Reply> ParseReply(std::string_view text) {
    Reply reply;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = TrimmedLine(text.substr(start, end - start));
        start = end + 1;
        if (line.starts_with(kReportPrefix)) {
            const std::optional<int> code = WholeInteger(TrimmedLine(line.substr(kReportPrefix.size())));
            if (!code) return std::nullopt;
            reply.code = *code;
            return reply;
        }
        // Split at the first colon, so a value may hold further colons. The echoed "get_freq:"
        // becomes a key with an empty value, and lines without a colon are skipped.
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        reply.values.emplace_back(std::string(TrimmedLine(line.substr(0, colon))), std::string(TrimmedLine(line.substr(colon + 1))));
    }
    // The text ran out before an RPRT line, so the values gathered so far are dropped.
    return std::nullopt;
}

std::optional<long long> FrequencyOf(const Reply& reply) {
    const std::optional<std::string> value = reply.Value("Frequency");
    if (!value || value->empty()) return std::nullopt;
    // Not strtod: the window toolkit may have set a locale with a decimal comma.
    double hz = 0;
    const char* last = value->data() + value->size();
    const auto [end, error] = std::from_chars(value->data(), last, hz);
    // The number must fill the whole value: "7025000.6" gives 7025001, but "7025000 Hz" is
    // refused. The upper bound also keeps llround within its range.
    if (error != std::errc() || end != last || !std::isfinite(hz) || hz < 0 || hz > 1e12) return std::nullopt;
    return std::llround(hz);
}

// A missing mode is milder than a missing frequency: RigSession::Read then reports an empty mode,
// but fails without a frequency.
std::optional<std::string> ModeOf(const Reply& reply) {
    std::optional<std::string> mode = reply.Value("Mode");
    if (mode && mode->empty()) return std::nullopt;
    return mode;
}

}  // namespace peers::rig
