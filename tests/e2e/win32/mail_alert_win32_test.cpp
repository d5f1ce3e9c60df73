// The mail alert on Windows with the stand-in notification tool as a
// separate process under Wine: zelk starts Ravazivu.EXE from its folder,
// finds "Tolpお知らせツール", hands it the hits by WM_COPYDATA and presses
// Alt+X there; the tool's outbox is the evidence. A second case hands the
// mail to a window of that title written here with nothing but the system's
// calls, which keeps exactly the cbData bytes each WM_COPYDATA carried.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/headless/dialogs.h"
#include "platform/win32/wide_text.h"
#include "tests/e2e/win32/viewer_in_process.h"
#include "common/cp932.h"
#include "tests/platform/win32/win32_test_support.h"
#include "viewer/watch/mail_alert.h"

namespace {

using e2e_win32::FolderEnvironment;
using e2e_win32::ThisFolder;

using platform::win32::FromWide;
using platform::win32::ToWide;
using platform::win32::testing::PumpUntil;
using platform::win32::testing::ReadWholeFile;

constexpr std::u16string_view kHits = u"12:30 JA1ABC 7.0250 CW 千代田区 1001";
constexpr std::u16string_view kTitle = u"JA1ABC 7.0250";

TEST(MailAlertOnWin32, TheStartedToolGetsTheMailAndAltX) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"zelk mail " + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring tool = ThisFolder() + L"\\..\\..\\..\\tools\\standins\\notifier\\Ravazivu.EXE";
    ASSERT_TRUE(CopyFileW(tool.c_str(), (folder + L"\\Ravazivu.EXE").c_str(), FALSE)) << "no stand-in tool";

    platform::win32::Win32Shell shell;
    platform::win32::Win32WindowServices windows(shell);
    FolderEnvironment environment;
    environment.folder = FromWide(folder);
    platform::headless::RecordedDialogs dialogs;
    platform::Form main(shell, u"frmBrowser");
    main.SetCaption(u"Zelk");
    main.Show();
    viewer::MailAlert mail(environment, windows, dialogs, shell, main, std::chrono::milliseconds(15000));

    EXPECT_TRUE(mail.SendMailAlert(kHits, kTitle));
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_TRUE(mail.MailSent());
    const std::wstring outbox = folder + L"\\Ravazivu-outbox.txt";
    ASSERT_TRUE(PumpUntil(shell, [&] { return ReadWholeFile(outbox).find(".\n") != std::string::npos; }, 10000));
    const std::string mailed = ReadWholeFile(outbox);
    // Subject and body as sent, nothing after them: no padding reached the tool.
    const std::string entry = "\nSubject: QRV!>JA1ABC 7.0250\n\n12:30 JA1ABC 7.0250 CW "
                              "\xE5\x8D\x83\xE4\xBB\xA3\xE7\x94\xB0\xE5\x8C\xBA 1001\n.\n";
    ASSERT_GE(mailed.size(), entry.size()) << mailed;
    EXPECT_EQ(mailed.substr(mailed.size() - entry.size()), entry) << mailed;

    // The tool closes on its close message, as any window does.
    const platform::WindowHandle window = windows.FindWindowByTitle(viewer::kNotificationToolTitle);
    ASSERT_NE(window, 0u);
    windows.PostClose(window);
    PumpUntil(shell, [&] { return windows.FindWindowByTitle(viewer::kNotificationToolTitle) == 0; }, 10000);
    main.Unload();
    for (const wchar_t* name : {L"\\Ravazivu-outbox.txt", L"\\Ravazivu.EXE"}) {
        for (int i = 0; i < 50 && !DeleteFileW((folder + name).c_str()); ++i) Sleep(100);
    }
    RemoveDirectoryW(folder.c_str());
}

// What the raw window below received, tag and exactly cbData bytes.
struct RawCopyData {
    ULONG_PTR tag = 0;
    WPARAM from = 0;
    std::string bytes;
};
std::vector<RawCopyData> rawReceived;

LRESULT CALLBACK RawToolProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        rawReceived.push_back({data->dwData, wParam, std::string(static_cast<const char*>(data->lpData), data->cbData)});
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The tool already runs (the raw window): its start is only recorded.
struct RunningToolEnvironment : FolderEnvironment {
    bool StartProgram(std::u16string_view, std::u16string_view arguments, platform::ProgramWindow) override {
        startedArguments.emplace_back(arguments);
        return true;
    }
};

TEST(MailAlertOnWin32, TheToolReadsExactlyTheMessageBytes) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = RawToolProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"ZelkRawTolpTest";
    ASSERT_NE(RegisterClassW(&windowClass), 0);
    const std::wstring toolTitle = ToWide(viewer::kNotificationToolTitle);
    ASSERT_EQ(FindWindowW(nullptr, toolTitle.c_str()), nullptr) << "another tool window is still up";
    HWND raw = CreateWindowExW(0, windowClass.lpszClassName, toolTitle.c_str(), WS_OVERLAPPEDWINDOW, 100, 100, 300, 120,
                               nullptr, nullptr, windowClass.hInstance, nullptr);
    ASSERT_NE(raw, nullptr);
    ShowWindow(raw, SW_SHOWNORMAL);

    platform::win32::Win32Shell shell;
    platform::win32::Win32WindowServices windows(shell);
    RunningToolEnvironment environment;
    environment.folder = FromWide(ThisFolder());
    platform::headless::RecordedDialogs dialogs;
    platform::Form main(shell, u"frmBrowser");
    main.SetCaption(u"Zelk");
    main.Show();
    viewer::MailAlert mail(environment, windows, dialogs, shell, main, std::chrono::milliseconds(5000));

    EXPECT_TRUE(mail.SendMailAlert(kHits, kTitle));
    EXPECT_TRUE(dialogs.Messages().empty());
    ASSERT_EQ(rawReceived.size(), 1u);
    EXPECT_EQ(rawReceived[0].tag, 0u);
    EXPECT_EQ(rawReceived[0].from, static_cast<WPARAM>(shell.WindowOf(main)));
    EXPECT_EQ(rawReceived[0].bytes,
              common::EncodeCp932(std::u16string(kHits) + u"\\MAILTITLE\\QRV!>" + std::u16string(kTitle)));

    main.Unload();
    DestroyWindow(raw);
    UnregisterClassW(windowClass.lpszClassName, windowClass.hInstance);
}

}  // namespace
