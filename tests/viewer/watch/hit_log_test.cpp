/*
 * Checks how hits become one line of the hit log, how the log's clock is derived from UTC, and how
 * lines reach the file. HitLogLine joins the hits behind a date and time marker, and AppendHitLog
 * adds such a line to the file in code page 932. The line and JapanTimeOf tests work on values
 * alone; the zone test changes the TZ variable of the whole process and puts it back, and the
 * append tests write to a folder that they remove at the end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <ostream>
#include <string>

#include "common/cp932.h"
#include "common/file_io.h"
#include "common/text.h"
#include "tests/support/temp_folder.h"
#include "viewer/watch/hit_log.h"

namespace viewer {

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of LogTime. It pads
// nothing: kTime shows as 2026-12-20 9:5 in a failure.
void PrintTo(const LogTime& time, std::ostream* out) {
    *out << time.year << '-' << time.month << '-' << time.day << ' ' << time.hour << ':' << time.minute;
}

}  // namespace viewer

namespace {

// Hour and minute have one digit each, so the expected 09:05 also shows the padding.
const viewer::LogTime kTime{2026, 12, 20, 9, 5};

std::filesystem::path Folder() { return test_support::FreshFolder("zelk_hitlog_"); }

TEST(HitLogLine, DateTimeMarkerAndJoinedHits) {
    EXPECT_EQ(viewer::HitLogLine(u"09:05 JA1A 7.0250 CW a 1\r\n09:04 JA2B\r\n09:03 JA3C", kTime),
              u"12-20-2026 09:05JST--> 09:05 JA1A 7.0250 CW a 1 , 09:04 JA2B , 09:03 JA3C\r\n");
}

// A CR LF pair counts as one break, while a lone LF or CR counts as one of its own. So LF CR LF
// gives two separators (LF, then the pair), LF CR also gives two, and a CR at the end leaves a
// trailing separator.
TEST(HitLogLine, EveryLineBreakOfAPageBecomesASeparatorSoTheLineStaysOne) {
    struct Case {
        std::u16string_view hits;
        std::u16string_view joined;
    };
    // A location name from a page may carry a bare LF or CR of its own.
    for (const Case& c : {Case{u"09:05 JA1A 千代\n田区 1", u"09:05 JA1A 千代 , 田区 1"},
                          Case{u"09:05 JA1A a\rb 1", u"09:05 JA1A a , b 1"},
                          Case{u"09:05 JA1A a\n\r\nb\r\n09:04 JA2B", u"09:05 JA1A a ,  , b , 09:04 JA2B"},
                          Case{u"09:05 JA1A a\n\rb", u"09:05 JA1A a ,  , b"},
                          Case{u"09:05 JA1A a\r", u"09:05 JA1A a , "}}) {
        const std::u16string line = viewer::HitLogLine(c.hits, kTime);
        EXPECT_EQ(line, u"12-20-2026 09:05JST--> " + std::u16string(c.joined) + u"\r\n") << common::ToUtf8(c.hits);
        // The first CR or LF found must already be the closing pair, two places before the end, so
        // none is left inside the line.
        EXPECT_EQ(line.find_first_of(u"\r\n"), line.size() - 2);
    }
}

TEST(HitLogClock, JapanTimeIsNineHoursAheadOfUtcAcrossDayYearAndLeapDay) {
    struct Case {
        std::int64_t utc;
        viewer::LogTime japan;
    };
    // The offset is 9 * 3600 = 32400 seconds. 1798729200 is midnight of 1 January 2027 in Japan,
    // and one second less falls back to 23:59 of the old year, with the seconds dropped.
    for (const Case& c : {Case{0, {1970, 1, 1, 9, 0}},
                          Case{1798729200, {2027, 1, 1, 0, 0}},    // 2026-12-31 15:00 UTC
                          Case{1835384340, {2028, 2, 29, 5, 59}},  // 2028-02-28 20:59 UTC
                          Case{1798729199, {2026, 12, 31, 23, 59}}}) {
        EXPECT_EQ(viewer::JapanTimeOf(c.utc), c.japan) << c.utc;
    }
}

// The machine's own zone, set for one test.
class MachineZone {
public:
    // The old value is copied into a string before Set runs, because changing the variable may
    // invalidate the pointer getenv returned.
    explicit MachineZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        Set(zone);
    }
    ~MachineZone() { Set(old_.empty() ? nullptr : old_.c_str()); }

private:
    // On Windows an empty value removes the variable, which matches unsetenv on the other side.
    // The tzset call makes the C library take up the change.
    static void Set(const char* zone) {
#ifdef _WIN32
        _putenv_s("TZ", zone == nullptr ? "" : zone);
        _tzset();
#else
        if (zone == nullptr) unsetenv("TZ");
        else setenv("TZ", zone, 1);
        tzset();
#endif
    }
    std::string old_;
};

TEST(HitLogClock, TheLogIsWrittenInJapanTimeWhateverTheMachinesZone) {
    for (const char* zone : {"UTC0", "EST5EDT", "CET-1CEST", "JST-9"}) {
        MachineZone machine(zone);
        std::time_t before = 0;
        viewer::LogTime now;
        // Read again when a minute ended in between.
        for (int attempt = 0; attempt < 3; ++attempt) {
            before = std::time(nullptr);
            now = viewer::CurrentJapanTime();
            // If before was read at 09:05:59 and the clock now says 09:06:00, the two minutes
            // differ and now may belong to either, so the pair is read again.
            if (std::time(nullptr) / 60 == before / 60) break;
        }
        // The expected time is shifted by hand and split with gmtime, so the zone under test has
        // no part in it. tm_year counts from 1900 and tm_mon from 0.
        const std::time_t shifted = before + 9 * 3600;
        const std::tm japan = *std::gmtime(&shifted);
        EXPECT_EQ(now, (viewer::LogTime{japan.tm_year + 1900, japan.tm_mon + 1, japan.tm_mday, japan.tm_hour, japan.tm_min}))
            << zone;
    }
}

TEST(AppendHitLog, AppendsShiftJisLinesAndKeepsEarlierOnes) {
    const auto dir = Folder();
    const std::u16string path = (dir / "Zelkhlt_dat.TXT").u16string();
    ASSERT_TRUE(viewer::AppendHitLog(path, u"09:05 JA1A 千代田区", kTime));
    ASSERT_TRUE(viewer::AppendHitLog(path, u"09:06 JA2B", viewer::LogTime{2026, 12, 20, 9, 6}));
    const auto bytes = common::ReadWholeFile(dir / "Zelkhlt_dat.TXT");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, common::EncodeCp932(u"12-20-2026 09:05JST--> 09:05 JA1A 千代田区\r\n"
                                          u"12-20-2026 09:06JST--> 09:06 JA2B\r\n"));
    std::filesystem::remove_all(dir);
}

TEST(AppendHitLog, AnUnwritableLogIsSkipped) {
    const auto dir = Folder();
    // A folder where the file should be: nothing can be written, nothing breaks.
    std::filesystem::create_directories(dir / "Zelkhlt_dat.TXT");
    EXPECT_FALSE(viewer::AppendHitLog((dir / "Zelkhlt_dat.TXT").u16string(), u"x", kTime));
    std::filesystem::remove_all(dir);
}

}  // namespace
