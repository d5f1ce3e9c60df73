/*
 * Converts the models' twips and colours to Win32 pixels and COLORREF, and reads window text and
 * modifier keys. DpiOfWindow tries the window first and falls back to ScreenDpi, measured once;
 * the placement functions take both scales from their caller.
 */
#include "platform/win32/units.h"

namespace platform::win32 {

namespace {

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);

GetDpiForWindowFn DpiForWindowFunction() {
    // Present from Windows 10 1607; older systems scale by the screen's DPI.
    static const auto function = reinterpret_cast<GetDpiForWindowFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    return function;
}

}  // namespace

Dpi ScreenDpi() {
    // A DPI-aware program reads the system's DPI here, which stays as it was
    // at logon until the user logs on again.
    static const Dpi system = [] {
        Dpi dpi;
        if (HDC screen = GetDC(nullptr)) {
            dpi.x = GetDeviceCaps(screen, LOGPIXELSX);
            dpi.y = GetDeviceCaps(screen, LOGPIXELSY);
            ReleaseDC(nullptr, screen);
        }
        // Zero must not get through: the twips conversions divide by these values.
        if (dpi.x <= 0) dpi.x = 96;
        if (dpi.y <= 0) dpi.y = 96;
        return dpi;
    }();
    return system;
}

Dpi DpiOfWindow(HWND window) {
    if (window != nullptr) {
        if (auto function = DpiForWindowFunction()) {
            // Zero means the handle was not valid; the screen's DPI then serves instead.
            const UINT value = function(window);
            if (value > 0) return Dpi{static_cast<int>(value), static_cast<int>(value)};
        }
    }
    return ScreenDpi();
}

RECT PlacementToPixels(const TwipsRect& twips, Dpi position, Dpi size) {
    const int left = position.ToPixelsX(twips.left);
    const int top = position.ToPixelsY(twips.top);
    // Sizes scale apart from the position: with position at 96 DPI and size at 144, left 1440 and
    // width 2880 give right = 96 + 288 = 384.
    return RECT{left, top, left + size.ToPixelsX(twips.width), top + size.ToPixelsY(twips.height)};
}

TwipsRect PlacementToTwips(const RECT& pixels, Dpi position, Dpi size) {
    return TwipsRect{position.ToTwipsX(pixels.left), position.ToTwipsY(pixels.top), size.ToTwipsX(pixels.right - pixels.left),
                     size.ToTwipsY(pixels.bottom - pixels.top)};
}

COLORREF ResolveColor(Color color) {
    // The low byte is the GetSysColor index: &H8000000F asks for 15.
    if (IsSystemColor(color)) return GetSysColor(static_cast<int>(color & 0xFFu));
    return static_cast<COLORREF>(color & 0x00FFFFFFu);
}

std::wstring WindowTextOf(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    // The count passed includes the terminating null, the count returned does not, so the resize
    // drops it.
    const int read = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(read > 0 ? read : 0));
    return text;
}

int KeyShiftMask() {
    int mask = 0;
    // The high bit marks a key as down, making the SHORT negative.
    if (GetKeyState(VK_SHIFT) < 0) mask |= kShiftMask;
    if (GetKeyState(VK_CONTROL) < 0) mask |= kCtrlMask;
    if (GetKeyState(VK_MENU) < 0) mask |= kAltMask;
    return mask;
}

int MouseShiftMask(WPARAM keyFlags) {
    int mask = 0;
    if (keyFlags & MK_SHIFT) mask |= kShiftMask;
    if (keyFlags & MK_CONTROL) mask |= kCtrlMask;
    // Mouse key flags carry no Alt bit.
    if (GetKeyState(VK_MENU) < 0) mask |= kAltMask;
    return mask;
}

}  // namespace platform::win32
