// The viewer hands its work to the parts ViewerApp builds: each wire that an
// unset callback once left silently open is checked here end to end.
#include <gtest/gtest.h>

#include "viewer/feed/last_n_grid.h"
#include "viewer_fixture.h"

namespace shell_test {
namespace {

class FeaturesTest : public ViewerTest {};

TEST_F(FeaturesTest, NewSpotsReachTheSoundPlayerAndTheWatchOfTheViewer) {
    // The settings, the sound path and the page are all in place before StartViewer, so the first
    // fill already runs with them.
    Store(u"WWWBeep", u"WWWBeepon", u"2");
    Store(u"WAVPOS", u"WAVFPOS5", u"C:\\sounds\\new.wav");
    Store(u"Zelkcfg", u"LastURL", kClusterPage);
    ServePage(kClusterPage, ListPage(Serials(125, 25)));
    std::vector<std::u16string> played;
    std::vector<std::vector<viewer::NewSpot>> batches;
    // Both hooks only record what reaches them, so the test sees the sound path and the batch
    // without a sound being played or a watch run.
    watched.playFile = [&played](const std::u16string& path) { played.push_back(path); };
    watched.runWatch = [&batches](const std::vector<viewer::NewSpot>& batch) { batches.push_back(batch); };
    ASSERT_TRUE(StartViewer());  // the quiet first fill
    Browse(kClusterPage);        // the same rows: nothing new
    // Whatever the start and the repeated page recorded is dropped, so the counts below belong to
    // the third fill alone.
    played.clear();
    batches.clear();

    // The list moves on from serial 125 to 127 with its length unchanged, so two of the 25 rows
    // are new. They share one sound and one batch, with JA127 at its head.
    ServePage(kClusterPage, ListPage(Serials(127, 25)));
    Browse(kClusterPage);
    EXPECT_EQ(played, std::vector<std::u16string>{u"C:\\sounds\\new.wav"});
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(batches[0].size(), 2u);
    EXPECT_EQ(batches[0][0].CallSignTo, u"JA127");
}

TEST_F(FeaturesTest, TheCloseBoxClosesTheSoundFileAndTheOtherWindowsOnce) {
    int soundCloses = 0;
    int windowUnloads = 0;
    watched.closeSoundFile = [&soundCloses] { ++soundCloses; };
    watched.unloadOtherWindows = [&windowUnloads] { ++windowUnloads; };
    ASSERT_TRUE(StartViewer());
    hp.driver.Close(Main());
    // Exactly one, not at least one: a second close on another way through the shutdown would show
    // here as 2.
    EXPECT_EQ(soundCloses, 1);
    EXPECT_EQ(windowUnloads, 1);
}

TEST(ViewerFeatures, EveryPartNotBuiltYetIsThereAndDoesNothing) {
    const viewer::ViewerFeatures features = viewer::FeaturesNotYetBuilt();
    // The parts are asserted first because the lines below call through them, and a missing one
    // has to end the test here.
    ASSERT_TRUE(features.transfer && features.sender && features.receiver && features.otherWindows &&
                features.sound && features.watch && features.roadside);
    EXPECT_EQ(features.receiver->Receive(platform::WindowMessage{}), std::nullopt);
    EXPECT_FALSE(features.watch->HitWindowOpen());
    // Without the roadside data a station's name stays in the code cell.
    EXPECT_EQ(features.roadside->LocationCodeOf(u"道の駅うつのみや"), u"道の駅うつのみや");
}

// One text as stored, the mode it reads as, and the text that mode is written back as. The two
// texts differ where the stored one is not recognised: "mail" reads as Off and comes back as
// "off".
struct AlertModeCase {
    const char16_t* stored;
    viewer::AlertMode mode;
    const char16_t* written;
};

TEST(WatchSettings, AlertModeReadsTheThreeStoredTextsAndWritesThemBack) {
    const AlertModeCase cases[] = {
        {u"Mail", viewer::AlertMode::Mail, u"Mail"},
        {u"Sound", viewer::AlertMode::Sound, u"Sound"},
        {u"off", viewer::AlertMode::Off, u"off"},
        {u"mail", viewer::AlertMode::Off, u"off"},  // compared as stored, case and all
        {u"", viewer::AlertMode::Off, u"off"},
    };
    for (const AlertModeCase& c : cases) {
        EXPECT_EQ(viewer::AlertModeFromText(c.stored), c.mode) << common::ToUtf8(c.stored);
        EXPECT_EQ(viewer::AlertModeText(c.mode), std::u16string_view(c.written));
    }
}

TEST_F(FeaturesTest, WatchSettingsSaveWhatLoadReadsBack) {
    common::SettingsStore store(Folder().u16string(), u"Zelk.INI");
    viewer::WatchSettings saved;
    saved.listChk = 1;
    saved.soundLoop = 1;
    saved.alertMode = viewer::AlertMode::Sound;
    saved.cdTrack = u"3";
    saved.cdSound = true;
    saved.Save(store);
    // The raw keys are checked apart from Load, since a Save and a Load that shared one wrong key
    // would still agree with each other.
    EXPECT_EQ(Stored(u"MailConfig", u"Chkout"), u"Sound");
    EXPECT_EQ(Stored(u"WAVPOS", u"CDSound"), u"1");
    const viewer::WatchSettings loaded = viewer::WatchSettings::Load(store);
    EXPECT_EQ(loaded.listChk, 1);
    EXPECT_EQ(loaded.soundLoop, 1);
    EXPECT_EQ(loaded.alertMode, viewer::AlertMode::Sound);
    EXPECT_EQ(loaded.cdTrack, u"3");
    EXPECT_TRUE(loaded.cdSound);
}

}  // namespace
}  // namespace shell_test
