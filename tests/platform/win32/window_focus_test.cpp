// Whether our program holds the focus, as the window services report it:
// while one of our windows is in front, and not while another program's
// window is (the system's own notepad stands in for the logbook).

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/shell.h"
#include "platform/win32/window_services.h"
#include "tests/platform/win32/win32_test_support.h"

namespace {

using platform::win32::Win32Shell;
using platform::win32::Win32WindowServices;

DWORD ProcessInFront() {
    DWORD process = 0;
    if (HWND front = GetForegroundWindow()) GetWindowThreadProcessId(front, &process);
    return process;
}

TEST(Win32WindowServicesFocus, HeldWhileOurWindowIsInFrontAndNotWhileAnotherProgramsIs) {
    wchar_t folder[MAX_PATH] = {};
    GetWindowsDirectoryW(folder, MAX_PATH);
    std::wstring notepad = std::wstring(folder) + L"\\notepad.exe";
    if (GetFileAttributesW(notepad.c_str()) == INVALID_FILE_ATTRIBUTES) GTEST_SKIP() << "no notepad to stand in for another program";

    Win32Shell shell;
    Win32WindowServices services{shell};
    HWND own = CreateWindowExW(0, L"STATIC", L"zelk focus test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 50, 200, 120, nullptr, nullptr,
                               nullptr, nullptr);
    SetForegroundWindow(own);
    ASSERT_TRUE(platform::win32::testing::PumpUntil(shell, [&] { return GetForegroundWindow() == own; }));
    EXPECT_TRUE(services.ProgramHoldsFocus());

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    ASSERT_TRUE(CreateProcessW(notepad.c_str(), notepad.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started));
    const bool otherInFront =
        platform::win32::testing::PumpUntil(shell, [&] { return ProcessInFront() == started.dwProcessId; }, 15000);
    EXPECT_TRUE(otherInFront) << "notepad did not come to the front";
    if (otherInFront) {
        EXPECT_FALSE(services.ProgramHoldsFocus());
    }

    TerminateProcess(started.hProcess, 0);
    WaitForSingleObject(started.hProcess, 5000);
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    DestroyWindow(own);
}

}  // namespace
