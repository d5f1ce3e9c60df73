#pragma once

// One form's native window, its menu bar, and one view per control
// (platform/win32/controls.h). Internal to the shell.

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/forms.h"
#include "platform/win32/browser.h"
#include "platform/win32/controls.h"
#include "platform/win32/grid.h"
#include "platform/win32/units.h"

namespace platform::win32 {

class Win32Shell;
class FormDropTarget;

class FormWindow {
public:
    static constexpr const wchar_t* kFrameClassName = L"ZelkFrame";

    FormWindow(Win32Shell& shell, Form& form);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    HWND Window() const { return window_; }
    Form& Model() const { return form_; }

    void Show(ShowMode mode, Form* owner);
    void Hide();
    // Takes the native windows down; `modelAlive` false when the form's
    // controls are gone already (the form object is being destroyed).
    void Destroy(bool modelAlive);

    // The control a native window (or one of its children) renders;
    // nullptr for the form itself and for windows that are not ours.
    Control* ControlOf(HWND window) const;
    HWND NativeControl(const Control* control) const;
    GridView* GridOf(const Control* control) const;
    BrowserHost* BrowserOf(const Control* control) const;

    // Copies the widget's caret and selection into a text box model, so
    // the key chain works on what the user sees.
    void SyncSelection(Control* control);
    // Tab and Shift+Tab: the next control that can take the focus, in tab order.
    void FocusNext(Control* from, bool backwards);
    void FlushGridPaints();

    // For the control views: whether the form and the shell still run, the
    // form's scale, its fonts and tooltips, and its own message handling
    // (a frame passes its children's notifications on to it).
    bool Live() const { return !destroying_ && !ShellEnded(); }
    const Dpi& Scale() const { return dpi_; }
    HFONT FontFor(const platform::Font& font);
    void ApplyToolTip(const ControlView& view);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    static void RegisterFormClasses(const std::wstring& formClassName);
    static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void HandleCommand(WPARAM wParam, LPARAM lParam);
    LRESULT ColorOf(HDC dc, HWND control);
    bool ShellEnded() const;

    ControlView* ViewOf(const Control* control) const;
    ControlView* ViewOfWindow(HWND window) const;
    void CreateView(Control* control);
    void FormChanged(FormProperty property);

    void ApplyFormBounds();
    void ReportBounds();
    void RebuildMenu();
    bool UpdateMenuItem(const MenuItem& item);
    HMENU BuildMenu(const MenuItem* parent, bool bar);
    void DpiChanged();
    friend class FormDropTarget;

    Win32Shell& shell_;
    Form& form_;
    HWND window_ = nullptr;
    HWND toolTip_ = nullptr;
    HMENU menu_ = nullptr;
    HBRUSH formBrush_ = nullptr;
    FormDropTarget* dropTarget_ = nullptr;  // COM object, reference counted
    Dpi dpi_;
    bool destroying_ = false;
    bool applyingBounds_ = false;
    std::vector<std::unique_ptr<ControlView>> views_;
    std::size_t controlIds_ = 0;  // command id = kFirstControlId + the control's place in the form
    std::vector<MenuItem*> menuItems_;  // command id = kFirstMenuId + index
    std::map<std::tuple<std::u16string, int, bool>, HFONT> fonts_;
};

}  // namespace platform::win32
