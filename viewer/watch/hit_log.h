#pragma once

#include <string>
#include <string_view>

namespace viewer {

// The hit log in the viewer's folder, one line per delivery with hits.
inline constexpr std::u16string_view kHitLogFile = u"Zelkhlt_dat.TXT";

// A local date and time, as the log line shows it.
struct LocalTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
};

// The clock of the machine, in local time.
LocalTime CurrentLocalTime();

// "12-20-2026 13:05JST--> " and the hits with every CR LF as " , ", ended
// by CR LF.
std::u16string HitLogLine(std::u16string_view hitText, const LocalTime& time);

// Appends the line to the log file in Shift_JIS (created when missing). The
// file is only ever opened for appending, so a crash or a failed write can
// never take an earlier line with it. False when nothing was written.
bool AppendHitLog(std::u16string_view logPath, std::u16string_view hitText, const LocalTime& time);

}  // namespace viewer
