// The CP932 rules both backends share: the byte structure, what bad input
// turns into, and the fix-ups that make iconv and Windows write the same.

#include "common/cp932.h"

#include "common/cp932_backend.h"


namespace common {
namespace {

constexpr char16_t kReplacement = u'\uFFFD';

// Longest stretch handed to the backend at once when a stretch holds a
// character it refuses, so that one such character costs little.
constexpr std::size_t kChunk = 256;

bool IsLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsTrailByte(unsigned char b) { return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC); }

// ASCII and half-width katakana; 0x80, 0xA0 and 0xFD-0xFF are no characters.
bool IsSingleByteChar(unsigned char b) { return b < 0x80 || (b >= 0xA1 && b <= 0xDF); }

// Unicode has these JIS characters twice; both forms write the same bytes,
// and reading gives the form Windows gives.
char16_t WindowsForm(char16_t c) {
    switch (c) {
        case u'\u301C': return u'\uFF5E';  // wave dash -> full-width tilde
        case u'\u2014': return u'\u2015';  // em dash -> horizontal bar
        case u'\u2016': return u'\u2225';  // double vertical line -> parallel to
        case u'\u2212': return u'\uFF0D';  // minus sign -> full-width hyphen-minus
        case u'\u00A2': return u'\uFFE0';  // cent sign
        case u'\u00A3': return u'\uFFE1';  // pound sign
        case u'\u00AC': return u'\uFFE2';  // not sign
        default: return c;
    }
}

// Characters some backend would write as a look-alike or a non-character
// byte; they have no CP932 form of their own and become "?".
bool HasNoCp932Form(char16_t c) {
    return (c >= 0x80 && c <= 0x9F) || c == u'\u00A5' || c == u'\u203E' ||
           (c >= u'\uF8F0' && c <= u'\uF8F3') || (c >= 0xD800 && c <= 0xDFFF);
}

// Length of the character that starts at bytes[i]: 2 for a lead byte with a
// trail byte after it, else 1.
std::size_t UnitLength(std::string_view bytes, std::size_t i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (IsLeadByte(b) && i + 1 < bytes.size() && IsTrailByte(static_cast<unsigned char>(bytes[i + 1]))) {
        return 2;
    }
    return 1;
}

void DecodeUnits(std::string_view run, std::u16string& out) {
    std::u16string piece;
    for (std::size_t i = 0; i < run.size();) {
        const std::size_t n = UnitLength(run, i);
        if (cp932_backend::DecodeStrict(run.substr(i, n), piece) && piece.size() == 1) {
            out += piece;
        } else {
            out += kReplacement;
        }
        i += n;
    }
}

// A stretch of well-formed characters: whole when the backend takes it,
// else in chunks, and character by character inside a chunk it refuses.
void DecodeRun(std::string_view run, std::u16string& out) {
    if (run.empty()) return;
    std::u16string piece;
    if (cp932_backend::DecodeStrict(run, piece)) {
        out += piece;
        return;
    }
    for (std::size_t i = 0; i < run.size();) {
        std::size_t end = i;
        while (end < run.size() && end - i < kChunk) end += UnitLength(run, end);
        const std::string_view chunk = run.substr(i, end - i);
        if (cp932_backend::DecodeStrict(chunk, piece)) {
            out += piece;
        } else {
            DecodeUnits(chunk, out);
        }
        i = end;
    }
}

void EncodeUnits(std::u16string_view run, std::string& out) {
    std::string piece;
    for (char16_t c : run) {
        if (cp932_backend::EncodeStrict(std::u16string_view(&c, 1), piece) && !piece.empty()) {
            out += piece;
        } else {
            out += '?';
        }
    }
}

// A stretch without surrogates or refused characters, already in Windows form.
void EncodeRun(std::u16string_view run, std::string& out) {
    if (run.empty()) return;
    std::string piece;
    if (cp932_backend::EncodeStrict(run, piece)) {
        out += piece;
        return;
    }
    for (std::size_t i = 0; i < run.size(); i += kChunk) {
        const std::u16string_view chunk = run.substr(i, kChunk);
        if (cp932_backend::EncodeStrict(chunk, piece)) {
            out += piece;
        } else {
            EncodeUnits(chunk, out);
        }
    }
}

}  // namespace

std::string EncodeCp932(std::u16string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    std::u16string run;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = WindowsForm(text[i]);
        if (HasNoCp932Form(c)) {
            EncodeRun(run, out);
            run.clear();
            out += '?';
            // A surrogate pair is one character and gives one "?".
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                text[i + 1] <= 0xDFFF) {
                ++i;
            }
        } else {
            run += c;
        }
    }
    EncodeRun(run, out);
    return out;
}

std::u16string DecodeCp932(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    std::size_t runStart = 0;
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const std::size_t n = UnitLength(bytes, i);
        if (n == 2 || IsSingleByteChar(b)) {
            i += n;
            continue;
        }
        DecodeRun(bytes.substr(runStart, i - runStart), out);
        out += kReplacement;
        runStart = ++i;
    }
    DecodeRun(bytes.substr(runStart), out);
    return out;
}

bool IsDoubleByteChar(char16_t c) {
    if (c < 0x80) return false;
    return EncodeCp932(std::u16string_view(&c, 1)).size() == 2;
}

std::size_t Cp932Length(std::u16string_view text) { return EncodeCp932(text).size(); }

}  // namespace common
