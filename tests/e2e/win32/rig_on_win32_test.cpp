// The radio follows the spot on Windows: the real viewer and the real sender
// on the Win32 shell (in this process), their rig client on Winsock, and the
// Linux rig daemon with its dummy radio (rigctld -m 1) on loopback, started
// for this test program by a CTest fixture and read back with rigctl. A
// native double click on the grid tunes the radio; the settings dialog's
// connection test shows the radio's frequency in its native label; quillet's
// native button fills its fields; a missing daemon costs a status line.

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "common/settings_store.h"
#include "common/text.h"
#include "platform/headless/credential_store.h"
#include "platform/headless/dialogs.h"
#include "platform/headless/environment.h"
#include "platform/headless/media_control.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/grid.h"
#include "platform/win32/http_client.h"
#include "platform/win32/shell.h"
#include "platform/win32/tcp_stream.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_services.h"
#include "sender/quillet_form.h"
#include "sender/rig_import.h"
#include "sender/sender_app.h"
#include "sender/site_password.h"
#include "tests/e2e/win32/viewer_in_process.h"
#include "tests/platform/silent_server.h"
#include "tests/platform/win32/win32_test_support.h"
#include "tests/support/rig_daemon.h"
#include "viewer/feed/last_n_grid.h"
#include "viewer/feed/page_refresh.h"
#include "viewer/rig/rig_setup.h"
#include "viewer/rig/rig_tuning.h"
#include "viewer/main_window/frm_browser.h"
#include "viewer/app/viewer_app.h"

namespace {

using platform::win32::FromWide;
using platform::win32::WindowTextOf;
using platform::win32::testing::PumpUntil;

class RigOnWin32 : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(daemon_.Port(), 0) << "no rig daemon (the fixture rig_daemon_win32_start starts it)";
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"zelk rig " + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder_.c_str(), nullptr);
    }
    void TearDown() override {
        viewer_.reset();
        sender_.reset();
        for (const wchar_t* name : {L"\\Zelk.INI", L"\\QUILLETcfg.ini"}) DeleteFileW((folder_ + name).c_str());
        RemoveDirectoryW(folder_.c_str());
    }
    std::u16string Folder() const { return FromWide(folder_); }
    void StoreRig(std::u16string_view file, int port) {
        common::SettingsStore settings(Folder(), std::u16string(file));
        settings.WriteSetting(u"Rigctld", u"RigOn", u"1");
        settings.WriteSetting(u"Rigctld", u"RigPort", common::ToText(port));
    }
    // The page fixture through the list's own page path (the browser control
    // shows no documents under Wine).
    void StartViewer() {
        environment_.folder = Folder();
        viewer_ = std::make_unique<viewer::ViewerApp>(
            platform::Platform{shell_, dialogs_, environment_, clipboard_, windows_, media_, credentials_, http_, tcp_},
            common::BuiltInDeployment());
        ASSERT_TRUE(viewer_->Start());
        shell_.DoEvents();
        std::ifstream page(ZELK_TRANSFER_PAGE, std::ios::binary);
        std::stringstream text;
        text << page.rdbuf();
        viewer_->Refresh().ClusterPageCompleted(common::FromUtf8(text.str()), std::nullopt);
        shell_.DoEvents();
    }
    // The middle of the call cell of the row with this call, in the grid's pixels.
    LPARAM CellOfCall(std::u16string_view call) {
        platform::Grid& grid = viewer_->MainWindow().MSFlexGrid1;
        int row = 0;
        for (int r = 1; r < grid.Rows(); ++r) {
            if (grid.TextMatrix(r, viewer::kColCall) == call) row = r;
        }
        EXPECT_GT(row, 0);
        const auto rect = shell_.GridViewOf(grid)->Geometry().CellRect(row, viewer::kColCall);
        return MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    HWND GridWindow() { return shell_.GridViewOf(viewer_->MainWindow().MSFlexGrid1)->Window(); }
    void ClickRowWithCall(std::u16string_view call) {
        const LPARAM at = CellOfCall(call);
        SendMessageW(GridWindow(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(GridWindow(), WM_LBUTTONUP, 0, at);
    }
    void DoubleClickRowWithCall(std::u16string_view call) {
        ClickRowWithCall(call);
        const LPARAM at = CellOfCall(call);
        SendMessageW(GridWindow(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        SendMessageW(GridWindow(), WM_LBUTTONUP, 0, at);
    }
    bool SettleRig(peers::rig::RigLink& link) {
        return PumpUntil(shell_, [&link] { return !link.Busy(); }, 20000);
    }
    std::wstring RigStatus() {
        // The status bar's native text of the rig panel.
        HWND bar = shell_.NativeControl(viewer_->MainWindow().StatusBar1);
        wchar_t text[256] = {};
        SendMessageW(bar, SB_GETTEXTW, viewer::kRigStatusPanel - 1, reinterpret_cast<LPARAM>(text));
        return text;
    }

    test_support::RigDaemon daemon_;
    std::wstring folder_;
    platform::win32::Win32Shell shell_{platform::win32::ToWide(viewer::kViewerIdentity.windowClass)};
    // The logbook's start offer is answered No: this test is about the radio.
    platform::headless::RecordedDialogs dialogs_;
    e2e_win32::FolderEnvironment environment_;
    platform::win32::Win32Clipboard clipboard_{shell_};
    platform::win32::Win32WindowServices windows_{shell_};
    platform::headless::HeadlessMedia media_{[] { return std::int64_t{0}; }};
    platform::headless::MemoryCredentialStore credentials_;
    platform::win32::WinHttpClient http_;
    platform::win32::WinsockTcpConnector tcp_;
    std::unique_ptr<viewer::ViewerApp> viewer_;
    std::unique_ptr<sender::SenderApp> sender_;
};

TEST_F(RigOnWin32, ANativeDoubleClickTunesTheLinuxDaemonsRadio) {
    daemon_.Rigctl({"F", "1000000"});
    daemon_.Rigctl({"M", "AM", "0"});
    StoreRig(u"Zelk.INI", daemon_.Port());
    ASSERT_NO_FATAL_FAILURE(StartViewer());
    DoubleClickRowWithCall(u"KH0/JA1ZZZ");
    ASSERT_TRUE(SettleRig(viewer_->Rig().Link()));
    EXPECT_EQ(daemon_.Frequency(), "14025000");
    EXPECT_EQ(daemon_.Mode(), "USB");  // SSB above 10 MHz
    DoubleClickRowWithCall(u"JA1ZZZ/1");
    ASSERT_TRUE(SettleRig(viewer_->Rig().Link()));
    EXPECT_EQ(daemon_.Frequency(), "7025000");
    EXPECT_EQ(daemon_.Mode(), "CW");
    EXPECT_EQ(RigStatus(), L"");

    // Alt+F on the selected row, as the keyboard posts it: the radio only.
    ClickRowWithCall(u"KH0/JA1ZZZ");
    platform::win32::testing::PostKeyPress(GridWindow(), 'F', true);
    EXPECT_TRUE(PumpUntil(shell_, [this] { return daemon_.Frequency() == "14025000"; }, 20000)) << daemon_.Frequency();
    ASSERT_TRUE(SettleRig(viewer_->Rig().Link()));
    EXPECT_EQ(daemon_.Mode(), "USB");
}

TEST_F(RigOnWin32, TheDialogsConnectionTestShowsTheRadiosFrequencyInItsNativeLabel) {
    daemon_.Rigctl({"F", "7041000"});
    daemon_.Rigctl({"M", "PKTUSB", "0"});
    ASSERT_NO_FATAL_FAILURE(StartViewer());
    viewer_->Rig().OpenSetup();
    shell_.DoEvents();
    viewer::RigSetup& dialog = viewer_->Rig().SetupDialog();
    HWND window = shell_.NativeWindowOf(dialog);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(WindowTextOf(window), L"リグ連携設定");
    SetWindowTextW(shell_.NativeControl(dialog.Text2), std::to_wstring(daemon_.Port()).c_str());
    shell_.DoEvents();
    EXPECT_EQ(dialog.Text2.Text(), common::ToText(daemon_.Port()));
    SendMessageW(shell_.NativeControl(dialog.Command1), BM_CLICK, 0, 0);
    ASSERT_TRUE(SettleRig(viewer_->Rig().Link()));
    shell_.DoEvents();
    EXPECT_EQ(WindowTextOf(shell_.NativeControl(dialog.Label3)), L"接続OK  7,041.000 kHz  PKTUSB");
}

TEST_F(RigOnWin32, NoDaemonListeningShowsInTheStatusBarAndTheWindowGoesOn) {
    StoreRig(u"Zelk.INI", test_support::ClosedPort());
    ASSERT_NO_FATAL_FAILURE(StartViewer());
    DoubleClickRowWithCall(u"JA1ZZZ/1");
    ASSERT_TRUE(SettleRig(viewer_->Rig().Link()));
    EXPECT_EQ(RigStatus(), L"リグに接続できません");
    EXPECT_EQ(dialogs_.Messages().size(), 1u);  // the logbook's start offer, nothing of the radio
}

TEST_F(RigOnWin32, QuilletsNativeButtonFillsTheFieldsFromTheRadio) {
    daemon_.Rigctl({"F", "3535000"});
    daemon_.Rigctl({"M", "LSB", "0"});
    StoreRig(u"QUILLETcfg.ini", daemon_.Port());
    common::SettingsStore(Folder(), u"QUILLETcfg.ini").WriteSetting(u"MyInfo", u"MyCall", u"JA1ZZZ");
    platform::headless::HeadlessEnvironment environment;
    environment.programFolder = Folder();
    environment.commandLine = u"http://spot.orvane.test/orvane=6=0";
    sender_ = std::make_unique<sender::SenderApp>(
        platform::Platform{shell_, dialogs_, environment, clipboard_, windows_, media_, credentials_, http_, tcp_},
        common::BuildVersion{1, 5, 10}, common::BuiltInSenderDeployment());
    ASSERT_TRUE(sender_->Start());
    shell_.DoEvents();
    sender::QuilletForm& form = sender_->MainWindow();
    HWND button = shell_.NativeControl(form.Command5);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(IsWindowVisible(button));
    EXPECT_EQ(WindowTextOf(button), L"リグから取り込み(&F)");
    SendMessageW(button, BM_CLICK, 0, 0);
    ASSERT_TRUE(SettleRig(sender_->Rig().Link()));
    shell_.DoEvents();
    EXPECT_EQ(WindowTextOf(shell_.NativeControl(form.Text1)), L"3,535.0");
    EXPECT_EQ(form.Combo3.Text(), u"SSB");
}

}  // namespace
