// The viewer hands its work to the parts ViewerApp builds: new spots reach
// the sound player and the watch, the main window's commands open the root's
// own windows, and the close box closes them and the sound file, end to end.
#include <gtest/gtest.h>

#include <fstream>

#include "common/file_io.h"

#include "peers/diagnostics/report_window.h"
#include "viewer/feed/last_n_grid.h"
#include "viewer/watch/mail_cfg.h"
#include "viewer/watch/tolp_msg.h"
#include "viewer/watch/watch.h"
#include "viewer_fixture.h"

namespace shell_test {
namespace {

using platform::headless::MediaCall;
using platform::headless::MediaOp;

class FeaturesTest : public ViewerTest {};

TEST_F(FeaturesTest, NewSpotsReachTheSoundPlayerAndTheWatchOfTheViewer) {
    Store(u"WWWBeep", u"WWWBeepon", u"2");
    Store(u"WAVPOS", u"WAVFPOS5", u"C:\\sounds\\new.wav");
    Store(u"MailConfig", u"Chkout", u"Sound");
    Store(u"WAVPOS", u"SpecialSound", u"C:\\sounds\\hit.wav");
    Store(u"Zelkcfg", u"LastURL", kClusterPage);
    hp.media.AddFile(u"C:\\sounds\\new.wav", u"C:\\sounds\\new.wav", 1000);
    hp.media.AddFile(u"C:\\sounds\\hit.wav", u"C:\\sounds\\hit.wav", 2000);
    ServePage(kClusterPage, ListPage(Serials(125, 25)));
    ASSERT_TRUE(StartViewer());  // the quiet first fill
    app->SpotWatcher().SingleCondition() = viewer::ConditionFromDialog(u"", u"JA127", u"", u"");
    Browse(kClusterPage);        // the same rows: nothing new
    EXPECT_TRUE(hp.media.Calls().empty());

    ServePage(kClusterPage, ListPage(Serials(127, 25)));
    Browse(kClusterPage);
    // The update sound, then the watch's hit: the hit window with the hit sound.
    const std::vector<MediaCall> calls = hp.media.CallsMade();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], (MediaCall{MediaOp::OpenFile, u"C:\\sounds\\new.wav"}));
    EXPECT_EQ(calls[1], (MediaCall{MediaOp::PlayFile, u"C:\\sounds\\new.wav"}));
    EXPECT_TRUE(hp.media.Playing(u"C:\\sounds\\hit.wav"));
    EXPECT_TRUE(app->HitWindow().Visible());
    EXPECT_EQ(app->HitWindow().Caption(), u"JA127 7.0250");
    // While the hit window is open the next new spots bring no update sound.
    hp.media.ClearCalls();
    ServePage(kClusterPage, ListPage(Serials(128, 25)));
    Browse(kClusterPage);
    for (const MediaCall& call : hp.media.CallsMade()) EXPECT_EQ(call.name.find(u"new.wav"), std::u16string::npos);
}

TEST_F(FeaturesTest, TheCloseBoxClosesTheSoundFileAndTheWatchDialog) {
    Store(u"WAVPOS", u"WAVFPOS5", u"C:\\sounds\\new.wav");
    hp.media.AddFile(u"C:\\sounds\\new.wav", u"C:\\sounds\\new.wav", 60000);
    ASSERT_TRUE(StartViewer());
    hp.driver.ClickMenu(Main().setMAIL);
    EXPECT_TRUE(app->WatchDialog().Visible());
    hp.driver.ClickMenu(Main().Sound_Test5);
    hp.media.ClearCalls();
    hp.driver.Close(Main());
    EXPECT_EQ(hp.media.CallsMade().front(), (MediaCall{MediaOp::CloseFile, u"C:\\sounds\\new.wav"}));
    EXPECT_TRUE(hp.media.OpenFiles().empty());
    // The watch settings dialog closed with the main window and wrote its settings.
    EXPECT_FALSE(app->WatchDialog().IsLoaded());
    EXPECT_EQ(Stored(u"MailConfig", u"Chkout"), u"off");
}

TEST_F(FeaturesTest, TheMainWindowOpensAndClosesTheRootsOwnWindows) {
    ASSERT_TRUE(StartViewer());
    struct WindowCase {
        const char* name;
        platform::MenuItem viewer::frmBrowser::*item;
        platform::Form& window;
    };
    const WindowCase cases[] = {
        {"site pages", &viewer::frmBrowser::OSHIRASE, app->SiteWindow()},
        {"diagnostics", &viewer::frmBrowser::SHINDAN, app->Diagnostics().Window()},
        {"watch settings", &viewer::frmBrowser::setMAIL, app->WatchDialog()},
    };
    for (const WindowCase& c : cases) {
        hp.driver.ClickMenu(Main().*c.item);
        EXPECT_TRUE(c.window.Visible()) << c.name;
    }
    hp.driver.Close(Main());
    for (const WindowCase& c : cases) EXPECT_FALSE(c.window.IsLoaded()) << c.name;
}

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

namespace shell_test {
namespace {

class SoundMenuTest : public ViewerTest {};

TEST_F(SoundMenuTest, TheUpdateSoundPairTicksWritesAndSilencesTheList) {
    Store(u"Zelkcfg", u"LastURL", kClusterPage);
    Store(u"WAVPOS", u"WAVFPOS5", u"C:\\sounds\\new.wav");
    hp.media.AddFile(u"C:\\sounds\\new.wav", u"C:\\sounds\\new.wav", 1000);
    ServePage(kClusterPage, ListPage(Serials(125, 25)));
    ASSERT_TRUE(StartViewer());
    Browse(kClusterPage);
    hp.driver.ClickMenu(Main().sndon);
    EXPECT_TRUE(Main().sndon.Checked());
    EXPECT_FALSE(Main().beepoff.Checked());
    EXPECT_EQ(Stored(u"WWWBeep", u"WWWBeepon"), u"2");
    ServePage(kClusterPage, ListPage(Serials(126, 25)));
    Browse(kClusterPage);
    EXPECT_TRUE(hp.media.Playing(u"C:\\sounds\\new.wav"));
    hp.driver.ClickMenu(Main().Sound_TestStop);
    EXPECT_TRUE(hp.media.OpenFiles().empty());

    hp.driver.ClickMenu(Main().beepoff);
    EXPECT_EQ(Stored(u"WWWBeep", u"WWWBeepon"), u"0");
    ServePage(kClusterPage, ListPage(Serials(127, 25)));
    Browse(kClusterPage);
    EXPECT_TRUE(hp.media.OpenFiles().empty());
}

TEST_F(SoundMenuTest, ChoosingTheUpdateSoundStoresTheChoiceOrThePreset) {
    ASSERT_TRUE(StartViewer());
    hp.dialogs.AnswerNextFileOpen(std::nullopt);
    hp.driver.ClickMenu(Main().setSound5);
    ASSERT_EQ(hp.dialogs.FileOpens().size(), 1u);
    const platform::FileOpenRequest& first = hp.dialogs.FileOpens()[0];
    EXPECT_EQ(first.title, u"ｻｳﾝﾄﾞﾌｧｲﾙ選択");
    // Nothing stored: the preset is the viewer's folder, and a cancel stores it.
    EXPECT_EQ(first.fileName, Folder().u16string());
    EXPECT_EQ(first.initialFolder, Folder().parent_path().u16string());
    EXPECT_EQ(Stored(u"WAVPOS", u"WAVFPOS5"), Folder().u16string());

    const std::u16string chosen = (Folder() / "bell.wav").u16string();
    hp.dialogs.AnswerNextFileOpen(chosen);
    hp.driver.ClickMenu(Main().setSound5);
    EXPECT_EQ(Stored(u"WAVPOS", u"WAVFPOS5"), chosen);
    hp.media.AddFile(chosen, chosen, 500);
    hp.driver.ClickMenu(Main().Sound_Test5);
    EXPECT_TRUE(hp.media.Playing(chosen));
}

TEST_F(SoundMenuTest, AListRunWithTheHitLogThroughTheWholeViewer) {
    Store(u"Zelkcfg", u"LastURL", kClusterPage);
    Store(u"MailConfig", u"ListChk", u"1");
    std::ofstream(Folder() / "MachiList.txt", std::ios::binary) << ",JA127,,\r\n";
    ServePage(kClusterPage, ListPage(Serials(125, 25)));
    ASSERT_TRUE(StartViewer(u"-M"));
    Browse(kClusterPage);
    ServePage(kClusterPage, ListPage(Serials(127, 25)));
    Browse(kClusterPage);
    const auto bytes = common::ReadWholeFile(Folder() / "Zelkhlt_dat.TXT");
    ASSERT_TRUE(bytes);
    EXPECT_NE(bytes->find("JST--> 12:07 JA127 7.0250 CW"), std::string::npos) << *bytes;
    EXPECT_TRUE(Main().StatusBar1.PanelAt(5).visible);
}

}  // namespace
}  // namespace shell_test
