#pragma once

// Translations between the models' values and Qt's: texts, colours, twips,
// fonts and key codes.

#include <QColor>
#include <QFont>
#include <QString>

#include <string>
#include <string_view>

#include "platform/forms.h"

class QKeyEvent;

namespace platform::qt {

inline QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::u16string FromQString(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

// &H00BBGGRR, with the &H800000xx system colours taken from the palette.
QColor ToQColor(Color color);
// "#rrggbb" for style sheets.
QString ColorName(Color color);

// Twips and pixels by the screen's real logical DPI (twips are 1/1440 inch).
struct Units {
    double dpiX = 96;
    double dpiY = 96;
    int ToPixelsX(int twips) const;
    int ToPixelsY(int twips) const;
    int ToTwipsX(int pixels) const;
    int ToTwipsY(int pixels) const;
};
// The primary screen's units.
Units ScreenUnits();

// The font by name and size; a name the machine lacks falls back to an
// installed Japanese font, so the texts still render.
QFont ToQFont(const Font& font);
// The Japanese family used for missing names (empty when none is installed):
// a fixed-pitch gothic for a fixed-pitch design font ("ＭＳ ゴシック", where a
// half-width letter is half the height, as the forms' sizes assume), else a
// proportional one.
QString FallbackJapaneseFamily(bool fixedPitch = false);
// Whether a design font name is a fixed-pitch one.
bool IsFixedPitchDesignFont(std::u16string_view name);

// A key as the models number it (the Windows virtual-key codes); 0 when the
// key has no number there. And the Shift/Ctrl/Alt mask.
int ToKeyCode(const QKeyEvent& event);
// The way back: the Qt key of one of those codes (the unshifted key where two
// share a code); 0 for a code ToKeyCode never gives.
int ToQtKey(int code);
int ToShiftMask(Qt::KeyboardModifiers modifiers);
// The mouse button as the models number it; 0 for the others.
int ToModelButton(Qt::MouseButton button);

}  // namespace platform::qt
