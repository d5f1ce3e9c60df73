// The Windows shell's ways out while a message box's own loop runs inside an
// event: the system's session end (WM_QUERYENDSESSION, then WM_ENDSESSION,
// sent to one window while the box is open) unloads every form, closes the
// box and ends the program; a close message posted meanwhile unloads the
// form. Either way a browser control whose page-complete handler raised the
// box closes only after that handler has returned into the control, though
// the box (another window's) goes on.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/browser.h"
#include "platform/forms.h"
#include "platform/win32/browser.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/shell.h"
#include "tests/platform/win32/win32_test_support.h"

namespace {

using namespace platform;
using platform::win32::testing::PumpUntil;
using platform::win32::Win32Dialogs;
using platform::win32::Win32Shell;

struct PageForm : Form {
    explicit PageForm(platform::Shell& shell) : Form(shell, u"frmBrowser") {
        Move(1500, 1500, 4800, 4200);
        Web.Move(0, 0, 4500, 3000);
        onQueryUnload = [this](bool&, UnloadReason reason) { reasons.push_back(reason); };
    }
    Browser Web{*this, u"brwWebBrowser"};
    std::vector<UnloadReason> reasons;
};

// What happens to the form's window while the box is open; the timer's
// procedure runs in the box's own loop.
enum class Way { SessionEnd, CloseMessage };

struct UnderTheBox {
    Way way = Way::SessionEnd;
    HWND window = nullptr;
    bool done = false;
    LRESULT mayEnd = FALSE;
    bool boxOutlivedTheEnd = false;
};
UnderTheBox* underTheBox = nullptr;

HWND OpenBoxOfThisThread() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            wchar_t name[32] = {};
            GetClassNameW(window, name, 32);
            if (std::wstring(name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
            *reinterpret_cast<HWND*>(data) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

void CALLBACK ActUnderTheBox(HWND, UINT, UINT_PTR timer, DWORD) {
    UnderTheBox& state = *underTheBox;
    HWND box = OpenBoxOfThisThread();
    if (state.done || box == nullptr) return;
    KillTimer(nullptr, timer);
    state.done = true;
    if (state.way == Way::SessionEnd) {
        // As the system sends them to every top-level window.
        state.mayEnd = SendMessageW(state.window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF);
        SendMessageW(state.window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
        // A box the end left open is answered a while later, so the test goes on.
        SetTimer(nullptr, 0, 1000, [](HWND, UINT, UINT_PTR again, DWORD) {
            KillTimer(nullptr, again);
            if (HWND open = OpenBoxOfThisThread()) {
                underTheBox->boxOutlivedTheEnd = true;
                PostMessageW(open, WM_COMMAND, IDOK, 0);
            }
        });
    } else {
        PostMessageW(state.window, WM_CLOSE, 0, 0);
        // The box is answered after the close has run.
        SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR again, DWORD) {
            KillTimer(nullptr, again);
            if (HWND open = OpenBoxOfThisThread()) PostMessageW(open, WM_COMMAND, IDOK, 0);
        });
    }
}

class Win32Ending : public ::testing::TestWithParam<Way> {};

TEST_P(Win32Ending, ABoxRaisedByAPageCompletionEndsWithTheFormAndTheControlClosesAfterItsCallback) {
    const Way way = GetParam();
    HWND host = nullptr;
    bool hostUnderTheBox = false;
    bool returned = false;
    MessageAnswer answer = MessageAnswer::Yes;
    UnderTheBox state;
    state.way = way;
    underTheBox = &state;
    {
        Win32Shell shell;
        Win32Dialogs dialogs(shell);
        PageForm form(shell);
        // The box belongs to another window of the program (the hit window
        // beside the main window), so the page's form can go under it.
        PageForm other(shell);
        other.Move(7000, 1500, 3000, 2000);
        other.Show();
        form.Show();
        if (form.Web.Engine() == nullptr) GTEST_SKIP() << "no browser control on this system";
        host = shell.BrowserHostOf(form.Web)->Window();
        state.window = shell.NativeWindowOf(form);
        bool completed = false;
        form.Web.onDownloadComplete = [&] {
            if (completed) return;
            completed = true;
            SetTimer(nullptr, 0, 50, &ActUnderTheBox);
            MessageBoxRequest request;
            request.text = u"ｻｳﾝﾄﾞﾌｧｲﾙの指定がありません";
            request.title = u"Zelk";
            request.owner = &other;
            answer = dialogs.ShowMessage(request);
            // Still inside the control's own call.
            hostUnderTheBox = IsWindow(host) != FALSE;
            returned = true;
        };
        form.Web.Navigate(u"about:blank");
        // The shell's loop takes the page's events; the session end stops it.
        ASSERT_TRUE(PumpUntil(shell, [&] { return returned || shell.Ended(); }, 20000));
        if (!returned) {
            ASSERT_TRUE(PumpUntil(shell, [&] { return returned; }, 5000)) << "the handler did not return";
        }
        EXPECT_EQ(answer, MessageAnswer::Ok);
        EXPECT_TRUE(state.done) << "the box was never seen open";
        EXPECT_TRUE(hostUnderTheBox) << "the control closed while its page-complete call was still running";
        EXPECT_FALSE(form.IsLoaded());
        if (way == Way::SessionEnd) {
            EXPECT_EQ(state.mayEnd, TRUE);
            EXPECT_FALSE(state.boxOutlivedTheEnd) << "the box stayed open after the session end";
            EXPECT_TRUE(shell.Ended()) << "the program goes on after the session end";
            EXPECT_EQ(form.reasons, std::vector<UnloadReason>{UnloadReason::SystemShutdown});
            EXPECT_FALSE(other.IsLoaded()) << "the session end left a window of the program";
        } else {
            EXPECT_FALSE(shell.Ended());
            EXPECT_EQ(form.reasons, std::vector<UnloadReason>{UnloadReason::CloseBox});
            EXPECT_TRUE(other.IsLoaded());
            // Back at the message loop, the control and its window go.
            EXPECT_TRUE(PumpUntil(shell, [&] { return !IsWindow(host); }, 5000));
        }
    }
    EXPECT_FALSE(IsWindow(host)) << "the control outlived the shell";
    underTheBox = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Ways, Win32Ending, ::testing::Values(Way::SessionEnd, Way::CloseMessage),
                         [](const ::testing::TestParamInfo<Way>& way) {
                             return std::string(way.param == Way::SessionEnd ? "SessionEnd" : "CloseMessage");
                         });

}  // namespace
