// The logbook transfer on Windows: the real viewer on the Win32 shell (in this
// process; the grid filled from a page fixture through the list's own page
// path, since the browser control shows no documents under Wine) double-
// clicked with native mouse messages, and the stand-in logbook in another
// process receiving real WM_COPYDATA messages and keystrokes, which its
// record file shows byte for byte.

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/win32/viewer_in_process.h"
#include "tests/platform/win32/win32_test_support.h"

#include "common/cp932.h"
#include "common/deployment.h"
#include "common/text.h"
#include "platform/win32/grid.h"
#include "platform/win32/wide_text.h"
#include "tests/support/transfer_sequence.h"
#include "tools/standins/kit/message_record.h"
#include "viewer/bridge/logbook_bridge.h"
#include "viewer/feed/last_n_grid.h"
#include "viewer/shell/frm_browser.h"
#include "viewer/shell/viewer_app.h"

namespace {

using platform::win32::FromWide;
using platform::win32::ToWide;
using platform::win32::testing::PumpUntil;

using Arrived = test_support::ReceivedText;
using test_support::TransferSequence;

class LogbookTransferOnWin32 : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"zelk transfer " + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder_.c_str(), nullptr);
        record_ = folder_ + L"\\logbook.txt";
        DeleteFileW(record_.c_str());
    }
    void TearDown() override {
        // The viewer takes the front back before it goes, so the desktop is
        // left as a user's session would be (the next program's front and
        // keys tests depend on it).
        if (app_) ComeBackToTheViewer();
        app_.reset();
        if (logbook_.hProcess != nullptr) {
            if (HWND window = FindWindowW(L"TThwin", nullptr)) PostMessageW(window, WM_CLOSE, 0, 0);
            if (WaitForSingleObject(logbook_.hProcess, 10000) != WAIT_OBJECT_0) TerminateProcess(logbook_.hProcess, 1);
            WaitForSingleObject(logbook_.hProcess, 10000);
            // The next test's search must not meet this logbook's window.
            PumpUntil(win32_.shell, [] { return FindWindowW(L"TThwin", nullptr) == nullptr; }, 10000);
            CloseHandle(logbook_.hProcess);
            CloseHandle(logbook_.hThread);
        }
        DeleteFileW(record_.c_str());
        DeleteFileW((folder_ + L"\\Zelk.INI").c_str());
        RemoveDirectoryW(folder_.c_str());
    }

    void StartLogbook() {
        std::wstring command = L"\"" + ToWide(common::FromUtf8(LOGBOOK_STANDIN_501)) + L"\" --record \"" + record_ + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        const std::wstring program = ToWide(common::FromUtf8(LOGBOOK_STANDIN_501));
        ASSERT_TRUE(CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &logbook_));
        ASSERT_TRUE(PumpUntil(win32_.shell, [this] {
            const auto lines = standins::ReadRecord(common::ToUtf8(FromWide(record_)));
            return FindWindowW(L"TThwin", nullptr) != nullptr && !lines.empty() && lines[0].kind == "start";
        }, 30000));
    }

    void StartViewer() {
        win32_.environment.folder = FromWide(folder_);
        app_ = std::make_unique<viewer::ViewerApp>(win32_.Bundle(),
                                                   common::BuiltInDeployment());
        ASSERT_TRUE(app_->Start());
        win32_.shell.DoEvents();
        // The list's page path with the fixture, as a completed cluster page hands it on.
        std::ifstream page(ZELK_TRANSFER_PAGE, std::ios::binary);
        std::stringstream text;
        text << page.rdbuf();
        app_->LastN().RefreshLastN(common::UCase(common::FromUtf8(text.str())));
        win32_.shell.DoEvents();
        ComeBackToTheViewer();
    }

    // The user works in the viewer: its window is in front, as a click on it
    // makes it (the synthetic mouse messages below do not).
    void ComeBackToTheViewer() {
        HWND main = win32_.shell.NativeWindowOf(app_->MainWindow());
        SetForegroundWindow(main);
        ASSERT_TRUE(PumpUntil(win32_.shell, [main] { return GetForegroundWindow() == main; }));
    }

    // The centre of the call cell of the row with this call, in the grid's pixels.
    LPARAM CellOfCall(std::u16string_view call) {
        platform::Grid& grid = app_->MainWindow().MSFlexGrid1;
        int row = 0;
        for (int r = 1; r < grid.Rows(); ++r) {
            if (grid.TextMatrix(r, viewer::kColCall) == call) row = r;
        }
        EXPECT_GT(row, 0);
        const auto rect = win32_.shell.GridViewOf(grid)->Geometry().CellRect(row, viewer::kColCall);
        return MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }
    void ClickRowWithCall(std::u16string_view call) {
        HWND window = win32_.shell.GridViewOf(app_->MainWindow().MSFlexGrid1)->Window();
        const LPARAM at = CellOfCall(call);
        SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(window, WM_LBUTTONUP, 0, at);
    }

    void DoubleClickRowWithCall(std::u16string_view call) {
        ClickRowWithCall(call);
        HWND window = win32_.shell.GridViewOf(app_->MainWindow().MSFlexGrid1)->Window();
        const LPARAM at = CellOfCall(call);
        SendMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
        SendMessageW(window, WM_LBUTTONUP, 0, at);
    }

    std::vector<standins::RecordLine> Record() { return standins::ReadRecord(common::ToUtf8(FromWide(record_))); }
    std::vector<Arrived> CopyData() { return test_support::CopyDataOf(Record()); }
    std::vector<std::vector<std::string>> Keys() { return test_support::KeysOf(Record()); }

    std::wstring folder_;
    std::wstring record_;
    PROCESS_INFORMATION logbook_{};
    e2e_win32::Win32Facilities win32_{viewer::kViewerIdentity.windowClass};
    std::unique_ptr<viewer::ViewerApp> app_;
};

TEST_F(LogbookTransferOnWin32, ADoubleClickFillsTheLogbookInAnotherProcess) {
    StartLogbook();
    StartViewer();
    DoubleClickRowWithCall(u"JA1ZZZ/1");
    ASSERT_TRUE(PumpUntil(win32_.shell, [this] { return CopyData().size() >= 21; }, 20000));
    EXPECT_EQ(CopyData(), TransferSequence({{196609, "JA1ZZZ/1"}, {6, "7.0250"}, {12, "\x93\x8c\x8b\x9e\x93\x73\x8d\x60\x8b\xe6"},
                                            {13, ""}, {7, "CW"}, {8, "100110"}}));
    // Seen under Wine: whether the logbook's window may take the front depends
    // on what earlier programs in the same prefix did with it (alone this test
    // gets it; after other window tests the front step or the keystrokes are
    // not confirmed in time). Either way the fill ends and nothing hangs.
    const viewer::FillOutcome outcome = app_->Bridge().LastFill();
    ASSERT_TRUE(outcome == viewer::FillOutcome::Finished || outcome == viewer::FillOutcome::NoFrontWindow);
    if (outcome == viewer::FillOutcome::Finished) {
        ASSERT_TRUE(PumpUntil(win32_.shell, [this] { return Keys().size() >= 2; }, 20000));
        EXPECT_EQ(Keys(), (std::vector<std::vector<std::string>>{{"68", "4"}, {"40", "0"}}));
    }
}

}  // namespace
