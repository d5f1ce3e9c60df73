// The real viewer on the Windows shell, in this process, so its native menu
// tree can be read (Wine keeps a menu's texts to the process that made it):
// every item of the menu bar, the settings menu and its submenus in order,
// the grid, the status bar and the browser area, and "終了(&X)" ending the
// program after the placement is written.

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/win32/viewer_in_process.h"
#include "tests/platform/win32/win32_test_support.h"

#include "common/deployment.h"
#include "platform/win32/browser.h"
#include "platform/win32/grid.h"
#include "platform/win32/wide_text.h"
#include "viewer/app/viewer_app.h"

namespace {

using platform::win32::testing::MenuText;

using platform::win32::FromWide;

std::vector<std::wstring> MenuTexts(HMENU menu) {
    std::vector<std::wstring> texts;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) texts.push_back(MenuText(menu, static_cast<UINT>(i)));
    return texts;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[128] = {};
    GetClassNameW(window, name, 128);
    return name;
}

BOOL CALLBACK Collect(HWND window, LPARAM data) {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

using platform::win32::testing::ReadWholeFile;

TEST(ViewerOnWin32Shell, MainWindowShowsTheMenuTreeGridAndStatusBarAndTheExitItemEndsTheProgram) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"zelk viewer " + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring ini = folder + L"\\Zelk.INI";

    e2e_win32::Win32Facilities win32(viewer::kViewerIdentity.windowClass);
    win32.environment.folder = FromWide(folder);
    platform::win32::Win32Shell& shell = win32.shell;
    {
        viewer::ViewerApp app(win32.Bundle(), common::BuiltInDeployment());
        ASSERT_TRUE(app.Start());
        shell.DoEvents();

        HWND window = nullptr;
        // The main window is the visible form window of this process.
        std::vector<HWND> tops;
        EnumWindows(&Collect, reinterpret_cast<LPARAM>(&tops));
        for (HWND top : tops) {
            DWORD process = 0;
            GetWindowThreadProcessId(top, &process);
            if (process == GetCurrentProcessId() && ClassOf(top) == platform::win32::ToWide(viewer::kViewerIdentity.windowClass) && IsWindowVisible(top)) window = top;
        }
        ASSERT_NE(window, nullptr);

        HMENU bar = GetMenu(window);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(MenuTexts(bar), (std::vector<std::wstring>{L"終了(&X)", L"設定(&M)", L"手動 リロード(&R)", L"TOP頁へ(&Z)", L"戻る(&B)",
                                                             L"進む(&N)", L"お知らせサービス", L"検索(&S)", L"Post Info(&P)",
                                                             L"コーヒーブレイク", L"Ｈｅｌｐ(&H)"}));
        HMENU settings = GetSubMenu(bar, 1);
        ASSERT_NE(settings, nullptr);
        const std::vector<std::wstring> items = MenuTexts(settings);
        const std::vector<std::wstring> head{L"Turbo HAMLOGの場所指定", L"HAMLOGモード表記設定", L"HAMLOGへの転送時ｺｰﾄﾞﾁｪｯｸを開く",
                                             L"道の駅データの場所指定", L"道の駅データはRem1へ", L"道の駅データはRem2へ", L"-", L"配置",
                                             L"更新時に音", L"-", L"サウンド設定", L"サウンド試聴", L"サウンド停止", L"-",
                                             L"Hamlog用Dataウィンドウの表示(&H)", L"-"};
        ASSERT_GE(items.size(), head.size());
        EXPECT_EQ(std::vector<std::wstring>(items.begin(), items.begin() + static_cast<long>(head.size())), head);
        // "Meronとの連携" and its line stay hidden without MERON.
        ASSERT_GE(items.size(), 2u);
        EXPECT_EQ(std::vector<std::wstring>(items.end() - 2, items.end()),
                  (std::vector<std::wstring>{L"待ち受け設定", L"リグ連携設定(rigctld)"}));
        // "配置" holds the two placement commands.
        HMENU placement = GetSubMenu(settings, 7);
        ASSERT_NE(placement, nullptr);
        EXPECT_EQ(MenuTexts(placement), (std::vector<std::wstring>{L"常に手前", L"最小化で待機"}));
        // "更新時に音" holds the two update-sound choices.
        HMENU sound = GetSubMenu(settings, 8);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(MenuTexts(sound), (std::vector<std::wstring>{L"鳴らさない", L"鳴らす(サウンド）"}));
        // N is 10 on a first start: its item carries the check.
        bool tenChecked = false;
        for (int i = 0; i < GetMenuItemCount(settings); ++i) {
            if (MenuText(settings, static_cast<UINT>(i)) == L"転送ｳｨﾝﾄﾞｳ=Last 10") tenChecked = (GetMenuState(settings, static_cast<UINT>(i), MF_BYPOSITION) & MF_CHECKED) != 0;
        }
        EXPECT_TRUE(tenChecked);

        std::vector<HWND> children;
        EnumChildWindows(window, &Collect, reinterpret_cast<LPARAM>(&children));
        int grids = 0, bars = 0, browsers = 0;
        for (HWND child : children) {
            if (ClassOf(child) == platform::win32::GridView::kClassName) ++grids;
            if (ClassOf(child) == STATUSCLASSNAMEW && IsWindowVisible(child)) ++bars;
            if (ClassOf(child) == platform::win32::BrowserHost::kClassName && IsWindowVisible(child)) ++browsers;
        }
        EXPECT_EQ(grids, 1);
        EXPECT_EQ(bars, 1);
        EXPECT_EQ(browsers, 1);

        // "終了(&X)" by its command: the program ends, the placement is written.
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID;
        ASSERT_TRUE(GetMenuItemInfoW(bar, 0, TRUE, &info));
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(info.wID, 0), 0);
        EXPECT_TRUE(shell.Ended());
    }
    const std::string written = ReadWholeFile(ini);
    EXPECT_NE(written.find("Zelkurl="), std::string::npos) << written;
    EXPECT_NE(written.find("WWWPOSWidth=7875"), std::string::npos) << written;
    DeleteFileW(ini.c_str());
    RemoveDirectoryW(folder.c_str());
}

// The session's end while a message box is open: "サウンド試聴" without a
// sound file raises "ｻｳﾝﾄﾞﾌｧｲﾙの指定がありません", and while the box's own
// loop runs the system sends the main window its two session-end messages.
// The unload steps save the settings, the box goes and the program ends.
struct SessionEndUnderBox {
    HWND window = nullptr;
    platform::win32::Win32Shell* shell = nullptr;
    bool boxSeen = false;
    LRESULT mayEnd = FALSE;
    int ticks = 0;
};
SessionEndUnderBox* sessionEnd = nullptr;

void CALLBACK EndTheSessionUnderTheBox(HWND, UINT, UINT_PTR timer, DWORD) {
    SessionEndUnderBox& state = *sessionEnd;
    HWND box = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            if (ClassOf(window) != L"#32770" || !IsWindowVisible(window)) return TRUE;
            *reinterpret_cast<HWND*>(data) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&box));
    if (box == nullptr) {
        // A box that never comes ends the run, so the test reports it.
        if (++state.ticks > 400) {
            KillTimer(nullptr, timer);
            state.shell->EndProgram();
        }
        return;
    }
    KillTimer(nullptr, timer);
    state.boxSeen = true;
    state.mayEnd = SendMessageW(state.window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
    SendMessageW(state.window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
}

TEST(ViewerOnWin32Shell, ASessionEndWithAMessageBoxOpenRunsTheUnloadStepsAndEndsTheProgram) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"zelk session end " + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring ini = folder + L"\\Zelk.INI";
    ASSERT_TRUE(platform::win32::testing::WriteWholeFile(ini, "[Zelkcfg]\r\nLastURL=http://127.0.0.1:9/cluster/ORVANE.HTML\r\n"));

    e2e_win32::Win32Facilities win32(viewer::kViewerIdentity.windowClass);
    win32.environment.folder = FromWide(folder);
    platform::win32::Win32Shell& shell = win32.shell;
    SessionEndUnderBox state;
    state.shell = &shell;
    sessionEnd = &state;
    int code = -1;
    {
        viewer::ViewerApp app(win32.Bundle(), common::BuiltInDeployment());
        ASSERT_TRUE(app.Start());
        shell.DoEvents();
        std::vector<HWND> tops;
        EnumWindows(&Collect, reinterpret_cast<LPARAM>(&tops));
        for (HWND top : tops) {
            DWORD process = 0;
            GetWindowThreadProcessId(top, &process);
            if (process == GetCurrentProcessId() && ClassOf(top) == platform::win32::ToWide(viewer::kViewerIdentity.windowClass) &&
                IsWindowVisible(top)) {
                state.window = top;
            }
        }
        ASSERT_NE(state.window, nullptr);
        HMENU settings = GetSubMenu(GetMenu(state.window), 1);
        ASSERT_NE(settings, nullptr);
        ASSERT_EQ(MenuText(settings, 11), L"サウンド試聴");
        PostMessageW(state.window, WM_COMMAND, MAKEWPARAM(GetMenuItemID(settings, 11), 0), 0);
        SetTimer(nullptr, 0, 50, &EndTheSessionUnderTheBox);
        code = shell.Run();
        EXPECT_TRUE(state.boxSeen) << "no box came";
        EXPECT_EQ(state.mayEnd, TRUE);
        EXPECT_TRUE(shell.Ended());
    }
    EXPECT_EQ(code, 0);
    const std::string written = ReadWholeFile(ini);
    EXPECT_NE(written.find("WWWPOSWidth="), std::string::npos) << "the unload steps did not run: " << written;
    EXPECT_NE(written.find("LastURL=http://127.0.0.1:9/cluster/ORVANE.HTML"), std::string::npos) << written;
    sessionEnd = nullptr;
    DeleteFileW(ini.c_str());
    RemoveDirectoryW(folder.c_str());
}

}  // namespace
