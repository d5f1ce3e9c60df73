/*
 * Reads the "&" markers of captions and sorts typed characters by their code, with no state kept
 * between calls.
 */
#include "platform/keys.h"

namespace platform {

bool TextBoxTakesCharacter(char16_t ch) { return ch >= 0x20 || ch == u'\b' || ch == u'\r'; }

char16_t AccessKeyOf(std::u16string_view caption) {
    // Stops before the last character, so a trailing "&" names no key. "&&E&xit" skips the pair
    // and gives X.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        const char16_t next = caption[i + 1];
        if (next == u'&') {
            ++i;
            continue;
        }
        return (next >= u'a' && next <= u'z') ? static_cast<char16_t>(next - u'a' + u'A') : next;
    }
    return 0;
}

std::u16string PlainCaptionOf(std::u16string_view caption) {
    std::u16string plain;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            // A single "&" at the very end is dropped: "Save&" shows as "Save".
            if (i + 1 == caption.size()) continue;
            ++i;
        }
        plain.push_back(caption[i]);
    }
    return plain;
}

}  // namespace platform
