// Key preview in the message loop: native key messages reach the model's
// key chain before the control, and a text box shows what the model made.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms.h"
#include "platform/win32/shell.h"
#include "platform/win32/units.h"
#include "tests/platform/win32/win32_test_support.h"

namespace {

using namespace platform;
using platform::win32::Win32Shell;
using platform::win32::testing::KeyData;

// What the native widget holds. The tests compare it with Text() of the model, and the two must
// agree after every edit.
std::wstring TextOf(HWND window) { return platform::win32::WindowTextOf(window); }

// Two text boxes and a button, with key preview on from the start. The controls are members, so
// they exist before the constructor body moves them. The "&W" in the caption makes W the access
// key that the Alt test uses.
struct KeyForm : Form {
    explicit KeyForm(platform::Shell& shell) : Form(shell, u"frmKeys") {
        Move(0, 0, 6000, 3000);
        Text1.Move(120, 120, 3000, 300);
        Text2.Move(120, 600, 3000, 300);
        Command1.Move(120, 1200, 1200, 400);
        SetKeyPreview(true);
    }
    TextBox Text1{*this, u"Text1"};
    TextBox Text2{*this, u"Text2"};
    CommandButton Command1{*this, u"Command1", u"書込(&W)"};
};

class KeyPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        form.Show();
        edit = shell.NativeControl(form.Text1);
        ASSERT_NE(edit, nullptr);
        // Press and Type post to this edit by default, so the focus is put there to match what a
        // user's typing would meet.
        form.Text1.SetFocus();
        ASSERT_EQ(GetFocus(), edit);
    }
    // A key as the keyboard driver posts it: down (the loop's translation
    // makes the character), then up.
    void Press(UINT vk, HWND to = nullptr) {
        HWND target = to ? to : edit;
        PostMessageW(target, WM_KEYDOWN, vk, KeyData(vk));
        // The key down is settled before the key up is posted, so the character made from it has
        // been handled by then. The order checked in the first test, KeyPress and Change before
        // KeyUp, relies on this.
        Settle();
        PostMessageW(target, WM_KEYUP, vk, KeyData(vk, false, true));
        Settle();
    }
    // Posts the character alone, without a key down or up, so the KeyDown and KeyUp handlers are
    // not involved and no Shift state matters.
    void Type(wchar_t ch) {
        PostMessageW(edit, WM_CHAR, ch, KeyData(0));
        Settle();
    }
    // Lets the loop run until no key message waits any more.
    void Settle() {
        // The peek leaves the message in the queue for the shell's loop to handle. The range
        // covers key, system key and character messages; other kinds may still be waiting when
        // this returns. Running into PumpUntil's limit fails the test.
        EXPECT_TRUE(platform::win32::testing::PumpUntil(shell, [] {
            MSG waiting;
            return !PeekMessageW(&waiting, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE);
        }));
    }

    // Declared before the form, which is built on it and must be destroyed first.
    Win32Shell shell;
    KeyForm form{shell};
    HWND edit = nullptr;
    std::vector<std::string> order;
};

TEST_F(KeyPreviewTest, FormSeesTheKeyBeforeTheControlThenTheTextBoxTakesTheCharacter) {
    // KeyDown and KeyUp carry the virtual key code, 81 for Q whatever the case, while KeyPress
    // carries the character, here a small q because Shift is not held.
    form.onKeyDown = [&](int& key, int) { order.push_back("form KeyDown " + std::to_string(key)); };
    form.Text1.onKeyDown = [&](int& key, int) { order.push_back("control KeyDown " + std::to_string(key)); };
    form.onKeyPress = [&](char16_t& ch) { order.push_back("form KeyPress " + std::string(1, static_cast<char>(ch))); };
    form.Text1.onKeyPress = [&](char16_t& ch) { order.push_back("control KeyPress " + std::string(1, static_cast<char>(ch))); };
    form.Text1.onChange = [&] { order.push_back("Change"); };
    form.onKeyUp = [&](int& key, int) { order.push_back("form KeyUp " + std::to_string(key)); };
    Press('Q');  // the loop's translation makes the character
    EXPECT_EQ(order, (std::vector<std::string>{"form KeyDown 81", "control KeyDown 81", "form KeyPress q", "control KeyPress q", "Change",
                                               "form KeyUp 81"}));
    EXPECT_EQ(form.Text1.Text(), u"q");
    EXPECT_EQ(TextOf(edit), L"q");
}

TEST_F(KeyPreviewTest, ChangedAndDroppedCharactersAreWhatTheWidgetShows) {
    // The handler gets the character by reference, and what it leaves there is what gets typed:
    // "a" becomes "A", "x" becomes 0 and vanishes, "b" passes untouched, which gives "Ab".
    form.Text1.onKeyPress = [](char16_t& ch) {
        if (ch == u'a') ch = u'A';   // changed
        if (ch == u'x') ch = 0;      // dropped
    };
    for (wchar_t ch : std::wstring(L"axb")) Type(ch);
    EXPECT_EQ(form.Text1.Text(), u"Ab");
    EXPECT_EQ(TextOf(edit), L"Ab");
}

TEST_F(KeyPreviewTest, TypingReplacesTheSelectionTheUserMadeInTheWidget) {
    form.Text1.SetText(u"hello");
    // The selection is made in the widget behind the model's back, so the model has to take it
    // over before it inserts. Replacing positions 1 to 3 of "hello" with X gives "hXlo", with the
    // caret after the X at 2.
    SendMessageW(edit, EM_SETSEL, 1, 3);  // the user selects "el"
    Type(L'X');
    EXPECT_EQ(form.Text1.Text(), u"hXlo");
    EXPECT_EQ(TextOf(edit), L"hXlo");
    DWORD start = 0, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 2u);
}

TEST_F(KeyPreviewTest, MaxLengthDeleteAndBackspaceGoThroughTheModel) {
    form.Text1.SetMaxLength(3);
    // The fourth character finds the box full and is refused. Delete at position 0 then turns
    // "abc" into "bc", and Backspace at the end leaves "b". Delete arrives as a key, Backspace as
    // a character.
    for (wchar_t ch : std::wstring(L"abcd")) Type(ch);
    EXPECT_EQ(form.Text1.Text(), u"abc");
    SendMessageW(edit, EM_SETSEL, 0, 0);
    Press(VK_DELETE);
    EXPECT_EQ(form.Text1.Text(), u"bc");
    EXPECT_EQ(TextOf(edit), L"bc");
    SendMessageW(edit, EM_SETSEL, 2, 2);
    Type(L'\b');
    EXPECT_EQ(form.Text1.Text(), u"b");
    EXPECT_EQ(TextOf(edit), L"b");
}

TEST_F(KeyPreviewTest, ASwallowedKeyNeverReachesTheControl) {
    form.Text1.SetText(u"abc");
    SendMessageW(edit, EM_SETSEL, 0, 0);
    bool controlSaw = false;
    // Setting the key to 0 in the form's handler ends the chain: the control's handler does not
    // run and the widget deletes nothing.
    form.onKeyDown = [](int& key, int) {
        if (key == keys::kDelete) key = 0;
    };
    form.Text1.onKeyDown = [&](int&, int) { controlSaw = true; };
    Press(VK_DELETE);
    EXPECT_FALSE(controlSaw);
    EXPECT_EQ(TextOf(edit), L"abc");
}

TEST_F(KeyPreviewTest, WithoutKeyPreviewTheFormSeesOnlyItsOwnKeys) {
    form.SetKeyPreview(false);
    bool formSaw = false;
    form.onKeyDown = [&](int&, int) { formSaw = true; };
    Press('Z');
    EXPECT_FALSE(formSaw);
}

TEST_F(KeyPreviewTest, AltWithAButtonsAccessKeyPressesItEvenWhenAHandlerSwallowsTheKey) {
    int clicks = 0;
    std::vector<int> shifts;
    form.Command1.onClick = [&] { ++clicks; };
    form.onKeyDown = [&](int& key, int shift) {
        shifts.push_back(shift);
        key = 0;
    };
    // KeyData sets the context bit for Alt, and the handler is expected to see kAltMask although
    // no Alt key is physically down. Only the key down is posted; the click must follow from it
    // alone.
    PostMessageW(edit, WM_SYSKEYDOWN, 'W', KeyData('W', true));
    Settle();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(shifts, std::vector<int>{kAltMask});
    EXPECT_EQ(form.ActiveControl(), &form.Command1);
}

TEST_F(KeyPreviewTest, TabMovesTheFocusInTabOrder) {
    Press(VK_TAB);
    EXPECT_EQ(form.ActiveControl(), &form.Text2);
    EXPECT_EQ(GetFocus(), shell.NativeControl(form.Text2));
    EXPECT_EQ(form.Text1.Text(), u"");  // no tab character typed
}

TEST_F(KeyPreviewTest, APasteTheWidgetMakesItselfReachesTheModel) {
    int changes = 0;
    form.Text1.onChange = [&] { ++changes; };
    // Changes the text inside the edit control without any key message, as a paste does. The model
    // must pick up text and caret from the widget, and raise Change once for the whole text, not
    // once per character.
    SendMessageW(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"JA1ZLK"));
    EXPECT_EQ(form.Text1.Text(), u"JA1ZLK");
    EXPECT_EQ(form.Text1.SelStart(), 6u);
    EXPECT_EQ(changes, 1);
}

}  // namespace
