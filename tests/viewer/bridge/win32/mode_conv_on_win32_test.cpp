// The mode-name dialog as the Win32 shell shows it: native edit boxes with
// the table, typed characters through the overwrite rule, Enter moving the
// focus, the topmost style, and the close message storing the table.

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/settings_store.h"
#include "common/text.h"
#include "platform/headless/dialogs.h"
#include "platform/win32/units.h"
#include "platform/win32/shell.h"
#include "tests/platform/win32/win32_test_support.h"
#include "tests/support/temp_folder.h"
#include "viewer/bridge/mode_conv.h"
#include "viewer/bridge/mode_name_table.h"

namespace {

using platform::win32::Win32Shell;
using platform::win32::testing::KeyData;
using platform::win32::testing::PumpUntil;

// The native control's own text, so the checks see what the window really holds rather than what
// the form object believes.
std::wstring TextOf(HWND window) { return platform::win32::WindowTextOf(window); }

class ModeConvOnWin32 : public ::testing::Test {
protected:
    ModeConvOnWin32() {
        settings_ = std::make_unique<common::SettingsStore>(folder_.Text(), u"Zelk.INI");
        modes_.Load(*settings_);
        owner_.Move(600, 600, 9000, 7000);
        owner_.Show();
        dialog_ = std::make_unique<viewer::ModeConv>(shell_, dialogs_, modes_, *settings_);
    }
    // The dialog was built on the shell, the mode table and the settings, so it goes while all of
    // them still exist.
    ~ModeConvOnWin32() override { dialog_.reset(); }

    HWND Box(int n) { return shell_.NativeControl(dialog_->Text1(n)); }
    void Open(int level) {
        dialog_->Open(owner_, level, 501);
        ASSERT_NE(shell_.NativeWindowOf(*dialog_), nullptr);
    }
    // Returns once Windows itself reports the box as focused, because the change may need messages
    // to be pumped first.
    void Focus(int n) {
        dialog_->Text1(n).SetFocus();
        ASSERT_TRUE(PumpUntil(shell_, [&] { return GetFocus() == Box(n); }));
    }
    // Pumps until no keyboard message is waiting. PM_NOREMOVE only looks, so the shell's own loop
    // still handles each one; the range includes WM_CHAR.
    void Settle() {
        EXPECT_TRUE(PumpUntil(shell_, [] {
            MSG waiting;
            return !PeekMessageW(&waiting, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE);
        }));
    }
    // Characters are posted rather than sent, so they pass through the message loop as real typing
    // does. "c4fm" queues four WM_CHAR messages, and Settle lets them arrive before the caller
    // reads the text.
    void Type(int n, const wchar_t* text) {
        for (const wchar_t* c = text; *c != 0; ++c) PostMessageW(Box(n), WM_CHAR, *c, KeyData(0));
        Settle();
    }

    test_support::TempFolder folder_{"zelk_bridge_win32_"};
    std::unique_ptr<common::SettingsStore> settings_;
    platform::headless::RecordedDialogs dialogs_;
    viewer::ModeNameTable modes_;
    Win32Shell shell_;
    platform::Form owner_{shell_, u"frmBrowser"};
    std::unique_ptr<viewer::ModeConv> dialog_;
};

TEST_F(ModeConvOnWin32, NativeBoxesShowTheTableAndTheDialogIsTopmost) {
    Open(4);
    HWND window = shell_.NativeWindowOf(*dialog_);
    EXPECT_EQ(TextOf(window), L"Mode Conv");
    EXPECT_NE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_EQ(GetWindowLongPtrW(window, GWL_STYLE) & WS_MAXIMIZEBOX, 0);
    EXPECT_EQ(TextOf(Box(5)), L"RTT");
    EXPECT_EQ(TextOf(Box(12)), L"無効");
    // At level 4 box 12 shows the word for "disabled" and takes no input.
    EXPECT_FALSE(IsWindowEnabled(Box(12)));
    EXPECT_EQ(TextOf(shell_.NativeControl(dialog_->Label3)), L"モード名はMax 3文字");
    // The status line below the rows fits in the window.
    RECT client{}, label{};
    GetClientRect(window, &client);
    GetWindowRect(shell_.NativeControl(dialog_->Label3), &label);
    // GetWindowRect answers in screen coordinates and GetClientRect in client ones, so the label
    // is mapped before the two bottoms are compared. A RECT is converted as two points.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&label), 2);
    EXPECT_LE(label.bottom, client.bottom);
}

TEST_F(ModeConvOnWin32, TypedCharactersOverwriteAndEnterCycles) {
    Open(4);
    Focus(1);
    // Caret at the start with nothing selected, so the typed characters meet the text already
    // there.
    SendMessageW(Box(1), EM_SETSEL, 0, 0);
    Type(1, L"rt-ty");
    // Five characters went in and three remain: the letters are upper-cased, and neither the
    // hyphen nor the final y is kept.
    EXPECT_EQ(TextOf(Box(1)), L"RTT");
    EXPECT_EQ(dialog_->Text1(1).Text(), u"RTT");
    Focus(10);
    PostMessageW(Box(10), WM_KEYDOWN, VK_RETURN, KeyData(VK_RETURN));
    Settle();
    // Enter in box 10 wraps round to box 1.
    EXPECT_TRUE(PumpUntil(shell_, [&] { return GetFocus() == Box(1); }));
}

TEST_F(ModeConvOnWin32, TheCloseMessageStoresTheTable) {
    Open(5);
    Focus(9);
    SendMessageW(Box(9), EM_SETSEL, 0, 0);
    Type(9, L"c4fm");
    // SendMessage returns after the window has handled the close, so the checks below need no
    // pumping.
    SendMessageW(shell_.NativeWindowOf(*dialog_), WM_CLOSE, 0, 0);
    EXPECT_FALSE(dialog_->IsLoaded());
    EXPECT_EQ(settings_->ReadSetting(u"Modecfg", u"Mode9"), u"C4FM");
}

}  // namespace
