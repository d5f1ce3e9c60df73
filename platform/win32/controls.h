#pragma once

// One view per control kind: each makes its kind's native widget, copies the
// model into it and turns the widget's notifications into the model's
// calls. Internal to the shell.

#include <windows.h>

#include <memory>
#include <string>

#include "platform/forms.h"

namespace platform::win32 {

class BrowserHost;
class FormWindow;
class GridView;

// What a text box's input-method mode does to the input method: its
// conversion mode with only the bits the mode means changed (romaji input
// and the rest kept), whether to write it, and whether the method is on.
struct ImeSetting {
    DWORD conversion = 0;
    bool open = true;
    bool setConversion = true;
};
ImeSetting ImeSettingFor(ImeMode mode, DWORD conversion);

class ControlView {
public:
    ControlView(FormWindow& form, Control& control) : form_(form), control_(control) {}
    virtual ~ControlView();
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    Control& Model() const { return control_; }
    // Null when the system refused the widget (the rest of the form works)
    // and once the form's window is gone.
    HWND Window() const { return window_; }
    HBRUSH Brush() const { return brush_; }
    COLORREF Back() const { return back_; }
    COLORREF Fore() const { return fore_; }
    // The shell writes the widget: its notifications are ours, not the user's.
    bool Updating() const { return updating_; }
    virtual GridView* Grid() { return nullptr; }
    virtual BrowserHost* Browser() { return nullptr; }

    // Makes the widget in `parent` with the command id `id`.
    void Create(HWND parent, HMENU id);
    // The whole model into the widget, once after it was made.
    void ApplyAll();
    // One change of the model.
    virtual void Update(Property property);
    // A notification of the widget (WM_COMMAND's code).
    virtual void Command(UINT code) { (void)code; }
    // An owner-drawn widget paints.
    virtual void Draw(const DRAWITEMSTRUCT& item) { (void)item; }
    virtual void ApplyBounds();
    virtual void ApplyFont();
    void ApplyColors();
    // The form's client area changed size.
    virtual void FormResized() {}
    virtual void DpiChanged() {}
    // The form goes: the widget calls into the model no more (`modelAlive`
    // false when the controls are gone already).
    virtual void Detach(bool modelAlive) { (void)modelAlive; }
    // The widget's caret and selection into the model, so the key chain
    // works on what the user sees (text boxes).
    virtual void SyncSelection() {}
    // The widget went with the form's window.
    void Forget() { window_ = nullptr; }

protected:
    // The kind's widget; `child` holds the styles every control has.
    virtual HWND Make(HWND parent, HMENU id, DWORD child) = 0;
    // The kind's own state, once after the widget was made.
    virtual void ApplyContent() {}
    // A change of the kind's own state.
    virtual void UpdateContent(Property property) { (void)property; }
    virtual int PixelHeight() const;
    // Whether the view hooks the widget's focus and mouse messages (the
    // grid, the browser and frames handle their own).
    virtual bool Hooked() const { return true; }
    // The widget took the focus, before the model hears of it.
    virtual void Focused() {}
    // A mouse button went up in the widget, before the model hears of it.
    virtual void Released() {}
    virtual bool ReportsDoubleClick() const { return false; }
    void SetWidgetText(const std::u16string& text);

    FormWindow& form_;
    Control& control_;
    HWND window_ = nullptr;
    bool updating_ = false;

private:
    static LRESULT CALLBACK Hook(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data);

    HBRUSH brush_ = nullptr;
    COLORREF back_ = 0;
    COLORREF fore_ = 0;
};

// The view of a control's kind; nullptr for timers (they count in the shell)
// and menu items (they live in the menu bar).
std::unique_ptr<ControlView> MakeView(FormWindow& form, Control& control);
// The views of the kinds that take typed text (text_views.cpp).
std::unique_ptr<ControlView> MakeTextBoxView(FormWindow& form, TextBox& box);
std::unique_ptr<ControlView> MakeComboBoxView(FormWindow& form, ComboBox& combo);

// The window procedure of frames (FormWindow::kFrameClassName).
LRESULT CALLBACK FrameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform::win32
