// zelk.exe started as the user starts it, in a folder of its own: the main
// window with its menu tree, grid and status bar, Zelk.INI beside the
// program, the close box and "終了(&X)" with the unload steps done, and a
// second start that ends silently. Every wait is bounded.

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/win32/program_in_folder.h"

namespace {

using e2e_win32::ClassOf;

BOOL CALLBACK CollectChildren(HWND window, LPARAM data) {
    reinterpret_cast<std::vector<HWND>*>(data)->push_back(window);
    return TRUE;
}

class ZelkProgram : public e2e_win32::ProgramInFolder {
protected:
    void SetUp() override { Prepare(ZELK_EXE_PATH, L"zelk", L"zelk.exe", L"Zelk.INI"); }
    HWND MainWindow(const PROCESS_INFORMATION& process) {
        return WindowOf(process, [](HWND window) { return ClassOf(window) == L"ZelkForm"; });
    }
};

TEST_F(ZelkProgram, FirstStartShowsTheMainWindowWithMenusGridAndStatusBarAndWritesTheSiteAddresses) {
    const PROCESS_INFORMATION process = Start();
    HWND window = MainWindow(process);
    ASSERT_NE(window, nullptr) << "no main window";

    // The menu tree itself is read in viewer_on_win32_test: Wine keeps a
    // menu's texts to the process that made it. Here: it has one.
    EXPECT_NE(GetMenu(window), nullptr);

    std::vector<HWND> children;
    EnumChildWindows(window, &CollectChildren, reinterpret_cast<LPARAM>(&children));
    HWND grid = nullptr, status = nullptr, browser = nullptr;
    for (HWND child : children) {
        if (ClassOf(child) == L"ZelkGrid") grid = child;
        if (ClassOf(child) == L"msctls_statusbar32") status = child;
        if (ClassOf(child) == L"ZelkBrowserHost") browser = child;
    }
    EXPECT_NE(grid, nullptr);
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(IsWindowVisible(status));
    EXPECT_NE(browser, nullptr);
    EXPECT_GE(SendMessageW(status, SB_GETPARTS, 0, 0), 1);

    // The default placement of a first start: 7875 × 5640 twips at the top left.
    RECT outer;
    GetWindowRect(window, &outer);
    const int dpi = GetDeviceCaps(GetDC(nullptr), LOGPIXELSX);
    EXPECT_EQ(outer.left, 0);
    EXPECT_EQ(outer.top, 0);
    EXPECT_EQ(outer.right - outer.left, MulDiv(7875, dpi, 1440));

    const std::string written = Ini();
    EXPECT_NE(written.find("Zelkurl="), std::string::npos) << written;
    EXPECT_NE(written.find("OrvanespotURL="), std::string::npos) << written;

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(ExitCode(process), 0);
}

TEST_F(ZelkProgram, StoredPlacementIsReadAndTheCloseBoxRunsTheUnloadSteps) {
    WriteIni("[WWWPOS]\r\nWWWPOSTop=600\r\nWWWPOSLeft=900\r\nWWWPOSWidth=9000\r\nWWWPOSHeight=6000\r\n");
    const PROCESS_INFORMATION process = Start();
    HWND window = MainWindow(process);
    ASSERT_NE(window, nullptr);
    const int dpi = GetDeviceCaps(GetDC(nullptr), LOGPIXELSX);
    RECT outer;
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.left, MulDiv(900, dpi, 1440));
    EXPECT_EQ(outer.top, MulDiv(600, dpi, 1440));
    EXPECT_EQ(outer.right - outer.left, MulDiv(9000, dpi, 1440));
    EXPECT_EQ(outer.bottom - outer.top, MulDiv(6000, dpi, 1440));

    // The user moves the window; the close box stores where it is.
    SetWindowPos(window, nullptr, MulDiv(1500, dpi, 1440), MulDiv(750, dpi, 1440), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Sleep(200);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(ExitCode(process), 0);
    const std::string written = Ini();
    EXPECT_NE(written.find("WWWPOSLeft=1500"), std::string::npos) << written;
    EXPECT_NE(written.find("WWWPOSTop=750"), std::string::npos) << written;
    EXPECT_NE(written.find("WWWPOSWidth=9000"), std::string::npos) << written;
    EXPECT_NE(written.find("LastURL="), std::string::npos) << written;
    EXPECT_NE(written.find("ColWidth0="), std::string::npos) << written;  // the grid's column widths, the last unload step
}

TEST_F(ZelkProgram, AltXRunsTheExitMenuItemWhichEndsTheProgramAfterWritingThePlacement) {
    const PROCESS_INFORMATION process = Start();
    HWND window = MainWindow(process);
    ASSERT_NE(window, nullptr);
    // Alt+X as the keyboard sends it: through the key preview to the menu
    // bar's access key of "終了(&X)".
    const LPARAM alt = 1 | (static_cast<LPARAM>(MapVirtualKeyW('X', MAPVK_VK_TO_VSC)) << 16) | (LPARAM{1} << 29);
    PostMessageW(window, WM_SYSKEYDOWN, 'X', alt);
    EXPECT_EQ(ExitCode(process), 0);
    const std::string written = Ini();
    EXPECT_NE(written.find("WWWPOSTop=0"), std::string::npos) << written;
    EXPECT_NE(written.find("WWWPOSWidth=7875"), std::string::npos) << written;
    EXPECT_NE(written.find("LastURL="), std::string::npos) << written;
}

TEST_F(ZelkProgram, ASecondStartEndsSilently) {
    const PROCESS_INFORMATION first = Start();
    HWND window = MainWindow(first);
    ASSERT_NE(window, nullptr);
    // It ends by itself: a window or a message box of its own would keep it running.
    const PROCESS_INFORMATION second = Start(L"-L");
    EXPECT_EQ(ExitCode(second), 0);
    EXPECT_TRUE(IsWindow(window));  // the first one runs on
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(ExitCode(first), 0);
}

}  // namespace
