#pragma once

// Keys and mouse buttons as the forms' events carry them, and the rules of
// access keys and typed characters that every shell follows.

#include <string>
#include <string_view>

namespace platform {

// Modifier mask of key and mouse events, tested exactly by the key handlers.
inline constexpr int kShiftMask = 1;
inline constexpr int kCtrlMask = 2;
inline constexpr int kAltMask = 4;

// Mouse buttons of MouseDown/MouseUp.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;

// Key codes of KeyDown/KeyUp: the Windows virtual-key numbers, so the Win32
// shell passes them through and the Qt shell maps to them. Letters and digits
// are their upper-case ASCII codes ('A', '0').
namespace keys {
inline constexpr int kBack = 8;
inline constexpr int kTab = 9;
inline constexpr int kReturn = 13;
inline constexpr int kShift = 16;
inline constexpr int kControl = 17;
inline constexpr int kMenu = 18;  // Alt
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kPageUp = 33;
inline constexpr int kPageDown = 34;
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kInsert = 45;
inline constexpr int kDelete = 46;
inline constexpr int kF1 = 112;  // F2 … F12 follow
}  // namespace keys

// The access key of a caption: the character after a single "&",
// upper-cased for ASCII; 0 when there is none ("&&" is a plain "&").
char16_t AccessKeyOf(std::u16string_view caption);
// The caption as shown, with the "&" markers taken out ("&&" gives "&").
std::u16string PlainCaptionOf(std::u16string_view caption);

// Whether a text box takes a typed character as text (printable characters,
// backspace, Enter): the model edits and the widget only shows; the other
// control characters (copy, paste, select all) are the widget's commands.
bool TextBoxTakesCharacter(char16_t ch);

}  // namespace platform
