#include <windows.h>

#include <psapi.h>

#include "platform/win32/facilities.h"
#include "platform/win32/units.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {

namespace {

HWND ToWindow(WindowHandle handle) { return reinterpret_cast<HWND>(static_cast<UINT_PTR>(handle)); }
WindowHandle ToHandle(HWND window) { return static_cast<WindowHandle>(reinterpret_cast<UINT_PTR>(window)); }

constexpr const wchar_t* kHookProperty = L"ZelkMessageHook";

void AddKey(std::vector<INPUT>& inputs, WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
}

}  // namespace

Win32WindowServices::~Win32WindowServices() {
    while (!hooks_.empty()) RemoveMessageHook(ToHandle(hooks_.begin()->first));
}

WindowHandle Win32WindowServices::FindWindowByClass(std::u16string_view className) {
    const std::wstring name = ToWide(className);
    return ToHandle(FindWindowW(name.c_str(), nullptr));
}

WindowHandle Win32WindowServices::FindWindowByTitle(std::u16string_view title) {
    const std::wstring text = ToWide(title);
    return ToHandle(FindWindowW(nullptr, text.c_str()));
}

std::optional<std::u16string> Win32WindowServices::WindowTitle(WindowHandle window) {
    HWND native = ToWindow(window);
    if (native == nullptr || !IsWindow(native)) return std::nullopt;
    return FromWide(WindowTextOf(native));
}

bool Win32WindowServices::IsMinimized(WindowHandle window) { return IsIconic(ToWindow(window)) != FALSE; }

bool Win32WindowServices::Minimize(WindowHandle window) {
    HWND native = ToWindow(window);
    return native != nullptr && IsWindow(native) && CloseWindow(native) != FALSE;
}

std::optional<std::int64_t> Win32WindowServices::SendCopyData(WindowHandle to, const CopyDataMessage& message) {
    HWND target = ToWindow(to);
    if (target == nullptr || !IsWindow(target)) return std::nullopt;
    COPYDATASTRUCT data{};
    data.dwData = static_cast<ULONG_PTR>(message.tag);
    data.cbData = static_cast<DWORD>(message.bytes.size());
    data.lpData = const_cast<char*>(message.bytes.data());
    DWORD_PTR result = 0;
    // While we wait, messages sent to our own windows are handled (nested);
    // a peer that does not answer in time counts as no answer.
    if (!SendMessageTimeoutW(target, WM_COPYDATA, static_cast<WPARAM>(message.from), reinterpret_cast<LPARAM>(&data),
                             SMTO_NORMAL | SMTO_ABORTIFHUNG, kSendTimeoutMs, &result)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(static_cast<LRESULT>(result));
}

bool Win32WindowServices::PostClose(WindowHandle window) {
    HWND native = ToWindow(window);
    return native != nullptr && IsWindow(native) && PostMessageW(native, WM_CLOSE, 0, 0) != FALSE;
}

bool Win32WindowServices::BringToFront(std::u16string_view title) {
    const std::wstring text = ToWide(title);
    HWND window = FindWindowW(nullptr, text.c_str());
    if (window == nullptr) return false;
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);  // the system's focus rules decide whether it takes the keyboard
    return true;
}

bool Win32WindowServices::SendKeys(const std::vector<KeyStroke>& keys) {
    std::vector<INPUT> inputs;
    for (const KeyStroke& stroke : keys) {
        if (stroke.shift & kShiftMask) AddKey(inputs, VK_SHIFT, false);
        if (stroke.shift & kCtrlMask) AddKey(inputs, VK_CONTROL, false);
        if (stroke.shift & kAltMask) AddKey(inputs, VK_MENU, false);
        AddKey(inputs, static_cast<WORD>(stroke.keyCode), false);
        AddKey(inputs, static_cast<WORD>(stroke.keyCode), true);
        if (stroke.shift & kAltMask) AddKey(inputs, VK_MENU, true);
        if (stroke.shift & kCtrlMask) AddKey(inputs, VK_CONTROL, true);
        if (stroke.shift & kShiftMask) AddKey(inputs, VK_SHIFT, true);
    }
    if (inputs.empty()) return true;
    return SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

bool Win32WindowServices::SetTopMost(WindowHandle window, bool topMost) {
    HWND native = ToWindow(window);
    if (native == nullptr || !IsWindow(native)) return false;
    return SetWindowPos(native, topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE) != FALSE;
}

LRESULT CALLBACK Win32WindowServices::HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = static_cast<Win32WindowServices*>(GetPropW(window, kHookProperty));
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    auto it = self->hooks_.find(window);
    if (it == self->hooks_.end()) return DefWindowProcW(window, message, wParam, lParam);
    const WNDPROC previous = it->second.previous;
    WindowMessage seen;
    bool known = true;
    switch (message) {
    case WM_COPYDATA: {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        seen.kind = WindowMessage::Kind::CopyData;
        seen.copyData.from = static_cast<WindowHandle>(wParam);
        if (data != nullptr) {
            seen.copyData.tag = data->dwData;
            if (data->lpData != nullptr && data->cbData > 0) seen.copyData.bytes.assign(static_cast<const char*>(data->lpData), data->cbData);
        }
        break;
    }
    case WM_CLOSE:
        seen.kind = WindowMessage::Kind::Close;
        break;
    case WM_MOUSEWHEEL:
        seen.kind = WindowMessage::Kind::MouseWheel;
        seen.wheelDelta = GET_WHEEL_DELTA_WPARAM(wParam);
        break;
    case WM_NCDESTROY: {
        // The window goes: put its own procedure back before it is gone.
        self->hooks_.erase(it);
        RemovePropW(window, kHookProperty);
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        return CallWindowProcW(previous, window, message, wParam, lParam);
    }
    default:
        known = false;
        break;
    }
    if (known) {
        const MessageHook hook = it->second.hook;  // the hook may remove itself
        if (hook) {
            if (const auto answer = hook(seen)) return static_cast<LRESULT>(*answer);
        }
    }
    return CallWindowProcW(previous, window, message, wParam, lParam);
}

bool Win32WindowServices::InstallMessageHook(WindowHandle ownWindow, MessageHook hook) {
    HWND window = ToWindow(ownWindow);
    if (window == nullptr || !IsWindow(window)) return false;
    if (auto it = hooks_.find(window); it != hooks_.end()) {
        it->second.hook = std::move(hook);
        return true;
    }
    SetPropW(window, kHookProperty, this);
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32WindowServices::HookProc)));
    if (previous == nullptr) {
        RemovePropW(window, kHookProperty);
        return false;
    }
    hooks_[window] = Hooked{previous, std::move(hook)};
    return true;
}

void Win32WindowServices::RemoveMessageHook(WindowHandle ownWindow) {
    HWND window = ToWindow(ownWindow);
    auto it = hooks_.find(window);
    if (it == hooks_.end()) return;
    if (IsWindow(window)) {
        // Only while ours is the window's procedure; a later subclass keeps its own.
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) == &Win32WindowServices::HookProc) {
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.previous));
        }
        RemovePropW(window, kHookProperty);
    }
    hooks_.erase(it);
}

OsPlatform Win32WindowServices::QueryOsPlatform() { return OsPlatform::WindowsNT; }  // a 64-bit program runs on the NT line only

std::optional<std::u16string> Win32WindowServices::ModulePathOfWindow(WindowHandle window) {
    HWND native = ToWindow(window);
    if (native == nullptr || !IsWindow(native)) return std::nullopt;
    DWORD processId = 0;
    GetWindowThreadProcessId(native, &processId);
    if (processId == 0) return std::nullopt;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) return std::nullopt;
    std::wstring path(32768, L'\0');
    DWORD length = static_cast<DWORD>(path.size());
    const BOOL done = QueryFullProcessImageNameW(process, 0, path.data(), &length);
    CloseHandle(process);
    if (!done) return std::nullopt;
    path.resize(length);
    return FromWide(path);
}

std::optional<FileVersion> Win32WindowServices::FileVersionOf(std::u16string_view path) {
    const std::wstring file = ToWide(path);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0) return std::nullopt;
    std::vector<unsigned char> data(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return std::nullopt;
    VS_FIXEDFILEINFO* info = nullptr;
    UINT infoSize = 0;
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &infoSize) || info == nullptr || infoSize < sizeof(*info)) {
        return std::nullopt;
    }
    return FileVersion{static_cast<int>(HIWORD(info->dwFileVersionMS)), static_cast<int>(LOWORD(info->dwFileVersionMS)),
                        static_cast<int>(HIWORD(info->dwFileVersionLS)), static_cast<int>(LOWORD(info->dwFileVersionLS))};
}

}  // namespace platform::win32
