// The hit log against a viewer killed while it writes: every line written
// before the kill is still there, whole, and the next run appends to them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "common/cp932.h"
#include "common/file_io.h"
#include "common/text.h"
#include "viewer/watch/hit_log.h"

namespace {

std::u16string Hits(int run) { return u"12:34 JA" + common::ToText(run) + u"ABC 7.0250 CW 千代田区 1001\r\n12:33 JH1XYZ"; }

std::u16string Line(int run) { return viewer::HitLogLine(Hits(run), viewer::LogTime{2026, 12, 20, 21, 7}); }

std::size_t LinesIn(const std::filesystem::path& path) {
    const auto bytes = common::ReadWholeFile(path);
    if (!bytes) return 0;
    std::size_t lines = 0;
    for (std::size_t at = bytes->find("\r\n"); at != std::string::npos; at = bytes->find("\r\n", at + 2)) ++lines;
    return lines;
}

TEST(HitLogCrash, AKilledWriterLeavesEveryEarlierLineWhole) {
    const auto dir = std::filesystem::temp_directory_path() / "zelk_hitlog_crash";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto log = dir / "Zelkhlt_dat.TXT";

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        for (int run = 0;; ++run) viewer::AppendHitLog(log.u16string(), Hits(run), viewer::LogTime{2026, 12, 20, 21, 7});
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (LinesIn(log) < 500 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    // The next start of the viewer writes its line after the others.
    ASSERT_TRUE(viewer::AppendHitLog(log.u16string(), u"12:40 JA9NEXT", viewer::LogTime{2026, 12, 20, 21, 8}));

    const std::u16string text = common::DecodeCp932(*common::ReadWholeFile(log));
    std::size_t pos = 0;
    int run = 0;
    while (text.compare(pos, Line(run).size(), Line(run)) == 0) pos += Line(run++).size();
    ASSERT_GE(run, 500);
    // Whatever the kill cut off is a start of the next line, never a damaged earlier one.
    const std::u16string last = viewer::HitLogLine(u"12:40 JA9NEXT", viewer::LogTime{2026, 12, 20, 21, 8});
    ASSERT_GE(text.size(), pos + last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
    const std::u16string cut = text.substr(pos, text.size() - last.size() - pos);
    EXPECT_EQ(Line(run).compare(0, cut.size(), cut), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
