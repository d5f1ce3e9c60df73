#pragma once

// One form's native window and the native controls that render its
// control models. Internal to the shell.

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/browser.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/win32/browser.h"
#include "platform/win32/grid.h"
#include "platform/win32/units.h"

namespace platform::win32 {

class Win32Shell;
class FormDropTarget;

// What a text box's input-method mode does to the input method: its
// conversion mode with only the bits the mode means changed (romaji input
// and the rest kept), whether to write it, and whether the method is on.
struct ImeSetting {
    DWORD conversion = 0;
    bool open = true;
    bool setConversion = true;
};
ImeSetting ImeSettingFor(ImeMode mode, DWORD conversion);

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

private:
    struct View {
        Control* control = nullptr;
        HWND window = nullptr;
        HBRUSH brush = nullptr;
        COLORREF back = 0;
        COLORREF fore = 0;
        std::unique_ptr<GridView> grid;
        std::unique_ptr<BrowserHost> browser;
        HBITMAP picture = nullptr;
        bool updating = false;  // the shell writes the widget: its notifications are ours
    };

    static void RegisterFormClasses(const std::wstring& formClassName);
    static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK ControlSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR data);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleFrame(View& view, UINT message, WPARAM wParam, LPARAM lParam);
    void HandleCommand(WPARAM wParam, LPARAM lParam);
    LRESULT ColorOf(HDC dc, HWND control);
    void DrawButton(const DRAWITEMSTRUCT& item);
    bool Live() const { return !destroying_ && !ShellEnded(); }
    bool ShellEnded() const;

    View* ViewOf(const Control* control);
    const View* ViewOf(const Control* control) const;
    View* ViewOfWindow(HWND window);
    void CreateView(Control* control);
    void ControlChanged(View& view, Property property);
    void FormChanged(FormProperty property);

    void ApplyBounds(View& view);
    void ApplyFormBounds();
    void ReportBounds();
    void ApplyColors(View& view);
    void ApplyFont(View& view);
    void ApplyToolTip(View& view);
    void ApplyPanels(View& view);
    void ApplyItems(View& view);
    void ApplyPicture(View& view);
    void SetWidgetText(View& view, const std::u16string& text);
    void RebuildMenu();
    bool UpdateMenuItem(const MenuItem& item);
    HMENU BuildMenu(const MenuItem* parent, bool bar);
    HFONT FontFor(const platform::Font& font);
    void DpiChanged();
    void ApplyImeMode(View& view);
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
    std::vector<std::unique_ptr<View>> views_;
    std::vector<MenuItem*> menuItems_;  // command id = kFirstMenuId + index
    std::map<std::tuple<std::u16string, int, bool>, HFONT> fonts_;
};

}  // namespace platform::win32
