/*
 * Converts text to percent-encoded CP932 bytes for a URL query and back, working byte by byte, so
 * a double-byte character can come out half escaped: "ア" is the bytes 83 41 and travels as "%83A".
 */
#include "common/query_encoding.h"

#include "common/cp932.h"

namespace common {
namespace {

bool IsUnreserved(unsigned char b) {
    return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
           b == '.' || b == '_' || b == '~';
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string PercentEncodeCp932(std::u16string_view value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (char c : EncodeCp932(value)) {
        // Unsigned, so that for bytes above 0x7F the shift below gives an index from 0 to 15 and
        // not a negative one.
        const auto b = static_cast<unsigned char>(c);
        if (IsUnreserved(b)) {
            out += c;
        } else {
            out += '%';
            out += kDigits[b >> 4];
            out += kDigits[b & 0x0F];
        }
    }
    return out;
}

std::optional<std::u16string> PercentDecodeCp932(std::string_view query) {
    std::string bytes;
    bytes.reserve(query.size());
    for (std::size_t i = 0; i < query.size(); ++i) {
        const char c = query[i];
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%') {
            // Both digits must lie inside the query: "%4" has size 2 and fails at i = 0, "%41" has
            // size 3 and passes.
            if (i + 2 >= query.size()) return std::nullopt;
            const int high = HexDigitValue(query[i + 1]);
            const int low = HexDigitValue(query[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            bytes += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            bytes += c;
        }
    }
    // Characters are decoded once all bytes are joined, since a lead byte and its trail byte may
    // arrive in different forms.
    return DecodeCp932(bytes);
}

}  // namespace common
