/*
 * Follows a run of the single condition through to what the user notices: the hit window, the
 * sound or CD track, and the line in the hit log. Each test sets the alert mode and a condition,
 * feeds RunWatch a batch and inspects the headless platform. Time passes only through the driver's
 * Wait, so the replay timer can be checked tick by tick. The last tests cover where the hit window
 * opens, first through the placement function alone and then through stored settings.
 */
#include <gtest/gtest.h>

#include "tests/viewer/watch/watch_fixture.h"

namespace {

using viewer::AlertMode;
using watch_test::Spot;
using watch_test::WatchTest;
using Calls = std::vector<platform::headless::MediaCall>;
using Op = platform::headless::MediaOp;

// Turns the hit log on; the lower-case letter works as well.
class LoggingWatchTest : public WatchTest {
protected:
    LoggingWatchTest() : WatchTest(u"-m") {}
};

// The switches are found anywhere in the command line and in either case. An L outweighs an M, so
// "-L -M" gives no log.
TEST(HitLogMode, MWithoutL) {
    EXPECT_TRUE(viewer::HitLogModeOf(u"-M"));
    EXPECT_TRUE(viewer::HitLogModeOf(u"x -m y"));
    EXPECT_FALSE(viewer::HitLogModeOf(u"-L -M"));
    EXPECT_FALSE(viewer::HitLogModeOf(u"-l"));
    EXPECT_FALSE(viewer::HitLogModeOf(u""));
}

// The single condition is left as it starts, which is empty. Sound mode and logging are both on,
// so only the empty condition can keep this run quiet.
TEST_F(LoggingWatchTest, AnEmptyConditionNeverAlertsNorLogs) {
    alert.alertMode = AlertMode::Sound;
    watch.RunWatch({Spot(u"JA1ABC"), Spot(u"JA2XYZ")});
    EXPECT_TRUE(watch.LastReport().hitText.empty());
    EXPECT_FALSE(hitWindow.IsLoaded());
    EXPECT_TRUE(hp.media.Calls().empty());
    EXPECT_FALSE(HitLog());
}

// The alert mode is left at its default, off. Logging doesn't depend on it: of the three runs the
// first and third hit and add a line each, while the second finds nothing and adds none.
TEST_F(LoggingWatchTest, ModeOffStillLogsEveryRunWithHits) {
    watch.SingleCondition() = viewer::ConditionFromDialog(u"", u"JA1", u"", u"");
    watch.RunWatch({Spot(u"JA2XYZ"), Spot(u"JA1ABC", u"7025", u"2026/12/20 12:30")});
    watch.RunWatch({Spot(u"JA3AAA")});
    watch.RunWatch({Spot(u"JA1ABC", u"14025", u"2026/12/20 12:40")});
    EXPECT_FALSE(hitWindow.IsLoaded());
    EXPECT_TRUE(hp.media.Calls().empty());
    EXPECT_TRUE(hp.environment.Started().empty());
    EXPECT_EQ(HitLog(), u"12-20-2026 21:07JST--> 12:30 JA1ABC 7.0250 CW 千代田区 1001\r\n"
                        u"12-20-2026 21:07JST--> 12:40 JA1ABC 14.0250 CW 千代田区 1001\r\n");
}

TEST_F(WatchTest, WithoutMNoLogIsWritten) {
    watch.SingleCondition() = viewer::ConditionFromDialog(u"all", u"", u"", u"");
    watch.RunWatch({Spot(u"JA1ABC")});
    // Shows that the run did hit, so the absent log comes from the missing switch and not from a
    // failed match.
    EXPECT_FALSE(watch.LastReport().hitText.empty());
    EXPECT_FALSE(HitLog());
}

// The window has no owner although a main window exists, and with no position stored it opens at
// 0, 0. The 7074.5 kHz of the spot appear as 7.0745 MHz in both caption and text.
TEST_F(WatchTest, ASoundAlertShowsTheHitWindowOnTopAndPlaysTheHitSound) {
    alert.alertMode = AlertMode::Sound;
    watch.SingleCondition() = viewer::ConditionFromDialog(u"7", u"", u"", u"");
    watch.RunWatch({Spot(u"JA1ABC", u"7074.5", u"2026/12/20 12:30")});
    ASSERT_TRUE(hitWindow.Visible());
    EXPECT_TRUE(hitWindow.TopMost());
    EXPECT_TRUE(hitWindow.OpenForAlert());
    EXPECT_EQ(hitWindow.Caption(), u"JA1ABC 7.0745");
    EXPECT_EQ(hitWindow.Text1.Text(), u"12:30 JA1ABC 7.0745 CW 千代田区 1001");
    EXPECT_EQ(hitWindow.Owner(), nullptr);
    EXPECT_TRUE(hp.media.Playing(u"C:\\Sound\\Hit.wav"));
    EXPECT_EQ(hitWindow.Left(), 0);
    EXPECT_EQ(hitWindow.Top(), 0);
}

// The window's timer ticks every 5 seconds and asks for the file's state. This sound lasts 7
// seconds, so the tick at 5 finds it playing and the one at 10 closes, reopens and plays it.
TEST_F(WatchTest, TheHitSoundReplaysAfterItsEndUntilTheWindowCloses) {
    hp.media.AddFile(u"C:\\Sound\\Long.wav", u"C:\\Sound\\Long.wav", 7000);
    alert.hitSoundFile = u"C:\\Sound\\Long.wav";
    alert.alertMode = AlertMode::Sound;
    watch.SingleCondition() = viewer::ConditionFromDialog(u"all", u"", u"", u"");
    watch.RunWatch({Spot(u"JA1ABC")});
    // Drops the calls that started the sound, so the comparison below sees only what the tick did.
    hp.media.ClearCalls();
    hp.driver.Wait(5000);  // still playing at the first tick: nothing more
    EXPECT_EQ(hp.media.CallsMade(), (Calls{{Op::FileMode, u"C:\\Sound\\Long.wav"}}));
    hp.media.ClearCalls();
    hp.driver.Wait(5000);  // ended at 7 s; the tick at 10 s plays it again
    EXPECT_EQ(hp.media.CallsMade(), (Calls{{Op::FileMode, u"C:\\Sound\\Long.wav"}, {Op::CloseFile, u"C:\\Sound\\Long.wav"},
                                          {Op::OpenFile, u"C:\\Sound\\Long.wav"}, {Op::PlayFile, u"C:\\Sound\\Long.wav"}}));
    // Moved before closing because the position is stored on closing: left 1500 and top 2400 must
    // turn up under their own keys.
    hitWindow.Move(1500, 2400, hitWindow.Width(), hitWindow.Height());
    hp.driver.PressKey(hitWindow, platform::keys::kEscape);
    EXPECT_FALSE(hitWindow.IsLoaded());
    EXPECT_FALSE(hitWindow.OpenForAlert());
    EXPECT_TRUE(hp.media.OpenFiles().empty());
    EXPECT_EQ(hp.media.CallsMade().back(), (platform::headless::MediaCall{Op::CloseCd, {}}));
    EXPECT_EQ(Stored(u"WWWPOS", u"MsgPOSTop"), u"2400");
    EXPECT_EQ(Stored(u"WWWPOS", u"MsgPOSLeft"), u"1500");
}

// A soundLoop of 1 means play once, against what the name suggests. The default sound lasts 3
// seconds, so each of the three ticks within these 15 seconds comes after its end and would start
// it again if replay were on. The window stays open after the sound is closed.
TEST_F(WatchTest, SoundOncePlaysTheHitSoundOnlyOnce) {
    alert.alertMode = AlertMode::Sound;
    alert.soundLoop = 1;
    watch.SingleCondition() = viewer::ConditionFromDialog(u"all", u"", u"", u"");
    watch.RunWatch({Spot(u"JA1ABC")});
    hp.driver.Wait(15000);
    EXPECT_TRUE(hp.media.OpenFiles().empty());
    int plays = 0;
    // The conditional applies to the whole "or" expression, so a file start and a CD start each
    // add 1.
    for (const auto& call : hp.media.CallsMade()) plays += call.op == Op::PlayFile || call.op == Op::PlayCdFrom ? 1 : 0;
    EXPECT_EQ(plays, 1);
    EXPECT_TRUE(hitWindow.Visible());
}

// The track is kept as text, and "4" starts track 4. For a CD the replay timer isn't started at
// all. A click on the label closes the window just as Escape does, and closing also stops the CD.
TEST_F(WatchTest, ACdAlertPlaysTheTrackWithoutReplayAndClosingStopsIt) {
    alert.alertMode = AlertMode::Sound;
    alert.cdSound = true;
    alert.cdTrack = u"4";
    hp.media.SetCd(12);
    watch.SingleCondition() = viewer::ConditionFromDialog(u"all", u"", u"", u"");
    watch.RunWatch({Spot(u"JA1ABC")});
    EXPECT_EQ(hp.media.CdPlayingFrom(), 4);
    EXPECT_FALSE(hitWindow.Timer1.Running());
    hp.driver.Click(hitWindow.Label1);
    EXPECT_FALSE(hitWindow.IsLoaded());
    EXPECT_FALSE(hp.media.CdPlayingFrom());
}

// The second alert arrives after 1 second, while the 3-second sound still plays. One open file
// afterwards shows that the first playback isn't left open beside the new one. The window is
// reused with the new text, and Return closes it too.
TEST_F(WatchTest, ALaterAlertReplacesTheHitsShownAndRestartsTheSound) {
    alert.alertMode = AlertMode::Sound;
    watch.SingleCondition() = viewer::ConditionFromDialog(u"all", u"", u"", u"");
    watch.RunWatch({Spot(u"JA1ABC")});
    hp.driver.Wait(1000);
    watch.RunWatch({Spot(u"JA9ZZZ", u"14025", u"2026/12/20 12:50")});
    EXPECT_EQ(hitWindow.Text1.Text(), u"12:50 JA9ZZZ 14025 CW 千代田区 1001");
    EXPECT_EQ(hitWindow.Caption(), u"JA9ZZZ 14025");
    EXPECT_EQ(hp.media.OpenFiles().size(), 1u);
    hp.driver.PressKey(hitWindow, platform::keys::kReturn);
    EXPECT_FALSE(hitWindow.IsLoaded());
}

// Top comes before left in the inputs, but the expected position lists left first: top 2000 and
// left 3000 give {3000, 2000}.
struct PlacementCase {
    const char* name;
    std::optional<std::u16string> top;
    std::optional<std::u16string> left;
    viewer::HitWindowPosition expected;
};

class HitWindowPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(HitWindowPlacement, StoredPlaceWhenOnTheScreen) {
    EXPECT_EQ(viewer::HitWindowPlacement(GetParam().top, GetParam().left, 15360, 11520), GetParam().expected);
}

// Without a stored top both values fall back to 0, even if left is good. Otherwise each is judged
// alone: a top of 11520 equals the screen height, so it is already off the screen and becomes 0
// while left stays 3000. A missing or negative left becomes 0 and keeps the top.
INSTANTIATE_TEST_SUITE_P(Cases, HitWindowPlacement,
                         ::testing::Values(PlacementCase{"nothing_stored", std::nullopt, u"3000", {0, 0}},
                                           PlacementCase{"both_valid", u"2000", u"3000", {3000, 2000}},
                                           PlacementCase{"top_below_screen", u"11520", u"3000", {3000, 0}},
                                           PlacementCase{"left_negative", u"2000", u"-15", {0, 2000}},
                                           PlacementCase{"left_missing", u"2000", std::nullopt, {0, 2000}},
                                           PlacementCase{"no_number", u"abc", u"3000", {3000, 0}}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// Same rule through the settings file: the top of 99999 lies below the screen and is replaced by
// 0, while the left of 4500 is kept.
TEST_F(WatchTest, TheHitWindowOpensWhereItWasClosed) {
    settings.WriteSetting(u"WWWPOS", u"MsgPOSTop", u"99999");
    settings.WriteSetting(u"WWWPOS", u"MsgPOSLeft", u"4500");
    alert.alertMode = AlertMode::Sound;
    watch.SingleCondition() = viewer::ConditionFromDialog(u"all", u"", u"", u"");
    watch.RunWatch({Spot(u"JA1ABC")});
    EXPECT_EQ(hitWindow.Top(), 0);
    EXPECT_EQ(hitWindow.Left(), 4500);
}

}  // namespace
