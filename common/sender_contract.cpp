/*
 * Joins the sender's three start values with "=" and splits them again by position, so the order
 * of the parts is the whole format.
 */
#include "common/sender_contract.h"

namespace common {

std::u16string FormatSenderCommandLine(const SenderCommandLine& line) {
    return line.baseAddress + u"=" + line.targetMode + u"=" + line.linkFlag;
}

SenderCommandLine ParseSenderCommandLine(std::u16string_view text) {
    SenderCommandLine line;
    const std::size_t first = text.find(u'=');
    // Without a "=", first is npos and substr takes the whole text as the address.
    line.baseAddress = std::u16string(text.substr(0, first));
    if (first == std::u16string_view::npos) return line;
    const std::size_t second = text.find(u'=', first + 1);
    // For "a=6=1" the separators are at 1 and 3, so one character from index 2 is taken: "6".
    line.targetMode = std::u16string(text.substr(first + 1, second == std::u16string_view::npos ? std::u16string_view::npos : second - first - 1));
    if (second != std::u16string_view::npos && text.substr(second + 1) == u"1") line.linkFlag = u"1";
    return line;
}

}  // namespace common
