#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace viewer {

// The hit log in the viewer's folder, one line per delivery with hits.
inline constexpr std::u16string_view kHitLogFile = u"Zelkhlt_dat.TXT";

// A date and time as the log line shows it.
struct LogTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    bool operator==(const LogTime&) const = default;
};

// Japan time (UTC+9, no daylight saving) of a moment given in seconds since
// 1970-01-01 00:00 UTC.
LogTime JapanTimeOf(std::int64_t unixSeconds);

// Now in Japan time, whatever zone the machine is set to: the line's "JST"
// names it.
LogTime CurrentJapanTime();

// "12-20-2026 13:05JST--> " and the hits with every line break (CR LF, or a
// lone CR or LF) as " , ", ended by CR LF.
std::u16string HitLogLine(std::u16string_view hitText, const LogTime& time);

// Appends the line to the log file in Shift_JIS (created when missing). The
// file is only ever opened for appending, so a crash or a failed write can
// never take an earlier line with it. False when nothing was written.
bool AppendHitLog(std::u16string_view logPath, std::u16string_view hitText, const LogTime& time);

}  // namespace viewer
