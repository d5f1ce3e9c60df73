/*
 * Checks the hit log's line format and how lines reach the file. One test builds a line in memory;
 * the other two append inside a real temp folder, one comparing the file's raw bytes with the
 * expected Shift-JIS text and one looking at the failure result. The times are fixed, so the
 * expected lines never change.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/cp932.h"
#include "common/file_io.h"
#include "viewer/watch/hit_log.h"

namespace {

const viewer::LocalTime kTime{2026, 12, 20, 9, 5};

// Names the folder after the running test to keep tests apart, so it must be called from inside a
// test, where current_test_info() is not null. Removing it first clears what an aborted run left
// behind, which would otherwise count as earlier log lines.
std::filesystem::path Folder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const auto dir = std::filesystem::temp_directory_path() / (std::string("zelk_hitlog_") + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(HitLogLine, DateTimeMarkerAndJoinedHits) {
    EXPECT_EQ(viewer::HitLogLine(u"09:05 JA1A 7.0250 CW a 1\r\n09:04 JA2B\r\n09:03 JA3C", kTime),
              u"12-20-2026 09:05JST--> 09:05 JA1A 7.0250 CW a 1 , 09:04 JA2B , 09:03 JA3C\r\n");
}

TEST(AppendHitLog, AppendsShiftJisLinesAndKeepsEarlierOnes) {
    const auto dir = Folder();
    const std::u16string path = (dir / "Zelkhlt_dat.TXT").u16string();
    ASSERT_TRUE(viewer::AppendHitLog(path, u"09:05 JA1A 千代田区", kTime));
    ASSERT_TRUE(viewer::AppendHitLog(path, u"09:06 JA2B", viewer::LocalTime{2026, 12, 20, 9, 6}));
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
