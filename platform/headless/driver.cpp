/*
 * Turns user actions into the events a form would receive, then settles so that posted work runs.
 * Type and PressKey meet in Key, which raises the key events; PressKey first offers the key to an
 * open menu, then to Tab handling, and does the access-key work of Alt+letter last. openMenu_
 * carries the open menu from one key press to the next, and clicking a menu item or closing a form
 * clears it. Click, SelectItem and ClickCell return without raising events when the control cannot
 * be reached or take the focus.
 */
#include "platform/headless/driver.h"

#include <algorithm>
#include <vector>

namespace platform::headless {

namespace {

// The key code of a typed character, 0 when it has none (text from an
// input method arrives without one).
int KeyCodeOf(char16_t ch, int& shift) {
    // Set on every path, so no stale mask is left. Both 'a' and 'A' give 65, the second with
    // Shift; '!' gives 0, and Key then raises KeyPress alone.
    shift = 0;
    if (ch >= u'a' && ch <= u'z') return ch - u'a' + 'A';
    if (ch >= u'A' && ch <= u'Z') {
        shift = kShiftMask;
        return ch;
    }
    if ((ch >= u'0' && ch <= u'9') || ch == u' ') return ch;
    return 0;
}

// The character a key makes with the modifiers held, 0 when none.
char16_t CharacterOf(int keyCode, int shift) {
    // Alt outranks the other modifiers: with no character, Key raises only KeyDown and KeyUp.
    if ((shift & kAltMask) != 0) return 0;
    const bool ctrl = (shift & kCtrlMask) != 0;
    const bool upper = (shift & kShiftMask) != 0;
    switch (keyCode) {
    case keys::kReturn:
        return ctrl ? u'\n' : u'\r';
    case keys::kEscape:
        return 27;
    case keys::kBack:
        return u'\b';
    case keys::kSpace:
        return u' ';
    default:
        break;
    }
    if (keyCode >= 'A' && keyCode <= 'Z') {
        // Ctrl+letter makes a control character: Ctrl+C is 67 - 65 + 1 = 3.
        if (ctrl) return static_cast<char16_t>(keyCode - 'A' + 1);
        return static_cast<char16_t>(upper ? keyCode : keyCode - 'A' + 'a');
    }
    if (keyCode >= '0' && keyCode <= '9' && !ctrl) return static_cast<char16_t>(keyCode);
    return 0;
}

bool Usable(const MenuItem& item) { return item.Visible() && item.Enabled() && !item.IsSeparator(); }

// The first usable match wins; hidden, disabled and separator items are passed over. A null parent
// asks for the menu bar.
MenuItem* ItemByAccessKey(const Form& form, const MenuItem* parent, int keyCode) {
    for (MenuItem* item : form.MenuChildren(parent)) {
        if (Usable(*item) && item->AccessKey() == static_cast<char16_t>(keyCode)) return item;
    }
    return nullptr;
}

bool HasItems(const Form& form, const MenuItem& item) { return !form.MenuChildren(&item).empty(); }

}  // namespace

// Goes straight to Key, so an open menu does not take these characters, and the driver settles
// once, after the last of them.
void HeadlessDriver::Type(Form& form, std::u16string_view text) {
    for (char16_t ch : text) {
        int shift = 0;
        const int keyCode = KeyCodeOf(ch, shift);
        Key(form, keyCode, shift, ch);
    }
    Settle();
}

void HeadlessDriver::PressKey(Form& form, int keyCode, int shift) {
    // A key the menu takes raises no key events on the form.
    if (MenuKey(form, keyCode, shift)) {
        Settle();
        return;
    }
    // Tab moves the focus without key events; with Ctrl or Alt held it goes on as an ordinary key.
    if (keyCode == keys::kTab && (shift & (kCtrlMask | kAltMask)) == 0) {
        MoveFocusInTabOrder(form, (shift & kShiftMask) != 0);
        Settle();
        return;
    }
    Key(form, keyCode, shift, CharacterOf(keyCode, shift));
    if ((shift & kAltMask) != 0 && (shift & kCtrlMask) == 0) {
        // The handlers cannot swallow the access-key share of Alt+letter: a
        // button with that access key is pressed, else a menu-bar item runs
        // or opens.
        if (Control* pressed = form.AccessKeyTarget(keyCode)) {
            if (pressed->CanFocus()) form.DispatchFocus(pressed);
            pressed->DispatchClick();
            Settle();
            return;
        }
        if (MenuItem* item = ItemByAccessKey(form, nullptr, keyCode)) {
            // An item with children stays open, and the next PressKey picks among them.
            if (HasItems(form, *item)) {
                openMenu_ = item;
            } else {
                ClickMenu(*item);
            }
        }
    }
    Settle();
}

void HeadlessDriver::Key(Form& form, int keyCode, int shift, char16_t ch) {
    if (keyCode != 0) form.DispatchKeyDown(form.ActiveControl(), keyCode, shift);
    // A handler may have moved the focus; the character goes where it is now.
    if (ch != 0) form.DispatchKeyPress(form.ActiveControl(), ch);
    // The focus is read again here, so when KeyDown moves it, KeyUp goes to the new control.
    if (keyCode != 0) form.DispatchKeyUp(form.ActiveControl(), keyCode, shift);
}

bool HeadlessDriver::MenuKey(Form& form, int keyCode, int shift) {
    if (openMenu_ == nullptr) return false;
    // The open menu belongs to another form: it is dropped and this key is handled as if none were
    // open.
    if (&openMenu_->Parent() != &form) {
        openMenu_ = nullptr;
        return false;
    }
    if (keyCode == keys::kEscape) {
        // Steps back one level; the menu is closed once there is no parent menu.
        openMenu_ = openMenu_->ParentMenu();
        return true;
    }
    // A Ctrl or Alt key closes the menu but is not used up, so Alt+letter can go on to open
    // another menu.
    if ((shift & (kCtrlMask | kAltMask)) != 0) {
        openMenu_ = nullptr;
        return false;
    }
    MenuItem* item = ItemByAccessKey(form, openMenu_, keyCode);
    if (item == nullptr) return true;  // an open menu takes every key
    if (HasItems(form, *item)) {
        openMenu_ = item;
    } else {
        // Closed before the click, so the handler runs with no menu open.
        openMenu_ = nullptr;
        item->DispatchClick();
    }
    return true;
}

void HeadlessDriver::MoveFocusInTabOrder(Form& form, bool backwards) {
    if (Control* next = form.NextInTabOrder(form.ActiveControl(), backwards)) form.DispatchFocus(next);
}

void HeadlessDriver::Click(Control& control) {
    if (control.Kind() == ControlKind::MenuItem) {
        ClickMenu(static_cast<MenuItem&>(control));
        return;
    }
    if (!control.Reachable()) return;
    if (control.Kind() == ControlKind::Grid) {
        auto& grid = static_cast<Grid&>(control);
        // A click on a grid as a whole lands on its current cell.
        ClickCell(grid, grid.Row(), grid.Col());
        return;
    }
    if (control.CanFocus()) control.Parent().DispatchFocus(&control);
    const int x = control.Width() / 2;
    const int y = control.Height() / 2;
    control.DispatchMouseDown(kLeftButton, 0, x, y);
    if (control.Kind() == ControlKind::CommandButton) {
        control.DispatchMouseUp(kLeftButton, 0, x, y);
        control.DispatchClick();
    } else {
        // Check and option buttons change on the release, before MouseUp runs.
        control.DispatchClick();
        control.DispatchMouseUp(kLeftButton, 0, x, y);
    }
    Settle();
}

void HeadlessDriver::ClickMenu(MenuItem& item) {
    openMenu_ = nullptr;
    item.DispatchClick();
    Settle();
}

void HeadlessDriver::SelectItem(ComboBox& box, int position) {
    if (!box.CanFocus()) return;
    box.Parent().DispatchFocus(&box);
    box.UserSelectItem(position);
    Settle();
}

void HeadlessDriver::ClickCell(Grid& grid, int row, int col, int button, int shift) {
    if (!grid.CanFocus()) return;
    grid.Parent().DispatchFocus(&grid);
    grid.DispatchMouseDownAt(button, shift, 0, 0, row, col);
    // Other buttons raise only the press and the release and leave the current cell as it is.
    if (button == kLeftButton) grid.UserSelectCell(row, col);
    grid.DispatchMouseUpAt(button, shift, 0, 0, row, col);
    Settle();
}

void HeadlessDriver::ReleaseMouseOver(Grid& grid, int row, int col, int button, int shift) {
    grid.DispatchMouseUpAt(button, shift, 0, 0, row, col);
    Settle();
}

void HeadlessDriver::DoubleClickCell(Grid& grid, int row, int col) {
    ClickCell(grid, row, col);
    grid.DispatchDblClick();
    // The second press raises no MouseDown of its own: the order is down, click, up, double click,
    // up, with the first click settled before the double click.
    grid.DispatchMouseUpAt(kLeftButton, 0, 0, 0, row, col);
    Settle();
}

void HeadlessDriver::DoubleClick(Control& control) {
    if (control.Kind() == ControlKind::Grid) {
        auto& grid = static_cast<Grid&>(control);
        DoubleClickCell(grid, grid.Row(), grid.Col());
        return;
    }
    Click(control);
    control.DispatchDblClick();
    control.DispatchMouseUp(kLeftButton, 0, control.Width() / 2, control.Height() / 2);
    Settle();
}

void HeadlessDriver::Focus(Control& control) {
    control.Parent().DispatchFocus(&control);
    Settle();
}

void HeadlessDriver::TurnWheel(Form& form, int delta) {
    WindowMessage wheel;
    wheel.kind = WindowMessage::Kind::MouseWheel;
    wheel.wheelDelta = delta;
    // Sent to the window as a message, not dispatched to the form as an event.
    bus_->Send(shell_->WindowOf(form), wheel);
    Settle();
}

void HeadlessDriver::Close(Form& form) {
    // Dropped first, because the pointer may lead to an item of the form about to unload.
    openMenu_ = nullptr;
    form.DispatchClose(UnloadReason::CloseBox);
    Settle();
}

}  // namespace platform::headless
