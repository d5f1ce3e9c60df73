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
#include "platform/win32/units.h"
#include "platform/win32/wide_text.h"
#include "tests/support/transfer_sequence.h"
#include "tools/standins/kit/message_record.h"
#include "viewer/bridge/logbook_bridge.h"
#include "viewer/feed/last_n_grid.h"
#include "viewer/feed/page_refresh.h"
#include "viewer/main_window/frm_browser.h"
#include "viewer/app/viewer_app.h"

namespace viewer {
inline void PrintTo(FillOutcome outcome, std::ostream* os) {
    const char* names[] = {"Finished", "NoAnswer", "NoFrontWindow", "KeysNotConfirmed"};
    *os << names[static_cast<int>(outcome)];
}
}  // namespace viewer

namespace {

using platform::win32::FromWide;
using platform::win32::ToWide;
using platform::win32::testing::PumpUntil;

using Arrived = test_support::ReceivedText;
using test_support::TransferSequence;

// The texts of the message boxes the viewer showed; each box is closed at
// once (by a thread timer, which the box's own loop runs), so a fill that
// tells the user something fails the test instead of waiting for a user.
std::vector<std::wstring> boxesShown;

BOOL CALLBACK CloseBox(HWND window, LPARAM) {
    wchar_t kind[16] = {};
    GetClassNameW(window, kind, 16);
    if (std::wstring(kind) != L"#32770" || !IsWindowVisible(window)) return TRUE;
    std::wstring text;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        GetClassNameW(child, kind, 16);
        if (std::wstring(kind) == L"Static") text += platform::win32::WindowTextOf(child);
    }
    boxesShown.push_back(text);
    PostMessageW(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}
void CALLBACK CloseBoxes(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), &CloseBox, 0); }

class LogbookTransferOnWin32 : public ::testing::Test {
protected:
    void SetUp() override {
        boxesShown.clear();
        boxTimer_ = SetTimer(nullptr, 0, 200, &CloseBoxes);
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"zelk transfer " + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder_.c_str(), nullptr);
        record_ = folder_ + L"\\logbook.txt";
        DeleteFileW(record_.c_str());
        // A run that was stopped may have left its settings (the folder's name is the process id's).
        DeleteFileW((folder_ + L"\\Zelk.INI").c_str());
    }
    void TearDown() override {
        KillTimer(nullptr, boxTimer_);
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
        StartProgram(LOGBOOK_STANDIN_501, L"--record \"" + record_ + L"\"");
        ASSERT_TRUE(PumpUntil(win32_.shell, [this] {
            const auto lines = standins::ReadRecord(common::ToUtf8(FromWide(record_)));
            return FindWindowW(L"TThwin", nullptr) != nullptr && !lines.empty() && lines[0].kind == "start";
        }, 30000));
    }

    // The logbook written against the bare Win32 API; `slowMs` is how long
    // it takes over each keyboard message.
    void StartRawLogbook(int slowMs = 0) {
        StartProgram(RAW_LOGBOOK, L"\"" + record_ + L"\" " + std::to_wstring(slowMs));
        ASSERT_TRUE(PumpUntil(win32_.shell, [this] {
            return FindWindowW(L"TThwin", nullptr) != nullptr && RawRecord() == std::vector<std::string>{"ready"};
        }, 30000));
    }

    void StartProgram(const char* path, const std::wstring& arguments) {
        const std::wstring program = ToWide(common::FromUtf8(path));
        std::wstring command = L"\"" + program + L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        ASSERT_TRUE(CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &logbook_));
    }

    // The code check is ticked in the settings file the viewer starts with.
    void TickCodeCheck() {
        const std::string text = "[HLcodeCHKwindow]\r\nCodeCheck=1\r\n";
        HANDLE file = CreateFileW((folder_ + L"\\Zelk.INI").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(file);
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
        app_->Refresh().ClusterPageCompleted(common::FromUtf8(text.str()), std::nullopt);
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

    // The raw logbook's record, one message a line in the order it took them.
    std::vector<std::string> RawRecord() {
        std::vector<std::string> lines;
        std::istringstream text(platform::win32::testing::ReadWholeFile(record_));
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }

    // Why the last front step or keystrokes failed, for a failing fill's message.
    std::string Why() {
        const char* names[] = {"None", "NoWindow", "NoAnswer", "AccessDenied", "NotInFront"};
        return std::string("the last window failure: ") + names[static_cast<int>(win32_.windows.LastFailure())];
    }

    std::vector<standins::RecordLine> Record() { return standins::ReadRecord(common::ToUtf8(FromWide(record_))); }
    std::vector<Arrived> CopyData() { return test_support::CopyDataOf(Record()); }
    std::vector<std::vector<std::string>> Keys() { return test_support::KeysOf(Record()); }

    UINT_PTR boxTimer_ = 0;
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
    // The logbook has taken the keys when the fill ends.
    EXPECT_EQ(app_->Bridge().LastFill(), viewer::FillOutcome::Finished) << Why();
    EXPECT_EQ(Keys(), (std::vector<std::vector<std::string>>{{"68", "4"}, {"40", "0"}}));
    EXPECT_EQ(boxesShown, std::vector<std::wstring>{});
}

// What the raw logbook's window procedure sees of one transfer of the row
// JA1ZZZ/1 with the code check: the fifteen clearing texts, the fields, then
// Alt+D and Down in the input window, the check (tag 19) only after them,
// and Alt+T.
std::vector<std::string> CodeCheckTransferAsTheRawLogbookSeesIt() {
    std::vector<std::string> lines;
    for (int tag : {0, 1, 2, 3, 14, 14, 14, 14, 8, 9, 14, 11, 12, 13, 14}) lines.push_back("WM_COPYDATA " + std::to_string(tag) + " 0");
    const std::vector<std::string> rest = {
        "WM_COPYDATA 196609 8 4a41315a5a5a2f31",  // JA1ZZZ/1
        "WM_COPYDATA 6 6 372e30323530",           // 7.0250
        "WM_COPYDATA 12 10 938c8b9e93738d608be6",  // 東京都港区, 10 bytes in Shift_JIS
        "WM_COPYDATA 13 0",
        "WM_COPYDATA 7 2 4357",                    // CW
        "WM_COPYDATA 8 6 313030313130",            // 100110
        "WM_SYSKEYDOWN 18", "WM_SYSKEYDOWN 68", "WM_SYSCHAR 100", "WM_SYSKEYUP 68", "WM_KEYUP 18",  // Alt+D
        "WM_KEYDOWN 40", "WM_KEYUP 40",                                                          // Down
        "WM_COPYDATA 19 0",
        "WM_SYSKEYDOWN 18", "WM_SYSKEYDOWN 84", "WM_SYSCHAR 116", "WM_SYSKEYUP 84", "WM_KEYUP 18",  // Alt+T
    };
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

// The last `count` lines, one a line: a long record's difference lies past
// what the assertion prints of it.
std::string LastLines(const std::vector<std::string>& lines, std::size_t count) {
    std::string text;
    for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i) text += "\n  " + lines[i];
    return text;
}

// A key's release told apart only by its key: once the window's default
// handling of Alt+letter (WM_SYSCHAR) starts its menu loop, Wine lets the
// system key state go, so the letter's release comes as WM_KEYUP or
// WM_SYSKEYUP depending on when that loop started. Every message, its order,
// the presses and the characters stay exact.
std::vector<std::string> WithReleasesAlike(std::vector<std::string> lines) {
    for (std::string& line : lines) {
        if (line.rfind("WM_SYSKEYUP ", 0) == 0) line = "WM_KEYUP " + line.substr(12);
    }
    return lines;
}

// Transfer after transfer, each one whole: the fill returns only once the
// logbook has taken its keys, so each transfer's messages are all in the
// record, in order, when the double click has been handled.
class CodeCheckTransfersToARawLogbook : public LogbookTransferOnWin32 {
protected:
    void TransferAgainAndAgain(int slowMs, int transfers) {
        TickCodeCheck();
        StartRawLogbook(slowMs);
        StartViewer();
        std::vector<std::string> expected{"ready"};
        for (int transfer = 1; transfer <= transfers; ++transfer) {
            SCOPED_TRACE("transfer " + std::to_string(transfer));
            DoubleClickRowWithCall(u"JA1ZZZ/1");
            EXPECT_EQ(app_->Bridge().LastFill(), viewer::FillOutcome::Finished) << Why();
            EXPECT_EQ(boxesShown, std::vector<std::wstring>{});
            const std::vector<std::string> one = CodeCheckTransferAsTheRawLogbookSeesIt();
            expected.insert(expected.end(), one.begin(), one.end());
            const std::vector<std::string> record = RawRecord();
            ASSERT_EQ(WithReleasesAlike(record), WithReleasesAlike(expected))
                << "the record's last lines: " << LastLines(record, 40)
                << "\nexpected last lines: " << LastLines(expected, 40);
            ComeBackToTheViewer();
        }
    }
};

TEST_F(CodeCheckTransfersToARawLogbook, EachOfFiveInARowIsWhole) { TransferAgainAndAgain(0, 5); }

// A logbook busy over each key: the check (a sent message, which a window
// takes before its pending input) still comes after Down.
TEST_F(CodeCheckTransfersToARawLogbook, ABusyLogbookStillGetsTheCheckAfterTheKeys) { TransferAgainAndAgain(120, 2); }

}  // namespace
