#include "common/copy_data.h"

#include "common/cp932.h"
#include "common/text.h"

#include <algorithm>

namespace common {

CopyDataText BuildCopyDataText(std::uint32_t dwData, std::u16string_view text, ByteCountRule rule) {
    const std::u16string field = Left(Trim(text), kCopyDataFieldLength);
    CopyDataText message;
    message.dwData = dwData;
    // The blanks that fill the field are one byte each in CP932, so only the
    // text itself goes through the codec (once, for both rules).
    message.lpData = EncodeCp932(field);
    message.cbData = static_cast<std::uint32_t>(rule == ByteCountRule::Characters ? field.size() : message.lpData.size());
    message.lpData.append(kCopyDataFieldLength - field.size(), ' ');
    message.lpData += '\0';
    return message;
}

std::u16string ReadCopyDataText(std::string_view lpData, std::uint32_t cbData) {
    const std::size_t n = std::min<std::size_t>(cbData, lpData.size());
    std::u16string text = DecodeCp932(lpData.substr(0, n));
    std::erase(text, u'\0');
    return Trim(text);
}

}  // namespace common
