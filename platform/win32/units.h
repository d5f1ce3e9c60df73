#pragma once

// Twips (1/1440 inch) of the models against the pixels of one monitor, and
// the models' colour values against COLORREF.

#include <windows.h>

#include <string>

#include "platform/forms.h"

namespace platform::win32 {

// The scale of one window: dots per inch of the monitor it is on.
struct Dpi {
    int x = 96;
    int y = 96;
    int TwipsPerPixelX() const { return 1440 / (x > 0 ? x : 96); }
    int TwipsPerPixelY() const { return 1440 / (y > 0 ? y : 96); }
    // Rounded to the nearest pixel, so a twips value written back reads the same.
    int ToPixelsX(int twips) const { return MulDiv(twips, x, 1440); }
    int ToPixelsY(int twips) const { return MulDiv(twips, y, 1440); }
    int ToTwipsX(int pixels) const { return MulDiv(pixels, 1440, x); }
    int ToTwipsY(int pixels) const { return MulDiv(pixels, 1440, y); }
};

// The window's monitor DPI (per-monitor aware systems), else the screen's.
Dpi DpiOfWindow(HWND window);
// The system's DPI, fixed for the session (the primary screen's at logon).
Dpi ScreenDpi();

// A form's outer rectangle in twips and in pixels. The position goes by one
// fixed DPI for the whole desktop, so a stored placement reads back the same
// whichever monitor the window is on; the size goes by the DPI of the
// window's own monitor, so the form keeps its size in inches there.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const TwipsRect&) const = default;
};
RECT PlacementToPixels(const TwipsRect& twips, Dpi position, Dpi size);
TwipsRect PlacementToTwips(const RECT& pixels, Dpi position, Dpi size);

// &H800000xx system colours through GetSysColor; RGB values as they are
// (the model's &H00BBGGRR is COLORREF's layout).
COLORREF ResolveColor(Color color);

// A window's whole text (title, edit contents, caption).
std::wstring WindowTextOf(HWND window);

// The Shift/Ctrl/Alt mask of the models from the keyboard state now, and
// from a mouse message's key flags.
int KeyShiftMask();
int MouseShiftMask(WPARAM keyFlags);

}  // namespace platform::win32
