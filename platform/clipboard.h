#pragma once

// The system clipboard: the picture of a screen capture, and plain text.

#include <optional>
#include <string>
#include <string_view>

#include "platform/picture.h"

namespace platform {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    // Whether the clipboard holds a bitmap.
    virtual bool HasBitmap() = 0;
    // The bitmap, nullopt when there is none (the clipboard is kept).
    virtual std::optional<Picture> TakeBitmap() = 0;
    // Replaces the contents with plain text.
    virtual bool PutText(std::u16string_view text) = 0;
    // Empties the clipboard.
    virtual bool Clear() = 0;
};

}  // namespace platform
