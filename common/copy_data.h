#pragma once

// CopyDataText: the one form in which a text is handed to another program's
// window (WM_COPYDATA): a data tag, a byte count and the text in CP932,
// left-aligned in a field of 256 characters, blank-filled, NUL-ended.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace common {

// Characters in the text field of every CopyDataText.
inline constexpr std::size_t kCopyDataFieldLength = 256;

// How cbData is counted: each use names its rule.
enum class ByteCountRule {
    Characters,  // characters of the trimmed text
    Bytes,       // CP932 bytes of the trimmed text
};

// The three members of the COPYDATASTRUCT a CopyDataText sends; lpData holds
// the bytes the pointer is to point at.
struct CopyDataText {
    std::uint32_t dwData = 0;
    std::uint32_t cbData = 0;
    std::string lpData;
};

// The message data for one text: trimmed, cut to 256 characters, blank-filled
// to 256, in CP932, one NUL after it. cbData is counted by the rule on the text
// as it stands in the field, so it never exceeds the bytes handed over.
CopyDataText BuildCopyDataText(std::uint32_t dwData, std::u16string_view text, ByteCountRule rule);

// The receiving rule: exactly cbData bytes of the data handed over (never more
// than it holds), decoded from CP932, NULs removed, blanks trimmed at both ends.
std::u16string ReadCopyDataText(std::string_view lpData, std::uint32_t cbData);

}  // namespace common
