// The real sender window on the Qt shell: the native window and its
// widgets, typing through the key rules, a paste cut to the field's maximum
// length, and Esc and Alt+S closing it with its settings saved. One screenshot is kept
// in the build tree.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <filesystem>
#include <memory>

#include "common/settings_store.h"
#include "common/text.h"
#include "platform/headless/clipboard.h"
#include "platform/headless/credential_store.h"
#include "platform/headless/environment.h"
#include "platform/headless/http_client.h"
#include "platform/headless/media_control.h"
#include "platform/posix/tcp_stream.h"
#include "platform/qt/convert.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/shell.h"
#include "platform/qt/window_services.h"
#include "qt_test_support.h"
#include "tests/support/temp_folder.h"
#include "sender/quillet_form.h"
#include "sender/sender_app.h"
#include "sender/site_password.h"

namespace {

using platform::qt::FromQString;

// Starts a SenderApp inside the test process: Qt supplies the shell, dialogs and window services,
// and headless classes supply the environment, clipboard, credentials, HTTP and media. SetUp seeds
// the settings file and the password store before the start, because the cases compare the loaded
// form with those values. Keys are then sent to the widget behind a form control, and checks read
// the form's model, its widget or both, so a change that reaches one side but not the other shows
// up. The closing cases open the settings file again through a second store.
class QuilletOnQt : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test body but still runs TearDown, which copes with a
    // half-built fixture because resetting an empty unique_ptr does nothing.
    void SetUp() override {
        qt_test::EnsureApplication();
        // A folder of this test's own: ctest runs the cases side by side.
        folder_ = test_support::FreshFolder("quillet_on_qt_");
        common::SettingsStore settings(folder_.u16string(), u"QUILLETcfg.ini");
        settings.WriteSetting(u"MyInfo", u"MyCall", u"JA1ZZZ");
        settings.WriteSetting(u"MyInfo", u"MyQTH", u"1001");
        credentials_.entries[std::u16string(sender::kPasswordEntry)] = u"secret1";
        environment_.programFolder = folder_.u16string();
        environment_.commandLine = u"http://spot.orvane.test/orvane=6=0";

        windows_ = std::make_unique<platform::qt::QtWindowServices>();
        shell_ = std::make_unique<platform::qt::QtShell>();
        windows_->Attach(*shell_);
        dialogs_ = std::make_unique<platform::qt::QtDialogs>(*shell_);
        const platform::Platform facilities{*shell_, *dialogs_, environment_, clipboard_, *windows_, media_, credentials_, http_, tcp_};
        // The three numbers reach the caption of Frame1 as "1.05A": 5 is shown as 05 and 10 as A.
        app_ = std::make_unique<sender::SenderApp>(facilities, common::BuildVersion{1, 5, 10}, common::BuiltInSenderDeployment());
        ASSERT_TRUE(app_->Start());
        window_ = shell_->WindowWidget(Form());
        ASSERT_NE(window_, nullptr);
        window_->activateWindow();
        // Exposure comes some time after the window is created; without the wait, the visibility
        // check and the screenshot could run too early.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
    }
    // The program goes first, since it was built on the shell and the services. Settle then lets
    // pending Qt events run while the shell still exists.
    void TearDown() override {
        app_.reset();
        qt_test::Settle();
        shell_.reset();
        windows_.reset();
        // With an error code passed in, a failed removal does not throw, so a leftover folder
        // cannot fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    sender::QuilletForm& Form() { return app_->MainWindow(); }
    template <class Widget>
    Widget* WidgetOf(const platform::Control& control) {
        // The cast gives null both when the control has no widget and when the widget is of
        // another class, so a non-null result also proves the widget's type.
        return qobject_cast<Widget*>(shell_->ControlWidget(control));
    }
    // The model's focus; keys go to that control's widget, so the test holds
    // while another window has the display's focus.
    void FocusField(platform::TextBox& box) {
        box.SetFocus();
        qt_test::Settle();
        // A failure here returns from this helper alone; the calling test goes on with the failure
        // recorded.
        ASSERT_EQ(Form().ActiveControl(), &box);
    }

    std::filesystem::path folder_;
    platform::headless::HeadlessEnvironment environment_;
    platform::headless::HeadlessClipboard clipboard_;
    platform::headless::MemoryCredentialStore credentials_;
    platform::headless::ScriptedHttpClient http_;
    platform::posix::PosixTcpConnector tcp_;
    platform::headless::HeadlessMedia media_{[] { return std::int64_t{0}; }};
    std::unique_ptr<platform::qt::QtWindowServices> windows_;  // outlives the shell
    std::unique_ptr<platform::qt::QtShell> shell_;
    std::unique_ptr<platform::qt::QtDialogs> dialogs_;
    std::unique_ptr<sender::SenderApp> app_;
    // Borrowed from the shell, not owned: it must not be used once the shell is reset.
    QWidget* window_ = nullptr;
};

TEST_F(QuilletOnQt, WindowShowsEveryControlAsItsWidget) {
    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Quillet for Zelk/Tolp"));
    EXPECT_TRUE(window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(window_->windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(window_->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window_->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(window_->minimumSize(), window_->maximumSize());  // a fixed size
    for (const platform::Control* c : Form().Controls()) {
        // Timers have nothing to draw, so they are left out of the widget check.
        if (c->Kind() == platform::ControlKind::Timer) continue;
        EXPECT_NE(shell_->ControlWidget(*c), nullptr) << common::ToUtf8(c->Name());
    }
    auto* frame = WidgetOf<QGroupBox>(Form().Frame1);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(FromQString(frame->title()), u"Ver 1.05A  (ALT+S か Esc でこのウィンドウを消去できます）");
    EXPECT_EQ(WidgetOf<QPushButton>(Form().Command4)->toolTip(), QStringLiteral("Hamlogの入力ウィンドウから取り込みます"));
    EXPECT_FALSE(WidgetOf<QPushButton>(Form().Command3)->isEnabled());
    EXPECT_EQ(WidgetOf<QLineEdit>(Form().Text6)->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(WidgetOf<QLineEdit>(Form().Text2)->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(WidgetOf<QLineEdit>(Form().Text4)->testAttribute(Qt::WA_InputMethodEnabled));
    // text() returns the real characters even in Password echo mode; the masked form would come
    // from displayText().
    EXPECT_EQ(WidgetOf<QLineEdit>(Form().Text6)->text(), QStringLiteral("secret1"));
    EXPECT_TRUE(WidgetOf<QGroupBox>(Form().Frame2)->isVisible());
    EXPECT_EQ(WidgetOf<QComboBox>(Form().Combo3)->count(), 13);
    EXPECT_EQ(WidgetOf<QComboBox>(Form().Combo3)->currentText(), QStringLiteral("Mode選択"));
    EXPECT_EQ(WidgetOf<QLabel>(Form().Label5)->text(), QStringLiteral("上書き"));
    EXPECT_EQ(Form().ActiveControl(), &Form().Text8);  // first in tab order
    qt_test::Settle();
    window_->grab().save(QStringLiteral("quillet-window.png"));
}

TEST_F(QuilletOnQt, TypedKeysGoThroughTheFieldRules) {
    FocusField(Form().Text2);
    // Seven keys leave six characters: the hyphen is dropped and the letters become capitals.
    QTest::keyClicks(shell_->ControlWidget(Form().Text2), QStringLiteral("ja1-zzz"));
    EXPECT_EQ(Form().Text2.Text(), u"JA1ZZZ");
    EXPECT_EQ(WidgetOf<QLineEdit>(Form().Text2)->text(), QStringLiteral("JA1ZZZ"));
    QTest::keyClick(shell_->ControlWidget(Form().Text2), Qt::Key_Return);
    EXPECT_EQ(Form().ActiveControl(), &Form().Text3);
    // F1 moves to the frequency; a letter there is refused.
    QTest::keyClick(shell_->ControlWidget(Form().Text3), Qt::Key_F1);
    EXPECT_EQ(Form().ActiveControl(), &Form().Text1);
    // The four digits are accepted and the x is refused, which leaves 7025.
    QTest::keyClicks(shell_->ControlWidget(Form().Text1), QStringLiteral("7025x"));
    EXPECT_EQ(Form().Text1.Text(), u"7025");
    EXPECT_FALSE(app_->State().frequencyLock);
}

TEST_F(QuilletOnQt, PasteIsCutToTheMaximumLength) {
    FocusField(Form().Text4);  // max 20 in the site target
    // QLineEdit::paste reads the application's clipboard, so the text goes there and not into the
    // headless clipboard_ given to the program.
    QApplication::clipboard()->setText(QStringLiteral("cq cq de ja1zzz pse k 599"));
    WidgetOf<QLineEdit>(Form().Text4)->paste();
    qt_test::Settle();
    // The pasted text has 25 characters; the first 20 stay, and the last of these is the space
    // after "pse".
    EXPECT_EQ(Form().Text4.Text(), u"cq cq de ja1zzz pse ");
    EXPECT_EQ(WidgetOf<QLineEdit>(Form().Text4)->text(), QStringLiteral("cq cq de ja1zzz pse "));
    EXPECT_EQ(Form().Text4.ForeColor(), 0x000000FFu);
}

TEST_F(QuilletOnQt, EscClosesTheWindowAndSavesTheSettings) {
    QTest::keyClick(shell_->ControlWidget(Form().Text8), Qt::Key_Escape);
    // Closing may finish after the key event returns, so the file is read once the form reports
    // itself unloaded.
    EXPECT_TRUE(qt_test::WaitUntil([this] { return !Form().IsLoaded(); }, 5000));
    common::SettingsStore settings(folder_.u16string(), u"QUILLETcfg.ini");
    EXPECT_EQ(settings.ReadSetting(u"MyInfo", u"MyCall"), u"JA1ZZZ");
    // SetUp wrote no position, so a value other than the section's name has to come from the
    // closing form.
    EXPECT_NE(settings.ReadSetting(u"QUILLETPOS", u"QUILLETPOSTop"), u"QUILLETPOS");
}

TEST_F(QuilletOnQt, AltSClosesTheWindowAsTheFramesCaptionSays) {
    FocusField(Form().Text4);
    QTest::keyClick(shell_->ControlWidget(Form().Text4), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(qt_test::WaitUntil([this] { return !Form().IsLoaded(); }, 5000));
    // The S must act as a shortcut and not be typed into the field that had the focus.
    EXPECT_EQ(Form().Text4.Text(), u"");
    common::SettingsStore settings(folder_.u16string(), u"QUILLETcfg.ini");
    EXPECT_EQ(settings.ReadSetting(u"MyInfo", u"MyCall"), u"JA1ZZZ");
}

}  // namespace
