#pragma once

// Drives forms as a person would: typing, keys with modifiers, clicks on
// buttons and menus, mouse releases over grid cells, double clicks, focus
// moves, closing windows, waiting. Each action ends by letting pending
// events run, as the user would wait for the window to settle.

#include <cstdint>
#include <string_view>

#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/headless/shell.h"
#include "platform/headless/window_services.h"

namespace platform::headless {

class HeadlessDriver {
public:
    HeadlessDriver(HeadlessShell& shell, HeadlessWindowBus& bus) : shell_(&shell), bus_(&bus) {}

    // Each character through the whole key chain to the control with the
    // focus: KeyDown (for keys that have a code), KeyPress, KeyUp.
    void Type(Form& form, std::u16string_view text);
    // One key with a Shift/Ctrl/Alt mask: KeyDown, the character it makes
    // (none with Alt), KeyUp. Alt+letter then presses the button (command,
    // check or option) with that access key, or else reaches the menu bar;
    // while a menu is open, letters pick its items and Esc closes it. Tab
    // and Shift+Tab move the focus in tab order.
    void PressKey(Form& form, int keyCode, int shift = 0);
    // A mouse click: focus for controls that take it, MouseDown, the click
    // itself, MouseUp (command buttons: MouseUp before Click).
    void Click(Control& control);
    void ClickMenu(MenuItem& item);
    // The user picks an item of a combo box's list.
    void SelectItem(ComboBox& box, int position);
    // Press and release over a cell: the cell is selected by the left button.
    void ClickCell(Grid& grid, int row, int col, int button = kLeftButton, int shift = 0);
    // Only the release of a button over a cell.
    void ReleaseMouseOver(Grid& grid, int row, int col, int button, int shift = 0);
    void DoubleClickCell(Grid& grid, int row, int col);
    void DoubleClick(Control& control);
    void Focus(Control& control);
    // The close box.
    void Close(Form& form);
    // Turns the mouse wheel over the form's window (> 0: away from the user);
    // the message goes to the window's hook as the system sends it.
    void TurnWheel(Form& form, int delta);
    // Time passes on the virtual clock.
    void Wait(std::int64_t ms) { shell_->AdvanceClock(ms); }

    // The menu opened from the keyboard, nullptr when none is open.
    MenuItem* OpenMenu() const { return openMenu_; }

private:
    void Settle() { shell_->DoEvents(); }
    void Key(Form& form, int keyCode, int shift, char16_t ch);
    bool MenuKey(Form& form, int keyCode, int shift);
    void MoveFocusInTabOrder(Form& form, bool backwards);

    HeadlessShell* shell_;
    HeadlessWindowBus* bus_;
    MenuItem* openMenu_ = nullptr;
};

}  // namespace platform::headless
