// The mail alert on Windows with the stand-in notification tool as a
// separate process under Wine: zelk starts Ravazivu.EXE from its folder,
// finds "Tolpお知らせツール", hands it the hits by WM_COPYDATA and presses
// Alt+X there; the tool's outbox is the evidence.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/forms.h"
#include "platform/headless/dialogs.h"
#include "platform/win32/wide_text.h"
#include "tests/e2e/win32/viewer_in_process.h"
#include "tests/platform/win32/win32_test_support.h"
#include "viewer/watch/mail_alert.h"

namespace {

using e2e_win32::FolderEnvironment;
using e2e_win32::ThisFolder;

using platform::win32::FromWide;
using platform::win32::testing::PumpUntil;
using platform::win32::testing::ReadWholeFile;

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

    EXPECT_TRUE(mail.SendMailAlert(u"12:30 JA1ABC 7.0250 CW 千代田区 1001", u"JA1ABC 7.0250"));
    EXPECT_TRUE(dialogs.Messages().empty());
    EXPECT_TRUE(mail.MailSent());
    const std::wstring outbox = folder + L"\\Ravazivu-outbox.txt";
    ASSERT_TRUE(PumpUntil(shell, [&] { return ReadWholeFile(outbox).find(".\n") != std::string::npos; }, 10000));
    const std::string mailed = ReadWholeFile(outbox);
    EXPECT_NE(mailed.find("Subject: QRV!>JA1ABC 7.0250\n"), std::string::npos) << mailed;
    EXPECT_NE(mailed.find("12:30 JA1ABC 7.0250 CW \xE5\x8D\x83\xE4\xBB\xA3\xE7\x94\xB0\xE5\x8C\xBA 1001"), std::string::npos)
        << mailed;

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

}  // namespace
