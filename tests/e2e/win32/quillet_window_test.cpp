// QUILLET.exe started as the viewer starts it, in a folder of its own: the
// window found by its title, the close message saving the settings, the
// start-up error without a command line, and a second start that ends
// silently. Every wait is bounded.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/win32/program_in_folder.h"
#include "tests/e2e/win32/sender_window.h"

namespace {

// The built sender runs as a process of its own and is judged from outside, by its windows, its
// exit code and its settings file. A test starts it, waits for the main window or a message box,
// and ends it with a posted message. The settings are read only after the exit, when the program
// has finished writing them.
constexpr wchar_t kTitle[] = L"Quillet for Zelk/Tolp";

// The bar after each text keeps neighbouring texts from running together into a false match; TRUE
// carries the enumeration on.
BOOL CALLBACK CollectTexts(HWND window, LPARAM data) {
    reinterpret_cast<std::wstring*>(data)->append(e2e_win32::TitleOf(window)).append(L"|");
    return TRUE;
}

class QuilletProgram : public e2e_win32::ProgramInFolder {
protected:
    void SetUp() override { Prepare(QUILLET_EXE_PATH, L"quillet", L"QUILLET.exe", L"QUILLETcfg.ini"); }
    HWND MainWindow(const PROCESS_INFORMATION& process) {
        return WindowOf(process, [](HWND window) { return e2e_win32::TitleOf(window) == kTitle; });
    }
    // "#32770" is the system's window class for dialogs, message boxes included.
    HWND MessageBoxOf(const PROCESS_INFORMATION& process) {
        return WindowOf(process, [](HWND window) { return e2e_win32::ClassOf(window) == L"#32770"; });
    }
};

TEST_F(QuilletProgram, StartsFromTheCommandLineAndTheCloseMessageSavesTheSettings) {
    // The call is given in lower case, so finding JA1ZZZ later proves that the program rewrote the
    // file.
    WriteIni("[MyInfo]\r\nMyCall=ja1zzz\r\nMyQTH=1001\r\n[QUILLETPOS]\r\nQUILLETPOSTop=600\r\nQUILLETPOSLeft=900\r\n");
    const PROCESS_INFORMATION process = Start(L"http://127.0.0.1:9/orvane=6=0");
    HWND window = MainWindow(process);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(FindWindowW(nullptr, kTitle), window);
    EXPECT_TRUE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    RECT bounds{};
    GetWindowRect(window, &bounds);
    EXPECT_EQ(bounds.left, 60);  // 900 twips at 15 twips a pixel
    // 600 twips / 15 = 40 pixels.
    EXPECT_EQ(bounds.top, 40);

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(ExitCode(process), 0);
    const std::string saved = Ini();
    EXPECT_NE(saved.find("MyCall=JA1ZZZ"), std::string::npos) << saved;
    EXPECT_NE(saved.find("MyQTH=1001"), std::string::npos) << saved;
    // Both positions are multiples of 15, so turning them into pixels and back loses nothing.
    EXPECT_NE(saved.find("QUILLETPOSTop=600"), std::string::npos) << saved;
    EXPECT_NE(saved.find("QUILLETPOSLeft=900"), std::string::npos) << saved;
}

TEST_F(QuilletProgram, WithoutACommandLineItShowsTheStartErrorAndEnds) {
    const PROCESS_INFORMATION process = Start(L"");
    HWND box = MessageBoxOf(process);
    ASSERT_NE(box, nullptr);
    std::wstring texts;
    // The message is the text of a child control, not of the box itself.
    EnumChildWindows(box, &CollectTexts, reinterpret_cast<LPARAM>(&texts));
    EXPECT_NE(texts.find(L"エラーの為、起動出来ません"), std::wstring::npos);
    const HWND hidden = FindWindowW(nullptr, kTitle);
    EXPECT_TRUE(hidden == nullptr || !IsWindowVisible(hidden));  // the window never showed
    // This is the command that a click on OK sends.
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(ExitCode(process), 0);
}

// Another program's copy-data texts, as Meron sends them (the link flag is
// "1", so a "MeronCall" text fills the call sign): one above the size a
// peer's text can have is refused unread, with the answer 0; the texts
// around it are taken, each answered within the send time-out. (Wine's
// message transport takes longer than that to carry texts of many
// megabytes, so the largest here is one.)
TEST_F(QuilletProgram, ACopyDataAboveTheLimitIsRefusedUnreadAndTheNextOneTaken) {
    const PROCESS_INFORMATION process = Start(L"http://127.0.0.1:9/orvane=6=1");
    HWND window = MainWindow(process);
    ASSERT_NE(window, nullptr);
    const e2e_win32::SenderControls controls = e2e_win32::ControlsOfSender(window);
    ASSERT_NE(controls.call, nullptr);
    const struct {
        std::string text;
        std::size_t size;
        std::wstring call;
    } cases[] = {{"MeronCallJA1MAX", 64 * 1024, L"JA1MAX"},
                 {"MeronCallJA1BIG", 64 * 1024 + 1, L"JA1MAX"},
                 {"MeronCallJA1HUG", 1024 * 1024, L"JA1MAX"},
                 {"MeronCallJA1ZZZ", 15, L"JA1ZZZ"}};
    for (const auto& c : cases) {
        std::string bytes = c.text;
        bytes.resize(c.size, ' ');
        COPYDATASTRUCT data{0, static_cast<DWORD>(bytes.size()), bytes.data()};
        DWORD_PTR result = 99;
        SetLastError(0);
        const LRESULT sent = SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 5000, &result);
        EXPECT_NE(sent, 0) << c.size << " error " << GetLastError();
        EXPECT_EQ(result, 0u) << c.size;
        wchar_t call[64] = {};
        SendMessageTimeoutW(controls.call, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(call), SMTO_NORMAL, 5000, nullptr);
        EXPECT_EQ(std::wstring(call), c.call) << c.size;
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(ExitCode(process), 0);
}

TEST_F(QuilletProgram, SecondStartEndsSilently) {
    const PROCESS_INFORMATION first = Start(L"http://127.0.0.1:9/orvane=6=0");
    HWND window = MainWindow(first);
    ASSERT_NE(window, nullptr);
    // The first window is already showing, so the second start surely meets a running program. A
    // message box would keep it open until ExitCode gives -1, so 0 also shows that it was silent.
    const PROCESS_INFORMATION second = Start(L"http://127.0.0.1:9/orvane=6=0");
    EXPECT_EQ(ExitCode(second), 0);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(ExitCode(first), 0);
}

// A message box open in quillet when the program is asked to end: Alt+W
// without a frequency raises "Freq ?", and while it is open the session ends
// (the system's two messages) or the viewer's close message comes. The
// normal close runs (the own call stored upper-cased, the placement saved)
// and the program ends with exit code 0.
enum class Ending { SessionEnd, CloseMessage };

class QuilletEndingWithABox : public QuilletProgram, public ::testing::WithParamInterface<Ending> {};

TEST_P(QuilletEndingWithABox, TheNormalCloseRunsAndTheProgramEnds) {
    WriteIni("[MyInfo]\r\nMyCall=ja1zzz\r\nMyQTH=1001\r\n");
    const PROCESS_INFORMATION process = Start(L"http://127.0.0.1:9/orvane=6=0");
    HWND window = MainWindow(process);
    ASSERT_NE(window, nullptr);
    HWND focus = platform::win32::testing::FocusOf(window);
    platform::win32::testing::PostKeyPress(focus != nullptr ? focus : window, 'W', true);
    HWND box = MessageBoxOf(process);
    ASSERT_NE(box, nullptr) << "Alt+W raised no box";
    std::wstring texts;
    EnumChildWindows(box, &CollectTexts, reinterpret_cast<LPARAM>(&texts));
    EXPECT_NE(texts.find(L"Freq ?"), std::wstring::npos);
    EXPECT_EQ(Ini().find("QUILLETPOSTop="), std::string::npos) << "the placement is written before the close";

    if (GetParam() == Ending::SessionEnd) {
        DWORD_PTR mayEnd = FALSE;
        ASSERT_NE(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 10000, &mayEnd), 0);
        EXPECT_EQ(mayEnd, static_cast<DWORD_PTR>(TRUE)) << "quillet refused the session end";
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 10000, &ignored);
    } else {
        PostMessageW(window, WM_CLOSE, 0, 0);
    }
    EXPECT_EQ(ExitCode(process), 0);
    const std::string saved = Ini();
    EXPECT_NE(saved.find("MyCall=JA1ZZZ"), std::string::npos) << saved;
    EXPECT_NE(saved.find("QUILLETPOSTop="), std::string::npos) << saved;
}

INSTANTIATE_TEST_SUITE_P(Ways, QuilletEndingWithABox, ::testing::Values(Ending::SessionEnd, Ending::CloseMessage),
                         [](const ::testing::TestParamInfo<Ending>& way) {
                             return std::string(way.param == Ending::SessionEnd ? "SessionEnd" : "CloseMessage");
                         });

}  // namespace
