// The Windows renderers of the control models: what the native windows
// show after the model changes, and what native input does to the model.

#include <windows.h>
#include <commctrl.h>
#include <imm.h>
#include <mshtmdid.h>
#include <mshtml.h>
#include <olectl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/browser.h"
#include "platform/forms.h"
#include "platform/win32/browser.h"
#include "platform/win32/window_services.h"
#include "platform/win32/form_window.h"
#include "platform/win32/shell.h"
#include "platform/win32/units.h"
#include "tests/platform/win32/win32_test_support.h"

namespace {

using platform::win32::testing::MenuText;
using namespace platform;
using platform::win32::testing::MenuId;
using platform::win32::testing::PumpUntil;
using platform::win32::Win32Shell;

std::wstring TextOf(HWND window) { return platform::win32::WindowTextOf(window); }

// Member initializers run before the constructor body, so the body can configure the controls
// declared below it. Declaration order matters: File stands before the items that take its address
// as their parent, and it is also the order the menu test finds on the bar and in the popup.
struct SampleForm : Form {
    explicit SampleForm(platform::Shell& shell) : Form(shell, u"frmSample") {
        Move(1500, 1500, 7200, 5400);
        SetCaption(u"見本 Sample");
        Command1.Move(120, 120, 1500, 450);
        Check1.Move(120, 700, 1500, 300);
        Option1.Move(120, 1100, 1500, 300);
        Frame1.Move(2000, 120, 3000, 1800);
        Option2.Move(120, 300, 1500, 300);
        Option3.Move(120, 700, 1500, 300);
        Combo1.Move(120, 1500, 1500, 300);
        // Both options join the frame after their Move. Their coordinates count from the frame's
        // corner, and being in one container makes them one group: choosing Option3 clears
        // Option2.
        Option2.SetContainer(&Frame1);
        Option3.SetContainer(&Frame1);
        Text1.SetPasswordChar(u'*');
        // Without the graphical setting the native button is a plain push button; with it the
        // button becomes owner-drawn, which the buttons test reads back from the window style.
        Command1.SetGraphical(true);
        Command1.SetBackColor(RgbColor(0, 0, 0xBD));
        Combo1.AddItem(u"Mode選択");
        Combo1.AddItem(u"SSB");
        Combo1.AddItem(u"CW");
        // The bar starts with one panel, so two additions make three. Panel numbers start at 1 in
        // the model, while the native status bar counts its parts from 0 and holds the visible
        // ones only.
        Status.AddPanel(u"two");
        Status.AddPanel(u"three");
        Status.SetPanelText(1, u"one");
        Status.SetPanelVisible(2, false);
        // These states are set before the form is shown, so the menu the tests first look at must
        // already carry them.
        Hidden.SetVisible(false);
        Checked.SetChecked(true);
        Disabled.SetEnabled(false);
    }
    Label Label1{*this, u"Label1", u"ラベル"};
    TextBox Text1{*this, u"Text1"};
    CommandButton Command1{*this, u"Command1", u"送信(&W)"};
    CheckBox Check1{*this, u"Check1", u"チェック"};
    OptionButton Option1{*this, u"Option1", u"一"};
    Frame Frame1{*this, u"Frame1", u"枠"};
    OptionButton Option2{*this, u"Option2", u"二"};
    OptionButton Option3{*this, u"Option3", u"三"};
    ComboBox Combo1{*this, u"Combo1"};
    StatusBar Status{*this, u"StatusBar1"};
    // Items without a parent go on the menu bar, the others into the popup of the item they name.
    // A caption of "-" makes a separator.
    MenuItem File{*this, u"mnuFile", u"ファイル(&F)"};
    MenuItem Open{*this, u"mnuOpen", u"開く(&O)", &File};
    MenuItem Line{*this, u"mnuLine", u"-", &File};
    MenuItem Hidden{*this, u"mnuHidden", u"隠し(&H)", &File};
    MenuItem Checked{*this, u"mnuChecked", u"常に手前", &File};
    MenuItem Disabled{*this, u"mnuDisabled", u"使えない", &File};
    MenuItem Exit{*this, u"Pend", u"終了(&X)"};
};

// Each test gets a fresh shell and a shown form. The handle in window is taken once in SetUp, so
// after an unload it names a dead window and the shell has to be asked again.
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.Show();
        window = shell.NativeWindowOf(form);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use window
        // without checking it for null.
        ASSERT_NE(window, nullptr);
    }
    HWND Native(const Control& control) { return shell.NativeControl(control); }

    // The shell is declared before the form that refers to it: it is built first and destroyed
    // last.
    Win32Shell shell;
    SampleForm form{shell};
    HWND window = nullptr;
};

TEST_F(ControlsTest, FormWindowTakesCaptionPlacementAndClientSizeFromTheModel) {
    EXPECT_EQ(TextOf(window), L"見本 Sample");
    // The temporary buffer lives until the end of the full expression, long enough for the call.
    // The name itself is not compared, just that one could be read.
    EXPECT_EQ(GetClassNameW(window, std::vector<wchar_t>(64).data(), 64) > 0, true);
    // The expected pixels are worked out from the window's own DPI, so the test holds on scaled
    // screens. At 96 DPI, 1500 twips are 100 pixels and 7200 twips are 480, as there are 1440
    // twips to an inch.
    const auto dpi = platform::win32::DpiOfWindow(window);
    RECT outer;
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.left, dpi.ToPixelsX(1500));
    EXPECT_EQ(outer.right - outer.left, dpi.ToPixelsX(7200));
    RECT client;
    GetClientRect(window, &client);
    // The model learns the real client area (menu bar and frame taken off).
    EXPECT_EQ(form.ScaleWidth(), dpi.ToTwipsX(client.right));
    EXPECT_EQ(form.ScaleHeight(), dpi.ToTwipsY(client.bottom));
    form.SetCaption(u"Zelk (ver 1.02) ページ");
    EXPECT_EQ(TextOf(window), L"Zelk (ver 1.02) ページ");
}

TEST_F(ControlsTest, ControlsSitAtTheirTwipsPositionsInsideTheirContainer) {
    const auto dpi = platform::win32::DpiOfWindow(window);
    // The frame is moved first and the option after it. The option's place must still come out
    // relative to the frame: 150 and 300 twips are 10 and 20 pixels at 96 DPI, wherever the frame
    // stands on the form.
    form.Frame1.Move(600, 900, 3000, 1500);
    form.Option2.Move(150, 300, 1200, 300);
    RECT rect;
    GetWindowRect(Native(form.Option2), &rect);
    POINT topLeft{rect.left, rect.top};
    // GetWindowRect answers in screen coordinates; this turns them into the frame's client
    // coordinates, the ones the model's Left and Top stand for.
    ScreenToClient(Native(form.Frame1), &topLeft);
    EXPECT_EQ(topLeft.x, dpi.ToPixelsX(150));
    EXPECT_EQ(topLeft.y, dpi.ToPixelsY(300));
    EXPECT_EQ(GetParent(Native(form.Option2)), Native(form.Frame1));
    // A hidden frame hides what it holds.
    form.Frame1.SetVisible(false);
    // IsWindowVisible also looks at the parent windows, so the option counts as hidden although
    // its own model was not touched.
    EXPECT_FALSE(IsWindowVisible(Native(form.Option2)));
    form.Frame1.SetVisible(true);
    EXPECT_TRUE(IsWindowVisible(Native(form.Option2)));
}

TEST_F(ControlsTest, MenuBarShowsVisibleItemsWithAccessKeysChecksAndGreyedItems) {
    HMENU bar = GetMenu(window);
    ASSERT_NE(bar, nullptr);
    // The bar holds the two items without a parent. The popup has five children, one of them
    // hidden, so its positions are 0 open, 1 separator, 2 checked, 3 disabled.
    ASSERT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_EQ(MenuText(bar, 0), L"ファイル(&F)");
    EXPECT_EQ(MenuText(bar, 1), L"終了(&X)");
    HMENU file = GetSubMenu(bar, 0);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(GetMenuItemCount(file), 4);  // the hidden item is left out
    EXPECT_EQ(MenuText(file, 0), L"開く(&O)");
    EXPECT_TRUE(GetMenuState(file, 1, MF_BYPOSITION) & MF_SEPARATOR);
    EXPECT_EQ(MenuText(file, 2), L"常に手前");
    EXPECT_TRUE(GetMenuState(file, 2, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(file, 3, MF_BYPOSITION) & MF_GRAYED);

    // Ticks and greys change in place: the open menu stays the same menu.
    form.Checked.SetChecked(false);
    form.Exit.SetEnabled(false);
    // Comparing the handles proves that the popup was not rebuilt. A rebuild would take away a
    // menu the user has open just then.
    EXPECT_EQ(GetSubMenu(GetMenu(window), 0), file);
    EXPECT_FALSE(GetMenuState(file, 2, MF_BYPOSITION) & MF_CHECKED);
    EXPECT_TRUE(GetMenuState(GetMenu(window), 1, MF_BYPOSITION) & MF_GRAYED);

    form.Hidden.SetVisible(true);
    // A change of visibility changes the number of entries, so the popup's handle is asked for
    // again instead of being kept. The shown item takes position 2 and pushes the item with the
    // tick from 2 to 3.
    file = GetSubMenu(GetMenu(window), 0);
    ASSERT_EQ(GetMenuItemCount(file), 5);
    EXPECT_EQ(MenuText(file, 2), L"隠し(&H)");
    EXPECT_FALSE(GetMenuState(file, 3, MF_BYPOSITION) & MF_CHECKED);
}

TEST_F(ControlsTest, MenuCommandClicksTheItemAndDisabledItemsStaySilent) {
    int exits = 0, disabled = 0;
    form.Exit.onClick = [&] { ++exits; };
    form.Disabled.onClick = [&] { ++disabled; };
    // Position 1 on the bar is the exit item. A zero high word and a zero lParam mark the command
    // as coming from a menu rather than from a control.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(MenuId(GetMenu(window), 1), 0), 0);
    EXPECT_EQ(exits, 1);
    // Windows sends no command when the user picks a greyed item. Sending it by hand checks that
    // our own handling refuses it too. Position 3 is the disabled item because the hidden one
    // takes no place.
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(MenuId(GetSubMenu(GetMenu(window), 0), 3), 0), 0);
    EXPECT_EQ(disabled, 0);
}

TEST_F(ControlsTest, StatusBarShowsVisiblePanelsOnly) {
    HWND bar = Native(form.Status);
    ASSERT_NE(bar, nullptr);
    // Model panels 1 and 3 are visible, so they become native parts 0 and 1. Once panel 2 is shown
    // it takes part 1, and "three" moves on to part 2.
    EXPECT_EQ(SendMessageW(bar, SB_GETPARTS, 0, 0), 2);
    wchar_t text[64] = {};
    // SB_GETTEXTW takes no buffer size, so the panel texts read here must stay shorter than the 64
    // characters of the buffer.
    SendMessageW(bar, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"one");
    SendMessageW(bar, SB_GETTEXTW, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"three");
    form.Status.SetPanelVisible(2, true);
    form.Status.SetPanelText(2, u"待機中");
    EXPECT_EQ(SendMessageW(bar, SB_GETPARTS, 0, 0), 3);
    SendMessageW(bar, SB_GETTEXTW, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, L"待機中");
}

TEST_F(ControlsTest, ButtonsAndBoxesFollowTheModelBothWays) {
    int checkClicks = 0, optionClicks = 0;
    form.Check1.onClick = [&] { ++checkClicks; };
    form.Option3.onClick = [&] { ++optionClicks; };
    // BM_CLICK acts like a press and release by the user: the parent gets the click notice within
    // this call, so model and handler can be checked right after it.
    SendMessageW(Native(form.Check1), BM_CLICK, 0, 0);
    EXPECT_EQ(form.Check1.Value(), 1);
    EXPECT_EQ(checkClicks, 1);
    EXPECT_EQ(SendMessageW(Native(form.Check1), BM_GETCHECK, 0, 0), BST_CHECKED);
    form.Check1.SetValue(0);
    EXPECT_EQ(SendMessageW(Native(form.Check1), BM_GETCHECK, 0, 0), BST_UNCHECKED);

    // Option2 is chosen first so that the click on Option3 has something to clear. The change has
    // to show in both models and in both native buttons.
    form.Option2.SetValue(true);
    SendMessageW(Native(form.Option3), BM_CLICK, 0, 0);
    EXPECT_TRUE(form.Option3.Value());
    EXPECT_FALSE(form.Option2.Value());
    EXPECT_EQ(optionClicks, 1);
    EXPECT_EQ(SendMessageW(Native(form.Option2), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(Native(form.Option3), BM_GETCHECK, 0, 0), BST_CHECKED);

    // A graphical button is drawn by us, so it can show its back colour.
    EXPECT_EQ(GetWindowLongPtrW(Native(form.Command1), GWL_STYLE) & BS_TYPEMASK, BS_OWNERDRAW);
    form.Command1.SetGraphical(false);
    // The button type is a number in the low style bits, not a set of flags, so it is masked out
    // and compared as a whole. The handle is asked for again in case the switch gave the control a
    // new window.
    EXPECT_EQ(GetWindowLongPtrW(Native(form.Command1), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
    int commandClicks = 0;
    form.Command1.onClick = [&] { ++commandClicks; };
    SendMessageW(Native(form.Command1), BM_CLICK, 0, 0);
    EXPECT_EQ(commandClicks, 1);
}

TEST_F(ControlsTest, ComboBoxListAndSelection) {
    HWND combo = Native(form.Combo1);
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 3);
    // List positions start at 0, so 2 is "CW".
    form.Combo1.SetListIndex(2);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    int clicks = 0;
    form.Combo1.onClick = [&] { ++clicks; };
    // The user picks an item: the list tells the form, the model follows.
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    // CB_SETCURSEL changes the selection without telling the parent. The test therefore sends the
    // notice that a real choice would cause, with the control's number and the notice code packed
    // into wParam.
    SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    EXPECT_EQ(form.Combo1.ListIndex(), 1);
    EXPECT_EQ(form.Combo1.Text(), u"SSB");
    EXPECT_EQ(clicks, 1);
    // The first entry goes while "SSB" at position 1 is selected. The selection stays with the
    // entry and not with the number, so it must now read 0 in a list of two.
    form.Combo1.RemoveItem(0);
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
}

TEST_F(ControlsTest, LabelAndTextBoxShowTheirTexts) {
    EXPECT_EQ(TextOf(Native(form.Label1)), L"ラベル");
    form.Label1.SetCaption(u"新しい");
    EXPECT_EQ(TextOf(Native(form.Label1)), L"新しい");
    EXPECT_EQ(SendMessageW(Native(form.Text1), EM_GETPASSWORDCHAR, 0, 0), L'*');
    form.Text1.SetText(u"secret");
    EXPECT_EQ(TextOf(Native(form.Text1)), L"secret");  // the widget masks it itself
    form.Text1.SetMaxLength(4);
    EXPECT_EQ(SendMessageW(Native(form.Text1), EM_GETLIMITTEXT, 0, 0), 4);
    EXPECT_EQ(form.Text1.Text(), u"secret");  // code-set text is not cut
}

TEST(Win32Forms, TopMostFollowsTheModel) {
    // Loaded, not shown: Wine without a window manager keeps the topmost
    // style of a shown window to itself.
    Win32Shell shell;
    SampleForm form(shell);
    // Load is enough to make the native window, so the extended style can be read without showing
    // the form.
    form.Load();
    HWND window = shell.NativeWindowOf(form);
    ASSERT_NE(window, nullptr);
    form.SetTopMost(true);
    EXPECT_TRUE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    form.SetTopMost(false);
    EXPECT_FALSE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(ControlsTest, CloseBoxAsksTheModelAndACancelledCloseKeepsTheWindow) {
    std::vector<UnloadReason> reasons;
    bool cancel = true;
    form.onQueryUnload = [&](bool& c, UnloadReason reason) {
        reasons.push_back(reason);
        // The first parameter is the handler's answer: true keeps the form loaded. The variable
        // cancel is captured by reference, so the same handler refuses the first close and allows
        // the second.
        c = cancel;
    };
    // SendMessageW returns only when the window has dealt with the message, so the outcome can be
    // checked at once without running a message loop.
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_TRUE(IsWindow(window));
    cancel = false;
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(reasons, (std::vector<UnloadReason>{UnloadReason::CloseBox, UnloadReason::CloseBox}));
}

TEST_F(ControlsTest, AClickHandlerMayUnloadTheFormItRunsIn) {
    // The click is raised while the button is still handling WM_LBUTTONUP. The form is thus
    // unloaded with the button's own procedure further up the call stack, and that procedure must
    // find nothing pulled away under it.
    form.Command1.onClick = [&] { form.Unload(); };
    HWND button = Native(form.Command1);
    SendMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageW(button, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));  // the button's own procedure goes on after the unload
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_FALSE(IsWindow(window));
    shell.DoEvents();  // what the unloaded form left behind goes now
    form.Show();       // and the form can come back
    // The form object outlives its native window. Showing it again makes a new one, so the handle
    // comes from the shell and not from the old variable.
    EXPECT_TRUE(IsWindow(shell.NativeWindowOf(form)));
}

TEST_F(ControlsTest, FocusMovesBothWays) {
    form.Text1.SetFocus();
    EXPECT_EQ(GetFocus(), Native(form.Text1));
    // Here the focus is moved natively, past the model. The model has to learn of it from the
    // window's focus message.
    SetFocus(Native(form.Check1));
    EXPECT_EQ(form.ActiveControl(), &form.Check1);
}

TEST_F(ControlsTest, InputMethodModeIsSetWhenTheTextBoxTakesTheFocus) {
    // Moving the focus elsewhere first makes the later SetFocus on the text box a real change, the
    // moment at which its input mode is put in place. The same step is repeated before the second
    // mode.
    form.Check1.SetFocus();
    form.Text1.SetImeMode(ImeMode::Disable);
    form.Text1.SetFocus();
    EXPECT_EQ(ImmGetContext(Native(form.Text1)), nullptr);  // no input method in this box
    form.Check1.SetFocus();
    form.Text1.SetImeMode(ImeMode::Off);
    form.Text1.SetFocus();
    HIMC context = ImmGetContext(Native(form.Text1));
    ASSERT_NE(context, nullptr);  // given back for the other modes
    EXPECT_FALSE(ImmGetOpenStatus(context));
    // A context got from ImmGetContext must be given back. The first call above returned null and
    // so left nothing to release.
    ImmReleaseContext(Native(form.Text1), context);
}

TEST_F(ControlsTest, TheSessionEndIsAskedFirstAndTheFormUnloadsOnlyWhenTheSessionEnds) {
    std::vector<std::u16string> events;
    bool cancel = false;
    form.onQueryUnload = [&](bool& c, UnloadReason reason) {
        events.push_back(reason == UnloadReason::SystemShutdown ? u"query shutdown" : u"query other");
        c = cancel;
    };
    form.onUnload = [&](bool&) { events.push_back(u"unload"); };
    cancel = true;
    // The system asks first and announces the result later. A refusal by the form becomes FALSE
    // here, and the WM_ENDSESSION with FALSE that follows must leave the form loaded.
    EXPECT_EQ(SendMessageW(window, WM_QUERYENDSESSION, 0, 0), FALSE);
    EXPECT_EQ(SendMessageW(window, WM_ENDSESSION, FALSE, 0), 0);  // the session goes on
    EXPECT_TRUE(form.IsLoaded());
    cancel = false;
    EXPECT_EQ(SendMessageW(window, WM_QUERYENDSESSION, 0, 0), TRUE);
    EXPECT_TRUE(form.IsLoaded()) << "another program may still refuse";
    EXPECT_TRUE(IsWindow(window));
    SendMessageW(window, WM_ENDSESSION, TRUE, 0);
    EXPECT_FALSE(form.IsLoaded());
    // Two questions and one unload: the refused query, the accepted one, then the end of the
    // session. The unload does not ask a third time, since the answer has already been given.
    EXPECT_EQ(events, (std::vector<std::u16string>{u"query shutdown", u"query shutdown", u"unload"}));
}

// Wine's ntdll exports this function and the one in Windows does not. The module is loaded in
// every process, so looking up its handle is enough.
bool OnWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

TEST_F(ControlsTest, OurFormWindowLetsCopyDataFromProgramsWithFewerRightsThrough) {
    EXPECT_FALSE(platform::win32::AllowCopyDataFromLowerRights(nullptr));
    EXPECT_TRUE(platform::win32::AllowCopyDataFromLowerRights(window));
    if (OnWine()) return;  // Wine keeps no message filter to ask
    CHANGEFILTERSTRUCT status{};
    status.cbSize = sizeof(status);
    ASSERT_TRUE(ChangeWindowMessageFilterEx(window, WM_COPYDATA, MSGFLT_ALLOW, &status));
    EXPECT_EQ(status.ExtStatus, static_cast<DWORD>(MSGFLTINFO_ALREADYALLOWED_FORWND)) << "the form window allowed it when it was made";
}

TEST(Win32InputMethod, EachModeChangesOnlyTheBitsItMeans) {
    using platform::win32::ImeSettingFor;
    constexpr DWORD roman = IME_CMODE_ROMAN;
    constexpr DWORD other = IME_CMODE_NOCONVERSION;  // any bit the modes do not mean
    // One conversion state before the mode is applied and the one expected after it, with whether
    // the input method is open and whether the conversion bits are to be written at all.
    struct Case {
        ImeMode mode;
        DWORD before;
        DWORD after;
        bool open;
        bool write;
    };
    // For KatakanaHalf, native and katakana are set and full shape is cleared, while the roman bit
    // and the unrelated bit stay as they were. Alpha closes the input method yet still writes its
    // bits. On and Off just open or close it and leave the conversion as the user had it.
    const Case cases[] = {
        {ImeMode::Hiragana, roman | IME_CMODE_KATAKANA, roman | IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE, true, true},
        {ImeMode::KatakanaFull, roman, roman | IME_CMODE_NATIVE | IME_CMODE_KATAKANA | IME_CMODE_FULLSHAPE, true, true},
        {ImeMode::KatakanaHalf, roman | other | IME_CMODE_FULLSHAPE, roman | other | IME_CMODE_NATIVE | IME_CMODE_KATAKANA, true, true},
        {ImeMode::AlphaFull, roman | IME_CMODE_NATIVE | IME_CMODE_KATAKANA, roman | IME_CMODE_FULLSHAPE, true, true},
        {ImeMode::Alpha, roman | IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE, roman, false, true},
        {ImeMode::On, roman | IME_CMODE_NATIVE, roman | IME_CMODE_NATIVE, true, false},
        {ImeMode::Off, roman | IME_CMODE_NATIVE, roman | IME_CMODE_NATIVE, false, false},
    };
    for (const Case& c : cases) {
        const auto setting = ImeSettingFor(c.mode, c.before);
        EXPECT_EQ(setting.conversion, c.after) << static_cast<int>(c.mode);
        EXPECT_EQ(setting.open, c.open) << static_cast<int>(c.mode);
        EXPECT_EQ(setting.setConversion, c.write) << static_cast<int>(c.mode);
    }
}

TEST(Win32Units, PositionsGoByOneFixedDpiAndSizesByTheWindowsMonitor) {
    using platform::win32::Dpi;
    using platform::win32::TwipsRect;
    const Dpi system{96, 96};
    const Dpi second{144, 144};  // a window on a 150 % monitor
    // By the system's 96 DPI the position is 28800 / 1440 * 96 = 1920 and 1500 / 1440 * 96 = 100.
    // By the monitor's 144 DPI the size is 7200 / 1440 * 144 = 720 and 5400 / 1440 * 144 = 540.
    const TwipsRect stored{28800, 1500, 7200, 5400};
    const RECT onSecond = platform::win32::PlacementToPixels(stored, system, second);
    EXPECT_EQ(onSecond.left, 1920);  // where the system DPI puts it on the desktop
    EXPECT_EQ(onSecond.top, 100);
    EXPECT_EQ(onSecond.right - onSecond.left, 720);  // five inches on that monitor
    EXPECT_EQ(onSecond.bottom - onSecond.top, 540);
    // Read back on either monitor, the placement is the one stored.
    EXPECT_EQ(platform::win32::PlacementToTwips(onSecond, system, second), stored);
    const RECT onFirst = platform::win32::PlacementToPixels(stored, system, system);
    EXPECT_EQ(platform::win32::PlacementToTwips(onFirst, system, system), stored);
    // The window's monitor has no say in the position: only the size differs between the two, 480
    // pixels wide here against 720 there.
    EXPECT_EQ(onFirst.left, onSecond.left);
}

struct TimerForm : Form {
    explicit TimerForm(platform::Shell& shell) : Form(shell, u"frmTimer") {}
    Timer Timer1{*this, u"Timer1"};
};

TEST(Win32Timers, ATimerTicksThroughTheMessageLoopAndAModalShowReturnsWhenHidden) {
    Win32Shell shell;
    TimerForm owner(shell);
    // The owner is shown first, so it has a native window when the dialog is opened over it.
    owner.Show();
    TimerForm dialog(shell);
    int ticks = 0;
    dialog.Timer1.onTimer = [&] {
        ++ticks;
        dialog.Hide();  // ends the modal show
    };
    // The interval is set before the modal show because that call blocks. The tick is the one
    // thing here that ends it, so a timer that never fired would leave the test waiting.
    dialog.Timer1.SetInterval(20);
    dialog.Show(ShowMode::Modal, &owner);  // returns only after the tick hid it
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(dialog.Visible());
    EXPECT_TRUE(IsWindowEnabled(shell.NativeWindowOf(owner)));  // the owner takes input again
}

TEST(Win32Timers, EndProgramLeavesTheLoopAndStopsTheTimers) {
    Win32Shell shell;
    TimerForm form(shell);
    int ticks = 0;
    form.Timer1.onTimer = [&] {
        ++ticks;
        shell.EndProgram();
    };
    form.Timer1.SetInterval(20);
    form.Show();
    // Run keeps handling messages until the tick calls EndProgram, then returns the exit code 0.
    // The single tick shows that the timer did not go on after the end.
    EXPECT_EQ(shell.Run(), 0);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(shell.Ended());
}

struct BrowserForm : Form {
    explicit BrowserForm(platform::Shell& shell) : Form(shell, u"frmBrowser") {}
    Browser brwWebBrowser{*this, u"brwWebBrowser"};
    TextBox Text1{*this, u"Text1"};
};

TEST(Win32Browser, TheFormComesUpWhetherOrNotTheBrowserControlCanBeCreated) {
    Win32Shell shell;
    BrowserForm form(shell);
    form.brwWebBrowser.Move(0, 0, 3000, 2000);
    form.Show();
    // The host window is there in either case; only the engine inside it may be missing.
    platform::win32::BrowserHost* host = shell.BrowserHostOf(form.brwWebBrowser);
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(IsWindowVisible(host->Window()));
    // The engine is attached exactly when the control was made.
    EXPECT_EQ(host->HasEngine(), form.brwWebBrowser.Engine() != nullptr);
    // Both outcomes pass the test, so the output tells which of them was actually exercised on
    // this machine.
    std::printf("browser control %s\n", host->HasEngine() ? "created" : "not available: empty browser area");
    if (!host->HasEngine()) {
        form.brwWebBrowser.Navigate(u"http://orvane.example/");  // ignored without an engine
        // No value means that there is no page to read, which callers can tell apart from a page
        // with an empty body.
        EXPECT_EQ(form.brwWebBrowser.BodyInnerHtml(), std::nullopt);
    }
    // Everything else on the form works.
    form.Text1.SetText(u"ok");
    EXPECT_EQ(TextOf(shell.NativeControl(form.Text1)), L"ok");
    EXPECT_TRUE(form.Unload());
}

TEST(Win32Browser, TheControlsEventsReachTheModelWithTheStatusTextsTheAutoRefreshWaitsFor) {
    Win32Shell shell;
    BrowserForm form(shell);
    form.brwWebBrowser.Move(0, 0, 3000, 2000);
    std::vector<std::u16string> events;
    bool complete = false;
    form.brwWebBrowser.onBeforeNavigate = [&](const std::u16string& address) { events.push_back(u"navigate " + address); };
    form.brwWebBrowser.onStatusTextChange = [&](const std::u16string& text) {
        // Empty status texts are left out, so that the checks on the first and last entries below
        // are not upset by them.
        if (!text.empty()) events.push_back(u"status " + text);
    };
    form.brwWebBrowser.onDownloadComplete = [&] {
        events.push_back(u"complete");
        complete = true;
    };
    form.Show();
    // The engine is made while the form is being shown, so its absence can only be seen after
    // Show.
    if (form.brwWebBrowser.Engine() == nullptr) GTEST_SKIP() << "no browser control on this system";
    form.brwWebBrowser.Navigate(u"about:blank");
    ASSERT_TRUE(PumpUntil(shell, [&] { return complete; }, 20000));
    // The checks below need four entries: the navigation, the first status, the last status and
    // the completion. Stopping here also keeps size() - 2 from wrapping round. Further status
    // texts may come in between.
    ASSERT_GE(events.size(), 4u);
    EXPECT_EQ(events.front(), u"navigate about:blank");
    EXPECT_EQ(events[1], u"status 待機中");
    EXPECT_EQ(events[events.size() - 2], u"status ページが表示されました");
    EXPECT_EQ(events.back(), u"complete");
}

TEST(Win32Browser, AHandlerThatUnloadsItsFormInsideTheControlsCallbackClosesTheControlAfterwards) {
    Win32Shell shell;
    BrowserForm form(shell);
    form.brwWebBrowser.Move(0, 0, 3000, 2000);
    form.Show();
    if (form.brwWebBrowser.Engine() == nullptr) GTEST_SKIP() << "no browser control on this system";
    // The handle is taken before the unload, since it is needed afterwards to see when the host
    // window really goes.
    HWND host = shell.BrowserHostOf(form.brwWebBrowser)->Window();
    bool hostLeftDuringCallback = false;
    int completes = 0;
    form.brwWebBrowser.onDownloadComplete = [&] {
        ++completes;
        EXPECT_TRUE(form.Unload());
        // Destroying the host here would take the control away while its own code is still
        // running. The form counts as unloaded at once, but the host window stays until the
        // message loop runs again.
        hostLeftDuringCallback = IsWindow(host) != FALSE;  // the control is still inside its own call
    };
    form.brwWebBrowser.Navigate(u"about:blank");
    ASSERT_TRUE(PumpUntil(shell, [&] { return completes > 0; }, 20000));
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_TRUE(hostLeftDuringCallback);
    EXPECT_TRUE(PumpUntil(shell, [&] { return !IsWindow(host); })) << "closed from the message loop";
    EXPECT_EQ(completes, 1);
    form.Show();  // and the form comes back with a working control
    EXPECT_NE(form.brwWebBrowser.Engine(), nullptr);
}

TEST(Win32Browser, PageTextAmbientPropertiesAndZoom) {
    using platform::win32::PageTextForMode;
    const std::u16string engine = u"<annaunce>営業</annaunce><a href=\"/help/\">ヘルプ</a><br>";
    // Mode 7 text passes through unchanged. In modes 9 and 11 the same page comes with lower-case
    // tags and quoted attributes and is rewritten to look like the mode 7 text: tag names in
    // capitals, the quotes dropped, attribute names and the text between the tags left alone.
    EXPECT_EQ(PageTextForMode(u"<ANNAUNCE>営業</ANNAUNCE><A href=/help/>ヘルプ</A><BR>", 7),
              u"<ANNAUNCE>営業</ANNAUNCE><A href=/help/>ヘルプ</A><BR>");  // the default mode: as the control gives it
    EXPECT_EQ(PageTextForMode(engine, 8), engine);
    EXPECT_EQ(PageTextForMode(engine, 9), u"<ANNAUNCE>営業</ANNAUNCE><A href=/help/>ヘルプ</A><BR>");
    EXPECT_EQ(PageTextForMode(engine, 11), u"<ANNAUNCE>営業</ANNAUNCE><A href=/help/>ヘルプ</A><BR>");

    VARIANT value;
    VariantInit(&value);
    ASSERT_EQ(platform::win32::AmbientProperty(DISPID_AMBIENT_DLCONTROL, true, &value), S_OK);
    // The type is checked before the number is read, as V_I4 means something only for VT_I4. Such
    // a value owns no memory, so the variant can be used again without clearing it.
    ASSERT_EQ(V_VT(&value), VT_I4);
    EXPECT_TRUE(V_I4(&value) & DLCTL_NO_SCRIPTS);
    ASSERT_EQ(platform::win32::AmbientProperty(DISPID_AMBIENT_DLCONTROL, false, &value), S_OK);
    EXPECT_FALSE(V_I4(&value) & DLCTL_NO_SCRIPTS);
    for (DISPID id : {DISPID_AMBIENT_USERMODE, DISPID_AMBIENT_BACKCOLOR, DISPID_AMBIENT_USERAGENT, DISPID_AMBIENT_LOCALEID}) {
        // Starting from an empty variant lets the check below prove that a property we do not
        // offer leaves the caller's value untouched.
        VariantInit(&value);
        EXPECT_EQ(platform::win32::AmbientProperty(id, false, &value), DISP_E_MEMBERNOTFOUND) << id;
        EXPECT_EQ(V_VT(&value), VT_EMPTY) << id;
    }

    EXPECT_EQ(platform::win32::PageZoomFor(96, 96), 100);
    EXPECT_EQ(platform::win32::PageZoomFor(144, 96), 150);
    // 96 / 144 is 66.67 percent, rounded to 67 and not cut to 66. A DPI of 0, meaning none is
    // known, gives the plain 100 instead of a zoom of zero.
    EXPECT_EQ(platform::win32::PageZoomFor(96, 144), 67);
    EXPECT_EQ(platform::win32::PageZoomFor(0, 96), 100);
}

}  // namespace

namespace {

// A shell that does nothing, to hold a form model on a thread of its own.
struct NoShell : platform::Shell {
    // The empty bodies mean that a form held by this shell never gets a native window, so the
    // thread below makes a parent window itself.
    void CreateForm(platform::Form&) override {}
    void ShowForm(platform::Form&, platform::ShowMode, platform::Form*) override {}
    void HideForm(platform::Form&) override {}
    void DestroyForm(platform::Form&) override {}
    void TimerChanged(platform::Timer&) override {}
    void TimerRemoved(platform::Timer&) override {}
    void DoEvents() override {}
    platform::ScreenInfo Screen() const override { return {}; }
    platform::WindowHandle WindowOf(const platform::Form&) const override { return 0; }
    void EndProgram() override {}
};

// The outcome goes into the bool that result points to; the thread's return value says nothing.
// Each step is joined with ok, so one failure keeps the result false to the end.
DWORD WINAPI CreateWithoutOle(void* result) {
    // This thread never sets up OLE, so the control cannot be created here,
    // as on a system without the browser engine.
    NoShell shell;
    BrowserForm form(shell);
    HWND parent = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    bool ok = parent != nullptr;
    {
        // The inner block ends the host's life before the parent window is destroyed and while the
        // form model still exists.
        platform::win32::BrowserHost host(form.brwWebBrowser, parent);
        ok = ok && host.Window() != nullptr && IsChild(parent, host.Window());
        ok = ok && !host.HasEngine() && form.brwWebBrowser.Engine() == nullptr;
        // With no engine these commands must simply return. A crash or a hang here would show up
        // in the test that waits for the thread.
        form.brwWebBrowser.Navigate(u"http://orvane.example/");
        form.brwWebBrowser.Refresh();
        form.brwWebBrowser.GoBack();
        ok = ok && !form.brwWebBrowser.BodyInnerHtml().has_value();
    }
    // A window can be destroyed only by the thread that created it, so this has to happen here and
    // not in the waiting test.
    if (parent) DestroyWindow(parent);
    *static_cast<bool*>(result) = ok;
    return 0;
}

TEST(Win32Browser, WithoutTheControlTheBrowserAreaStaysEmptyAndCommandsAreIgnored) {
    bool ok = false;
    HANDLE thread = CreateThread(nullptr, 0, &CreateWithoutOle, &ok, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // The thread writes to a local variable of this test, so ok may be read only once the thread
    // has ended.
    ASSERT_EQ(WaitForSingleObject(thread, 20000), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_TRUE(ok);
}

// The browser lies under the form's other controls, as the forms are
// designed: the viewer's Last-N frame covers the lower part of the page, not
// the other way round.
struct OverlapForm : Form {
    explicit OverlapForm(platform::Shell& shell) : Form(shell, u"frmBrowser") {
        // The page is 3000 twips high and the frame starts at 1500 with a height of 1500, so the
        // frame covers exactly the lower half over the full width.
        brwWebBrowser.Move(0, 0, 4000, 3000);
        Frame2.Move(0, 1500, 4000, 1500);
        Label1.SetContainer(&Frame2);
        Label1.Move(100, 300, 1000, 300);
    }
    Browser brwWebBrowser{*this, u"brwWebBrowser"};
    Frame Frame2{*this, u"Frame2", u"Last-N"};
    Label Label1{*this, u"Label1", u"grid"};
};

TEST(Win32Forms, TheBrowserLiesUnderTheControlsThatOverlapIt) {
    Win32Shell shell;
    OverlapForm form(shell);
    form.Show();
    HWND browser = shell.NativeControl(form.brwWebBrowser);
    HWND frame = shell.NativeControl(form.Frame2);
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(frame, nullptr);
    // Top of the stack first.
    std::vector<HWND> stack;
    // GW_CHILD gives the topmost child and GW_HWNDNEXT the one below it, so a smaller index in
    // stack means nearer to the viewer.
    for (HWND child = GetWindow(shell.NativeWindowOf(form), GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        stack.push_back(child);
    }
    const auto position = [&stack](HWND window) { return std::find(stack.begin(), stack.end(), window) - stack.begin(); };
    EXPECT_LT(position(frame), position(browser));
    // Where both lie, the frame is what a click or a paint reaches.
    RECT area{};
    GetWindowRect(frame, &area);
    shell.DoEvents();
    // This first makes sure that the point falls on our form and not on some other program's
    // window, so that a failure of the next check speaks of the order inside the form. At 96 DPI
    // the frame is about 266 by 100 pixels, so the point at 200, 60 lies within it, to the right
    // of the label.
    EXPECT_EQ(GetAncestor(WindowFromPoint(POINT{area.left + 200, area.top + 60}), GA_ROOT), shell.NativeWindowOf(form));
    HWND hit = WindowFromPoint(POINT{area.left + 200, area.top + 60});
    EXPECT_TRUE(hit == frame || IsChild(frame, hit)) << "a window of the browser lies over the frame";
    EXPECT_TRUE(form.Unload());
}

}  // namespace
