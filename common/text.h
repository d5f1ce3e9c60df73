#pragma once

// The runtime functions the algorithms are written in, on UTF-16 text:
// positions are 1-based character (UTF-16 unit) positions and 0 means "none",
// as in a classic BASIC runtime. One helper each, so every feature agrees on
// the edge cases.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace common {

// "To the end of the text" for lengths and "from the end" for backward search.
inline constexpr std::size_t kToEnd = static_cast<std::size_t>(-1);

// Find `what` from position `start` on (start 0 counts as 1); 0 when absent or
// when start lies beyond the text. An empty `what` is found at `start` itself.
std::size_t InStr(std::u16string_view text, std::u16string_view what, std::size_t start = 1);

// The last `what` that lies wholly within the first `start` characters (start
// beyond the text counts as the whole text); 0 when absent or start is 0. An
// empty `what` is found at the end of that part.
std::size_t InStrRev(std::u16string_view text, std::u16string_view what, std::size_t start = kToEnd);

// Characters from `start` (0 counts as 1), at most `length`; empty when start
// lies beyond the text.
std::u16string Mid(std::u16string_view text, std::size_t start, std::size_t length = kToEnd);
// The first / last n characters, or the whole text when it is shorter.
std::u16string Left(std::u16string_view text, std::size_t n);
std::u16string Right(std::u16string_view text, std::size_t n);

// Every occurrence of `find`, left to right and not overlapping, replaced by
// `with`; an empty `find` changes nothing.
std::u16string Replace(std::u16string_view text, std::u16string_view find, std::u16string_view with);

// Blanks (U+0020) only: tabs and full-width blanks are text.
std::u16string LTrim(std::u16string_view text);
std::u16string RTrim(std::u16string_view text);
std::u16string Trim(std::u16string_view text);
// Every blank (U+0020) taken out, inside the text as well as around it.
std::u16string WithoutBlanks(std::u16string_view text);
// The text up to its first NUL (all of it when there is none), as fixed-size
// answer buffers hold it.
std::u16string UpToNul(std::u16string_view text);

// ASCII letters only; page texts and Japanese stay as they are.
std::u16string UCase(std::u16string_view text);
std::u16string LCase(std::u16string_view text);

// Leading numeric value: blanks, tabs and line feeds are skipped anywhere, then
// an optional sign, digits with one decimal point, an optional exponent (E or
// D); reading stops at the first other character. 0 when there is no number
// (or it is out of the range of a double). "7,025" gives 7.
double Val(std::u16string_view text);

// Strict conversions: the whole text, blanks around it allowed, must be one
// number (optional sign, digits with one decimal point, optional E exponent);
// anything else, an empty text or a value too large for a double gives
// nullopt (one too small to hold reads as 0).
std::optional<double> ToDouble(std::u16string_view text);
// As ToDouble; a fraction is rounded half to even ("12.5" gives 12, "13.5"
// gives 14) as the classic integer conversion does.
std::optional<long long> ToInteger(std::u16string_view text);

// Upper-case hexadecimal digits without leading zeros ("0" for 0).
std::u16string Hex(unsigned long long value);

// Decimal text without leading blank ("-5", "0").
std::u16string ToText(long long value);

// Number by a format pattern of "#" (optional digit), "0" (required digit),
// "," (thousands separators) and "." (the decimal point), with literal text
// around it: "#.0000", "#0.0000", "#,##0.0", "###,###.0", "#00", "00".
// Rounds half away from zero on the decimal value (15 significant digits), so
// 0.00005 with "#.0000" gives ".0001". A result of zero carries no minus sign;
// NaN and infinities give an empty text.
std::u16string FormatNumber(double value, std::u16string_view pattern);

// Single precision, for the algorithms that round through it.
float ToSingle(double value);
// FormatNumber on the decimal value of a single (7 significant digits).
std::u16string FormatSingle(float value, std::u16string_view pattern);

// Shortest decimal text with at most seven significant digits, no trailing
// zeros ("7.025", "0.5", "-3", "144200"); exponent form ("1.234568E+07") only
// for values of ten million and more or below 0.00001.
std::u16string ShortestDecimal7(double value);

// UTF-8 at the edges that speak it (paths, Qt). A sequence cut short, a byte
// that starts none, and a lone surrogate each become one U+FFFD.
std::u16string FromUtf8(std::string_view utf8);
std::string ToUtf8(std::u16string_view text);

}  // namespace common
