#pragma once

// Forms as toolkit-neutral models, and the shell that shows them. A form
// class holds its controls (controls.h) as named members with their design
// names. The order in which native input becomes events lives here, in the
// Dispatch* entry points, so every shell (and the headless driver) gets the
// same order. Including this header brings the whole forms facility: keys,
// controls and forms.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/control.h"
#include "platform/controls.h"
#include "platform/keys.h"
#include "platform/window_services.h"

namespace platform {

class Shell;
class Timer;

enum class ShowMode { Modeless = 0, Modal = 1 };
// The window frame (the design's BorderStyle numbers): a tool window has a
// small caption and no minimise or maximise button.
enum class FormBorder { None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3, FixedToolWindow = 4, SizableToolWindow = 5 };
enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };
// Why a form is asked to unload (the toolkit's QueryUnload codes).
enum class UnloadReason { CloseBox = 0, Code = 1, SystemShutdown = 2, TaskManager = 3, Owner = 5 };

// What a form's renderer must copy into its native window.
enum class FormProperty { Caption, Bounds, WindowState, TopMost, Visible, Colors, Menu, Border };

// A window. Derive, hold the controls as members and set the handlers in
// the constructor. Load runs the Load event once; Show loads first.
class Form : public TwipsBounds<Form> {
public:
    Form(platform::Shell& shell, std::u16string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    platform::Shell& Shell() const { return *shell_; }
    const std::u16string& Name() const { return name_; }

    const std::u16string& Caption() const { return caption_; }
    void SetCaption(std::u16string caption);
    // Outer position and size in twips.
    void Move(int left, int top, int width, int height);
    // Client area in twips (the layout rules use it); the shell reports it.
    int ScaleWidth() const { return scaleWidth_; }
    int ScaleHeight() const { return scaleHeight_; }
    // Frame and caption sizes, so the client area follows Move until a shell
    // reports the real one.
    void SetNonClientSize(int extraWidth, int extraHeight);
    platform::WindowState WindowState() const { return windowState_; }
    void SetWindowState(platform::WindowState state);
    bool TopMost() const { return topMost_; }
    void SetTopMost(bool topMost);
    // Key preview: the form sees every key before the control with focus.
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool preview) { keyPreview_ = preview; }
    Color BackColor() const { return backColor_; }
    void SetBackColor(Color color);
    FormBorder BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(FormBorder border);

    bool IsLoaded() const { return loaded_; }
    bool Visible() const { return visible_; }
    Form* Owner() const { return owner_; }
    // Loads the form (the shell creates its window, then Load) unless loaded.
    void Load();
    // Loads when needed and shows; a modal show returns once the form is
    // hidden or unloaded.
    void Show(ShowMode mode = ShowMode::Modeless, Form* owner = nullptr);
    void Hide();
    // QueryUnload (reason), Unload; false when a handler cancelled. Timers stop.
    bool Unload(UnloadReason reason = UnloadReason::Code);
    // Centres on the owner, or on the screen when there is none.
    void CenterOnOwner();

    // Every control in construction order, and the menu items under
    // `parentMenu` (nullptr: the menu bar) in order.
    const std::vector<Control*>& Controls() const { return controls_; }
    std::vector<MenuItem*> MenuChildren(const MenuItem* parentMenu) const;
    // The control by design name (and index), nullptr when there is none.
    Control* FindControl(std::u16string_view name, int index = -1) const;
    Control* ActiveControl() const { return active_; }

    // Decisions every shell takes from the model, so they are made once.
    // The control that Alt+`keyCode` presses: the first reachable command
    // button, check box or option button whose caption has that access key;
    // nullptr when none has.
    Control* AccessKeyTarget(int keyCode) const;
    // Where Tab (backwards: Shift+Tab) moves the focus from `from` (nullptr:
    // from no control): the next control in tab order, wrapping round, among
    // those that can take the focus and, when given, pass `focusable` (a
    // shell's own condition, such as having a native widget). nullptr when
    // none can. From no control forwards it is the first in tab order.
    Control* NextInTabOrder(const Control* from, bool backwards,
                            const std::function<bool(const Control&)>& focusable = nullptr) const;

    // Form events; unset handlers do nothing.
    std::function<void()> onLoad;
    std::function<void(bool& cancel, UnloadReason reason)> onQueryUnload;
    std::function<void(bool& cancel)> onUnload;
    std::function<void()> onResize;
    std::function<void()> onActivate;
    std::function<void(int& keyCode, int shift)> onKeyDown;
    std::function<void(int& keyCode, int shift)> onKeyUp;
    std::function<void(char16_t& keyAscii)> onKeyPress;
    std::function<void()> onDragOver;  // something is dragged over the window

    // Native input. `target` is the control with the focus (nullptr: the
    // form itself). KeyDown: form (with key preview), control, then the
    // control's own use; returns the key code left (0: swallowed).
    int DispatchKeyDown(Control* target, int keyCode, int shift);
    int DispatchKeyUp(Control* target, int keyCode, int shift);
    // KeyPress: form (with key preview), control (either may change or drop
    // the character), then the control applies it; returns what was applied.
    char16_t DispatchKeyPress(Control* target, char16_t ch);
    // The native focus moved to `control`: LostFocus, then GotFocus.
    void DispatchFocus(Control* control);
    // The close box or a close message: Unload with that reason.
    bool DispatchClose(UnloadReason reason = UnloadReason::CloseBox);
    // The system asks whether the session may end: QueryUnload with the
    // shutdown reason, nothing more; false when a handler cancelled.
    bool DispatchQueryEndSession();
    // The session ends (every program agreed): Unload without asking again;
    // a cancel is too late now.
    void DispatchEndSession();
    // The user moved or sized the window; Resize fires when the size changed.
    void DispatchBounds(int left, int top, int width, int height, int scaleWidth, int scaleHeight);
    void DispatchWindowState(platform::WindowState state);
    void DispatchActivate();
    void DispatchDragOver();

    // The renderer of the form's window.
    void SetObserver(std::function<void(FormProperty)> observer) { observer_ = std::move(observer); }

private:
    friend class Control;
    void Register(Control* control);
    void Unregister(Control* control);
    // Unload after the QueryUnload step.
    bool FinishUnload(bool mayCancel);
    void MoveFocus(Control* control, bool notifyRenderer);
    void NotifyForm(FormProperty property);

    platform::Shell* shell_;
    std::u16string name_;
    std::u16string caption_;
    int extraWidth_ = 0, extraHeight_ = 0;
    int scaleWidth_ = 4800, scaleHeight_ = 3600;
    platform::WindowState windowState_ = platform::WindowState::Normal;
    bool topMost_ = false;
    bool keyPreview_ = false;
    Color backColor_ = kSystemButtonFace;
    FormBorder borderStyle_ = FormBorder::Sizable;
    bool loaded_ = false;
    bool loading_ = false;
    bool visible_ = false;
    Form* owner_ = nullptr;
    std::vector<Control*> controls_;
    Control* active_ = nullptr;
    std::function<void(FormProperty)> observer_;
};

// A moment of the wall clock: the local date and time to the second, and
// the seconds since a fixed origin, so the difference of two moments is a
// duration that midnight or a change of the local time does not disturb.
struct WallTime {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0;
    std::int64_t seconds = 0;
};

// Screen size for placement checks.
struct ScreenInfo {
    int width = 0;   // twips
    int height = 0;  // twips
    int twipsPerPixelX = 15;
    int twipsPerPixelY = 15;
};

// What the forms need of the running toolkit. Each shell (headless, Qt,
// Win32) implements it; forms call it, features call the forms.
class Shell {
public:
    virtual ~Shell() = default;
    // A form is loading: create its native window and renderers (browser
    // engines included) before its Load event runs.
    virtual void CreateForm(Form& form) = 0;
    // Show the window; modal: run the toolkit until the form is hidden or
    // unloaded, with `owner` disabled meanwhile.
    virtual void ShowForm(Form& form, ShowMode mode, Form* owner) = 0;
    virtual void HideForm(Form& form) = 0;
    // The form unloaded: destroy its native window. Also called from the
    // form's destructor, when its controls are gone (Controls() is empty).
    virtual void DestroyForm(Form& form) = 0;
    // A timer's Enabled or Interval changed, or its form loaded or unloaded:
    // (re)start its countdown when it runs, stop it otherwise.
    virtual void TimerChanged(Timer& timer) = 0;
    // The timer goes away: forget it.
    virtual void TimerRemoved(Timer& timer) = 0;
    // Let pending events run (input, paints, timers that are due) and return.
    virtual void DoEvents() = 0;
    virtual ScreenInfo Screen() const = 0;
    // The wall clock that times shown to the user come from: the machine's
    // local clock (the headless shell keeps one on its virtual clock).
    virtual WallTime WallClock() const;
    // The window handle other programs (and our hook) know the form by; 0
    // while the form has no window.
    virtual WindowHandle WindowOf(const Form& form) const = 0;
    // End the program at once: no more events, no unload events.
    virtual void EndProgram() = 0;
};

}  // namespace platform
