/*
 * Drives the dialog that sets up the watch: it loads the alert settings and the single condition
 * into its controls and writes the settings to the store when it closes. The fixture gives the
 * dialog the same alert, watch, sound and platform objects that the tests look at, so a value can
 * be set before Open and inspected afterwards. Options and check boxes change the alert settings
 * at once, while the condition is taken over by the MCend menu and not by the close box. Whether
 * the list controls are offered is fixed when the fixture is built.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "tests/viewer/watch/watch_fixture.h"
#include "viewer/watch/mail_cfg.h"

namespace {

using viewer::AlertMode;
using viewer::MAILcfg;
using watch_test::Spot;
using watch_test::WatchTest;

class MailCfgTest : public WatchTest {
protected:
    // The list counts as offered as soon as the command line is not empty; the fixtures here pass
    // either nothing or "-L".
    explicit MailCfgTest(std::u16string commandLine = u"") : WatchTest(commandLine), offered_(!commandLine.empty()) {}
    // The dialog holds on to the shell, settings and windows of the base fixture, so it is
    // destroyed while those still exist.
    ~MailCfgTest() override { dialog.reset(); }

    // Each call builds a new dialog and then destroys the one before, so a reference from an
    // earlier call must not be used afterwards. The events run before it returns, so the controls
    // are read in their settled state.
    MAILcfg& Open() {
        dialog = std::make_unique<MAILcfg>(MAILcfg::Collaborators{hp.shell, settings, alert, watch, sound, hp.dialogs,
                                                                  hp.environment, hp.windows, mainWindow.StatusBar1,
                                                                  offered_});
        dialog->Open(mainWindow);
        hp.shell.DoEvents();
        return *dialog;
    }
    // The lower-case name differs from the Ravazivu.EXE that the dialog starts, so mail is offered
    // only if the search ignores letter case.
    void ToolBesideTheViewer() { std::ofstream(Folder() / "ravazivu.exe") << "tool"; }

    bool offered_;
    std::unique_ptr<MAILcfg> dialog;
};

class MailCfgListTest : public MailCfgTest {
protected:
    MailCfgListTest() : MailCfgTest(u"-L") {}
};

TEST_F(MailCfgTest, LoadShowsTheSettingsAndTheCondition) {
    alert.alertMode = AlertMode::Sound;
    alert.soundLoop = 1;
    watch.SingleCondition() = viewer::ConditionFromDialog(u"14", u"ja1", u"01001", u"札幌");
    MAILcfg& d = Open();
    EXPECT_TRUE(d.Visible());
    EXPECT_EQ(d.Owner(), &mainWindow);
    EXPECT_EQ(d.Caption(), u"待ち受け設定");
    // The boxes show the condition as ConditionFromDialog shaped it, not as it was passed in: 14
    // has gained a dot and ja1 has become JA1.
    EXPECT_EQ(d.Text1.Text(), u"14.");
    EXPECT_EQ(d.Text2.Text(), u"JA1");
    EXPECT_EQ(d.Text4.Text(), u"01001");
    EXPECT_EQ(d.Text3.Text(), u"札幌");
    EXPECT_TRUE(d.Option1(1).Value());
    EXPECT_EQ(d.Check11.Value(), 1);
    EXPECT_EQ(d.Check10.Value(), 0);
    EXPECT_EQ(d.Label8.Caption(), u"空！");
    EXPECT_EQ(d.Text5.Text(), u"1");
    // Without "-L" or "-M" the list is not offered; without the tool no mail.
    EXPECT_FALSE(d.Check9.Visible());
    EXPECT_FALSE(d.MachiEdit.Visible());
    EXPECT_FALSE(d.Line1.Visible());
    EXPECT_FALSE(d.CALLZelkMail.Enabled());
    EXPECT_FALSE(d.Option1(0).Enabled());
}

TEST_F(MailCfgTest, AStoredMailModeStaysSelectedWhenTheToolIsMissing) {
    alert.alertMode = AlertMode::Mail;
    MAILcfg& d = Open();
    // The option is selected and disabled at once. Opening the dialog without the tool must not
    // change the mode the user stored.
    EXPECT_TRUE(d.Option1(0).Value());
    EXPECT_FALSE(d.Option1(0).Enabled());
    EXPECT_EQ(alert.alertMode, AlertMode::Mail);
}

TEST_F(MailCfgTest, TheToolFoundInAnyLetterCaseOffersMail) {
    ToolBesideTheViewer();
    MAILcfg& d = Open();
    EXPECT_TRUE(d.CALLZelkMail.Enabled());
    EXPECT_TRUE(d.Option1(0).Enabled());
    hp.driver.Click(d.Option1(0));
    // The mode changes with the click itself; the dialog is still open and nothing has been
    // confirmed.
    EXPECT_EQ(alert.alertMode, AlertMode::Mail);
    hp.driver.Click(d.Option1(2));
    EXPECT_EQ(alert.alertMode, AlertMode::Off);
}

TEST_F(MailCfgTest, CallAndCodeBoxesTakeOnlyTheirKeys) {
    MAILcfg& d = Open();
    hp.driver.Focus(d.Text2);
    hp.driver.Type(d, u"abc- 1/");
    // Letters are raised to capitals, digits and the slash pass, and the hyphen and the blank are
    // dropped.
    EXPECT_EQ(d.Text2.Text(), u"ABC1/");
    d.Text2.SetText(u"");
    hp.driver.Type(d, u"DA1ZID/1");
    EXPECT_EQ(d.Text2.Text(), u"DA1ZID/1");
    hp.driver.Focus(d.Text5);
    hp.driver.Type(d, u"a");
    // The track box ignores a letter and keeps its 1.
    EXPECT_EQ(d.Text5.Text(), u"1");
    hp.driver.Focus(d.Text1);
    hp.driver.Type(d, u"all");
    // The band box does take letters and leaves their case alone, since "all" is a valid entry
    // there.
    EXPECT_EQ(d.Text1.Text(), u"all");
}

TEST_F(MailCfgTest, ATypedKeyReplacesEverythingRightOfTheCaret) {
    MAILcfg& d = Open();
    d.Text3.SetText(u"千代田区");
    hp.driver.Focus(d.Text3);
    // The caret stands between the second and third characters, so the typed x takes the place of
    // both characters after it.
    d.Text3.SetSelStart(2);
    hp.driver.Type(d, u"x");
    EXPECT_EQ(d.Text3.Text(), u"千代x");
    // With text to the right of the caret, Backspace removes just that text: the caret stands
    // after the first character, so the other two go and the first stays.
    d.Text3.SetSelStart(1);
    hp.driver.PressKey(d, platform::keys::kBack);
    EXPECT_EQ(d.Text3.Text(), u"千");
    hp.driver.PressKey(d, platform::keys::kBack);  // at the end: the character before
    EXPECT_EQ(d.Text3.Text(), u"");
}

TEST_F(MailCfgTest, MCendTakesTheConditionOverAndWritesTheSettings) {
    MAILcfg& d = Open();
    d.Text1.SetText(u"all");
    d.Text2.SetText(u" ja1 ");
    hp.driver.ClickMenu(d.MCend);
    EXPECT_FALSE(d.IsLoaded());
    // MCend shapes what was typed: the band gains its dot, and the call loses its blanks and is
    // raised to capitals. With "all." as the band the mask matches everything, whatever the call
    // says.
    EXPECT_EQ(watch.SingleCondition(), (viewer::WatchCondition{u"all.", u"JA1", u"", u""}));
    EXPECT_EQ(viewer::ConditionMask(watch.SingleCondition()), viewer::kMatchAll);
    EXPECT_EQ(Stored(u"MailConfig", u"ListChk"), u"0");
    EXPECT_EQ(Stored(u"MailConfig", u"Chkout"), u"off");
    EXPECT_EQ(Stored(u"MailConfig", u"Soundloop"), u"0");
    EXPECT_EQ(Stored(u"WAVPOS", u"CDTrack"), u"1");
    EXPECT_EQ(Stored(u"WAVPOS", u"CDSound"), u"0");
}

TEST_F(MailCfgTest, ResetThenCloseBoxKeepsTheConditionResetThenMCendClearsIt) {
    watch.SingleCondition() = viewer::ConditionFromDialog(u"7", u"", u"", u"");
    MAILcfg& d = Open();
    // Command1 empties the boxes only. The condition in the watch stays as it was until MCend
    // takes the empty boxes over, so closing by the box brings 7. back at the next opening.
    hp.driver.Click(d.Command1);
    EXPECT_EQ(d.Text1.Text(), u"");
    EXPECT_TRUE(d.Text1.HasFocus());
    hp.driver.Close(d);
    EXPECT_EQ(watch.SingleCondition().band, u"7.");
    MAILcfg& again = Open();
    EXPECT_EQ(again.Text1.Text(), u"7.");
    hp.driver.Click(again.Command1);
    hp.driver.ClickMenu(again.MCend);
    // Four empty fields give a mask of 0, which means no condition is set.
    EXPECT_EQ(viewer::ConditionMask(watch.SingleCondition()), 0);
}

TEST_F(MailCfgTest, TickingTheCdWithTwelveTracksSetsTheTrackRule) {
    hp.media.SetCd(12);
    MAILcfg& d = Open();
    // One click does several things: it asks the drive for its track count, switches CD use on,
    // selects sound as the alert, shows the count and moves the focus to the track box.
    hp.driver.Click(d.Check10);
    EXPECT_TRUE(alert.cdSound);
    EXPECT_EQ(alert.alertMode, AlertMode::Sound);
    EXPECT_EQ(d.Label8.Caption(), u"Max12");
    EXPECT_EQ(d.Text5.Text(), u"1");
    EXPECT_TRUE(d.Text5.HasFocus());
    // A track must lie within the disc. 15 is above 12 and falls back to 1, while 7 is kept and
    // goes straight into the alert settings.
    d.Text5.SetText(u"15");
    EXPECT_EQ(d.Text5.Text(), u"1");
    d.Text5.SetText(u"7");
    EXPECT_EQ(alert.cdTrack, u"7");
    // The close box gives up the condition but still writes the alert settings, as the stored
    // values show.
    hp.driver.Close(d);
    EXPECT_EQ(Stored(u"WAVPOS", u"CDTrack"), u"7");
    EXPECT_EQ(Stored(u"WAVPOS", u"CDSound"), u"1");
    EXPECT_EQ(Stored(u"MailConfig", u"Chkout"), u"Sound");
}

TEST_F(MailCfgTest, TickingTheCdWithoutADiscSwitchesItOffAgain) {
    MAILcfg& d = Open();
    // No disc was put in, so the count fails. The dialog tells the user and takes the tick back,
    // and CD use stays off.
    hp.driver.Click(d.Check10);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"音楽CDをSetしてください"}));
    EXPECT_EQ(d.Check10.Value(), 0);
    EXPECT_FALSE(alert.cdSound);
    EXPECT_EQ(d.Label8.Caption(), u"空！");
    // With no count known, whatever is typed becomes 1.
    d.Text5.SetText(u"5");
    EXPECT_EQ(d.Text5.Text(), u"1");
}

TEST_F(MailCfgTest, StoredCdUseIsCheckedAtLoad) {
    alert.cdSound = true;
    // The track number is taken from the store at load, whereas the use of the CD comes from the
    // alert settings in memory. Track 3 fits a disc of eight and is kept.
    settings.WriteSetting(u"WAVPOS", u"CDTrack", u"3");
    hp.media.SetCd(8);
    MAILcfg& d = Open();
    EXPECT_EQ(d.Check10.Value(), 1);
    EXPECT_EQ(d.Label8.Caption(), u"Max8");
    EXPECT_EQ(d.Text5.Text(), u"3");
    // With CD use on, the sound test plays the chosen track and not the sound file.
    hp.driver.ClickMenu(d.TestSound);
    EXPECT_EQ(hp.media.CdPlayingFrom(), 3);
    // Escape stops the test sound only; the dialog stays open.
    hp.driver.PressKey(d, platform::keys::kEscape);
    EXPECT_FALSE(hp.media.CdPlayingFrom());
    EXPECT_TRUE(d.Visible());
}

TEST_F(MailCfgTest, TheCdCheckLabelRunsTheTrackRuleAsATickedCdBoxDoes) {
    alert.cdSound = true;
    settings.WriteSetting(u"WAVPOS", u"CDTrack", u"5");
    hp.media.SetCd(12);
    MAILcfg& d = Open();
    ASSERT_EQ(d.Text5.Text(), u"5");
    // Loading kept the stored 5, as 5 lies within 12 tracks. A click on the label starts over at
    // track 1 all the same, just as ticking the box does.
    hp.driver.Click(d.Label8);
    EXPECT_EQ(d.Label8.Caption(), u"Max12");
    EXPECT_EQ(d.Text5.Text(), u"1");
    EXPECT_EQ(alert.cdTrack, u"1");
    // With CD use off the check neither switches it on nor picks an option.
    hp.driver.Click(d.Check10);
    ASSERT_FALSE(alert.cdSound);
    hp.driver.Click(d.Option1(2));
    hp.driver.Click(d.Label8);
    EXPECT_FALSE(alert.cdSound);
    EXPECT_EQ(d.Check10.Value(), 0);
    EXPECT_TRUE(d.Option1(2).Value());
    EXPECT_EQ(d.Label8.Caption(), u"Max12");
    EXPECT_EQ(d.Text5.Text(), u"1");
}

TEST_F(MailCfgTest, ReopeningAfterTheDiscChangedRunsTheTrackRuleOnTheStoredTrack) {
    alert.cdSound = true;
    settings.WriteSetting(u"WAVPOS", u"CDTrack", u"10");
    hp.media.SetCd(12);
    MAILcfg& d = Open();
    ASSERT_EQ(d.Text5.Text(), u"10");
    hp.driver.Close(d);
    ASSERT_EQ(Stored(u"WAVPOS", u"CDTrack"), u"10");
    // A disc of five tracks: track 10 is no track of it.
    hp.media.SetCd(5);
    // The same dialog object is shown again, not a new one from the fixture, so whatever it kept
    // from the first showing is still there. The new count of five has to replace the old 12
    // before track 10 is judged.
    d.Open(mainWindow);
    hp.shell.DoEvents();
    EXPECT_EQ(d.Label8.Caption(), u"Max5");
    EXPECT_EQ(d.Text5.Text(), u"1");
    EXPECT_EQ(alert.cdTrack, u"1");
}

TEST_F(MailCfgTest, TheSoundFileDialogPresetsAndStoresAtOnce) {
    settings.WriteSetting(u"WAVPOS", u"SpecialSound", u"C:\\Sound\\Gong.mp3");
    // One answer is queued for two clicks on the menu, so the second dialog finds none and counts
    // as cancelled.
    hp.dialogs.AnswerNextFileOpen(u"C:\\Sound\\Bell.wav");
    MAILcfg& d = Open();
    hp.driver.ClickMenu(d.CallSpecialSoud);
    ASSERT_EQ(hp.dialogs.FileOpens().size(), 1u);
    const platform::FileOpenRequest& request = hp.dialogs.FileOpens()[0];
    EXPECT_EQ(request.title, u"ｻｳﾝﾄﾞﾌｧｲﾙ選択");
    EXPECT_EQ(request.filter, u"WAVﾌｧｲﾙ (*.WAV)|*.WAV|MP3ﾌｧｲﾙ (*.MP3)|*.MP3|WMAﾌｧｲﾙ (*.WMA)|*.WMA|MIDﾌｧｲﾙ (*.MID)|*.MID");
    EXPECT_EQ(request.initialFolder, u"C:\\Sound");
    EXPECT_EQ(request.fileName, u"C:\\Sound\\Gong.mp3");
    // The filters count from 1 in the order of the text above, and the extension of the preset
    // picks one: Gong.mp3 gives 2, the MP3 entry.
    EXPECT_EQ(request.filterIndex, 2);
    EXPECT_TRUE(request.hideReadOnly);
    EXPECT_EQ(Stored(u"WAVPOS", u"SpecialSound"), u"C:\\Sound\\Bell.wav");
    // The choice goes into the store and the running alert settings together, without waiting for
    // the dialog to close.
    EXPECT_EQ(alert.hitSoundFile, u"C:\\Sound\\Bell.wav");
    // Cancelled: the preset stays.
    hp.driver.ClickMenu(d.CallSpecialSoud);
    EXPECT_EQ(Stored(u"WAVPOS", u"SpecialSound"), u"C:\\Sound\\Bell.wav");
}

TEST_F(MailCfgTest, MailSettingStartsTheToolOrFrontsIt) {
    ToolBesideTheViewer();
    MAILcfg& d = Open();
    hp.driver.ClickMenu(d.CALLZelkMail);
    ASSERT_EQ(hp.environment.Started().size(), 1u);
    EXPECT_EQ(hp.environment.Started()[0].executable, common::JoinFolderAndName(Folder().u16string(), u"Ravazivu.EXE"));
    EXPECT_TRUE(hp.windows.FrontRequests().empty());
    // When the start fails, the dialog falls back on the window title and asks for the tool's
    // window to come to the front.
    hp.environment.startSucceeds = false;
    hp.driver.ClickMenu(d.CALLZelkMail);
    ASSERT_EQ(hp.windows.FrontRequests().size(), 1u);
    EXPECT_EQ(hp.windows.FrontRequests()[0].title, u"Tolpお知らせツール");
}

TEST_F(MailCfgListTest, TheListIsOfferedAndTheWorkbookOpened) {
    alert.listChk = 1;
    MAILcfg& d = Open();
    EXPECT_TRUE(d.Check9.Visible());
    EXPECT_TRUE(d.MachiEdit.Visible());
    EXPECT_EQ(d.Check9.Value(), 1);
    hp.driver.Click(d.Check9);
    EXPECT_EQ(alert.listChk, 0);
    // The tick also governs panel 5 of the viewer's status bar, which hides and shows along with
    // list mode.
    EXPECT_FALSE(mainWindow.StatusBar1.PanelAt(5).visible);
    hp.driver.Click(d.Check9);
    EXPECT_EQ(alert.listChk, 1);
    EXPECT_TRUE(mainWindow.StatusBar1.PanelAt(5).visible);
    hp.driver.ClickMenu(d.MachiEdit);
    ASSERT_EQ(hp.environment.OpenedDocuments().size(), 1u);
    const auto& opened = hp.environment.OpenedDocuments()[0];
    EXPECT_EQ(opened.path, common::JoinFolderAndName(Folder().u16string(), u"待ち受けリスト作成.XLS"));
    // The dialog owns what the spreadsheet asks; it works in the viewer's folder.
    EXPECT_EQ(opened.owner, hp.shell.WindowOf(d));
    // The comparison above would also hold if both handles were 0, so a real window is asked for
    // separately.
    EXPECT_NE(opened.owner, 0u);
    EXPECT_EQ(opened.workingFolder, Folder().u16string());
    hp.environment.startSucceeds = false;
    hp.driver.ClickMenu(d.MachiEdit);
    EXPECT_EQ(Messages(), (std::vector<std::u16string>{u"待ち受けリスト作成.XLSが開けませんでした"}));
    hp.driver.Close(d);
    EXPECT_EQ(Stored(u"MailConfig", u"ListChk"), u"1");
}

TEST_F(MailCfgTest, AHiddenListBoxWritesListModeOff) {
    // List mode is on in memory, but this fixture has no "-L", so the box that would show it is
    // hidden.
    alert.listChk = 1;
    MAILcfg& d = Open();
    hp.driver.Close(d);
    EXPECT_EQ(Stored(u"MailConfig", u"ListChk"), u"0");
    EXPECT_EQ(alert.listChk, 1);  // this run keeps watching the list
}

TEST_F(MailCfgTest, ChoicesTakeEffectWhileTheDialogIsOpen) {
    alert.alertMode = AlertMode::Off;
    watch.SingleCondition() = viewer::ConditionFromDialog(u"all", u"", u"", u"");
    MAILcfg& d = Open();
    hp.driver.Click(d.Option1(1));
    // The watch runs while the dialog is still open. It must go by the mode just clicked, not by
    // the Off that was set when the dialog was loaded.
    watch.RunWatch({Spot(u"JA1ABC")});
    EXPECT_TRUE(hitWindow.Visible());
}

}  // namespace
