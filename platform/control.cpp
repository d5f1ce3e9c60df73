/*
 * Carries the behaviour that all controls share: registration with a form, property changes, focus
 * checks and native input. Most setters hand their value to Update, which drops an equal one; a
 * real change goes through Notify, first to the control's own Changed and then to the observer.
 * Clicks and mouse buttons go to handlers that may be unset. The form is kept by pointer and used
 * again in the destructor, so it must outlive its controls.
 */
#include "platform/control.h"

#include "platform/forms.h"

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

}  // namespace

bool ClicksOnRelease(ControlKind kind) {
    return kind == ControlKind::Label || kind == ControlKind::Frame || kind == ControlKind::PictureBox;
}

Control::Control(Form& form, ControlKind kind, std::u16string name, int index)
    : form_(&form), kind_(kind), name_(std::move(name)), index_(index) {
    // Read before Register, so the control does not count itself: the first one on a form gets 0.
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
    // The walk starts at the control itself and climbs its frames, so an enabled text box inside a
    // disabled frame is not reachable.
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
    // The control reacts before its renderer: a timer, for example, tells the shell of a new
    // interval first.
    Changed(property);
    if (observer_) observer_(property);
}

void Control::Changed(Property) {}

}  // namespace platform
