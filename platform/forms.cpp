/*
 * Keeps a form's state and runs its life cycle, focus and key events, with the shell doing the
 * real window work. Setters called by the program store the value and then notify the observer,
 * while the Dispatch methods take in what already happened in the window and so don't notify it
 * back. Load must create the window before timers and handlers run, Show loads on demand, and the
 * unload paths meet in FinishUnload. Handlers may re-enter these methods, so loaded_, loading_ and
 * active_ are set before or tested again after such calls.
 */
#include "platform/forms.h"

#include <algorithm>
#include <ctime>
#include <utility>

namespace platform {

Form::Form(platform::Shell& shell, std::u16string name) : TwipsBounds(4800, 3600), shell_(&shell), name_(std::move(name)) {}

// Destroying a loaded form removes its window directly: no unload handler runs and nothing can
// cancel it.
Form::~Form() {
    if (loaded_) shell_->DestroyForm(*this);
}

void Form::SetCaption(std::u16string caption) {
    if (caption_ == caption) return;
    caption_ = std::move(caption);
    NotifyForm(FormProperty::Caption);
}

// Negative sizes become 0 before the comparison, so a repeated out-of-range call counts as no
// change. The inner size follows from the outer one: width 4800 with extraWidth_ 120 gives
// scaleWidth_ 4680. A pure move notifies the observer but fires no onResize.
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

// Recomputes the inner size for the current outer size silently: neither the observer nor onResize
// is called.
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
    // Stops a Load made from inside CreateForm or onLoad from creating the window a second time.
    loading_ = true;
    shell_->CreateForm(*this);
    // Must come before the timer loop, since a timer runs only on a loaded form; timers set up
    // earlier get their start here.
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
    // True whenever the form was hidden, so showing it again after Hide fires onResize again,
    // before the shell shows the window.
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

// Asks twice: onQueryUnload first, with the reason, then onUnload in FinishUnload. Either can
// cancel, and false means the form stays loaded. A form that isn't loaded counts as unloaded.
bool Form::Unload(UnloadReason reason) {
    if (!loaded_) return true;
    bool cancel = false;
    if (onQueryUnload) onQueryUnload(cancel, reason);
    if (cancel) return false;
    return FinishUnload(true);
}

// With mayCancel false, onUnload still runs but its cancel is ignored.
bool Form::FinishUnload(bool mayCancel) {
    if (!loaded_) return true;
    bool cancel = false;
    if (onUnload) onUnload(cancel);
    if (cancel && mayCancel) return false;
    if (!loaded_) return true;  // a handler unloaded it already
    const bool wasVisible = visible_;
    visible_ = false;
    // Cleared before the shell is called, so the timers below report that they no longer run and
    // an Unload made from within those calls returns at once.
    loaded_ = false;
    // Focus is dropped without firing onLostFocus.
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
    // An owner at left 1000 and 6000 wide puts a form 4800 wide at 1000 + 1200 / 2 = 1600. A form
    // larger than the area gets a negative offset and overhangs both sides evenly.
    Move(areaLeft + (areaWidth - width_) / 2, areaTop + (areaHeight - height_) / 2, width_, height_);
}

// A null parentMenu gives the top-level items. Items come in the order they were registered.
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
        // When several controls share a key, the first registered one that is reachable wins.
        if (AccessKeyOf(PressableCaption(*c)) == static_cast<char16_t>(keyCode) && c->Reachable()) return c;
    }
    return nullptr;
}

// Wraps at both ends. A null, unfocusable or filtered-out `from` isn't in the list, so the search
// starts at the first control, or at the last when going backwards.
Control* Form::NextInTabOrder(const Control* from, bool backwards,
                              const std::function<bool(const Control&)>& focusable) const {
    std::vector<Control*> order;
    for (Control* c : controls_) {
        if (c->CanFocus() && (!focusable || focusable(*c))) order.push_back(c);
    }
    if (order.empty()) return nullptr;
    // The stable sort keeps controls with equal tab indexes in registration order.
    std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) { return a->TabIndex() < b->TabIndex(); });
    const auto at = std::find(order.begin(), order.end(), from);
    std::size_t next = 0;
    if (at != order.end()) {
        const auto here = static_cast<std::size_t>(at - order.begin());
        // Adding the size before subtracting 1 keeps the unsigned value from wrapping: from 0 of
        // 3, backwards gives (0 + 3 - 1) % 3 = 2.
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

// The form's handler goes first when keyPreview_ is set or no control has the key, then the
// target's, then the target's own editing. A code of 0 after either handler stops the rest; a
// changed code is passed on. The result is the code that remains.
int Form::DispatchKeyDown(Control* target, int keyCode, int shift) {
    if ((target == nullptr || keyPreview_) && onKeyDown) onKeyDown(keyCode, shift);
    if (keyCode == 0 || target == nullptr) return keyCode;
    if (target->onKeyDown) target->onKeyDown(keyCode, shift);
    if (keyCode == 0) return 0;
    target->ApplyKeyDown(keyCode, shift);
    return keyCode;
}

// Follows the order of DispatchKeyDown, but the control has no built-in action on release.
int Form::DispatchKeyUp(Control* target, int keyCode, int shift) {
    if ((target == nullptr || keyPreview_) && onKeyUp) onKeyUp(keyCode, shift);
    if (keyCode == 0 || target == nullptr) return keyCode;
    if (target->onKeyUp) target->onKeyUp(keyCode, shift);
    return keyCode;
}

// Typed characters follow the same chain, with 0 as the swallowed character; ApplyCharacter gets
// the one the handlers left.
char16_t Form::DispatchKeyPress(Control* target, char16_t ch) {
    if ((target == nullptr || keyPreview_) && onKeyPress) onKeyPress(ch);
    if (ch == 0 || target == nullptr) return ch;
    if (target->onKeyPress) target->onKeyPress(ch);
    if (ch == 0) return 0;
    target->ApplyCharacter(ch);
    return ch;
}

void Form::DispatchFocus(Control* control) {
    // Null passes, meaning that no control has the focus any more; a control of another form or
    // one that can't take focus is ignored.
    if (control != nullptr && (&control->Parent() != this || !control->CanFocus())) return;
    MoveFocus(control, false);
}

bool Form::DispatchClose(UnloadReason reason) { return Unload(reason); }

// Only asks and leaves the form loaded. DispatchEndSession does the unloading later, without
// asking onQueryUnload again.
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
    // Here the border size is derived from the reported sizes, the reverse of Move, so later moves
    // use the real one: 4800 outside and 4680 inside give 120, and a Move to 6000 then gives 5880
    // inside.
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
    // Keeps active_ from pointing at a control that has gone; no focus event fires.
    if (active_ == control) active_ = nullptr;
}

void Form::MoveFocus(Control* control, bool notifyRenderer) {
    if (control == active_) return;
    Control* old = active_;
    // Set before onLostFocus runs, so the handler already sees the new control and may move the
    // focus again. That nested call then completes its own change, and this one stops without
    // onGotFocus.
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
    // If the conversion to local time fails, only seconds is filled in and the calendar fields
    // keep their defaults.
    if (found == nullptr) return time;
    // The C library counts years from 1900 and months from 0, so 125 and 0 become 2025 and 1.
    time.year = found->tm_year + 1900;
    time.month = found->tm_mon + 1;
    time.day = found->tm_mday;
    time.hour = found->tm_hour;
    time.minute = found->tm_min;
    time.second = found->tm_sec;
    return time;
}

}  // namespace platform
