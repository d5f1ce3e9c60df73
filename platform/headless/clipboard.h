#pragma once

// The clipboard in memory: a test puts a picture on it and reads the text
// the program copied.

#include <optional>
#include <string>

#include "platform/clipboard.h"

namespace platform::headless {

class HeadlessClipboard : public Clipboard {
public:
    std::optional<Picture> picture;
    std::optional<std::u16string> text;
    int clears = 0;

    bool HasBitmap() override { return picture.has_value(); }
    std::optional<Picture> TakeBitmap() override { return picture; }
    bool PutText(std::u16string_view newText) override;
    bool Clear() override;
};

}  // namespace platform::headless
