#include "platform/forms.h"

#include <algorithm>
#include <ctime>
#include <utility>

namespace platform {

namespace {

bool TakesFocus(ControlKind kind) {
    switch (kind) {
    case ControlKind::TextBox:
    case ControlKind::ComboBox:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
    case ControlKind::CommandButton:
    case ControlKind::Grid:
    case ControlKind::Browser:
        return true;
    default:
        return false;
    }
}

bool IsHighSurrogate(char16_t ch) { return ch >= 0xD800 && ch <= 0xDBFF; }
bool IsLowSurrogate(char16_t ch) { return ch >= 0xDC00 && ch <= 0xDFFF; }

}  // namespace

bool TextBoxTakesCharacter(char16_t ch) { return ch >= 0x20 || ch == u'\b' || ch == u'\r'; }

bool ClicksOnRelease(ControlKind kind) {
    return kind == ControlKind::Label || kind == ControlKind::Frame || kind == ControlKind::PictureBox;
}

char16_t AccessKeyOf(std::u16string_view caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        const char16_t next = caption[i + 1];
        if (next == u'&') {
            ++i;
            continue;
        }
        return (next >= u'a' && next <= u'z') ? static_cast<char16_t>(next - u'a' + u'A') : next;
    }
    return 0;
}

std::u16string PlainCaptionOf(std::u16string_view caption) {
    std::u16string plain;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 == caption.size()) continue;
            ++i;
        }
        plain.push_back(caption[i]);
    }
    return plain;
}

// ---- Control

Control::Control(Form& form, ControlKind kind, std::u16string name, int index)
    : form_(&form), kind_(kind), name_(std::move(name)), index_(index) {
    tabIndex_ = static_cast<int>(form_->Controls().size());  // design order, as controls are placed
    form_->Register(this);
}

Control::~Control() { form_->Unregister(this); }

void Control::SetVisible(bool visible) { Update(visible_, visible, Property::Visible); }

void Control::SetEnabled(bool enabled) { Update(enabled_, enabled, Property::Enabled); }

void Control::SetToolTipText(std::u16string text) { Update(toolTip_, std::move(text), Property::ToolTip); }

void Control::SetBackColor(Color color) { Update(backColor_, color, Property::Colors); }

void Control::SetForeColor(Color color) { Update(foreColor_, color, Property::Colors); }

void Control::SetFont(platform::Font font) { Update(font_, std::move(font), Property::Font); }

void Control::Move(int left, int top, int width, int height) {
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    Notify(Property::Bounds);
}

void Control::SetTabIndex(int index) { Update(tabIndex_, index, Property::TabIndex); }

bool Control::Reachable() const {
    if (!form_->Visible()) return false;
    for (const Control* c = this; c != nullptr; c = c->container_) {
        if (!c->visible_ || !c->enabled_) return false;
    }
    return true;
}

bool Control::CanFocus() const { return TakesFocus(kind_) && Reachable(); }

void Control::SetFocus() {
    if (!CanFocus()) return;
    form_->MoveFocus(this, true);
}

bool Control::HasFocus() const { return form_->ActiveControl() == this; }

void Control::DispatchClick() {
    if (!enabled_ || !visible_) return;
    if (onClick) onClick();
}

void Control::DispatchDblClick() {
    if (!enabled_ || !visible_) return;
    if (onDblClick) onDblClick();
}

void Control::DispatchMouseDown(int button, int shift, int x, int y) {
    if (!enabled_) return;
    if (onMouseDown) onMouseDown(button, shift, x, y);
}

void Control::DispatchMouseUp(int button, int shift, int x, int y) {
    if (!enabled_) return;
    if (onMouseUp) onMouseUp(button, shift, x, y);
}

void Control::ApplyKeyDown(int, int) {}
void Control::ApplyCharacter(char16_t) {}

void Control::Notify(Property property) {
    Changed(property);
    if (observer_) observer_(property);
}

void Control::Changed(Property) {}

// ---- Label

Label::Label(Form& form, std::u16string name, std::u16string caption, int index)
    : Control(form, ControlKind::Label, std::move(name), index), caption_(std::move(caption)) {}

void Label::SetCaption(std::u16string caption) { Update(caption_, std::move(caption), Property::Caption); }

void Label::SetAlignment(TextAlignment alignment) { Update(alignment_, alignment, Property::Alignment); }
void Label::SetSingleBorder(bool single) { Update(singleBorder_, single, Property::Border); }

// ---- TextBox

TextBox::TextBox(Form& form, std::u16string name, int index)
    : Control(form, ControlKind::TextBox, std::move(name), index) {
    SetBackColor(kSystemWindowBackground);
    SetForeColor(kSystemWindowText);
}

void TextBox::SetText(std::u16string text) {
    if (text == text_) return;
    SetTextAndCaret(std::move(text), 0, true);
}

std::u16string TextBox::SelText() const { return text_.substr(selStart_, selLength_); }

void TextBox::SetSelStart(std::size_t start) {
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

void TextBox::SetMultiLine(bool multiLine) { Update(multiLine_, multiLine, Property::Text); }

void TextBox::SetLocked(bool locked) { Update(locked_, locked, Property::Locked); }

void TextBox::SetAlignment(TextAlignment alignment) { Update(alignment_, alignment, Property::Alignment); }

void TextBox::SetImeMode(platform::ImeMode mode) { Update(imeMode_, mode, Property::Text); }

void TextBox::UserEdit(std::u16string text, std::size_t selStart, std::size_t selLength) {
    if (maxLength_ > 0 && text.size() > maxLength_ && text.size() > text_.size()) {
        // A paste (or an input-method commit) obeys the maximum length as
        // typing does: only as much of the new part as fits is kept, and the
        // widget is told the text it must show.
        std::size_t prefix = 0;
        while (prefix < text_.size() && text[prefix] == text_[prefix]) ++prefix;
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
    if (maxLength_ > 0 && text_.size() - selLength_ + insert.size() > maxLength_) return;
    ReplaceSelection(insert, true);
}

void TextBox::ReplaceSelection(std::u16string_view with, bool notify) {
    std::u16string text = text_.substr(0, selStart_);
    text.append(with);
    text.append(text_, selStart_ + selLength_);
    SetTextAndCaret(std::move(text), selStart_ + with.size(), notify);
}

void TextBox::SetTextAndCaret(std::u16string text, std::size_t caret, bool notify) {
    const bool changed = text != text_;
    text_ = std::move(text);
    selStart_ = std::min(caret, text_.size());
    selLength_ = 0;
    if (notify) {
        if (changed) Notify(Property::Text);
        Notify(Property::Selection);
    }
    if (changed && onChange) onChange();
}

// ---- ComboBox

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
    if (position < -1 || position >= ListCount() || position == listIndex_) return;
    listIndex_ = position;
    if (style_ == Style::DropDownCombo && position >= 0) text_ = items_[static_cast<std::size_t>(position)];
    Notify(Property::ListIndex);
    if (onClick) onClick();
}

std::u16string ComboBox::Text() const {
    if (style_ == Style::DropDownCombo) return text_;
    return List(listIndex_);
}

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

void ComboBox::UserSelectItem(int position) {
    if (!Enabled() || position < 0 || position >= ListCount()) return;
    listIndex_ = position;
    if (style_ == Style::DropDownCombo) text_ = items_[static_cast<std::size_t>(position)];
    if (onClick) onClick();
}

// ---- CheckBox, OptionButton, CommandButton, Frame

CheckBox::CheckBox(Form& form, std::u16string name, std::u16string caption, int index)
    : Control(form, ControlKind::CheckBox, std::move(name), index), caption_(std::move(caption)) {}

void CheckBox::SetCaption(std::u16string caption) { Update(caption_, std::move(caption), Property::Caption); }

void CheckBox::SetValue(int value) {
    value = std::clamp(value, 0, 2);
    if (value_ == value) return;
    value_ = value;
    Notify(Property::Value);
    if (onClick) onClick();
}

void CheckBox::DispatchClick() {
    if (!Enabled() || !Visible()) return;
    value_ = value_ == 1 ? 0 : 1;
    Notify(Property::Value);
    if (onClick) onClick();
}

OptionButton::OptionButton(Form& form, std::u16string name, std::u16string caption, int index)
    : Control(form, ControlKind::OptionButton, std::move(name), index), caption_(std::move(caption)) {}

void OptionButton::SetCaption(std::u16string caption) { Update(caption_, std::move(caption), Property::Caption); }

void OptionButton::SetValue(bool value) {
    if (!value) {
        if (!value_) return;
        value_ = false;
        Notify(Property::Value);
        return;
    }
    if (value_) return;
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

// ---- Timer

Timer::Timer(Form& form, std::u16string name, int index) : Control(form, ControlKind::Timer, std::move(name), index) {}

Timer::~Timer() { Parent().Shell().TimerRemoved(*this); }

void Timer::SetInterval(int ms) {
    interval_ = std::max(0, ms);
    Notify(Property::Interval);  // also for the same value: it restarts the countdown
}

bool Timer::Running() const { return Enabled() && interval_ > 0 && Parent().IsLoaded(); }

void Timer::DispatchTimer() {
    if (Running() && onTimer) onTimer();
}

void Timer::Changed(Property property) {
    if (property == Property::Enabled || property == Property::Interval) Parent().Shell().TimerChanged(*this);
}

// ---- MenuItem

MenuItem::MenuItem(Form& form, std::u16string name, std::u16string caption, MenuItem* parentMenu, int index)
    : Control(form, ControlKind::MenuItem, std::move(name), index), caption_(std::move(caption)), parentMenu_(parentMenu) {}

void MenuItem::SetCaption(std::u16string caption) { Update(caption_, std::move(caption), Property::Caption); }

void MenuItem::SetChecked(bool checked) { Update(checked_, checked, Property::Checked); }

void MenuItem::DispatchClick() {
    for (const MenuItem* m = this; m != nullptr; m = m->parentMenu_) {
        if (!m->Enabled() || !m->Visible()) return;
    }
    if (IsSeparator()) return;
    if (onClick) onClick();
}

// ---- StatusBar, PictureBox

StatusBar::StatusBar(Form& form, std::u16string name, int panelCount)
    : Control(form, ControlKind::StatusBar, std::move(name)), panels_(static_cast<std::size_t>(std::max(0, panelCount))) {}

StatusBar::Panel StatusBar::PanelAt(int number) const {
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
    Notify(Property::Picture);
}

// ---- Form

Form::Form(platform::Shell& shell, std::u16string name) : TwipsBounds(4800, 3600), shell_(&shell), name_(std::move(name)) {}

Form::~Form() {
    if (loaded_) shell_->DestroyForm(*this);
}

void Form::SetCaption(std::u16string caption) {
    if (caption_ == caption) return;
    caption_ = std::move(caption);
    NotifyForm(FormProperty::Caption);
}

void Form::Move(int left, int top, int width, int height) {
    width = std::max(0, width);
    height = std::max(0, height);
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    const bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    scaleWidth_ = std::max(0, width_ - extraWidth_);
    scaleHeight_ = std::max(0, height_ - extraHeight_);
    NotifyForm(FormProperty::Bounds);
    if (resized && loaded_ && onResize) onResize();
}

void Form::SetNonClientSize(int extraWidth, int extraHeight) {
    extraWidth_ = std::max(0, extraWidth);
    extraHeight_ = std::max(0, extraHeight);
    scaleWidth_ = std::max(0, width_ - extraWidth_);
    scaleHeight_ = std::max(0, height_ - extraHeight_);
}

void Form::SetWindowState(platform::WindowState state) {
    if (windowState_ == state) return;
    windowState_ = state;
    NotifyForm(FormProperty::WindowState);
    if (loaded_ && onResize) onResize();
}

void Form::SetTopMost(bool topMost) {
    if (topMost_ == topMost) return;
    topMost_ = topMost;
    NotifyForm(FormProperty::TopMost);
}

void Form::SetBackColor(Color color) {
    if (backColor_ == color) return;
    backColor_ = color;
    NotifyForm(FormProperty::Colors);
}

void Form::SetBorderStyle(FormBorder border) {
    if (borderStyle_ == border) return;
    borderStyle_ = border;
    NotifyForm(FormProperty::Border);
}

void Form::Load() {
    if (loaded_ || loading_) return;
    loading_ = true;
    shell_->CreateForm(*this);
    loaded_ = true;
    for (Control* c : controls_) {
        if (c->Kind() == ControlKind::Timer) shell_->TimerChanged(*static_cast<Timer*>(c));
    }
    if (onLoad) onLoad();
    loading_ = false;
}

void Form::Show(ShowMode mode, Form* owner) {
    Load();
    if (!loaded_) return;  // the Load event unloaded the form again
    const bool firstShow = !visible_;
    owner_ = owner;
    visible_ = true;
    NotifyForm(FormProperty::Visible);
    if (firstShow && onResize) onResize();
    shell_->ShowForm(*this, mode, owner);
}

void Form::Hide() {
    if (!visible_) return;
    visible_ = false;
    NotifyForm(FormProperty::Visible);
    shell_->HideForm(*this);
}

bool Form::Unload(UnloadReason reason) {
    if (!loaded_) return true;
    bool cancel = false;
    if (onQueryUnload) onQueryUnload(cancel, reason);
    if (cancel) return false;
    return FinishUnload(true);
}

bool Form::FinishUnload(bool mayCancel) {
    if (!loaded_) return true;
    bool cancel = false;
    if (onUnload) onUnload(cancel);
    if (cancel && mayCancel) return false;
    if (!loaded_) return true;  // a handler unloaded it already
    const bool wasVisible = visible_;
    visible_ = false;
    loaded_ = false;
    active_ = nullptr;
    for (Control* c : controls_) {
        if (c->Kind() == ControlKind::Timer) shell_->TimerChanged(*static_cast<Timer*>(c));
    }
    if (wasVisible) shell_->HideForm(*this);
    shell_->DestroyForm(*this);
    return true;
}

void Form::CenterOnOwner() {
    int areaLeft = 0, areaTop = 0, areaWidth = 0, areaHeight = 0;
    if (owner_ != nullptr) {
        areaLeft = owner_->left_;
        areaTop = owner_->top_;
        areaWidth = owner_->width_;
        areaHeight = owner_->height_;
    } else {
        const ScreenInfo screen = shell_->Screen();
        areaWidth = screen.width;
        areaHeight = screen.height;
    }
    Move(areaLeft + (areaWidth - width_) / 2, areaTop + (areaHeight - height_) / 2, width_, height_);
}

std::vector<MenuItem*> Form::MenuChildren(const MenuItem* parentMenu) const {
    std::vector<MenuItem*> items;
    for (Control* c : controls_) {
        if (c->Kind() != ControlKind::MenuItem) continue;
        auto* item = static_cast<MenuItem*>(c);
        if (item->ParentMenu() == parentMenu) items.push_back(item);
    }
    return items;
}

namespace {

// The caption whose access key presses the control; none for other kinds.
std::u16string_view PressableCaption(const Control& control) {
    switch (control.Kind()) {
    case ControlKind::CommandButton:
        return static_cast<const CommandButton&>(control).Caption();
    case ControlKind::CheckBox:
        return static_cast<const CheckBox&>(control).Caption();
    case ControlKind::OptionButton:
        return static_cast<const OptionButton&>(control).Caption();
    default:
        return {};
    }
}

}  // namespace

Control* Form::AccessKeyTarget(int keyCode) const {
    for (Control* c : controls_) {
        if (AccessKeyOf(PressableCaption(*c)) == static_cast<char16_t>(keyCode) && c->Reachable()) return c;
    }
    return nullptr;
}

Control* Form::NextInTabOrder(const Control* from, bool backwards,
                              const std::function<bool(const Control&)>& focusable) const {
    std::vector<Control*> order;
    for (Control* c : controls_) {
        if (c->CanFocus() && (!focusable || focusable(*c))) order.push_back(c);
    }
    if (order.empty()) return nullptr;
    std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
    const auto at = std::find(order.begin(), order.end(), from);
    std::size_t next = 0;
    if (at != order.end()) {
        const auto here = static_cast<std::size_t>(at - order.begin());
        next = backwards ? (here + order.size() - 1) % order.size() : (here + 1) % order.size();
    } else if (backwards) {
        next = order.size() - 1;
    }
    return order[next];
}

Control* Form::FindControl(std::u16string_view name, int index) const {
    for (Control* c : controls_) {
        if (c->Name() == name && c->Index() == index) return c;
    }
    return nullptr;
}

int Form::DispatchKeyDown(Control* target, int keyCode, int shift) {
    if ((target == nullptr || keyPreview_) && onKeyDown) onKeyDown(keyCode, shift);
    if (keyCode == 0 || target == nullptr) return keyCode;
    if (target->onKeyDown) target->onKeyDown(keyCode, shift);
    if (keyCode == 0) return 0;
    target->ApplyKeyDown(keyCode, shift);
    return keyCode;
}

int Form::DispatchKeyUp(Control* target, int keyCode, int shift) {
    if ((target == nullptr || keyPreview_) && onKeyUp) onKeyUp(keyCode, shift);
    if (keyCode == 0 || target == nullptr) return keyCode;
    if (target->onKeyUp) target->onKeyUp(keyCode, shift);
    return keyCode;
}

char16_t Form::DispatchKeyPress(Control* target, char16_t ch) {
    if ((target == nullptr || keyPreview_) && onKeyPress) onKeyPress(ch);
    if (ch == 0 || target == nullptr) return ch;
    if (target->onKeyPress) target->onKeyPress(ch);
    if (ch == 0) return 0;
    target->ApplyCharacter(ch);
    return ch;
}

void Form::DispatchFocus(Control* control) {
    if (control != nullptr && (&control->Parent() != this || !control->CanFocus())) return;
    MoveFocus(control, false);
}

bool Form::DispatchClose(UnloadReason reason) { return Unload(reason); }

bool Form::DispatchQueryEndSession() {
    if (!loaded_) return true;
    bool cancel = false;
    if (onQueryUnload) onQueryUnload(cancel, UnloadReason::SystemShutdown);
    return !cancel;
}

void Form::DispatchEndSession() { FinishUnload(false); }

void Form::DispatchBounds(int left, int top, int width, int height, int scaleWidth, int scaleHeight) {
    const bool resized = width != width_ || height != height_ || scaleWidth != scaleWidth_ || scaleHeight != scaleHeight_;
    left_ = left;
    top_ = top;
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    scaleWidth_ = std::max(0, scaleWidth);
    scaleHeight_ = std::max(0, scaleHeight);
    extraWidth_ = std::max(0, width_ - scaleWidth_);
    extraHeight_ = std::max(0, height_ - scaleHeight_);
    if (resized && loaded_ && onResize) onResize();
}

void Form::DispatchWindowState(platform::WindowState state) {
    if (windowState_ == state) return;
    windowState_ = state;
    if (loaded_ && onResize) onResize();
}

void Form::DispatchActivate() {
    if (onActivate) onActivate();
}

void Form::DispatchDragOver() {
    if (onDragOver) onDragOver();
}

void Form::Register(Control* control) { controls_.push_back(control); }

void Form::Unregister(Control* control) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    if (active_ == control) active_ = nullptr;
}

void Form::MoveFocus(Control* control, bool notifyRenderer) {
    if (control == active_) return;
    Control* old = active_;
    active_ = control;
    if (old != nullptr && old->onLostFocus) old->onLostFocus();
    if (control == nullptr || active_ != control) return;  // a LostFocus handler moved it on
    if (notifyRenderer) control->Notify(Property::Focus);
    if (control->onGotFocus) control->onGotFocus();
}

void Form::NotifyForm(FormProperty property) {
    if (observer_) observer_(property);
}

WallTime Shell::WallClock() const {
    const std::time_t now = std::time(nullptr);
    // The programs run their forms on one thread, so the shared result is safe here.
    const std::tm* found = std::localtime(&now);
    WallTime time;
    time.seconds = static_cast<std::int64_t>(now);
    if (found == nullptr) return time;
    time.year = found->tm_year + 1900;
    time.month = found->tm_mon + 1;
    time.day = found->tm_mday;
    time.hour = found->tm_hour;
    time.minute = found->tm_min;
    time.second = found->tm_sec;
    return time;
}

}  // namespace platform
