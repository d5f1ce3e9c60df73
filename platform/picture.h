#pragma once

// A bitmap picture as the clipboard hands it over, and its Windows bitmap
// file form (the screenshot file the viewer saves).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Picture {
    int width = 0;
    int height = 0;
    // Row by row from the top, each pixel 0x00RRGGBB; width × height values.
    std::vector<std::uint32_t> pixels;
    bool operator==(const Picture&) const = default;
};

// The bytes of a 24-bit Windows bitmap file (bottom-up rows padded to four
// bytes); empty when the picture's size and pixels do not agree.
std::string EncodeBitmapFile(const Picture& picture);

// Writes the bitmap file whole, replacing an older one; false on failure.
bool SavePictureFile(const Picture& picture, std::u16string_view path);

}  // namespace platform
