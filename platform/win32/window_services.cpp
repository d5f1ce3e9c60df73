#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <map>

#include "platform/win32/window_services.h"
#include "platform/win32/units.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {

namespace {

HWND ToWindow(WindowHandle handle) { return reinterpret_cast<HWND>(static_cast<UINT_PTR>(handle)); }
WindowHandle ToHandle(HWND window) { return static_cast<WindowHandle>(reinterpret_cast<UINT_PTR>(window)); }

// The services object of a hooked window, and the procedure the hook passes
// messages on to. The second outlives a hook removed while another subclass
// sits above ours, so the window keeps its own procedure.
constexpr const wchar_t* kHookProperty = L"ZelkMessageHook";
constexpr const wchar_t* kPreviousProperty = L"ZelkMessageHookPrevious";

// How long keystrokes may take to reach the window in front, and a window
// to come to the front.
constexpr ULONGLONG kKeysTakenMs = 2000;
constexpr ULONGLONG kFrontTakenMs = 1000;

bool IsExtendedKey(WORD key) {
    switch (key) {
    case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_INSERT: case VK_DELETE:
    case VK_DIVIDE: case VK_NUMLOCK: case VK_RCONTROL: case VK_RMENU: case VK_LWIN: case VK_RWIN: case VK_APPS: case VK_SNAPSHOT:
        return true;
    default:
        return false;
    }
}

void AddKey(std::vector<INPUT>& inputs, WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = (up ? KEYEVENTF_KEYUP : 0) | (IsExtendedKey(key) ? KEYEVENTF_EXTENDEDKEY : 0);
    inputs.push_back(input);
}

// Where the keys show as they are typed: the focus of the window's thread,
// else the window itself.
HWND TypingWindow(HWND front, DWORD thread) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (GetGUIThreadInfo(thread, &info) && info.hwndFocus != nullptr && IsWindowVisible(info.hwndFocus)) return info.hwndFocus;
    return front;
}

// Asks the window to paint one pixel of itself again, nothing erased. Every
// Windows-like system hands a thread its paint messages only after its
// pending input (sent messages, posted ones, input, then paint), so once
// that pixel is painted, the thread has read every key sent before the
// request. A key state read through a shared input would not do: systems
// differ in how they keep it (toggle bits, keys let go when a menu opens).
bool RequestPaint(HWND window) {
    RECT client{};
    if (!IsWindowVisible(window) || IsIconic(window) || !GetClientRect(window, &client) || IsRectEmpty(&client)) return false;
    const RECT pixel{client.left, client.top, client.left + 1, client.top + 1};
    return RedrawWindow(window, &pixel, nullptr, RDW_INVALIDATE | RDW_NOERASE | RDW_NOCHILDREN) != FALSE;
}

// Whether nothing of the window waits to be painted; a window gone has been
// handled by its thread too.
bool IsPainted(HWND window) { return !IsWindow(window) || GetUpdateRect(window, nullptr, FALSE) == FALSE; }

// Whether `window` is in front: itself, or a window it owns (its dialog).
bool IsInFront(HWND window) {
    for (HWND front = GetForegroundWindow(); front != nullptr; front = GetWindow(front, GW_OWNER)) {
        if (front == window) return true;
    }
    return false;
}

// The mandatory integrity level of a process; nullopt when it cannot be
// read, `denied` set when the system refused us.
std::optional<DWORD> IntegrityOf(HANDLE process, bool& denied) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) {
        denied = GetLastError() == ERROR_ACCESS_DENIED;
        return std::nullopt;
    }
    std::optional<DWORD> level;
    DWORD size = 0;
    GetTokenInformation(token, TokenIntegrityLevel, nullptr, 0, &size);
    if (size > 0) {
        std::vector<unsigned char> buffer(size);
        if (GetTokenInformation(token, TokenIntegrityLevel, buffer.data(), size, &size)) {
            const auto* label = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(buffer.data());
            const PUCHAR count = GetSidSubAuthorityCount(label->Label.Sid);
            if (count != nullptr && *count > 0) level = *GetSidSubAuthority(label->Label.Sid, *count - 1);
        }
    }
    CloseHandle(token);
    return level;
}

}  // namespace

bool AllowCopyDataFromLowerRights(HWND window) {
    return window != nullptr && ChangeWindowMessageFilterEx(window, WM_COPYDATA, MSGFLT_ALLOW, nullptr) != FALSE;
}

bool RunsWithHigherRights(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == 0 || processId == GetCurrentProcessId()) return false;
    // Limited query rights open even a logbook that runs elevated; its token,
    // whose integrity level is compared with ours, may still be closed to us.
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
    bool denied = false;
    const std::optional<DWORD> theirs = IntegrityOf(process, denied);
    CloseHandle(process);
    bool ownDenied = false;
    const std::optional<DWORD> ours = IntegrityOf(GetCurrentProcess(), ownDenied);
    if (!theirs) return denied;  // an elevated program's token is closed to us
    return ours && *theirs > *ours;
}

std::vector<INPUT> KeyInputs(const std::vector<KeyStroke>& keys) {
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
    return inputs;
}

Win32WindowServices::~Win32WindowServices() {
    for (auto& [window, hooked] : hooks_) {
        if (!IsWindow(window)) continue;
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) == &Win32WindowServices::HookProc) {
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hooked.previous));
            RemovePropW(window, kPreviousProperty);
        }
        RemovePropW(window, kHookProperty);  // a hook left in the chain only passes messages on
    }
}

void Win32WindowServices::LetEventsRun() {
    if (shell_ != nullptr) {
        shell_->DoEvents();
        return;
    }
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool Win32WindowServices::WaitFor(const std::function<bool()>& done, ULONGLONG limitMs) {
    const ULONGLONG end = GetTickCount64() + limitMs;
    while (!done()) {
        if (GetTickCount64() >= end) return false;
        LetEventsRun();
        if (done()) return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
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

namespace {

// One copy-data send on a thread of its own, so that the window's thread
// repaints while it waits.
struct CopyDataSend {
    HWND target = nullptr;
    WPARAM from = 0;
    COPYDATASTRUCT data{};
    DWORD_PTR result = 0;
    BOOL answered = FALSE;
    DWORD error = ERROR_SUCCESS;

    // A peer that does not answer in time counts as no answer.
    void Run() {
        SetLastError(ERROR_SUCCESS);
        answered = SendMessageTimeoutW(target, WM_COPYDATA, from, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL | SMTO_ABORTIFHUNG,
                                       static_cast<UINT>(kSendTimeoutMs), &result);
        error = GetLastError();
    }
    static DWORD WINAPI Thread(void* send) {
        static_cast<CopyDataSend*>(send)->Run();
        return 0;
    }
};

}  // namespace

std::optional<std::int64_t> Win32WindowServices::SendCopyData(WindowHandle to, const CopyDataMessage& message) {
    HWND target = ToWindow(to);
    if (target == nullptr || !IsWindow(target)) {
        failure_ = WindowFailure::NoWindow;
        return std::nullopt;
    }
    CopyDataSend send;
    send.target = target;
    send.from = static_cast<WPARAM>(message.from);
    send.data.dwData = static_cast<ULONG_PTR>(message.tag);
    send.data.cbData = static_cast<DWORD>(message.bytes.size());
    send.data.lpData = const_cast<char*>(message.bytes.data());
    HANDLE thread = GetWindowThreadProcessId(target, nullptr) == GetCurrentThreadId()
                        ? nullptr  // our own window answers at once
                        : CreateThread(nullptr, 0, &CopyDataSend::Thread, &send, 0, nullptr);
    if (thread == nullptr) {
        send.Run();
    } else {
        // While the send waits, messages sent to our own windows are handled
        // (nested, as SendMessage does) and our windows repaint; input,
        // timers and posted messages wait for the end, as in a fetch.
        while (MsgWaitForMultipleObjectsEx(1, &thread, 50, QS_PAINT | QS_SENDMESSAGE, 0) != WAIT_OBJECT_0) {
            MSG pending;
            while (PeekMessageW(&pending, nullptr, 0, 0, PM_REMOVE | PM_QS_PAINT)) DispatchMessageW(&pending);
        }
        CloseHandle(thread);
    }
    if (!send.answered) {
        // The message filter of a program with higher rights drops ours.
        failure_ = send.error == ERROR_ACCESS_DENIED ? WindowFailure::AccessDenied : WindowFailure::NoAnswer;
        return std::nullopt;
    }
    failure_ = WindowFailure::None;
    return static_cast<std::int64_t>(static_cast<LRESULT>(send.result));
}

bool Win32WindowServices::PostClose(WindowHandle window) {
    HWND native = ToWindow(window);
    return native != nullptr && IsWindow(native) && PostMessageW(native, WM_CLOSE, 0, 0) != FALSE;
}

bool Win32WindowServices::BringToFront(std::u16string_view title) {
    const std::wstring text = ToWide(title);
    HWND window = FindWindowW(nullptr, text.c_str());
    if (window == nullptr) {
        failure_ = WindowFailure::NoWindow;
        return false;
    }
    const DWORD self = GetCurrentThreadId();
    if (IsIconic(window)) {
        // Another program's window is restored without waiting for it (it may hang).
        if (GetWindowThreadProcessId(window, nullptr) == self) ShowWindow(window, SW_RESTORE);
        else ShowWindowAsync(window, SW_RESTORE);
    }
    if (!IsInFront(window)) {
        // The system hands the foreground on only from the thread that has the
        // foreground's input: share it for the call.
        HWND front = GetForegroundWindow();
        const DWORD frontThread = front != nullptr ? GetWindowThreadProcessId(front, nullptr) : 0;
        const bool attached = frontThread != 0 && frontThread != self && AttachThreadInput(self, frontThread, TRUE);
        BringWindowToTop(window);
        SetForegroundWindow(window);
        if (attached) AttachThreadInput(self, frontThread, FALSE);
    }
    if (!WaitFor([window] { return IsInFront(window); }, kFrontTakenMs)) {
        failure_ = RunsWithHigherRights(window) ? WindowFailure::AccessDenied : WindowFailure::NotInFront;
        return false;
    }
    failure_ = WindowFailure::None;
    return true;
}

bool Win32WindowServices::SendKeys(const std::vector<KeyStroke>& keys) {
    const std::vector<INPUT> inputs = KeyInputs(keys);
    if (inputs.empty()) {
        failure_ = WindowFailure::None;
        return true;
    }
    HWND front = GetForegroundWindow();
    if (front == nullptr) {
        failure_ = WindowFailure::NoWindow;
        return false;
    }
    if (RunsWithHigherRights(front)) {
        failure_ = WindowFailure::AccessDenied;  // the system would drop the input without a word
        return false;
    }
    SetLastError(ERROR_SUCCESS);
    const UINT sent = SendInput(static_cast<UINT>(inputs.size()), const_cast<INPUT*>(inputs.data()), sizeof(INPUT));
    const DWORD error = GetLastError();
    if (sent != inputs.size()) {
        failure_ = error == ERROR_ACCESS_DENIED ? WindowFailure::AccessDenied : WindowFailure::NoAnswer;
        return false;
    }
    // Taken: the window's thread has painted what was asked after the keys
    // (so it has read them), and a message sent then is answered (so it is
    // done with them and back at its message loop). A window takes messages
    // sent to it before its pending input, so the next copy-data text must
    // not go before this.
    HWND typing = TypingWindow(front, GetWindowThreadProcessId(front, nullptr));
    bool taken = RequestPaint(typing) && WaitFor([typing] { return IsPainted(typing); }, kKeysTakenMs);
    if (taken && GetWindowThreadProcessId(front, nullptr) != GetCurrentThreadId()) {
        DWORD_PTR ignored = 0;
        taken = SendMessageTimeoutW(front, WM_NULL, 0, 0, SMTO_NORMAL | SMTO_ABORTIFHUNG, kKeysTakenMs, &ignored) != 0;
    }
    failure_ = taken ? WindowFailure::None : WindowFailure::NoAnswer;
    return taken;
}

bool Win32WindowServices::ProgramHoldsFocus() {
    // The foreground window is one of ours: any window of this process, the
    // main window, a dialog or a message box.
    HWND front = GetForegroundWindow();
    if (front == nullptr) return false;
    DWORD process = 0;
    GetWindowThreadProcessId(front, &process);
    return process == GetCurrentProcessId();
}

bool Win32WindowServices::SetTopMost(WindowHandle window, bool topMost) {
    HWND native = ToWindow(window);
    if (native == nullptr || !IsWindow(native)) return false;
    return SetWindowPos(native, topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE) != FALSE;
}

LRESULT CALLBACK Win32WindowServices::HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto previous = reinterpret_cast<WNDPROC>(GetPropW(window, kPreviousProperty));
    if (previous == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    auto* self = static_cast<Win32WindowServices*>(GetPropW(window, kHookProperty));
    if (message == WM_NCDESTROY) {
        // The window goes: put its own procedure back before it is gone.
        if (self != nullptr) self->hooks_.erase(window);
        RemovePropW(window, kHookProperty);
        RemovePropW(window, kPreviousProperty);
        if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) == &Win32WindowServices::HookProc) {
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        }
        return CallWindowProcW(previous, window, message, wParam, lParam);
    }
    MessageHook hook;
    if (self != nullptr) {
        if (auto it = self->hooks_.find(window); it != self->hooks_.end()) hook = it->second.hook;  // a copy: the hook may remove itself
    }
    if (hook) {
        WindowMessage seen;
        bool known = true;
        switch (message) {
        case WM_COPYDATA: {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            if (data != nullptr && data->cbData > kMaxCopyDataBytes) return 0;  // refused unread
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
        default:
            known = false;
            break;
        }
        if (known) {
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
    if (const auto kept = reinterpret_cast<WNDPROC>(GetPropW(window, kPreviousProperty))) {
        // Our procedure is still in the window's chain (left there under a
        // later subclass): it takes the hook again, with its own previous procedure.
        SetPropW(window, kHookProperty, this);
        hooks_[window] = Hooked{kept, std::move(hook)};
        return true;
    }
    const auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC));
    if (current == nullptr) return false;
    SetPropW(window, kHookProperty, this);
    SetPropW(window, kPreviousProperty, reinterpret_cast<HANDLE>(current));
    const auto previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Win32WindowServices::HookProc)));
    if (previous == nullptr) {
        RemovePropW(window, kHookProperty);
        RemovePropW(window, kPreviousProperty);
        return false;
    }
    SetPropW(window, kPreviousProperty, reinterpret_cast<HANDLE>(previous));
    hooks_[window] = Hooked{previous, std::move(hook)};
    return true;
}

void Win32WindowServices::RemoveMessageHook(WindowHandle ownWindow) {
    HWND window = ToWindow(ownWindow);
    auto it = hooks_.find(window);
    if (it == hooks_.end()) return;
    if (!IsWindow(window)) {
        hooks_.erase(it);
        return;
    }
    if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) != &Win32WindowServices::HookProc) {
        // A later subclass calls ours: unhooking now would cut the chain, so
        // ours stays in it and only passes messages on.
        it->second.hook = nullptr;
        return;
    }
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.previous));
    RemovePropW(window, kHookProperty);
    RemovePropW(window, kPreviousProperty);
    hooks_.erase(it);
}

OsPlatform Win32WindowServices::QueryOsPlatform() {
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof(info);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // Only the platform family is read, which the version shims do not change.
    const BOOL known = GetVersionExW(&info);
#pragma GCC diagnostic pop
    if (!known) return OsPlatform::Win32s;  // the logbook access reads 0: "anything else"
    switch (info.dwPlatformId) {
    case VER_PLATFORM_WIN32_NT: return OsPlatform::WindowsNT;
    case VER_PLATFORM_WIN32_WINDOWS: return OsPlatform::Windows9x;
    default: return OsPlatform::Win32s;
    }
}

std::optional<std::u16string> Win32WindowServices::ModulePathOfWindow(WindowHandle window) {
    HWND native = ToWindow(window);
    if (native == nullptr || !IsWindow(native)) return std::nullopt;
    DWORD processId = 0;
    GetWindowThreadProcessId(native, &processId);
    if (processId == 0) return std::nullopt;
    // The image name needs only limited query rights, so it is read even from
    // a logbook that runs elevated, whose module list (memory read rights)
    // would be refused.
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
