#pragma once

// The Windows clipboard: bitmaps taken as pictures, text put in.

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/clipboard.h"
#include "platform/picture.h"

namespace platform::win32 {

class Win32Shell;

// A device-independent bitmap as the clipboard holds it (CF_DIB: the info
// header, colour masks or palette, then the pixels) as a Picture; nullopt
// for a layout we do not read (compressed, or cut short).
std::optional<Picture> DecodeDib(const std::uint8_t* data, std::size_t size);

class Win32Clipboard : public Clipboard {
public:
    explicit Win32Clipboard(Win32Shell& shell) : shell_(shell) {}
    bool HasBitmap() override;
    std::optional<Picture> TakeBitmap() override;
    bool PutText(std::u16string_view text) override;
    bool Clear() override;

private:
    bool Open();
    Win32Shell& shell_;
};

}  // namespace platform::win32
