// zelk's "Post Info(&P)" on the Win32 shell starts the real QUILLET.exe
// beside it with the posting address, "=6=" and the link flag; the second
// click posts it the close message, and quillet saves its settings as it
// ends. The viewer runs in process, quillet in its own process.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/deployment.h"
#include "platform/headless/credential_store.h"
#include "platform/headless/media_control.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/window_services.h"
#include "platform/win32/http_client.h"
#include "platform/win32/tcp_stream.h"
#include "platform/win32/shell.h"
#include "tests/e2e/win32/viewer_in_process.h"
#include "tests/platform/win32/win32_test_support.h"
#include "viewer/main_window/frm_browser.h"
#include "viewer/app/viewer_app.h"

namespace {

using e2e_win32::FolderEnvironment;

using platform::win32::testing::PumpUntil;
using platform::win32::testing::ReadWholeFile;

// A temporary folder ties the two processes together: the test puts QUILLET.exe and its settings
// there, and the viewer gets the same folder through its environment. The process handle taken
// after the first click shows when quillet has ended; only then are its exit code and rewritten
// settings read.
TEST(SenderLaunchOnWin32, PostInfoStartsQuilletAndTheSecondClickClosesIt) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"zelk launch " + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring quilletExe = folder + L"\\QUILLET.exe";
    ASSERT_TRUE(CopyFileW(platform::win32::testing::UnixPathUnderWine(QUILLET_EXE_PATH).c_str(), quilletExe.c_str(), FALSE));
    const std::wstring quilletIni = folder + L"\\QUILLETcfg.ini";
    // The call is stored in lower case on purpose: finding JA1ZZZ in the file later shows that
    // quillet rewrote it, not that the input survived.
    ASSERT_TRUE(platform::win32::testing::WriteWholeFile(quilletIni, "[MyInfo]\r\nMyCall=ja1zzz\r\nMyQTH=1001\r\n"));

    platform::win32::Win32Shell shell;
    platform::win32::Win32Dialogs dialogs(shell);
    FolderEnvironment environment;
    // Copying unit by unit is enough, as wchar_t on Windows holds UTF-16 units just as char16_t
    // does.
    environment.folder = std::u16string(folder.begin(), folder.end());
    platform::win32::Win32Clipboard clipboard(shell);
    platform::win32::Win32WindowServices windows{shell};
    platform::headless::MemoryCredentialStore credentials;
    platform::win32::WinHttpClient http;
    platform::win32::WinsockTcpConnector tcp;
    platform::headless::HeadlessMedia media{[] { return std::int64_t{0}; }};
    // Declared outside the block because the exit code is read after the viewer is gone.
    HANDLE quillet = nullptr;
    {
        viewer::ViewerApp app(platform::Platform{shell, dialogs, environment, clipboard, windows, media, credentials, http, tcp}, common::BuiltInDeployment());
        ASSERT_TRUE(app.Start());
        shell.DoEvents();
        // As on a cluster page, where the item is enabled.
        app.MainWindow().sendDxspot.SetEnabled(true);
        HWND viewerWindow = shell.NativeWindowOf(app.MainWindow());
        HMENU bar = GetMenu(viewerWindow);
        ASSERT_NE(bar, nullptr);
        // Menu positions count from zero, so 8 is the ninth entry of the bar.
        const UINT postInfo = GetMenuItemID(bar, 8);

        // Posted rather than sent, so the call returns at once and the command runs while
        // PumpUntil handles messages.
        PostMessageW(viewerWindow, WM_COMMAND, postInfo, 0);
        HWND sender = nullptr;
        EXPECT_TRUE(PumpUntil(shell, [&] { return (sender = FindWindowW(nullptr, L"Quillet for Zelk/Tolp")) != nullptr; }, 60000));
        ASSERT_NE(sender, nullptr);
        ASSERT_EQ(environment.startedArguments.size(), 1u);
        EXPECT_EQ(environment.startedArguments[0], common::BuiltInDeployment().postUrl + u"=6=0");
        DWORD process = 0;
        GetWindowThreadProcessId(sender, &process);
        EXPECT_NE(process, GetCurrentProcessId());
        // SYNCHRONIZE is needed for the wait, the query right for the exit code. The open handle
        // keeps the process object readable after quillet ends.
        quillet = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process);
        ASSERT_NE(quillet, nullptr);

        PostMessageW(viewerWindow, WM_COMMAND, postInfo, 0);
        // A zero timeout only polls, so the viewer's messages go on being handled between checks.
        EXPECT_TRUE(PumpUntil(shell, [&] { return WaitForSingleObject(quillet, 0) == WAIT_OBJECT_0; }, 30000));
        EXPECT_EQ(environment.startedArguments.size(), 1u);  // the second click started nothing
        app.MainWindow().Unload();
    }
    // A start value other than 0 makes the check fail if the exit code cannot be read.
    DWORD code = 12345;
    GetExitCodeProcess(quillet, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(quillet);
    const std::string saved = ReadWholeFile(quilletIni);
    EXPECT_NE(saved.find("MyCall=JA1ZZZ"), std::string::npos) << saved;
    EXPECT_NE(saved.find("QUILLETPOSTop="), std::string::npos) << saved;

    for (const wchar_t* name : {L"\\QUILLET.exe", L"\\QUILLETcfg.ini", L"\\Zelk.INI"}) {
        // A file that is already gone ends the loop at once; one still held is retried 50 times at
        // 100 ms, about 5 seconds.
        for (int attempt = 0; attempt < 50 && !DeleteFileW((folder + name).c_str()) &&
                              GetFileAttributesW((folder + name).c_str()) != INVALID_FILE_ATTRIBUTES;
             ++attempt) {
            Sleep(100);
        }
    }
    // This removes only an empty folder, so the files must go first.
    RemoveDirectoryW(folder.c_str());
}

}  // namespace
