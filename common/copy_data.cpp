#include "common/copy_data.h"

#include "common/cp932.h"
#include "common/text.h"

#include <algorithm>

namespace common {

CopyDataText BuildCopyDataText(std::uint32_t dwData, std::u16string_view text, ByteCountRule rule) {
    const std::u16string field = Left(Trim(text), kCopyDataFieldLength);
    CopyDataText message;
    message.dwData = dwData;
    message.cbData = static_cast<std::uint32_t>(rule == ByteCountRule::Characters ? field.size()
                                                                                   : Cp932Length(field));
    std::u16string padded = field;
    padded.resize(kCopyDataFieldLength, u' ');
    message.lpData = EncodeCp932(padded);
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
