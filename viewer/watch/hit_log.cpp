/*
 * Formats hits as one dated line and appends it to a log file as CP932 bytes. HitLogLine builds
 * the text from a LocalTime, and AppendHitLog encodes and writes it.
 */
#include "viewer/watch/hit_log.h"

#include <ctime>
#include <fstream>

#include "common/cp932.h"
#include "common/file_io.h"
#include "common/text.h"

namespace viewer {

LocalTime CurrentLocalTime() {
    const std::time_t now = std::time(nullptr);
    // The viewer runs on one thread, so the shared result is safe here.
    const std::tm* found = std::localtime(&now);
    if (found == nullptr) return {};
    const std::tm local = *found;
    // tm counts years from 1900 and months from 0, so 126 and 11 become 2026 and 12.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
}

std::u16string HitLogLine(std::u16string_view hitText, const LocalTime& time) {
    const auto two = [](int value) { return common::FormatNumber(value, u"00"); };
    return two(time.month) + u'-' + two(time.day) + u'-' + common::FormatNumber(time.year, u"0000") + u' ' +
           two(time.hour) + u':' + two(time.minute) + u"JST--> " + common::Replace(hitText, u"\r\n", u" , ") +
           u"\r\n";
}

bool AppendHitLog(std::u16string_view logPath, std::u16string_view hitText, const LocalTime& time) {
    const std::string bytes = common::EncodeCp932(HitLogLine(hitText, time));
    // Binary mode keeps the line's CR LF from being expanded again on Windows.
    std::ofstream file(common::PathFromText(logPath), std::ios::binary | std::ios::app);
    if (!file) return false;
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer first, so a late write error still shows in fail().
    file.close();
    return !file.fail();
}

}  // namespace viewer
