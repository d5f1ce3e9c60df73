/*
 * Implements the concrete controls, where a change can come from program code, from native input
 * or from a widget that has already changed itself. Program setters and the key steps store the
 * value, notify the renderer and then raise the event, so a handler sees the finished state. The
 * User* entry points store what the widget already shows and normally skip the notification. Text
 * box edits by key or program meet in SetTextAndCaret, option buttons clear their group through
 * the form's control list, and timers report to the shell through the Changed hook.
 */
#include "platform/controls.h"

#include <algorithm>
#include <utility>

#include "platform/forms.h"

namespace platform {

namespace {

// A character outside the basic plane takes two UTF-16 units, a high surrogate followed by a low
// one. Delete and Backspace use these tests to remove both units together, since half a pair is
// not valid text.
bool IsHighSurrogate(char16_t ch) { return ch >= 0xD800 && ch <= 0xDBFF; }
bool IsLowSurrogate(char16_t ch) { return ch >= 0xDC00 && ch <= 0xDFFF; }

}  // namespace

Label::Label(Form& form, std::u16string name, std::u16string caption, int index)
    : Control(form, ControlKind::Label, std::move(name), index), caption_(std::move(caption)) {}

void Label::SetCaption(std::u16string caption) { Update(caption_, std::move(caption), Property::Caption); }

void Label::SetAlignment(TextAlignment alignment) { Update(alignment_, alignment, Property::Alignment); }
void Label::SetSingleBorder(bool single) { Update(singleBorder_, single, Property::Border); }

TextBox::TextBox(Form& form, std::u16string name, int index)
    : Control(form, ControlKind::TextBox, std::move(name), index) {
    // Replaces the button colours that the base class gives every control. No observer can be
    // attached yet, so nobody is told.
    SetBackColor(kSystemWindowBackground);
    SetForeColor(kSystemWindowText);
}

// An equal text leaves the caret where it is and raises nothing; a new one puts the caret at 0.
// The maximum length is not applied here, so program code can store a longer text than a user can
// type.
void TextBox::SetText(std::u16string text) {
    if (text == text_) return;
    SetTextAndCaret(std::move(text), 0, true);
}

std::u16string TextBox::SelText() const { return text_.substr(selStart_, selLength_); }

void TextBox::SetSelStart(std::size_t start) {
    // Clamped so that start plus length never passes the end of the text, which SelText and
    // ReplaceSelection rely on. Moving the start also drops the selection, so a caller sets the
    // start first and the length second.
    selStart_ = std::min(start, text_.size());
    selLength_ = 0;
    Notify(Property::Selection);
}

void TextBox::SetSelLength(std::size_t length) {
    selLength_ = std::min(length, text_.size() - selStart_);
    Notify(Property::Selection);
}

void TextBox::SetSelText(std::u16string_view text) { ReplaceSelection(text, true); }

void TextBox::SetMaxLength(std::size_t length) { Update(maxLength_, length, Property::MaxLength); }

void TextBox::SetPasswordChar(char16_t ch) { Update(passwordChar_, ch, Property::PasswordChar); }

// Announced as Text, since Property has no value of its own for this setting; SetImeMode does the
// same.
void TextBox::SetMultiLine(bool multiLine) { Update(multiLine_, multiLine, Property::Text); }

void TextBox::SetLocked(bool locked) { Update(locked_, locked, Property::Locked); }

void TextBox::SetAlignment(TextAlignment alignment) { Update(alignment_, alignment, Property::Alignment); }

void TextBox::SetImeMode(platform::ImeMode mode) { Update(imeMode_, mode, Property::Text); }

// Takes over an edit the widget has already made. Only an edit that makes the text longer is cut
// to the limit, so a text that program code stored above the limit can still be shortened by the
// user.
void TextBox::UserEdit(std::u16string text, std::size_t selStart, std::size_t selLength) {
    if (maxLength_ > 0 && text.size() > maxLength_ && text.size() > text_.size()) {
        // A paste (or an input-method commit) obeys the maximum length as
        // typing does: only as much of the new part as fits is kept, and the
        // widget is told the text it must show.
        std::size_t prefix = 0;
        while (prefix < text_.size() && text[prefix] == text_[prefix]) ++prefix;
        // The new part is what lies between the common start and the common end. With a limit of
        // 5, "abcd" edited to "abXYZcd" gives prefix 2, suffix 2 and 3 added units; 4 are kept,
        // leaving room for 1, so the result is "abXcd" with the caret at 3. Stopping at the old
        // size less the prefix keeps the two matches from overlapping when letters repeat.
        std::size_t suffix = 0;
        while (suffix < text_.size() - prefix && text[text.size() - 1 - suffix] == text_[text_.size() - 1 - suffix]) ++suffix;
        const std::size_t added = text.size() - prefix - suffix;
        const std::size_t kept = text.size() - added;
        const std::size_t room = maxLength_ > kept ? std::min(added, maxLength_ - kept) : 0;
        std::u16string fitted = text.substr(0, prefix + room) + text.substr(text.size() - suffix);
        const bool changed = fitted != text_;
        text_ = std::move(fitted);
        selStart_ = prefix + room;
        selLength_ = 0;
        Notify(Property::Text);  // the widget shows more than the model holds
        Notify(Property::Selection);
        if (changed && onChange) onChange();
        return;
    }
    // Here the widget and the model agree, so there is no notification, only the change event.
    const bool changed = text != text_;
    text_ = std::move(text);
    selStart_ = std::min(selStart, text_.size());
    selLength_ = std::min(selLength, text_.size() - selStart_);
    if (changed && onChange) onChange();
}

void TextBox::UserSelect(std::size_t selStart, std::size_t selLength) {
    selStart_ = std::min(selStart, text_.size());
    selLength_ = std::min(selLength, text_.size() - selStart_);
}

void TextBox::ApplyKeyDown(int keyCode, int) {
    if (keyCode != keys::kDelete || locked_ || !Enabled()) return;
    if (selLength_ == 0) {
        if (selStart_ >= text_.size()) return;
        std::size_t n = 1;
        if (IsHighSurrogate(text_[selStart_]) && selStart_ + 1 < text_.size() && IsLowSurrogate(text_[selStart_ + 1])) n = 2;
        // With nothing selected, Delete selects the character after the caret and then removes it
        // as a selection; at the end of the text it has returned already.
        selLength_ = n;
    }
    ReplaceSelection(u"", true);
}

void TextBox::ApplyCharacter(char16_t ch) {
    if (locked_ || !Enabled()) return;
    if (ch == u'\b') {
        if (selLength_ == 0) {
            if (selStart_ == 0) return;
            std::size_t n = 1;
            if (selStart_ >= 2 && IsLowSurrogate(text_[selStart_ - 1]) && IsHighSurrogate(text_[selStart_ - 2])) n = 2;
            // Backspace mirrors Delete: it moves the start back over the previous character, one
            // unit or a surrogate pair, and removes that as a selection.
            selStart_ -= n;
            selLength_ = n;
        }
        ReplaceSelection(u"", true);
        return;
    }
    std::u16string insert;
    if (ch == u'\r') {
        if (!multiLine_) return;  // a single-line box has no line break
        insert = u"\r\n";
    } else if (!TextBoxTakesCharacter(ch)) {
        return;  // other control characters are commands, not text
    } else {
        insert.assign(1, ch);
    }
    // The selected text is about to go, so it does not count against the limit. A line break
    // counts as two units: with a limit of 10 and 9 units present, Enter is dropped whole rather
    // than split.
    if (maxLength_ > 0 && text_.size() - selLength_ + insert.size() > maxLength_) return;
    ReplaceSelection(insert, true);
}

// The caret ends up behind the inserted text: in "abcd" with start 1 and length 2, inserting "X"
// gives "aXd" and caret 2.
void TextBox::ReplaceSelection(std::u16string_view with, bool notify) {
    std::u16string text = text_.substr(0, selStart_);
    text.append(with);
    text.append(text_, selStart_ + selLength_);
    SetTextAndCaret(std::move(text), selStart_ + with.size(), notify);
}

void TextBox::SetTextAndCaret(std::u16string text, std::size_t caret, bool notify) {
    const bool changed = text != text_;
    text_ = std::move(text);
    // Text, caret and selection are all settled before anyone is told, because the observer and
    // the change handler may read them or set the text again.
    selStart_ = std::min(caret, text_.size());
    selLength_ = 0;
    if (notify) {
        if (changed) Notify(Property::Text);
        Notify(Property::Selection);
    }
    if (changed && onChange) onChange();
}

ComboBox::ComboBox(Form& form, std::u16string name, Style style, int index)
    : Control(form, ControlKind::ComboBox, std::move(name), index), style_(style) {
    SetBackColor(kSystemWindowBackground);
    SetForeColor(kSystemWindowText);
}

void ComboBox::AddItem(std::u16string item) {
    items_.push_back(std::move(item));
    Notify(Property::Items);
}

void ComboBox::RemoveItem(int position) {
    if (position < 0 || position >= ListCount()) return;
    items_.erase(items_.begin() + position);
    // Keeps the index on the same item: with item 3 selected, removing item 1 makes it 2, and
    // removing item 3 itself leaves no selection. No click is raised, and an editable combo keeps
    // its text.
    if (listIndex_ == position) {
        listIndex_ = -1;
    } else if (listIndex_ > position) {
        --listIndex_;
    }
    Notify(Property::Items);
}

void ComboBox::Clear() {
    items_.clear();
    listIndex_ = -1;
    if (style_ == Style::DropDownCombo) text_.clear();
    Notify(Property::Items);
}

std::u16string ComboBox::List(int position) const {
    if (position < 0 || position >= ListCount()) return {};
    return items_[static_cast<std::size_t>(position)];
}

void ComboBox::SetListIndex(int position) {
    // -1 is accepted and clears the selection. Selecting the current position again does nothing,
    // so setting the index from a click handler to the same value does not loop.
    if (position < -1 || position >= ListCount() || position == listIndex_) return;
    listIndex_ = position;
    // An editable combo copies the item into its text; clearing the selection leaves the text as
    // it was.
    if (style_ == Style::DropDownCombo && position >= 0) text_ = items_[static_cast<std::size_t>(position)];
    Notify(Property::ListIndex);
    if (onClick) onClick();
}

std::u16string ComboBox::Text() const {
    if (style_ == Style::DropDownCombo) return text_;
    return List(listIndex_);
}

// The two styles raise different events: a list selects the matching item and raises Click, while
// an editable combo stores the text and raises Change. With duplicate items the first match is
// used.
void ComboBox::SetText(std::u16string text) {
    const auto found = std::find(items_.begin(), items_.end(), text);
    if (style_ == Style::DropDownList) {
        // A list shows only its items: a text that is none of them is refused.
        if (found != items_.end()) SetListIndex(static_cast<int>(found - items_.begin()));
        return;
    }
    if (text == text_) return;
    text_ = std::move(text);
    listIndex_ = found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
    Notify(Property::Text);
    if (onChange) onChange();
}

// The widget already shows the choice, so the renderer is not told. Choosing the current item
// again still raises Click, unlike SetListIndex.
void ComboBox::UserSelectItem(int position) {
    if (!Enabled() || position < 0 || position >= ListCount()) return;
    listIndex_ = position;
    if (style_ == Style::DropDownCombo) text_ = items_[static_cast<std::size_t>(position)];
    if (onClick) onClick();
}

CheckBox::CheckBox(Form& form, std::u16string name, std::u16string caption, int index)
    : Control(form, ControlKind::CheckBox, std::move(name), index), caption_(std::move(caption)) {}

void CheckBox::SetCaption(std::u16string caption) { Update(caption_, std::move(caption), Property::Caption); }

// Setting a different value from code raises Click just as a user's click does; an equal value
// after clamping to 0..2 raises nothing.
void CheckBox::SetValue(int value) {
    value = std::clamp(value, 0, 2);
    if (value_ == value) return;
    value_ = value;
    Notify(Property::Value);
    if (onClick) onClick();
}

void CheckBox::DispatchClick() {
    if (!Enabled() || !Visible()) return;
    // A click never produces 2: it turns 1 into 0, and both 0 and 2 into 1.
    value_ = value_ == 1 ? 0 : 1;
    Notify(Property::Value);
    if (onClick) onClick();
}

OptionButton::OptionButton(Form& form, std::u16string name, std::u16string caption, int index)
    : Control(form, ControlKind::OptionButton, std::move(name), index), caption_(std::move(caption)) {}

void OptionButton::SetCaption(std::u16string caption) { Update(caption_, std::move(caption), Property::Caption); }

void OptionButton::SetValue(bool value) {
    // Clearing a button raises no Click and selects no other, so a group can be left with none
    // chosen.
    if (!value) {
        if (!value_) return;
        value_ = false;
        Notify(Property::Value);
        return;
    }
    if (value_) return;
    // A group is the option buttons of one form that share a container. The others are cleared
    // before this one is set, so no observer sees two chosen, and they raise no Click.
    for (Control* c : Parent().Controls()) {
        if (c == this || c->Kind() != ControlKind::OptionButton || c->Container() != Container()) continue;
        auto* other = static_cast<OptionButton*>(c);
        if (other->value_) {
            other->value_ = false;
            other->Notify(Property::Value);
        }
    }
    value_ = true;
    Notify(Property::Value);
    if (onClick) onClick();
}

void OptionButton::DispatchClick() {
    if (!Enabled() || !Visible()) return;
    // Clicking the chosen button changes nothing but still raises Click.
    if (!value_) {
        SetValue(true);  // fires Click
    } else if (onClick) {
        onClick();
    }
}

CommandButton::CommandButton(Form& form, std::u16string name, std::u16string caption, int index)
    : Control(form, ControlKind::CommandButton, std::move(name), index), caption_(std::move(caption)) {}

void CommandButton::SetCaption(std::u16string caption) { Update(caption_, std::move(caption), Property::Caption); }

void CommandButton::SetGraphical(bool graphical) { Update(graphical_, graphical, Property::Colors); }

Frame::Frame(Form& form, std::u16string name, std::u16string caption, int index)
    : Control(form, ControlKind::Frame, std::move(name), index), caption_(std::move(caption)) {}

void Frame::SetCaption(std::u16string caption) { Update(caption_, std::move(caption), Property::Caption); }

Timer::Timer(Form& form, std::u16string name, int index) : Control(form, ControlKind::Timer, std::move(name), index) {}

// Runs before the base destructor unregisters the control, while the form and the timer can still
// be used by the shell.
Timer::~Timer() { Parent().Shell().TimerRemoved(*this); }

void Timer::SetInterval(int ms) {
    interval_ = std::max(0, ms);
    Notify(Property::Interval);  // also for the same value: it restarts the countdown
}

// An interval of 0 means stopped, even when the timer is enabled.
bool Timer::Running() const { return Enabled() && interval_ > 0 && Parent().IsLoaded(); }

void Timer::DispatchTimer() {
    // Checked again at the tick, so one that arrives after the timer was disabled or its form
    // unloaded is dropped.
    if (Running() && onTimer) onTimer();
}

// SetEnabled and SetInterval both arrive here through Notify, so the shell learns of either change
// without an observer attached.
void Timer::Changed(Property property) {
    if (property == Property::Enabled || property == Property::Interval) Parent().Shell().TimerChanged(*this);
}

MenuItem::MenuItem(Form& form, std::u16string name, std::u16string caption, MenuItem* parentMenu, int index)
    : Control(form, ControlKind::MenuItem, std::move(name), index), caption_(std::move(caption)), parentMenu_(parentMenu) {}

void MenuItem::SetCaption(std::u16string caption) { Update(caption_, std::move(caption), Property::Caption); }

void MenuItem::SetChecked(bool checked) { Update(checked_, checked, Property::Checked); }

void MenuItem::DispatchClick() {
    // A disabled or hidden menu anywhere above the item blocks its click as well.
    for (const MenuItem* m = this; m != nullptr; m = m->parentMenu_) {
        if (!m->Enabled() || !m->Visible()) return;
    }
    if (IsSeparator()) return;
    if (onClick) onClick();
}

StatusBar::StatusBar(Form& form, std::u16string name, int panelCount)
    : Control(form, ControlKind::StatusBar, std::move(name)), panels_(static_cast<std::size_t>(std::max(0, panelCount))) {}

StatusBar::Panel StatusBar::PanelAt(int number) const {
    // Panels are numbered from 1. An unknown number reads as an empty, hidden panel of width 0,
    // and the setters ignore it.
    if (number < 1 || number > PanelCount()) return Panel{{}, false, 0};
    return panels_[static_cast<std::size_t>(number - 1)];
}

void StatusBar::SetPanelText(int number, std::u16string text) {
    if (number < 1 || number > PanelCount()) return;
    auto& panel = panels_[static_cast<std::size_t>(number - 1)];
    if (panel.text == text) return;
    panel.text = std::move(text);
    Notify(Property::Panels);
}

void StatusBar::SetPanelVisible(int number, bool visible) {
    if (number < 1 || number > PanelCount()) return;
    auto& panel = panels_[static_cast<std::size_t>(number - 1)];
    if (panel.visible == visible) return;
    panel.visible = visible;
    Notify(Property::Panels);
}

void StatusBar::SetPanelWidth(int number, int width) {
    if (number < 1 || number > PanelCount()) return;
    auto& panel = panels_[static_cast<std::size_t>(number - 1)];
    if (panel.width == width) return;
    panel.width = std::max(0, width);
    Notify(Property::Panels);
}

void StatusBar::SetPanelForeColor(int number, Color color) {
    if (number < 1 || number > PanelCount()) return;
    auto& panel = panels_[static_cast<std::size_t>(number - 1)];
    if (panel.foreColor == color) return;
    panel.foreColor = color;
    Notify(Property::Panels);
}

void StatusBar::AddPanel(std::u16string text, int width) {
    panels_.push_back(Panel{std::move(text), true, std::max(0, width)});
    Notify(Property::Panels);
}

PictureBox::PictureBox(Form& form, std::u16string name, int index)
    : Control(form, ControlKind::PictureBox, std::move(name), index) {}

void PictureBox::SetPicture(std::optional<platform::Picture> picture) {
    picture_ = std::move(picture);
    // Announced on every call, without comparing pictures; nullopt removes the picture.
    Notify(Property::Picture);
}

}  // namespace platform
