// The viewer on the Windows shell, in this process: the feed's panel at the
// right of the native status bar, drawn in the warning colour while the
// feed has stalled and with the Last-N caption dimmed, and in the bar's own
// colours again after the next list page (Wine's browser control shows no
// documents, so the pages are reported to the feed's health here; the
// stand-in site takes part in the Linux tests); and the diagnostics window
// from the native Help menu, read-only, copied to the system clipboard and
// saved beside the program.

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/deployment.h"
#include "common/text.h"
#include "platform/win32/wide_text.h"
#include "tests/platform/win32/win32_test_support.h"
#include "viewer/main_window/viewer_diagnostics.h"
#include "tests/e2e/win32/viewer_in_process.h"
#include "viewer/feed/feed_health.h"
#include "viewer/feed/last_n_grid.h"
#include "viewer/main_window/frm_browser.h"
#include "viewer/app/viewer_app.h"

namespace {

using platform::win32::FromWide;

// The pixels of the window's client area as it has just painted itself on
// the screen (the window is in front).
class Painted {
public:
    explicit Painted(HWND window) : window_(window) {
        RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        GetClientRect(window, &client_);
        screen_ = GetDC(window);
        memory_ = CreateCompatibleDC(screen_);
        bitmap_ = CreateCompatibleBitmap(screen_, client_.right, client_.bottom);
        old_ = SelectObject(memory_, bitmap_);
        BitBlt(memory_, 0, 0, client_.right, client_.bottom, screen_, 0, 0, SRCCOPY);
    }
    ~Painted() {
        SelectObject(memory_, old_);
        DeleteObject(bitmap_);
        DeleteDC(memory_);
        ReleaseDC(window_, screen_);
    }
    int Where(const RECT& area, const std::function<bool(COLORREF)>& test) const {
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) count += test(GetPixel(memory_, x, y)) ? 1 : 0;
        }
        return count;
    }
    const RECT& Client() const { return client_; }

private:
    HWND window_;
    RECT client_{};
    HDC screen_ = nullptr;
    HDC memory_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

bool Reddish(COLORREF c) { return GetRValue(c) > 150 && GetGValue(c) < 90 && GetBValue(c) < 90; }
bool StronglyBlue(COLORREF c) { return GetBValue(c) > 200 && GetRValue(c) < 100 && GetGValue(c) < 100; }

class TrustOnWin32 : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"zelk trust " + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(folder_.c_str(), nullptr);
        win32_.environment.folder = FromWide(folder_);
        app_ = std::make_unique<viewer::ViewerApp>(win32_.Bundle(), common::BuiltInDeployment());
        ASSERT_TRUE(app_->Start());
        win32_.shell.DoEvents();
    }
    void TearDown() override {
        app_.reset();
        for (const wchar_t* name : {L"Zelk.INI", L"Zelk診断.txt"}) DeleteFileW((folder_ + L"\\" + name).c_str());
        RemoveDirectoryW(folder_.c_str());
    }

    viewer::frmBrowser& Main() { return app_->MainWindow(); }
    HWND Native(const platform::Control& control) { return win32_.shell.NativeControl(control); }

    e2e_win32::Win32Facilities win32_{viewer::kViewerIdentity.windowClass};
    std::wstring folder_;
    std::unique_ptr<viewer::ViewerApp> app_;
};

TEST_F(TrustOnWin32, TheFeedPanelShowsTheStallInTheWarningColourAndTheNextListPageRestoresIt) {
    viewer::FeedHealth& health = app_->Health();
    Main().Frame2.SetVisible(true);
    // The site has the focus: the frame shows its resting colours.
    Main().brwWebBrowser.SetFocus();
    win32_.shell.DoEvents();
    ASSERT_FALSE(Main().MSFlexGrid1.HasFocus());
    HWND bar = Native(Main().StatusBar1);
    HWND frame = Native(Main().Frame2);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(frame, nullptr);
    const int parts = static_cast<int>(SendMessageW(bar, SB_GETPARTS, 0, 0));
    // Panel 5 (the list-mode mark) is hidden at start: four of the window's panels, then the feed's.
    ASSERT_EQ(parts, 5);
    RECT panel{};
    ASSERT_TRUE(SendMessageW(bar, SB_GETRECT, parts - 1, reinterpret_cast<LPARAM>(&panel)));
    RECT caption{0, 0, 0, 0};
    GetClientRect(frame, &caption);
    caption.bottom = 14;  // the caption's line at the top of the frame

    platform::WallTime now = win32_.shell.WallClock();
    health.PageCompleted(viewer::PageReport{true, true, 25, 30});
    health.ShowAt(now);
    win32_.shell.DoEvents();
    {
        wchar_t text[64] = {};
        SendMessageW(bar, SB_GETTEXTW, parts - 1, reinterpret_cast<LPARAM>(text));
        EXPECT_EQ(FromWide(text), Main().StatusBar1.PanelAt(health.PanelNumber()).text);
        EXPECT_EQ(std::wstring(text).rfind(L"更新 ", 0), 0u) << text;
        EXPECT_EQ(Painted(bar).Where(panel, Reddish), 0);
        EXPECT_EQ(Main().Frame2.ForeColor(), viewer::kOldRowText);
        EXPECT_GT(Painted(frame).Where(caption, StronglyBlue), 20);
    }

    now.seconds += 5 * 60;
    health.ShowAt(now);
    win32_.shell.DoEvents();
    EXPECT_EQ(Main().StatusBar1.PanelAt(health.PanelNumber()).text, u"更新停止 5分");
    EXPECT_GT(Painted(bar).Where(panel, Reddish), 20) << "the stalled panel is not drawn in the warning colour";
    EXPECT_EQ(Painted(frame).Where(caption, StronglyBlue), 0) << "the caption is still drawn in its fresh blue";

    health.PageCompleted(viewer::PageReport{true, true, 25, 30});
    win32_.shell.DoEvents();
    EXPECT_EQ(Painted(bar).Where(panel, Reddish), 0);
    EXPECT_GT(Painted(frame).Where(caption, StronglyBlue), 20);
}

// The whole text of a control of ours, however long.
std::wstring WholeText(HWND window) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring ClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

TEST_F(TrustOnWin32, TheHelpMenusDiagnosticsItemShowsCopiesAndSavesTheReport) {
    using platform::win32::testing::PumpUntil;
    using platform::win32::testing::TextOf;
    HWND window = win32_.shell.NativeWindowOf(Main());
    HMENU help = GetSubMenu(GetMenu(window), GetMenuItemCount(GetMenu(window)) - 1);
    ASSERT_NE(help, nullptr);
    const int last = GetMenuItemCount(help) - 1;
    EXPECT_EQ(platform::win32::testing::MenuText(help, static_cast<UINT>(last)), L"診断情報");
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(GetMenuItemID(help, last), 0), 0);
    diagnostics::ReportWindow& report = app_->Diagnostics().Window();
    ASSERT_TRUE(PumpUntil(win32_.shell, [&] { return report.Visible(); }));
    HWND shown = FindWindowW(nullptr, L"Zelk 診断情報");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, win32_.shell.NativeWindowOf(report));
    EXPECT_EQ(GetWindow(shown, GW_OWNER), window);
    HWND text = Native(report.Text1);
    EXPECT_NE(GetWindowLongW(text, GWL_STYLE) & ES_READONLY, 0);
    EXPECT_EQ(FromWide(WholeText(text)), report.Text1.Text());
    const std::u16string body = report.Text1.Text();
    EXPECT_NE(body.find(u"OS: Microsoft Windows"), std::u16string::npos) << common::ToUtf8(body);
    EXPECT_NE(body.find(u", Wine "), std::u16string::npos);
    EXPECT_NE(body.find(u"ブラウザの文書モード: "), std::u16string::npos);  // the Windows lines
    EXPECT_NE(body.find(u"HAMLOG の整合性レベル: (HAMLOG が見つからない)"), std::u16string::npos);
    EXPECT_EQ(platform::win32::testing::ReadWholeFile(folder_ + L"\\Zelk診断.txt"), "\xEF\xBB\xBF" + common::ToUtf8(body));

    SendMessageW(Native(report.Command1), BM_CLICK, 0, 0);
    win32_.shell.DoEvents();
    EXPECT_EQ(FromWide(ClipboardText()), body);
    EXPECT_EQ(TextOf(Native(report.Command1)), L"コピー(&K)");
    EXPECT_EQ(TextOf(Native(report.Command2)), L"閉じる(&Q)");
    SendMessageW(Native(report.Command2), BM_CLICK, 0, 0);
    win32_.shell.DoEvents();
    EXPECT_FALSE(report.IsLoaded());
    EXPECT_FALSE(IsWindow(shown));
}

}  // namespace

