// Stop, under Wine: zelk.exe and QUILLET.exe as they ship, side by side in
// a folder of their own, each its own process. "Post Info(&P)" in zelk
// starts quillet, the own location is typed into quillet on the keyboard;
// then every way of leaving zelk ends quillet, which saves its settings as
// it closes, and Zelk.INI holds what that way of leaving writes. Keys are
// the key messages the keyboard driver posts to the focused control, so
// each program's own message loop and key preview take them; the close box
// is the system command its click makes. Wine has no session end from
// outside: the test sends the two session-end messages itself, as the
// system does. Every wait is bounded.
//
// Seen under Wine (8.0, no window manager): which window is in front after
// one program starts another is not dependable, so real keyboard input
// (SendInput to the window in front) reached the wrong program in some
// runs; posted key messages need no foreground.

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "tests/e2e/win32/program_in_folder.h"
#include "tests/e2e/win32/sender_window.h"

namespace {

using e2e_win32::ClassOf;
using e2e_win32::kSenderTitle;
using platform::win32::testing::FocusOf;
using platform::win32::testing::PostClick;
using platform::win32::testing::PostKeyPress;
using platform::win32::testing::PostTyped;
using platform::win32::testing::TextOf;
using platform::win32::testing::WaitUntil;

constexpr char kStartAddress[] = "http://127.0.0.1:9/cluster/ORVANE.HTML";

class StopRoad;

// One way of leaving zelk, and what it leaves in Zelk.INI.
struct WayOfLeaving {
    const char* name;
    std::function<void(StopRoad&)> leave;
    bool zelkEnds;
    bool columnWidthsStored;
};

void PrintTo(const WayOfLeaving& way, std::ostream* os) { *os << way.name; }

class StopRoad : public e2e_win32::ProgramInFolder, public ::testing::WithParamInterface<WayOfLeaving> {
public:
    // A key to zelk's focused control (its main window when none has the focus).
    void KeyToZelk(UINT vk, bool alt = false) {
        HWND focus = FocusOf(zelkWindow_);
        PostKeyPress(focus != nullptr ? focus : zelkWindow_, vk, alt);
    }
    // Ctrl+Alt+Z: Ctrl's state is read from the key state, which posted
    // messages do not change, so it is held in the key state of zelk's
    // input (shared for the moment) until zelk has ended.
    void EmergencyExitOfZelk(const PROCESS_INFORMATION& zelk) {
        const DWORD self = GetCurrentThreadId();
        const DWORD zelkThread = GetWindowThreadProcessId(zelkWindow_, nullptr);
        ASSERT_TRUE(AttachThreadInput(self, zelkThread, TRUE));
        BYTE state[256] = {};
        GetKeyboardState(state);
        const BYTE before[2] = {state[VK_CONTROL], state[VK_MENU]};
        state[VK_CONTROL] = state[VK_MENU] = 0x80;
        SetKeyboardState(state);
        KeyToZelk('Z', true);
        WaitForSingleObject(zelk.hProcess, e2e_win32::kExitLimitMs);
        state[VK_CONTROL] = before[0];
        state[VK_MENU] = before[1];
        SetKeyboardState(state);
        AttachThreadInput(self, zelkThread, FALSE);
    }
    HWND ZelkWindow() const { return zelkWindow_; }
    const PROCESS_INFORMATION& ZelkProcess() const { return started.front(); }

protected:
    void SetUp() override {
        Prepare(ZELK_EXE_PATH, L"zelk stop", L"zelk.exe", L"Zelk.INI");
        senderIni_ = folder + L"\\QUILLETcfg.ini";
        CopyBeside(QUILLET_EXE_PATH, L"QUILLET.exe");
    }
    void TearDown() override {
        DeleteFileW(senderIni_.c_str());
        if (quillet_ != nullptr) {
            // A quillet left by a failed road must not outlive its test.
            if (WaitForSingleObject(quillet_, 0) == WAIT_TIMEOUT) TerminateProcess(quillet_, 99);
            WaitForSingleObject(quillet_, 5000);
            CloseHandle(quillet_);
        }
        ProgramInFolder::TearDown();
    }

    std::string SenderIni() { return platform::win32::testing::ReadWholeFile(senderIni_); }

    std::wstring senderIni_;
    HWND zelkWindow_ = nullptr;
    HANDLE quillet_ = nullptr;
};

TEST_P(StopRoad, QuilletClosesWithZelkAndBothFilesHoldTheirSettings) {
    const WayOfLeaving& way = GetParam();
    WriteIni(std::string("[Zelkcfg]\r\nLastURL=") + kStartAddress + "\r\n");
    ASSERT_TRUE(platform::win32::testing::WriteWholeFile(senderIni_, "[MyInfo]\r\nMyCall=ja1zlk\r\n"));
    const PROCESS_INFORMATION zelk = Start();
    zelkWindow_ = WindowOf(zelk, [](HWND window) { return ClassOf(window) == L"ZelkForm"; });
    ASSERT_NE(zelkWindow_, nullptr) << "zelk showed no window";

    // "Post Info(&P)" by its access key, as a user presses it.
    KeyToZelk('P', true);
    HWND sender = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (sender = FindWindowW(nullptr, kSenderTitle)) != nullptr; }, e2e_win32::kStartLimitMs))
        << "quillet did not open";
    DWORD senderProcess = 0;
    GetWindowThreadProcessId(sender, &senderProcess);
    ASSERT_NE(senderProcess, zelk.dwProcessId);
    quillet_ = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, senderProcess);
    ASSERT_NE(quillet_, nullptr);

    // A click into the own-location field, and the location typed.
    HWND ownLocation = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(sender) && (ownLocation = e2e_win32::ControlsOfSender(sender).ownLocation) != nullptr; }))
        << "quillet's fields not found";
    PostClick(ownLocation);
    PostTyped(ownLocation, L"100110");
    ASSERT_TRUE(WaitUntil([&] { return TextOf(ownLocation) == L"100110"; })) << "the field shows what was typed: " << TextOf(ownLocation).size();

    // Zelk keeps nothing of its file open: what is in it after leaving was
    // written by the way of leaving.
    WriteIni("[Zelkcfg]\r\n");
    way.leave(*this);
    EXPECT_EQ(WaitForSingleObject(quillet_, e2e_win32::kExitLimitMs), WAIT_OBJECT_0) << "quillet is still running";
    if (way.zelkEnds) {
        EXPECT_EQ(ExitCode(zelk), 0) << "zelk did not end";
    } else {
        EXPECT_EQ(WaitForSingleObject(zelk.hProcess, 1000), static_cast<DWORD>(WAIT_TIMEOUT)) << "zelk ended";
    }

    const std::string senderSettings = SenderIni();
    EXPECT_NE(senderSettings.find("MyCall=JA1ZLK\r\n"), std::string::npos) << senderSettings;
    EXPECT_NE(senderSettings.find("MyQTH=100110\r\n"), std::string::npos) << senderSettings;
    EXPECT_NE(senderSettings.find("[QUILLETPOS]\r\nQUILLETPOSTop="), std::string::npos) << senderSettings;
    EXPECT_NE(senderSettings.find("QUILLETPOSLeft="), std::string::npos) << senderSettings;
    const std::string viewerSettings = Ini();
    if (way.zelkEnds) {
        EXPECT_EQ(viewerSettings.find("ColWidth0=") != std::string::npos, way.columnWidthsStored) << viewerSettings;
        EXPECT_NE(viewerSettings.find(std::string("LastURL=") + kStartAddress + "\r\n"), std::string::npos) << viewerSettings;
        EXPECT_NE(viewerSettings.find("WWWPOSWidth="), std::string::npos) << viewerSettings;
    } else {
        EXPECT_EQ(viewerSettings, "[Zelkcfg]\r\n");  // nothing of zelk's own is written
        PostMessageW(zelkWindow_, WM_CLOSE, 0, 0);
        EXPECT_EQ(ExitCode(zelk), 0);
    }
}

// What the system sends every top-level window when the session ends:
// the question, then the end itself.
void EndSession(HWND window) {
    DWORD_PTR mayEnd = FALSE;
    ASSERT_NE(SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 10000, &mayEnd), 0);
    ASSERT_EQ(mayEnd, static_cast<DWORD_PTR>(TRUE)) << "zelk refused the session end";
    DWORD_PTR ignored = 0;
    SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 10000, &ignored);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, StopRoad,
    ::testing::Values(
        WayOfLeaving{"Esc", [](StopRoad& r) { r.KeyToZelk(VK_ESCAPE); }, false, false},
        WayOfLeaving{"CloseBox", [](StopRoad& r) { PostMessageW(r.ZelkWindow(), WM_SYSCOMMAND, SC_CLOSE, 0); }, true, true},
        WayOfLeaving{"ExitMenu", [](StopRoad& r) { r.KeyToZelk('X', true); }, true, true},
        WayOfLeaving{"EmergencyExit", [](StopRoad& r) { r.EmergencyExitOfZelk(r.ZelkProcess()); }, true, false},
        WayOfLeaving{"SessionEnd", [](StopRoad& r) { EndSession(r.ZelkWindow()); }, true, true}),
    [](const ::testing::TestParamInfo<WayOfLeaving>& way) { return std::string(way.param.name); });

}  // namespace
