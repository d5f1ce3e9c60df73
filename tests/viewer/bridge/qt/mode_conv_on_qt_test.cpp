// The mode-name dialog as the Qt shell shows it: its rows, the limit by the
// logbook's level, overwrite typing and Enter with real Qt key events, the
// window staying on top, and the table stored when the close box is used.

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>

#include "common/settings_store.h"
#include "platform/headless/dialogs.h"
#include "platform/qt/convert.h"
#include "platform/qt/shell.h"
#include "qt_test_support.h"
#include "viewer/bridge/mode_conv.h"
#include "viewer/bridge/mode_name_table.h"

namespace {

using platform::qt::FromQString;

// Builds the dialog on the Qt shell over a shown owner form, with settings in a temporary folder
// and message boxes recorded by the headless dialogs. A test calls Open, gives a box the focus and
// sends key events to the line edit itself, then reads the text from the widget, the platform
// control or the settings.
class ModeConvOnQt : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is created.
        qt_test::EnsureApplication();
        ASSERT_TRUE(folder_.isValid());
        settings_ = std::make_unique<common::SettingsStore>(FromQString(folder_.path()), u"Zelk.INI");
        shell_ = std::make_unique<platform::qt::QtShell>();
        owner_ = std::make_unique<platform::Form>(*shell_, u"frmBrowser");
        owner_->Move(600, 600, 9000, 7000);
        owner_->Show();
        modes_.Load(*settings_);
        dialog_ = std::make_unique<viewer::ModeConv>(*shell_, dialogs_, modes_, *settings_);
    }
    void TearDown() override {
        // The dialog goes before its owner, and the shell goes last, so that it still exists while
        // the events left by closing the two forms are settled.
        dialog_.reset();
        owner_.reset();
        qt_test::Settle();
        shell_.reset();
    }

    QWidget* Window() { return shell_->WindowWidget(*dialog_); }
    // The cast gives null when the control's widget is not a line edit.
    QLineEdit* Box(int n) { return qobject_cast<QLineEdit*>(shell_->ControlWidget(dialog_->Text1(n))); }
    void Open(int level, int version) {
        dialog_->Open(*owner_, level, version);
        // A failed ASSERT leaves this helper at once, so a null window is not used in the lines
        // below.
        ASSERT_NE(Window(), nullptr);
        Window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window()));
    }
    void FocusBox(int n) {
        dialog_->Text1(n).SetFocus();
        // Focus set through the platform control may reach the Qt widget only after events have
        // run, so this waits for it, for up to five seconds.
        ASSERT_TRUE(qt_test::WaitUntil([&] { return Box(n)->hasFocus(); }, 5000));
    }

    QTemporaryDir folder_;
    std::unique_ptr<common::SettingsStore> settings_;
    platform::headless::RecordedDialogs dialogs_;
    viewer::ModeNameTable modes_;
    std::unique_ptr<platform::qt::QtShell> shell_;
    std::unique_ptr<platform::Form> owner_;
    std::unique_ptr<viewer::ModeConv> dialog_;
};

TEST_F(ModeConvOnQt, ShowsTheRowsOnTopWithTheLevelsLimit) {
    Open(4, 449);
    EXPECT_EQ(FromQString(Window()->windowTitle()), u"Mode Conv");
    EXPECT_TRUE(Window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(FromQString(Box(5)->text()), u"RTT");
    EXPECT_EQ(FromQString(Box(11)->text()), u"無効");
    EXPECT_FALSE(Box(11)->isEnabled());
    // Read from the Qt widget and not from the platform control, to show that the caption reached
    // the screen.
    auto* label3 = qobject_cast<QLabel*>(shell_->ControlWidget(dialog_->Label3));
    ASSERT_NE(label3, nullptr);
    EXPECT_EQ(FromQString(label3->text()), u"モード名はMax 3文字");
    EXPECT_TRUE(label3->isVisible());
    auto* label1 = qobject_cast<QLabel*>(shell_->ControlWidget(dialog_->Label1(12)));
    ASSERT_NE(label1, nullptr);
    EXPECT_EQ(FromQString(label1->text()), u"TV Stn -");
    // The limit of three stops typing at the end of the text.
    FocusBox(1);
    Box(1)->setCursorPosition(0);
    qt_test::Settle();
    // Box 1 holds SSB: r, t and t overwrite it, and the y arrives with the caret at the end of a
    // full box.
    QTest::keyClicks(Box(1), QStringLiteral("rtty"));
    EXPECT_EQ(FromQString(Box(1)->text()), u"RTT");
    // A picture of the dialog stays in the build tree for a look.
    EXPECT_TRUE(Window()->grab().save(QDir::current().filePath(QStringLiteral("mode-conv.png"))));
}

TEST_F(ModeConvOnQt, TypedKeysOverwriteUpperCasedAndEnterMovesOn) {
    Open(5, 501);
    FocusBox(5);
    // Placed after the focus and settled before the keys, so that overwriting starts at the first
    // character.
    Box(5)->setCursorPosition(0);
    qt_test::Settle();
    // The hyphen is ignored and does not move the caret, so p, s and k replace RTT letter by
    // letter.
    QTest::keyClicks(Box(5), QStringLiteral("ps-k"));
    // The platform control and the Qt widget each hold the text, and the two must agree after
    // typing.
    EXPECT_EQ(dialog_->Text1(5).Text(), u"PSK");
    EXPECT_EQ(FromQString(Box(5)->text()), u"PSK");
    QTest::keyClick(Box(5), Qt::Key_Return);
    EXPECT_TRUE(qt_test::WaitUntil([&] { return Box(6)->hasFocus(); }, 5000));
    // Box 10 is the last editable row, so Enter there returns to box 1 and skips the disabled rows
    // 11 and 12.
    FocusBox(10);
    QTest::keyClick(Box(10), Qt::Key_Return);
    EXPECT_TRUE(qt_test::WaitUntil([&] { return Box(1)->hasFocus(); }, 5000));
}

TEST_F(ModeConvOnQt, TheCloseBoxStoresTheTable) {
    Open(5, 501);
    FocusBox(9);
    Box(9)->setCursorPosition(0);
    qt_test::Settle();
    QTest::keyClicks(Box(9), QStringLiteral("c4fm"));
    Window()->close();
    // The settings are read only once the dialog has unloaded, since the table is stored as part
    // of closing.
    ASSERT_TRUE(qt_test::WaitUntil([&] { return !dialog_->IsLoaded(); }, 5000));
    EXPECT_EQ(settings_->ReadSetting(u"Modecfg", u"Mode9"), u"C4FM");
    EXPECT_EQ(modes_.Lookup(u"WiRES"), u"C4FM");
}

}  // namespace
