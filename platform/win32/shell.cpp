#include "platform/win32/shell.h"

#include <commctrl.h>
#include <ole2.h>

#include <vector>

#include "platform/grid.h"
#include "platform/win32/browser.h"
#include "platform/win32/form_window.h"
#include "platform/win32/units.h"

namespace platform::win32 {

namespace {

constexpr const wchar_t* kMessageClassName = L"ZelkShellMessages";

bool IsKeyMessage(UINT message) {
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_KEYUP || message == WM_SYSKEYUP || message == WM_CHAR;
}

}  // namespace

Win32Shell::Win32Shell(std::wstring formClassName) : formClassName_(std::move(formClassName)) {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    // The browser control needs a single-threaded apartment with OLE; without
    // it the browser area stays empty and everything else works.
    oleReady_ = SUCCEEDED(OleInitialize(nullptr));
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &Win32Shell::MessageWindowProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kMessageClassName;
        return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    messageWindow_ = CreateWindowExW(0, kMessageClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (messageWindow_ != nullptr) SetWindowLongPtrW(messageWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32Shell::~Win32Shell() {
    ended_ = true;
    for (auto& [timer, id] : timerIds_) KillTimer(messageWindow_, id);
    timers_.clear();
    timerIds_.clear();
    forms_.clear();  // the forms outlive no window of theirs
    closed_.clear();
    if (messageWindow_ != nullptr) DestroyWindow(messageWindow_);
    BrowserHost::FinishDeferredCloses();  // before OLE goes
    // The end of the program leaves no quit message behind for a later
    // shell on this thread.
    MSG quit;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    if (oleReady_) OleUninitialize();
}

FormWindow* Win32Shell::FormOfWindow(HWND window) const {
    if (window == nullptr) return nullptr;
    for (const auto& [form, formWindow] : forms_) {
        if (formWindow->Window() == window) return formWindow.get();
    }
    return nullptr;
}

HWND Win32Shell::NativeWindowOf(const Form& form) const {
    auto it = forms_.find(&form);
    return it == forms_.end() ? nullptr : it->second->Window();
}

HWND Win32Shell::NativeControl(const Control& control) const {
    auto it = forms_.find(&control.Parent());
    return it == forms_.end() ? nullptr : it->second->NativeControl(&control);
}

GridView* Win32Shell::GridViewOf(const Control& grid) const {
    auto it = forms_.find(&grid.Parent());
    return it == forms_.end() ? nullptr : it->second->GridOf(&grid);
}

BrowserHost* Win32Shell::BrowserHostOf(const Control& browser) const {
    auto it = forms_.find(&browser.Parent());
    return it == forms_.end() ? nullptr : it->second->BrowserOf(&browser);
}

void Win32Shell::CreateForm(Form& form) {
    if (forms_.count(&form) != 0) return;
    forms_[&form] = std::make_unique<FormWindow>(*this, form);
}

void Win32Shell::ShowForm(Form& form, ShowMode mode, Form* owner) {
    auto it = forms_.find(&form);
    if (it == forms_.end()) return;
    FormWindow* window = it->second.get();
    window->Show(mode, owner);
    if (mode != ShowMode::Modal) return;
    // A modal form: its owner (or every other window of ours) takes no input
    // until the form is hidden or unloaded.
    std::vector<HWND> disabled;
    for (auto& [other, otherWindow] : forms_) {
        if (other == &form) continue;
        if (owner != nullptr && other != owner) continue;
        HWND native = otherWindow->Window();
        if (native != nullptr && IsWindowEnabled(native)) {
            EnableWindow(native, FALSE);
            disabled.push_back(native);
        }
    }
    // The show returns as soon as the form is hidden or gone, before any
    // other message is handled.
    const auto over = [this, &form] { return ended_ || !form.IsLoaded() || !form.Visible(); };
    while (!over()) {
        if (!PumpPending(over)) break;
        if (over()) break;
        FlushGridPaints();
        WaitMessage();
    }
    for (HWND native : disabled) {
        if (IsWindow(native)) EnableWindow(native, TRUE);
    }
    if (owner != nullptr && !ended_) {
        if (HWND ownerWindow = NativeWindowOf(*owner)) SetActiveWindow(ownerWindow);
    }
}

void Win32Shell::HideForm(Form& form) {
    auto it = forms_.find(&form);
    if (it != forms_.end()) it->second->Hide();
}

void Win32Shell::DestroyForm(Form& form) {
    auto it = forms_.find(&form);
    if (it == forms_.end()) return;
    // From the form's destructor its controls are gone already: they have
    // left the form's list, so no observer or engine may be told then.
    const bool modelAlive = !form.Controls().empty() || !form.IsLoaded();
    std::unique_ptr<FormWindow> window = std::move(it->second);
    forms_.erase(it);
    window->Destroy(modelAlive);
    closed_.push_back(std::move(window));
}

void Win32Shell::TimerChanged(Timer& timer) {
    auto known = timerIds_.find(&timer);
    if (!timer.Running()) {
        if (known != timerIds_.end()) {
            KillTimer(messageWindow_, known->second);
            timers_.erase(known->second);
            timerIds_.erase(known);
        }
        return;
    }
    UINT_PTR id = 0;
    if (known != timerIds_.end()) {
        id = known->second;
    } else {
        id = nextTimerId_++;
        timerIds_[&timer] = id;
        timers_[id] = &timer;
    }
    // Setting an existing timer again restarts its countdown.
    SetTimer(messageWindow_, id, static_cast<UINT>(timer.Interval()), nullptr);
}

void Win32Shell::TimerRemoved(Timer& timer) {
    auto known = timerIds_.find(&timer);
    if (known == timerIds_.end()) return;
    KillTimer(messageWindow_, known->second);
    timers_.erase(known->second);
    timerIds_.erase(known);
}

LRESULT CALLBACK Win32Shell::MessageWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* shell = reinterpret_cast<Win32Shell*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (shell != nullptr && message == WM_TIMER) {
        if (shell->ended_) return 0;
        auto it = shell->timers_.find(static_cast<UINT_PTR>(wParam));
        if (it != shell->timers_.end()) it->second->DispatchTimer();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool Win32Shell::PreviewKey(MSG& message) {
    if (!IsKeyMessage(message.message)) return false;
    FormWindow* formWindow = FormOfWindow(GetAncestor(message.hwnd, GA_ROOT));
    if (formWindow == nullptr) return false;
    if (ended_) return true;
    Form& form = formWindow->Model();
    Control* target = formWindow->ControlOf(message.hwnd);
    int shift = KeyShiftMask();
    if ((message.message == WM_SYSKEYDOWN || message.message == WM_SYSKEYUP) && (message.lParam & (1 << 29))) shift |= kAltMask;
    // A handler may unload the form or end the program: then the key is spent.
    auto gone = [&] {
        auto it = forms_.find(&form);
        return ended_ || it == forms_.end() || it->second.get() != formWindow;
    };
    switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const int keyCode = static_cast<int>(message.wParam);
        formWindow->SyncSelection(target);
        const int left = form.DispatchKeyDown(target, keyCode, shift);
        if (gone()) return true;
        if ((shift & kAltMask) != 0 && (shift & kCtrlMask) == 0) {
            // The handlers cannot swallow the access-key share of Alt+letter:
            // a button with that access key is pressed, else the menu bar
            // gets the key (the system's menu handling).
            Control* pressed = form.AccessKeyTarget(keyCode);
            if (pressed == nullptr) return false;
            if (pressed->CanFocus()) pressed->SetFocus();
            if (!gone()) pressed->DispatchClick();
            return true;
        }
        if (left == 0) return true;
        if (target != nullptr && target->Kind() == ControlKind::TextBox && left == keys::kDelete) return true;  // the model deleted
        if (left == keys::kTab && (shift & (kCtrlMask | kAltMask)) == 0) {
            // Inside the page Tab goes from link to link and field to field;
            // only past the page's last one does it reach the next control.
            if (target != nullptr && target->Kind() == ControlKind::Browser) {
                if (BrowserHost* host = formWindow->BrowserOf(target); host && host->TranslateKey(message)) return true;
            }
            formWindow->FocusNext(target, (shift & kShiftMask) != 0);
            return true;
        }
        message.wParam = static_cast<WPARAM>(left);
        return false;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        const int left = form.DispatchKeyUp(target, static_cast<int>(message.wParam), shift);
        if (gone() || left == 0) return true;
        message.wParam = static_cast<WPARAM>(left);
        return false;
    }
    case WM_CHAR: {
        const auto typed = static_cast<char16_t>(message.wParam);
        if (typed == u'\t') return true;  // tab moved the focus at its key-down
        // A key-down handler may have moved the focus: the character goes where it is now.
        if (Control* active = form.ActiveControl(); active != nullptr && formWindow->NativeControl(active) != nullptr) target = active;
        formWindow->SyncSelection(target);
        const char16_t applied = form.DispatchKeyPress(target, typed);
        if (gone() || applied == 0) return true;
        // A text box applied the character itself (the model edits, the widget
        // shows); other control characters (copy, paste, select all) go on.
        if (target != nullptr && target->Kind() == ControlKind::TextBox && TextBoxTakesCharacter(applied)) {
            return true;
        }
        message.wParam = applied;
        return false;
    }
    default:
        return false;
    }
}

void Win32Shell::ProcessMessage(MSG& message) {
    ++dispatchDepth_;
    Dispatch(message);
    if (--dispatchDepth_ == 0) closed_.clear();
}

void Win32Shell::Dispatch(MSG& message) {
    if (PreviewKey(message)) return;
    if (IsKeyMessage(message.message)) {
        if (FormWindow* formWindow = FormOfWindow(GetAncestor(message.hwnd, GA_ROOT))) {
            Control* target = formWindow->ControlOf(message.hwnd);
            if (target != nullptr && target->Kind() == ControlKind::Browser) {
                if (BrowserHost* host = formWindow->BrowserOf(target); host && host->TranslateKey(message)) return;
            }
        }
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

bool Win32Shell::PumpPending(const std::function<bool()>& stop) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            ended_ = true;
            return false;
        }
        ProcessMessage(message);
        if (ended_) return false;
        if (stop && stop()) return true;
    }
    return true;
}

void Win32Shell::FlushGridPaints() {
    std::vector<FormWindow*> windows;
    for (auto& [form, window] : forms_) windows.push_back(window.get());
    for (FormWindow* window : windows) {
        if (FormOfWindow(window->Window()) == window) window->FlushGridPaints();
    }
}

int Win32Shell::Run() {
    closed_.clear();
    const auto over = [this] { return ended_ || forms_.empty(); };
    while (!over()) {
        if (!PumpPending(over)) break;
        if (ended_ || forms_.empty()) break;
        FlushGridPaints();
        WaitMessage();
    }
    return 0;
}

void Win32Shell::DoEvents() {
    if (dispatchDepth_ == 0) closed_.clear();
    if (ended_) return;
    PumpPending();
    if (!ended_) FlushGridPaints();
}

ScreenInfo Win32Shell::Screen() const {
    const Dpi dpi = ScreenDpi();
    ScreenInfo info;
    info.width = dpi.ToTwipsX(GetSystemMetrics(SM_CXSCREEN));
    info.height = dpi.ToTwipsY(GetSystemMetrics(SM_CYSCREEN));
    info.twipsPerPixelX = dpi.TwipsPerPixelX();
    info.twipsPerPixelY = dpi.TwipsPerPixelY();
    return info;
}

WindowHandle Win32Shell::WindowOf(const Form& form) const {
    return static_cast<WindowHandle>(reinterpret_cast<UINT_PTR>(NativeWindowOf(form)));
}

void Win32Shell::EndSession() {
    if (ended_) return;
    std::vector<Form*> forms;
    for (auto& [form, window] : forms_) forms.push_back(const_cast<Form*>(form));
    for (Form* form : forms) {
        if (!ended_ && forms_.count(form) != 0) form->DispatchEndSession();
    }
    EndProgram();
}

void Win32Shell::EndProgram() {
    if (ended_) return;
    ended_ = true;
    for (auto& [timer, id] : timerIds_) KillTimer(messageWindow_, id);
    timers_.clear();
    timerIds_.clear();
    PostQuitMessage(0);  // also ends a system modal loop (a message box) in progress
}

}  // namespace platform::win32
