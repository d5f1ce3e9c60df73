#include "common/text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace common {
namespace {

bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Copies unit by unit, which is right for ASCII only; the callers pass digits, signs, points and
// exponent marks.
std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// The significant decimal digits of |value| and the power of ten of the first
// one: value = 0.d1d2d3... * 10^(pointPos). Rounded to `significant` digits.
struct DecimalDigits {
    std::string digits;  // exactly `significant` digits, first one non-zero unless value is 0
    int pointPos = 0;    // digits before the decimal point
    bool negative = false;
    bool zero = true;
};

// Lets to_chars do the first rounding and takes its scientific form apart: 1234.5 at 7 digits is
// "1.234500e+03", giving digits "1234500" and pointPos 4; 0.05 at 3 digits gives "500" and
// pointPos -1. The value must be finite, since the text of an infinity has no exponent to find.
DecimalDigits ToDecimalDigits(double value, int significant) {
    DecimalDigits d;
    // signbit is also true for -0.0, so code that prints the sign has to check for zero itself.
    d.negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0) {
        d.digits.assign(static_cast<std::size_t>(significant), '0');
        d.pointPos = 1;
        return d;
    }
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, significant - 1);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    // "d.ddddde+XX" or "de+XX"
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') d.digits += text[i];
    }
    int exponent = 0;
    const char* expBegin = text.data() + e + 1;
    // from_chars accepts a leading "-" but not a "+", so the plus is stepped over.
    if (*expBegin == '+') ++expBegin;
    std::from_chars(expBegin, text.data() + text.size(), exponent);
    // Scientific form has one digit before the point, the 0.d1d2d3 form has none, hence the one
    // added.
    d.pointPos = exponent + 1;
    d.zero = false;
    return d;
}

// Adds one to a string of decimal digits; may grow it by a leading "1".
void Increment(std::string& digits) {
    // Walks from the last digit and carries through nines: "199" becomes "200", and "999" runs off
    // the front and becomes "1000". The test before the decrement keeps the unsigned index from
    // wrapping.
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] == '9') {
            digits[i] = '0';
        } else {
            ++digits[i];
            return;
        }
    }
    digits.insert(digits.begin(), '1');
}

// round(|value| * 10^decimals), half away from zero on the decimal digits, as a
// digit string without leading zeros ("0" for zero).
std::string ScaledRounded(const DecimalDigits& d, int decimals) {
    if (d.zero) return "0";
    // For 1234.5 with 0 decimals keep is 4: "1234" stays and the next digit, 5, rounds it up to
    // "1235".
    const int keep = d.pointPos + decimals;  // digits left of the rounding point
    const int total = static_cast<int>(d.digits.size());
    std::string n;
    if (keep >= total) {
        n = d.digits + std::string(static_cast<std::size_t>(keep - total), '0');
    } else if (keep < 0) {
        // Here the value is below a tenth of the last shown place, so it cannot round up: 0.004
        // with 1 decimal has keep -1.
        n = "0";
    } else {
        n = d.digits.substr(0, static_cast<std::size_t>(keep));
        // With keep 0 no digit is left but the first one still decides: 0.06 with 1 decimal goes
        // from "0" to "1", meaning 0.1.
        if (n.empty()) n = "0";
        if (d.digits[static_cast<std::size_t>(keep)] >= '5') Increment(n);
    }
    const std::size_t first = n.find_first_not_of('0');
    return first == std::string::npos ? "0" : n.substr(first);
}

// A number pattern taken apart: literal text around the digits, and how many digits must or may
// appear. minDecimals never exceeds maxDecimals, because a required decimal raises both.
struct NumberPattern {
    std::u16string prefix;
    std::u16string suffix;
    int minIntDigits = 0;
    bool grouping = false;
    bool hasPoint = false;
    int minDecimals = 0;
    int maxDecimals = 0;
};

bool IsPatternChar(char16_t c) { return c == u'#' || c == u'0' || c == u',' || c == u'.'; }

// The first and last pattern characters bound the number part, so "0.0 MHz" has the suffix " MHz".
// Other characters between the two bounds are ignored, as is a second point.
NumberPattern ParsePattern(std::u16string_view pattern) {
    NumberPattern p;
    std::size_t begin = 0;
    while (begin < pattern.size() && !IsPatternChar(pattern[begin])) ++begin;
    std::size_t end = pattern.size();
    while (end > begin && !IsPatternChar(pattern[end - 1])) --end;
    p.prefix = std::u16string(pattern.substr(0, begin));
    p.suffix = std::u16string(pattern.substr(end));
    bool afterPoint = false;
    for (std::size_t i = begin; i < end; ++i) {
        const char16_t c = pattern[i];
        if (c == u'.' && !afterPoint) {
            afterPoint = true;
            p.hasPoint = true;
        } else if (!afterPoint) {
            if (c == u'0') ++p.minIntDigits;
            if (c == u',') p.grouping = true;
        } else if (c == u'0') {
            // A required decimal after an optional one still makes the ones
            // before it required.
            p.minDecimals = ++p.maxDecimals;
        } else if (c == u'#') {
            ++p.maxDecimals;
        }
    }
    return p;
}

// Rounds to a whole number of the smallest shown unit, then puts the point back by cutting the
// digit string: 0.5 under "0.00" becomes "50", is padded to "050" and splits into "0" and "50".
std::u16string FormatDigits(const DecimalDigits& d, std::u16string_view pattern) {
    const NumberPattern p = ParsePattern(pattern);
    const std::string n = ScaledRounded(d, p.maxDecimals);
    const bool isZero = n == "0";
    const std::size_t decimals = static_cast<std::size_t>(p.maxDecimals);
    std::string padded = n;
    // Makes sure at least one digit stands before the cut; without it the subtraction below could
    // wrap for small values.
    if (padded.size() <= decimals) padded.insert(0, decimals + 1 - padded.size(), '0');
    std::string intPart = padded.substr(0, padded.size() - decimals);
    // Zeros at the end are then dropped down to the required count: 2.5 under "0.0##" has "500"
    // here and keeps "5".
    std::string fracPart = padded.substr(padded.size() - decimals);
    // A lone zero is shown only if the pattern asks for it: 0.5 is ".5" under "#.0" and "0.5"
    // under "0.0".
    if (intPart == "0") intPart.clear();
    if (intPart.size() < static_cast<std::size_t>(p.minIntDigits)) {
        intPart.insert(0, static_cast<std::size_t>(p.minIntDigits) - intPart.size(), '0');
    }
    while (fracPart.size() > static_cast<std::size_t>(p.minDecimals) && fracPart.back() == '0') fracPart.pop_back();
    if (p.grouping && intPart.size() > 3) {
        std::string grouped;
        for (std::size_t i = 0; i < intPart.size(); ++i) {
            // A comma goes where the number of digits still to come is a multiple of three: with 7
            // digits before indexes 1 and 4, so 1234567 gives "1,234,567".
            if (i != 0 && (intPart.size() - i) % 3 == 0) grouped += ',';
            grouped += intPart[i];
        }
        intPart = grouped;
    }
    std::u16string out;
    // The sign stands before the prefix, and a value that rounds to zero has none: -0.001 under
    // "0.00" is "0.00".
    if (d.negative && !isZero) out += u'-';
    out += p.prefix;
    out += Widen(intPart);
    // The point follows the pattern, not the digits left: 2 under "0.#" gives "2.".
    if (p.hasPoint) {
        out += u'.';
        out += Widen(fracPart);
    }
    out += p.suffix;
    return out;
}

// Parses [sign] digits [. digits] [E [sign] digits] over all of `s` (ASCII);
// nullopt on anything else.
std::optional<double> ParseStrictNumber(std::string_view s) {
    if (s.empty()) return std::nullopt;
    std::size_t i = 0;
    bool negative = false;
    if (s[i] == '+' || s[i] == '-') {
        negative = s[i] == '-';
        ++i;
    }
    // The number is converted without its sign, because from_chars refuses a "+"; a minus is
    // applied at the end.
    const std::size_t body = i;
    // Counts digits on both sides of the point, so "5." and ".5" are numbers but "." is not.
    std::size_t mantissaDigits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++mantissaDigits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    // Anything left over, such as the unit in "12kHz", makes the whole text invalid.
    if (i != s.size()) return std::nullopt;
    double value = 0;
    const std::string_view number = s.substr(body);
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Too small to hold is zero; too large is no value.
        bool tiny = false;
        const std::size_t e = number.find_first_of("Ee");
        if (e != std::string_view::npos && e + 1 < number.size() && number[e + 1] == '-') tiny = true;
        if (!tiny) return std::nullopt;
        value = 0;
    } else if (result.ec != std::errc() || result.ptr != number.data() + number.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

// The text between surrounding blanks, as ASCII; nullopt when any other
// character is not ASCII (full-width digits are no number here).
std::optional<std::string> TrimmedAscii(std::u16string_view text) {
    // Trim removes ordinary blanks only; a tab is ASCII, passes this function and is refused by
    // the number parsers.
    const std::u16string trimmed = Trim(text);
    std::string ascii;
    ascii.reserve(trimmed.size());
    for (char16_t c : trimmed) {
        if (c >= 0x80) return std::nullopt;
        ascii += static_cast<char>(c);
    }
    return ascii;
}

// Writes one code point as one to four bytes, six bits in each byte after the first: U+3042
// becomes E3 81 82. It does not check for surrogates, so ToUtf8 replaces unpaired ones before
// calling.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

namespace {

// Page texts are long and the tags searched in them short and rare, so the
// first character is found with memchr on its low byte (the C library's
// vectorised scan) and only its hits are compared; the standard library's
// char16_t search walks one unit at a time.
std::size_t FindFrom(std::u16string_view text, std::u16string_view what, std::size_t pos) {
    // The scan relies on the low byte of each unit being at an even offset, which holds only in
    // little-endian memory.
    if constexpr (std::endian::native != std::endian::little) {
        return text.find(what, pos);
    } else {
        if (what.empty()) return pos <= text.size() ? pos : std::u16string_view::npos;
        // The size comparison must come first: with a longer search text the subtraction would
        // wrap to a huge number.
        if (what.size() > text.size() || pos > text.size() - what.size()) return std::u16string_view::npos;
        const char* bytes = reinterpret_cast<const char*>(text.data());
        const int low = static_cast<unsigned char>(what[0] & 0xFF);
        const std::size_t last = text.size() - what.size();  // last index a match can start at
        for (std::size_t i = pos; i <= last;) {
            // The odd length ends the scan at the low byte of unit `last`, leaving out its high
            // byte, so no hit can lie beyond the last possible start.
            const void* hit = std::memchr(bytes + 2 * i, low, 2 * (last - i) + 1);
            if (hit == nullptr) return std::u16string_view::npos;
            const auto offset = static_cast<std::size_t>(static_cast<const char*>(hit) - bytes);
            const std::size_t at = offset / 2;
            // An odd offset is a hit in a high byte and no match: a search for "0" (0x30) also
            // stops at U+3042. The low byte of that unit was already passed over, so going on at
            // the next unit loses nothing. The comparison also checks the first character's high
            // byte.
            if (offset % 2 == 0 && text.compare(at, what.size(), what) == 0) return at;
            i = at + 1;
        }
        return std::u16string_view::npos;
    }
}

}  // namespace

// Returns a position from 1, or 0 for not found, so a caller can test the result against 0. An
// empty search text matches at `start`, but nothing is found once `start` is past the end, which
// includes every search in an empty text.
std::size_t InStr(std::u16string_view text, std::u16string_view what, std::size_t start) {
    if (start == 0) start = 1;
    if (start > text.size()) return 0;
    const std::size_t found = FindFrom(text, what, start - 1);
    return found == std::u16string_view::npos ? 0 : found + 1;
}

// The match must lie wholly within the first `start` characters: searching "a/b/c" for "/" from 3
// looks at "a/b" and gives 2.
std::size_t InStrRev(std::u16string_view text, std::u16string_view what, std::size_t start) {
    if (start == 0) return 0;
    const std::u16string_view head = text.substr(0, std::min(start, text.size()));
    if (what.empty()) return head.size();
    if (what.size() > head.size()) return 0;
    const std::size_t found = head.rfind(what);
    return found == std::u16string_view::npos ? 0 : found + 1;
}

std::u16string Mid(std::u16string_view text, std::size_t start, std::size_t length) {
    if (start == 0) start = 1;
    // substr throws when its start is past the end, so that case returns early; a length that is
    // too long is simply cut.
    if (start > text.size()) return {};
    return std::u16string(text.substr(start - 1, length));
}

std::u16string Left(std::u16string_view text, std::size_t n) { return std::u16string(text.substr(0, n)); }

std::u16string Right(std::u16string_view text, std::size_t n) {
    // Also keeps the subtraction below from wrapping when more characters are asked for than there
    // are.
    if (n >= text.size()) return std::u16string(text);
    return std::u16string(text.substr(text.size() - n));
}

std::u16string Replace(std::u16string_view text, std::u16string_view find, std::u16string_view with) {
    // An empty search text would be found at the same position forever, and the loop would never
    // end.
    if (find.empty()) return std::u16string(text);
    std::u16string out;
    std::size_t pos = 0;
    while (true) {
        const std::size_t found = text.find(find, pos);
        if (found == std::u16string_view::npos) break;
        out += text.substr(pos, found - pos);
        out += with;
        // The search goes on after the match, and inserted text is not searched again: "aaa" with
        // "aa" replaced by "b" gives "ba".
        pos = found + find.size();
    }
    out += text.substr(pos);
    return out;
}

// Strips U+0020 only; tabs, line ends and the full-width blank stay.
std::u16string LTrim(std::u16string_view text) {
    const std::size_t first = text.find_first_not_of(u' ');
    return first == std::u16string_view::npos ? std::u16string() : std::u16string(text.substr(first));
}

std::u16string RTrim(std::u16string_view text) {
    const std::size_t last = text.find_last_not_of(u' ');
    return last == std::u16string_view::npos ? std::u16string() : std::u16string(text.substr(0, last + 1));
}

std::u16string Trim(std::u16string_view text) { return LTrim(RTrim(text)); }

std::u16string WithoutBlanks(std::u16string_view text) { return Replace(text, u" ", u""); }

// Without a NUL, find gives npos and the whole text is kept.
std::u16string UpToNul(std::u16string_view text) { return std::u16string(text.substr(0, text.find(u'\0'))); }

// Changes ASCII letters only, whatever the locale; full-width and accented letters stay, and the
// length never changes.
std::u16string UCase(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return out;
}

std::u16string LCase(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out) {
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    }
    return out;
}

double Val(std::u16string_view text) {
    // Collect the leading number without the skipped blanks, then read it.
    std::string number;
    bool seenDigit = false;
    bool seenPoint = false;
    bool inExponent = false;
    std::size_t exponentStart = 0;
    for (char16_t c : text) {
        if (c == u' ' || c == u'\t' || c == u'\n') continue;
        // A sign counts only before anything else has been collected; a later one ends the number,
        // so "5-3" gives 5.
        if (number.empty() && (c == u'+' || c == u'-')) {
            number += static_cast<char>(c);
            continue;
        }
        if (IsAsciiDigit(c)) {
            number += static_cast<char>(c);
            if (!inExponent) seenDigit = true;
            continue;
        }
        if (c == u'.' && !seenPoint && !inExponent) {
            seenPoint = true;
            number += '.';
            continue;
        }
        // "D" marks an exponent just as "E" does and is stored as "e", which from_chars
        // understands: "1D3" gives 1000. Without a digit before it the letter ends the number.
        if ((c == u'E' || c == u'e' || c == u'D' || c == u'd') && seenDigit && !inExponent) {
            inExponent = true;
            exponentStart = number.size();
            number += 'e';
            continue;
        }
        // A sign right after the exponent mark only.
        if (inExponent && number.size() == exponentStart + 1 && (c == u'+' || c == u'-')) {
            number += static_cast<char>(c);
            continue;
        }
        break;
    }
    // Covers texts like "-" or ".", which were collected but hold no digit.
    if (!seenDigit) return 0;
    // An exponent mark without digits after it counts for nothing.
    if (inExponent) {
        const std::string_view tail = std::string_view(number).substr(exponentStart + 1);
        if (tail.find_first_of("0123456789") == std::string_view::npos) number.resize(exponentStart);
    }
    std::string_view body(number);
    bool negative = false;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    double value = 0;
    const auto result = std::from_chars(body.data(), body.data() + body.size(), value);
    // A number too large or too small for a double also gives 0, not an infinity.
    if (result.ec != std::errc() || !std::isfinite(value)) return 0;
    return negative ? -value : value;
}

// Accepts the text only as a whole: "12kHz" is nullopt here, while Val gives 12.
std::optional<double> ToDouble(std::u16string_view text) {
    const auto ascii = TrimmedAscii(text);
    if (!ascii) return std::nullopt;
    return ParseStrictNumber(*ascii);
}

// Has two paths: plain digits are read as an integer, and forms such as "2.5" or "1E3" go through
// a double and are rounded.
std::optional<long long> ToInteger(std::u16string_view text) {
    const auto ascii = TrimmedAscii(text);
    if (!ascii) return std::nullopt;
    // Plain integers are read exactly, beyond the 15 digits a double holds.
    std::string_view s(*ascii);
    const std::size_t sign = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
    // Requires a digit after the sign; a lone "+" falls through to the strict parser, which
    // refuses it.
    if (s.size() > sign && s.find_first_not_of("0123456789", sign) == std::string_view::npos) {
        std::string_view digits = s;
        if (digits[0] == '+') digits.remove_prefix(1);
        long long value = 0;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (result.ec == std::errc() && result.ptr == digits.data() + digits.size()) return value;
        // Ends here for too many digits, so the double path cannot turn them into a rounded
        // neighbour.
        if (result.ec == std::errc::result_out_of_range) return std::nullopt;
    }
    const auto number = ParseStrictNumber(s);
    if (!number) return std::nullopt;
    // Half to even: 12.5 gives 12, 13.5 gives 14.
    const double floor = std::floor(*number);
    const double fraction = *number - floor;
    double rounded = floor;
    // An exact half goes up only from an odd floor. This holds below zero too: -12.5 has floor -13
    // and fraction 0.5 and gives -12.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floor, 2.0) != 0)) rounded = floor + 1;
    // 2^63 itself is out of range; every double below it fits.
    if (rounded >= 9223372036854775808.0 || rounded < -9223372036854775808.0) return std::nullopt;
    // The range check has to come before this cast, which is undefined for a double that does not
    // fit.
    return static_cast<long long>(rounded);
}

// Writes no prefix and no leading zeros: 255 gives "FF", 0 gives "0". to_chars writes lower-case
// letters, so they are raised here.
std::u16string Hex(unsigned long long value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
    std::u16string out;
    for (const char* p = buffer; p != result.ptr; ++p) {
        out += static_cast<char16_t>(*p >= 'a' && *p <= 'f' ? *p - 'a' + 'A' : *p);
    }
    return out;
}

std::u16string ToText(long long value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return Widen(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// Fifteen digits remove binary noise before the pattern rounds: 1.005 is held as slightly less,
// becomes 1.00500000000000 and gives "1.01" under "0.00". An infinity or NaN gives an empty text.
std::u16string FormatNumber(double value, std::u16string_view pattern) {
    if (!std::isfinite(value)) return {};
    return FormatDigits(ToDecimalDigits(value, 15), pattern);
}

float ToSingle(double value) {
    // Out of a single's range is its largest value, not an infinity.
    constexpr double kMax = std::numeric_limits<float>::max();
    if (std::isnan(value)) return 0.0f;
    // The limits are tested before the cast, since converting a double outside a float's range is
    // undefined. Infinities end at the limits as well.
    if (value > kMax) return std::numeric_limits<float>::max();
    if (value < -kMax) return -std::numeric_limits<float>::max();
    return static_cast<float>(value);
}

std::u16string FormatSingle(float value, std::u16string_view pattern) {
    if (!std::isfinite(value)) return {};
    // A float is good for about seven digits; more would show its conversion error, as 0.1f
    // widened to a double is 0.10000000149.
    return FormatDigits(ToDecimalDigits(static_cast<double>(value), 7), pattern);
}

// Shows at most seven significant digits with no trailing zeros, and changes to exponent form for
// large and tiny values: 0.1 gives "0.1", while 12345678 rounds to 1234568 and gives
// "1.234568E+07".
std::u16string ShortestDecimal7(double value) {
    if (!std::isfinite(value)) return {};
    // Seven digits rounded half away from zero on the 15-digit decimal value.
    DecimalDigits d = ToDecimalDigits(value, 15);
    if (d.zero) return u"0";
    std::string digits = d.digits.substr(0, 7);
    if (d.digits[7] >= '5') {
        Increment(digits);
        if (digits.size() > 7) {
            // A carry through all nines gives eight digits: 9999999.9 becomes "10000000". The last
            // zero is dropped and the point moves by one, which leads to "1E+07".
            digits.pop_back();
            ++d.pointPos;
        }
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    std::string out;
    if (d.negative) out += '-';
    const int exponent = d.pointPos - 1;
    // Exponents from -5 to 6 are written out: 0.00001 stays as it is, 0.000001 becomes "1E-06".
    // The exponent is taken after rounding, so a carry can change the form.
    if (exponent >= 7 || exponent < -5) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += exponent < 0 ? "E-" : "E+";
        const int magnitude = exponent < 0 ? -exponent : exponent;
        // The exponent has at least two digits.
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    } else if (d.pointPos <= 0) {
        out += "0.";
        out += std::string(static_cast<std::size_t>(-d.pointPos), '0');
        out += digits;
    } else {
        const auto point = static_cast<std::size_t>(d.pointPos);
        // Puts back zeros stripped above that belong to the whole part: 1200 has digits "12" and
        // point 4, so two are added.
        if (digits.size() <= point) {
            out += digits + std::string(point - digits.size(), '0');
        } else {
            out += digits.substr(0, point);
            out += '.';
            out += digits.substr(point);
        }
    }
    return Widen(out);
}

// Decodes UTF-8 to UTF-16 and never fails: malformed input becomes U+FFFD and reading goes on.
// Each pass of the loop consumes at least one byte, so it ends on any input.
std::u16string FromUtf8(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        std::size_t length = 0;
        char32_t cp = 0;
        char32_t minimum = 0;
        if (b < 0x80) {
            out += static_cast<char16_t>(b);
            ++i;
            // Lead bytes C0 and C1 could only start overlong forms and those above F4 only values
            // past U+10FFFF. They match no branch, like stray continuation bytes, and keep length
            // 0.
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            length = 2, cp = b & 0x1F, minimum = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3, cp = b & 0x0F, minimum = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4, cp = b & 0x07, minimum = 0x10000;
        }
        std::size_t got = 1;
        if (length != 0) {
            // Stops at the first byte that is not a continuation byte and at the end of the input,
            // so nothing past it is read.
            while (got < length && i + got < utf8.size() &&
                   (static_cast<unsigned char>(utf8[i + got]) & 0xC0) == 0x80) {
                cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + got]) & 0x3F);
                ++got;
            }
        }
        if (length != 0 && got < length) {
            // A sequence cut short is one bad character.
            out += u'\uFFFD';
            // Skips just the bytes that belonged to the sequence: E3 81 41 gives one U+FFFD and
            // then "A".
            i += got;
            continue;
        }
        // Refuses overlong forms and encoded surrogates: E0 80 80 decodes to 0, below its minimum
        // of 0x800. It gives three U+FFFD, as the two bytes after the lead are then bad on their
        // own.
        if (length == 0 || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // One replacement for the bad lead byte; what follows is read anew.
            out += u'\uFFFD';
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            // Splits the 20 bits left after the subtraction into two halves: U+1F600 leaves 0xF600
            // and gives D83D DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += length;
    }
    return out;
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    // Enough for any text: one unit takes at most 3 bytes, and a surrogate pair takes 4 for its
    // two units.
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            // The second half of the pair is already used; left in place, it would be written
            // again as U+FFFD.
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A surrogate without its partner has no UTF-8 form, so the replacement character is
            // written for it.
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

}  // namespace common
