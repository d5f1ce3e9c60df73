#pragma once

// The system clipboard through Qt.

#include "platform/clipboard.h"

namespace platform::qt {

class QtClipboard : public Clipboard {
public:
    bool HasBitmap() override;
    std::optional<Picture> TakeBitmap() override;
    bool PutText(std::u16string_view text) override;
    bool Clear() override;
};

}  // namespace platform::qt
