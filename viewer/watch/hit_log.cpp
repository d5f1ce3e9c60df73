#include "viewer/watch/hit_log.h"

#include <chrono>
#include <fstream>

#include "common/cp932.h"
#include "common/file_io.h"
#include "common/text.h"

namespace viewer {

LogTime JapanTimeOf(std::int64_t unixSeconds) {
    using namespace std::chrono;
    const sys_seconds japan = sys_seconds{seconds{unixSeconds}} + hours{9};
    const sys_days day = floor<days>(japan);
    const year_month_day date{day};
    const hh_mm_ss<seconds> clock{japan - day};
    return {static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())), static_cast<int>(clock.hours().count()),
            static_cast<int>(clock.minutes().count())};
}

LogTime CurrentJapanTime() {
    using namespace std::chrono;
    return JapanTimeOf(floor<seconds>(system_clock::now()).time_since_epoch().count());
}

namespace {

// CR LF, a lone CR and a lone LF each end a line of the hit text.
std::u16string JoinLines(std::u16string_view hitText) {
    std::u16string joined;
    joined.reserve(hitText.size());
    for (std::size_t i = 0; i < hitText.size(); ++i) {
        const char16_t ch = hitText[i];
        if (ch != u'\r' && ch != u'\n') {
            joined.push_back(ch);
            continue;
        }
        if (ch == u'\r' && i + 1 < hitText.size() && hitText[i + 1] == u'\n') ++i;
        joined += u" , ";
    }
    return joined;
}

}  // namespace

std::u16string HitLogLine(std::u16string_view hitText, const LogTime& time) {
    const auto two = [](int value) { return common::FormatNumber(value, u"00"); };
    return two(time.month) + u'-' + two(time.day) + u'-' + common::FormatNumber(time.year, u"0000") + u' ' +
           two(time.hour) + u':' + two(time.minute) + u"JST--> " + JoinLines(hitText) + u"\r\n";
}

bool AppendHitLog(std::u16string_view logPath, std::u16string_view hitText, const LogTime& time) {
    const std::string bytes = common::EncodeCp932(HitLogLine(hitText, time));
    std::ofstream file(common::PathFromText(logPath), std::ios::binary | std::ios::app);
    if (!file) return false;
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    return !file.fail();
}

}  // namespace viewer
