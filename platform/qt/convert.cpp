/*
 * Translates the model's colours, lengths, fonts and input codes to Qt's, and in part back again.
 * Colours, screen resolution and fonts are asked from the running application, so a
 * QGuiApplication has to exist first. A font passes through a check of what Qt would really use
 * and, if that differs, through the choice of a Japanese family, which is made once and kept. The
 * two key tables mirror each other, so a key added to one belongs in the other; both answer 0 for
 * what they do not know.
 */
#include "platform/qt/convert.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPalette>
#include <QScreen>

#include <cmath>

namespace platform::qt {

namespace {

QPalette::ColorRole SystemRole(unsigned index) {
    switch (index) {
    case 0x05: return QPalette::Base;             // window background
    case 0x08: return QPalette::Text;             // window text
    case 0x07: return QPalette::WindowText;       // menu text
    case 0x0D: return QPalette::Highlight;
    case 0x0E: return QPalette::HighlightedText;
    case 0x10: return QPalette::Mid;              // button shadow
    case 0x11: return QPalette::PlaceholderText;  // grey text
    case 0x12: return QPalette::ButtonText;
    case 0x14: return QPalette::Light;            // button highlight
    case 0x17: return QPalette::ToolTipText;
    case 0x18: return QPalette::ToolTipBase;
    default: return QPalette::Button;             // button face and the rest
    }
}

int Scale(int value, double numerator, double denominator) {
    return static_cast<int>(std::lround(value * numerator / denominator));
}

}  // namespace

QColor ToQColor(Color color) {
    // The palette is read at the time of the call. A colour converted earlier does not follow a
    // later change of theme.
    if (IsSystemColor(color)) return QGuiApplication::palette().color(SystemRole(color & 0xFFu));
    // Red is in the lowest byte and blue in the third, the reverse of QRgb: 0x0000FF is pure red
    // and gives (255, 0, 0).
    return QColor(static_cast<int>(color & 0xFFu), static_cast<int>((color >> 8) & 0xFFu), static_cast<int>((color >> 16) & 0xFFu));
}

// Gives the "#rrggbb" form that style sheets accept, so pure red becomes "#ff0000".
QString ColorName(Color color) { return ToQColor(color).name(QColor::HexRgb); }

// An inch has 1440 twips, so at 96 dpi 1440 twips are 96 pixels and one pixel is 15 twips. The
// axes are kept apart because their resolutions can differ.
int Units::ToPixelsX(int twips) const { return Scale(twips, dpiX, 1440); }
int Units::ToPixelsY(int twips) const { return Scale(twips, dpiY, 1440); }
int Units::ToTwipsX(int pixels) const { return Scale(pixels, 1440, dpiX); }
int Units::ToTwipsY(int pixels) const { return Scale(pixels, 1440, dpiY); }

Units ScreenUnits() {
    // The defaults of Units stay in place when there is no primary screen or when it reports a
    // resolution that is not positive.
    Units units;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        if (screen->logicalDotsPerInchX() > 0) units.dpiX = screen->logicalDotsPerInchX();
        if (screen->logicalDotsPerInchY() > 0) units.dpiY = screen->logicalDotsPerInchY();
    }
    return units;
}

bool IsFixedPitchDesignFont(std::u16string_view name) {
    // "ＭＳ ゴシック" and "ＭＳ 明朝" are fixed-pitch; "ＭＳ Ｐゴシック" and "ＭＳ Ｐ明朝" are not.
    for (std::u16string_view fixed : {u"ＭＳ ゴシック", u"ＭＳ 明朝", u"MS Gothic", u"MS Mincho"}) {
        // The whole name has to match, including case and full-width letters, so "ms gothic" is
        // not recognised.
        if (name == fixed) return true;
    }
    return false;
}

QString FallbackJapaneseFamily(bool fixedPitch) {
    // Takes the first preferred family that is installed, then any family with Japanese support,
    // and an empty string if there is none.
    static const auto choose = [](std::initializer_list<const char*> preferred) {
        const QStringList families = QFontDatabase::families(QFontDatabase::Japanese);
        for (const char* family : preferred) {
            if (families.contains(QString::fromLatin1(family))) return QString::fromLatin1(family);
        }
        return families.isEmpty() ? QString() : families.first();
    };
    // A gothic reads most like the forms' design fonts.
    static const QString proportional = choose({"IPAPGothic", "Noto Sans CJK JP", "IPAGothic", "Noto Sans JP"});
    // Both choices are made on the first call, whichever pitch is asked for, and kept until the
    // program ends. Fonts installed later are not noticed.
    static const QString fixed = choose({"IPAGothic", "Noto Sans Mono CJK JP", "IPAPGothic", "Noto Sans CJK JP"});
    return fixedPitch ? fixed : proportional;
}

QFont ToQFont(const Font& font) {
    QFont qfont(ToQString(font.name));
    // Qt accepts only sizes above zero; otherwise its default size stays.
    if (font.size > 0) qfont.setPointSizeF(font.size);
    qfont.setBold(font.bold);
    // QFontInfo describes the font Qt would really draw with. Either test can reveal a
    // substitution, and only the family is then replaced, so size and weight carry over.
    if (!QFontInfo(qfont).exactMatch() || QFontInfo(qfont).family() != qfont.family()) {
        const QString fallback = FallbackJapaneseFamily(IsFixedPitchDesignFont(font.name));
        if (!fallback.isEmpty()) qfont.setFamily(fallback);
    }
    return qfont;
}

// Modifiers other than these three, such as Meta or the keypad flag, are dropped.
int ToShiftMask(Qt::KeyboardModifiers modifiers) {
    int mask = 0;
    if (modifiers & Qt::ShiftModifier) mask |= kShiftMask;
    if (modifiers & Qt::ControlModifier) mask |= kCtrlMask;
    if (modifiers & Qt::AltModifier) mask |= kAltMask;
    return mask;
}

int ToModelButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return kLeftButton;
    case Qt::RightButton: return kRightButton;
    case Qt::MiddleButton: return kMiddleButton;
    default: return 0;
    }
}

// Qt reports a letter by its upper-case code whatever the state of Shift. The punctuation cases
// pair two Qt keys under one code, so Semicolon and Colon both give 186.
int ToKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return key;  // same ASCII codes
    // Both sets of function keys run without gaps, so the offset carries over: F5 gives kF1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return keys::kF1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return keys::kBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return keys::kTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return keys::kReturn;
    case Qt::Key_Shift: return keys::kShift;
    case Qt::Key_Control: return keys::kControl;
    case Qt::Key_Alt: return keys::kMenu;
    case Qt::Key_Escape: return keys::kEscape;
    case Qt::Key_Space: return keys::kSpace;
    case Qt::Key_PageUp: return keys::kPageUp;
    case Qt::Key_PageDown: return keys::kPageDown;
    case Qt::Key_End: return keys::kEnd;
    case Qt::Key_Home: return keys::kHome;
    case Qt::Key_Left: return keys::kLeft;
    case Qt::Key_Up: return keys::kUp;
    case Qt::Key_Right: return keys::kRight;
    case Qt::Key_Down: return keys::kDown;
    case Qt::Key_Insert: return keys::kInsert;
    case Qt::Key_Delete: return keys::kDelete;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less: return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater: return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question: return 191;
    case Qt::Key_At:
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return 222;
    default: return 0;
    }
}

// Where ToKeyCode() joins two keys, one of them is chosen here, so the way back is not exact:
// Colon gives 186, and 186 gives Semicolon. Likewise Enter returns as Return and Backtab as Tab.
int ToQtKey(int code) {
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return code;  // same ASCII codes
    if (code >= keys::kF1 && code <= keys::kF1 + (Qt::Key_F24 - Qt::Key_F1)) return Qt::Key_F1 + (code - keys::kF1);
    switch (code) {
    case keys::kBack: return Qt::Key_Backspace;
    case keys::kTab: return Qt::Key_Tab;
    case keys::kReturn: return Qt::Key_Return;
    case keys::kShift: return Qt::Key_Shift;
    case keys::kControl: return Qt::Key_Control;
    case keys::kMenu: return Qt::Key_Alt;
    case keys::kEscape: return Qt::Key_Escape;
    case keys::kSpace: return Qt::Key_Space;
    case keys::kPageUp: return Qt::Key_PageUp;
    case keys::kPageDown: return Qt::Key_PageDown;
    case keys::kEnd: return Qt::Key_End;
    case keys::kHome: return Qt::Key_Home;
    case keys::kLeft: return Qt::Key_Left;
    case keys::kUp: return Qt::Key_Up;
    case keys::kRight: return Qt::Key_Right;
    case keys::kDown: return Qt::Key_Down;
    case keys::kInsert: return Qt::Key_Insert;
    case keys::kDelete: return Qt::Key_Delete;
    case 19: return Qt::Key_Pause;
    case 20: return Qt::Key_CapsLock;
    case 186: return Qt::Key_Semicolon;
    case 187: return Qt::Key_Equal;
    case 188: return Qt::Key_Comma;
    case 189: return Qt::Key_Minus;
    case 190: return Qt::Key_Period;
    case 191: return Qt::Key_Slash;
    case 192: return Qt::Key_At;
    case 219: return Qt::Key_BracketLeft;
    case 220: return Qt::Key_Backslash;
    case 221: return Qt::Key_BracketRight;
    case 222: return Qt::Key_Apostrophe;
    default: return 0;
    }
}

}  // namespace platform::qt
