#pragma once

// Helpers of the Windows shell tests: a shell with one form shown, and a
// bounded wait that lets the message loop run.

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/shell.h"

namespace platform::win32::testing {

// Lets pending events run until `done` holds, at most `limitMs`; a hung
// wait ends the test with a failure instead of a hang.
inline bool PumpUntil(Win32Shell& shell, const std::function<bool()>& done, DWORD limitMs = 5000) {
    const ULONGLONG end = GetTickCount64() + limitMs;
    while (!done()) {
        if (GetTickCount64() > end) return false;
        shell.DoEvents();
        if (done()) return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return true;
}

// A file's bytes; empty when it cannot be read.
inline std::string ReadWholeFile(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes;
    char buffer[4096];
    DWORD read = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &read, nullptr) && read > 0) bytes.append(buffer, read);
    CloseHandle(file);
    return bytes;
}

// A menu item's text by position ("-" for a separator).
inline std::wstring MenuText(HMENU menu, UINT position) {
    wchar_t text[256] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STRING | MIIM_FTYPE;
    info.dwTypeData = text;
    info.cch = 255;
    if (!GetMenuItemInfoW(menu, position, TRUE, &info)) return L"<unreadable>";
    if (info.fType & MFT_SEPARATOR) return L"-";
    return text;
}

// The command id of the menu item at this position.
inline UINT MenuId(HMENU menu, UINT position) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_ID;
    GetMenuItemInfoW(menu, position, TRUE, &info);
    return info.wID;
}

// Writes the bytes as the whole file (created or replaced).
inline bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
    CloseHandle(file);
    return ok;
}

// A path of the build tree as Wine shows the Unix root (drive Z:).
inline std::wstring UnixPathUnderWine(const char* unixPath) {
    std::wstring path = L"Z:";
    for (const char* p = unixPath; *p; ++p) path.push_back(*p == '/' ? L'\\' : static_cast<wchar_t>(*p));
    return path;
}

// The lParam of a key message as the keyboard driver makes it.
inline LPARAM KeyData(UINT vk, bool alt = false, bool up = false) {
    LPARAM data = 1 | (static_cast<LPARAM>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16);
    if (alt) data |= LPARAM{1} << 29;
    if (up) data |= (LPARAM{1} << 30) | (LPARAM{1} << 31);
    return data;
}

// Bounded wait of a test that runs no window of its own, looking every 50 ms.
inline bool WaitUntil(const std::function<bool()>& done, DWORD limitMs = 10000) {
    const ULONGLONG end = GetTickCount64() + limitMs;
    while (!done()) {
        if (GetTickCount64() > end) return done();
        Sleep(50);
    }
    return true;
}

// The control that has the keyboard focus in the thread of `window` (also
// another program's); nullptr when none.
inline HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus : nullptr;
}

// A window's text as it answers WM_GETTEXT (GetWindowText does not ask
// another program's controls).
inline std::wstring TextOf(HWND window) {
    wchar_t text[256] = {};
    DWORD_PTR length = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &length);
    return text;
}

// One key pressed and released, posted to `window` as the keyboard driver
// posts it to the focused control; with `alt`, as a system key with Alt
// held (the context bit that tells it).
inline void PostKeyPress(HWND window, UINT vk, bool alt = false) {
    PostMessageW(window, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, KeyData(vk, alt));
    PostMessageW(window, alt ? WM_SYSKEYUP : WM_KEYUP, vk, KeyData(vk, alt, true));
}

// A click with the left button inside `window`, as the mouse posts it.
inline void PostClick(HWND window) {
    const LPARAM at = MAKELPARAM(4, 4);
    PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(window, WM_LBUTTONUP, 0, at);
}

// Text typed key by key into `window`, as the keyboard driver posts the
// keys: down and up, the character made from them by the window's own
// message loop (TranslateMessage). A character that needs Shift comes as
// the character message alone (posted keys leave the Shift state alone).
inline void PostTyped(HWND window, std::wstring_view text) {
    for (const wchar_t c : text) {
        const SHORT scan = VkKeyScanW(c);
        const UINT vk = LOBYTE(scan);
        if (HIBYTE(scan) != 0) {
            PostMessageW(window, WM_CHAR, c, KeyData(vk));
            continue;
        }
        PostMessageW(window, WM_KEYDOWN, vk, KeyData(vk));
        PostMessageW(window, WM_KEYUP, vk, KeyData(vk, false, true));
    }
}

}  // namespace platform::win32::testing
