/*
 * Putting text drops the picture too, so the clipboard then holds text alone; both calls report
 * success.
 */
#include "platform/headless/clipboard.h"

namespace platform::headless {

bool HeadlessClipboard::PutText(std::u16string_view newText) {
    picture.reset();
    text = std::u16string(newText);
    return true;
}

bool HeadlessClipboard::Clear() {
    picture.reset();
    text.reset();
    ++clears;
    return true;
}

}  // namespace platform::headless
