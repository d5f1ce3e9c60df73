// The watch settings dialog and the hit window drawn by the Qt shell, with
// real Qt input: the dialog's boxes, ticks and menus reach the models, and
// the hit window is topmost and closes with Esc.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

#include <filesystem>
#include <memory>
#include <string>

#include "common/settings_store.h"
#include "platform/headless/platform.h"
#include "platform/qt/convert.h"
#include "platform/qt/shell.h"
#include "qt_test_support.h"
#include "tests/support/temp_folder.h"
#include "viewer/watch/mail_cfg.h"
#include "viewer/watch/watch.h"

namespace {

using qt_test::ActionTitled;

using platform::qt::ToQString;

// Drives the watch's settings dialog and hit window through real Qt widgets while media, message
// boxes and the environment stay headless, so their effects can be read back. The main form only
// supplies an owner and a status bar for the others. The fixture passes one shared alert object to
// the dialog, the hit window and the watch. One test enters settings by key and mouse, the other
// feeds a spot to the watch, and both compare the widgets with the models and check what closing
// leaves behind.
class MainForm : public platform::Form {
public:
    explicit MainForm(platform::Shell& shell) : Form(shell, u"frmBrowser") {}
    platform::StatusBar StatusBar1{*this, u"StatusBar1", 5};
};

// The watch's windows on the Qt shell; the other facilities stay headless.
class QtWatchWindows : public ::testing::Test {
protected:
    void SetUp() override {
        qt_test::EnsureApplication();
        // A folder per test: the tests of this fixture run side by side, and
        // one's clean-up must not take another's settings file away.
        folder_ = test_support::FreshFolder("zelk_qt_watch_");
        hp.environment.programFolder = folder_.u16string();
        shell = std::make_unique<platform::qt::QtShell>();
        settings = std::make_unique<common::SettingsStore>(folder_.u16string(), u"Zelk.INI");
        main = std::make_unique<MainForm>(*shell);
        // The order follows the constructors: the mail alert needs the main form, the hit window
        // needs the sound player, the watch needs all three helpers, and the dialog needs the
        // watch.
        sound = std::make_unique<viewer::SoundPlayer>(hp.media, hp.dialogs, *shell);
        mail = std::make_unique<viewer::MailAlert>(hp.environment, hp.windows, hp.dialogs, *shell, *main);
        hitWindow = std::make_unique<viewer::TolpMSG>(*shell, *settings, alert, *sound);
        watch = std::make_unique<viewer::Watch>(viewer::Watch::Collaborators{
            alert, hp.dialogs, *shell, *mail, *sound, *hitWindow, folder_.u16string(), false, {}});
        dialog = std::make_unique<viewer::MAILcfg>(viewer::MAILcfg::Collaborators{
            *shell, *settings, alert, *watch, *sound, hp.dialogs, hp.environment, hp.windows, main->StatusBar1, true});
        main->Show();
    }
    void TearDown() override {
        // The windows go before the shell they were built on, with pending events run in between,
        // and the folder is removed last.
        dialog.reset();
        hitWindow.reset();
        main.reset();
        qt_test::Settle();
        shell.reset();
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
    platform::headless::HeadlessPlatform hp;
    viewer::WatchSettings alert;
    std::unique_ptr<platform::qt::QtShell> shell;
    std::unique_ptr<common::SettingsStore> settings;
    std::unique_ptr<MainForm> main;
    std::unique_ptr<viewer::SoundPlayer> sound;
    std::unique_ptr<viewer::MailAlert> mail;
    std::unique_ptr<viewer::TolpMSG> hitWindow;
    std::unique_ptr<viewer::Watch> watch;
    std::unique_ptr<viewer::MAILcfg> dialog;
};

TEST_F(QtWatchWindows, TheDialogsBoxesTicksAndMenusWorkThroughQt) {
    dialog->Open(*main);
    auto* window = static_cast<QMainWindow*>(shell->WindowWidget(*dialog));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("待ち受け設定"));

    auto* call = qobject_cast<QLineEdit*>(shell->ControlWidget(dialog->Text2));
    ASSERT_NE(call, nullptr);
    window->activateWindow();
    dialog->Text2.SetFocus();
    // Other windows on a shared display may keep the activation: the keys
    // go to the box itself either way.
    qt_test::WaitUntil([call] { return call->hasFocus(); }, 2000);
    // The box rewrites what is typed: ja1-x becomes JA1X, upper-cased and without the hyphen.
    // Model and widget are both checked because the rewritten text has to get back to the widget.
    QTest::keyClicks(call, QStringLiteral("ja1-x"));
    EXPECT_EQ(dialog->Text2.Text(), u"JA1X");
    EXPECT_EQ(call->text(), QStringLiteral("JA1X"));

    auto* list = qobject_cast<QCheckBox*>(shell->ControlWidget(dialog->Check9));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    // Clicks 8 pixels from the left at mid height, on the tick box itself, since the middle of a
    // wide widget could miss its clickable part.
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(8, list->height() / 2));
    EXPECT_EQ(alert.listChk, 1);
    // The tick acts at once on the main form's bar, while the dialog is still open.
    EXPECT_TRUE(main->StatusBar1.PanelAt(5).visible);

    auto* cd = qobject_cast<QCheckBox*>(shell->ControlWidget(dialog->Check10));
    ASSERT_NE(cd, nullptr);
    // The last row is inside the window, below the menu bar of this shell.
    auto* noRepeat = shell->ControlWidget(dialog->Check11);
    ASSERT_NE(noRepeat, nullptr);
    // The control's corner is mapped into window coordinates first, since its own position is
    // relative to its parent.
    const QRect lastRow(noRepeat->mapTo(window, QPoint(0, 0)), noRepeat->size());
    EXPECT_TRUE(window->rect().contains(lastRow)) << lastRow.bottom() << " below " << window->rect().bottom();
    // The headless dialogs record the player's message, so this click returns without waiting for
    // an answer.
    QTest::mouseClick(cd, Qt::LeftButton, {}, QPoint(8, cd->height() / 2));
    // No disc: the player's message, and the tick is taken back.
    ASSERT_EQ(hp.dialogs.Messages().size(), 1u);
    EXPECT_EQ(hp.dialogs.Messages()[0].text, u"音楽CDをSetしてください");
    EXPECT_FALSE(cd->isChecked());
    auto* label = qobject_cast<QLabel*>(shell->ControlWidget(dialog->Label8));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("空！"));
    // The CD check label has its single border; the other labels have none.
    EXPECT_EQ(label->frameShape(), QFrame::Panel);
    auto* band = qobject_cast<QLabel*>(shell->ControlWidget(dialog->Label1));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->frameShape(), QFrame::NoFrame);

    QAction* done = ActionTitled(window->menuBar(), QStringLiteral("設定完了（閉)"));
    QAction* tool = ActionTitled(window->menuBar(), QStringLiteral("お知らせツールの設定"));
    ASSERT_TRUE(done && tool && tool->menu());
    EXPECT_NE(ActionTitled(tool->menu(), QStringLiteral("待ち受けリストの編集")), nullptr);
    done->trigger();
    qt_test::Settle();
    EXPECT_FALSE(dialog->IsLoaded());
    // The entries outlive the closed dialog: the call is in the watch's condition and the list
    // tick is in the settings as the text 1.
    EXPECT_EQ(watch->SingleCondition().call, u"JA1X");
    EXPECT_EQ(settings->ReadSetting(u"MailConfig", u"ListChk"), u"1");
}

TEST_F(QtWatchWindows, TheHitWindowIsTopmostAndClosesWithEsc) {
    alert.alertMode = viewer::AlertMode::Sound;
    // The sound is known only to the headless media, under this name, so the alert below has to
    // name the same file.
    hp.media.AddFile(u"/sounds/hit.wav", u"/sounds/hit.wav", 2000);
    alert.hitSoundFile = u"/sounds/hit.wav";
    watch->SingleCondition() = viewer::ConditionFromDialog(u"all", u"", u"", u"");
    // The spot's 2026/12/20 12:30 is shown as 12:30 alone. JA1ABC and 7025 make up the title, and
    // the hit line puts 1001 at its end, after the place name.
    watch->RunWatch({viewer::SpotRecord{u"2026/12/20 12:30", u"7025", u"JA1ABC", u"1001", u"千代田区", u"CW", {}, {}, {}, false}});
    auto* window = static_cast<QMainWindow*>(shell->WindowWidget(*hitWindow));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("JA1ABC 7025"));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    auto* hits = qobject_cast<QPlainTextEdit*>(shell->ControlWidget(hitWindow->Text1));
    ASSERT_NE(hits, nullptr);
    EXPECT_EQ(hits->toPlainText(), QStringLiteral("12:30 JA1ABC 7025 CW 千代田区 1001"));
    auto* stopLabel = qobject_cast<QLabel*>(shell->ControlWidget(hitWindow->Label1));
    ASSERT_NE(stopLabel, nullptr);
    EXPECT_EQ(stopLabel->frameShape(), QFrame::Panel);
    window->activateWindow();
    hitWindow->Text1.SetFocus();
    qt_test::WaitUntil([hits] { return hits->hasFocus(); }, 2000);
    // Esc is sent to the text box and not to the window, so the form has to act on a key typed in
    // its child.
    QTest::keyClick(hits, Qt::Key_Escape);
    qt_test::Settle();
    EXPECT_FALSE(hitWindow->IsLoaded());
    // Closing the window must also end the hit sound, so no file stays open in the media.
    EXPECT_TRUE(hp.media.OpenFiles().empty());
}

}  // namespace
