// The real sender window on the Win32 shell, in process: the native window
// and controls, typing through the field rules, a paste cut by the field's
// limit, a copy-data text through the window's hook, the close message, and
// Alt+S.

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/copy_data.h"
#include "common/settings_store.h"
#include "platform/headless/credential_store.h"
#include "platform/headless/environment.h"
#include "platform/headless/media_control.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/window_services.h"
#include "platform/win32/http_client.h"
#include "platform/win32/tcp_stream.h"
#include "platform/win32/shell.h"
#include "platform/win32/units.h"
#include "sender/quillet_form.h"
#include "sender/sender_app.h"
#include "sender/site_password.h"
#include "tests/platform/win32/win32_test_support.h"

namespace {

using platform::win32::testing::KeyData;
using platform::win32::testing::PumpUntil;

class QuilletOnWin32 : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"quillet win32 " + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder_.c_str(), nullptr);
        // The settings must be on disk before Start builds the app, which is given this folder as
        // its program folder.
        common::SettingsStore settings(Folder(), u"QUILLETcfg.ini");
        settings.WriteSetting(u"MyInfo", u"MyCall", u"JA1ZZZ");
        settings.WriteSetting(u"MyInfo", u"MyQTH", u"1001");
        credentials_.entries[std::u16string(sender::kPasswordEntry)] = u"secret1";
        environment_.programFolder = Folder();
    }
    void TearDown() override {
        // The app goes first, while its folder still exists. RemoveDirectoryW takes only an empty
        // folder, so the settings file is deleted before it.
        app_.reset();
        std::wstring ini = folder_ + L"\\QUILLETcfg.ini";
        DeleteFileW(ini.c_str());
        RemoveDirectoryW(folder_.c_str());
    }

    // wchar_t and char16_t are both 16 bits wide on Windows, so copying unit by unit loses
    // nothing.
    std::u16string Folder() const { return std::u16string(folder_.begin(), folder_.end()); }
    // Returns void because the ASSERT macros leave the function they stand in with a plain return.
    // The command line is stored before the app is built on the environment, and window_ is looked
    // up only once the start's pending messages have been handled.
    void Start(std::u16string commandLine) {
        environment_.commandLine = std::move(commandLine);
        app_ = std::make_unique<sender::SenderApp>(
            platform::Platform{shell_, dialogs_, environment_, clipboard_, windows_, media_, credentials_, http_, tcp_}, common::BuildVersion{1, 5, 10},
            common::BuiltInSenderDeployment());
        ASSERT_TRUE(app_->Start());
        shell_.DoEvents();
        window_ = shell_.NativeWindowOf(Form());
        ASSERT_NE(window_, nullptr);
    }
    sender::QuilletForm& Form() { return app_->MainWindow(); }
    HWND Native(const platform::Control& control) { return shell_.NativeControl(control); }
    // Pumps until this thread's queue is empty. PM_NOREMOVE only looks, so a waiting message stays
    // for the shell to dispatch.
    void Settle() {
        EXPECT_TRUE(PumpUntil(shell_, [] {
            MSG waiting;
            return !PeekMessageW(&waiting, nullptr, 0, 0, PM_NOREMOVE);
        }));
    }
    // The characters are posted, not sent, so they pass through the queue that the shell pumps, as
    // typed ones do. Settle then makes sure that all of them have been handled before a test reads
    // the field.
    void Type(HWND edit, const std::wstring& text) {
        for (wchar_t ch : text) PostMessageW(edit, WM_CHAR, ch, KeyData(0));
        Settle();
    }

    std::wstring folder_;
    // Declared before the dialogs, clipboard and window services, which are constructed with it;
    // members are destroyed in reverse order, so the shell outlives them.
    platform::win32::Win32Shell shell_;
    platform::win32::Win32Dialogs dialogs_{shell_};
    platform::headless::HeadlessEnvironment environment_;
    platform::win32::Win32Clipboard clipboard_{shell_};
    platform::win32::Win32WindowServices windows_{shell_};
    platform::headless::MemoryCredentialStore credentials_;
    platform::win32::WinHttpClient http_;
    platform::win32::WinsockTcpConnector tcp_;
    platform::headless::HeadlessMedia media_{[] { return std::int64_t{0}; }};
    std::unique_ptr<sender::SenderApp> app_;
    HWND window_ = nullptr;
};

TEST_F(QuilletOnWin32, WindowAndControlsAreNativeWithTheDesignSettings) {
    Start(u"http://spot.orvane.test/orvane=6=0");
    EXPECT_EQ(platform::win32::WindowTextOf(window_), L"Quillet for Zelk/Tolp");
    // A search by title alone, as another program would do it, must lead to this same window.
    EXPECT_EQ(FindWindowW(nullptr, L"Quillet for Zelk/Tolp"), window_);
    const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
    const LONG_PTR extended = GetWindowLongPtrW(window_, GWL_EXSTYLE);
    EXPECT_TRUE(extended & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(extended & WS_EX_TOPMOST);
    EXPECT_FALSE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    for (const platform::Control* c : Form().Controls()) {
        // A timer has no window of its own, so only the other controls must have a native handle.
        if (c->Kind() == platform::ControlKind::Timer) continue;
        EXPECT_NE(Native(*c), nullptr) << std::string(c->Name().begin(), c->Name().end());
    }
    EXPECT_EQ(platform::win32::WindowTextOf(Native(Form().Command4)), L"Hamlog からデータ取り込み(&R)");
    // The caption shows the BuildVersion{1, 5, 10} given in Start: the 5 is padded to 05 and the
    // 10 becomes the letter A, hence 1.05A.
    EXPECT_EQ(platform::win32::WindowTextOf(Native(Form().Frame1)), L"Ver 1.05A  (ALT+S か Esc でこのウィンドウを消去できます）");
    // The limit and the password character are asked of the native edit controls, so these checks
    // fail if a design setting stays in the form object and never reaches Windows.
    EXPECT_EQ(SendMessageW(Native(Form().Text1), EM_GETLIMITTEXT, 0, 0), 9);
    EXPECT_EQ(SendMessageW(Native(Form().Text6), EM_GETPASSWORDCHAR, 0, 0), L'*');
    EXPECT_EQ(platform::win32::WindowTextOf(Native(Form().Text6)), L"secret1");
    EXPECT_FALSE(IsWindowEnabled(Native(Form().Command3)));
    EXPECT_TRUE(IsWindowVisible(Native(Form().Frame2)));
    EXPECT_EQ(GetFocus(), Native(Form().Text8));
}

// Seven characters are typed and six remain: the hyphen is dropped and the letters are
// upper-cased. Both the form's text and the native text are compared, since the two could drift
// apart.
TEST_F(QuilletOnWin32, TypingFollowsTheFieldRulesAndAPasteIsCutToTheLimit) {
    Start(u"http://spot.orvane.test/orvane=6=0");
    Form().Text2.SetFocus();
    Type(Native(Form().Text2), L"ja1-zzz");
    EXPECT_EQ(Form().Text2.Text(), u"JA1ZZZ");
    EXPECT_EQ(platform::win32::WindowTextOf(Native(Form().Text2)), L"JA1ZZZ");

    Form().Text4.SetFocus();
    // The text has 25 characters and the field keeps the first 20, up to and including the blank
    // after "pse"; "k 599" is cut. The lower case stays, so this field does not follow the call
    // sign's upper-casing rule.
    ASSERT_TRUE(clipboard_.PutText(u"cq cq de ja1zzz pse k 599"));
    SendMessageW(Native(Form().Text4), WM_PASTE, 0, 0);
    Settle();
    EXPECT_EQ(Form().Text4.Text(), u"cq cq de ja1zzz pse ");
    EXPECT_EQ(platform::win32::WindowTextOf(Native(Form().Text4)), L"cq cq de ja1zzz pse ");
}

TEST_F(QuilletOnWin32, CopyDataReachesTheHookAndTheCloseMessageSavesTheSettings) {
    // The command line ends in 1 here, the link flag that lets a "MeronCall" text fill the call
    // sign.
    Start(u"http://spot.orvane.test/orvane=6=1");
    const common::CopyDataText text = common::BuildCopyDataText(0, u"MeronCallJA1XYZ", common::ByteCountRule::Characters);
    COPYDATASTRUCT data{};
    data.dwData = text.dwData;
    data.cbData = text.cbData;
    data.lpData = const_cast<char*>(text.lpData.data());
    // WM_COPYDATA has to be sent: its data is valid only during the call, and text outlives that.
    // The nine characters of "MeronCall" are taken off, which leaves JA1XYZ.
    SendMessageW(window_, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    EXPECT_EQ(Form().Text2.Text(), u"JA1XYZ");

    PostMessageW(window_, WM_CLOSE, 0, 0);
    EXPECT_TRUE(PumpUntil(shell_, [this] { return !Form().IsLoaded(); }));
    // A new store reads what the close left behind. MyCall is the user's own call and must still
    // be JA1ZZZ, although the copy-data text changed the call in Text2.
    common::SettingsStore settings(Folder(), u"QUILLETcfg.ini");
    EXPECT_EQ(settings.ReadSetting(u"MyInfo", u"MyCall"), u"JA1ZZZ");
    EXPECT_NE(settings.ReadSetting(u"QUILLETPOS", u"QUILLETPOSTop"), u"QUILLETPOS");
}

TEST_F(QuilletOnWin32, AltSClosesTheWindowAsTheFramesCaptionSays) {
    Start(u"http://spot.orvane.test/orvane=6=0");
    Form().Text4.SetFocus();
    platform::win32::testing::PostKeyPress(Native(Form().Text4), 'S', true);
    EXPECT_TRUE(PumpUntil(shell_, [this] { return !Form().IsLoaded(); }));
    // The S must act as a shortcut only and not land in the field that had the focus. The form
    // object can still be read after unloading because app_ holds on to it.
    EXPECT_EQ(Form().Text4.Text(), u"");
    common::SettingsStore settings(Folder(), u"QUILLETcfg.ini");
    EXPECT_EQ(settings.ReadSetting(u"MyInfo", u"MyCall"), u"JA1ZZZ");
}

}  // namespace
