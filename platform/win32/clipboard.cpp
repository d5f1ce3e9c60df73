/*
 * Takes pictures off the Windows clipboard and puts text on it. TakeBitmap opens the clipboard,
 * locks the CF_DIB memory and hands its bytes to DecodeDib, which checks the layout against the
 * byte count and unpacks it into 0x00RRGGBB pixels, top row first. Each method that gets past Open
 * closes the clipboard before it returns, because other programs are shut out until then.
 */
#include <windows.h>

#include <cstring>

#include "platform/win32/clipboard.h"
#include "platform/win32/shell.h"

namespace platform::win32 {

namespace {

// Puts the bytes together lowest first, so a header field can be read at an offset of any
// alignment: 28 00 00 00 gives 40.
std::uint32_t Read32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) | (static_cast<std::uint32_t>(p[2]) << 16) |
           (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint16_t Read16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// The value of one colour channel under a bit mask, scaled to 0..255.
std::uint32_t Channel(std::uint32_t pixel, std::uint32_t mask) {
    // A zero mask has no set bit, and the shift loop below would never end on it.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0) ++shift;
    // Dividing by the field's own maximum, rounded to nearest, makes a full field 255 whatever its
    // width. With mask 0x7C00 the shift is 10 and max is 31, so a field of 16 gives (16 * 255 +
    // 15) / 31 = 132.
    const std::uint32_t max = mask >> shift;
    const std::uint32_t value = (pixel & mask) >> shift;
    return max == 0 ? 0 : (value * 255u + max / 2) / max;
}

}  // namespace

std::optional<Picture> DecodeDib(const std::uint8_t* data, std::size_t size) {
    if (data == nullptr || size < 40) return std::nullopt;
    const std::uint32_t headerSize = Read32(data);
    if (headerSize < 40 || headerSize > size) return std::nullopt;
    const auto width = static_cast<std::int32_t>(Read32(data + 4));
    const auto rawHeight = static_cast<std::int32_t>(Read32(data + 8));
    const std::uint16_t bits = Read16(data + 14);
    const std::uint32_t compression = Read32(data + 16);
    std::uint32_t colorsUsed = Read32(data + 32);
    // INT32_MIN is turned away because its negation below does not fit in 32 bits.
    if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN || width > 32768) return std::nullopt;
    // A negative height marks rows stored top first; otherwise the bottom row comes first.
    const bool topDown = rawHeight < 0;
    const std::int32_t height = topDown ? -rawHeight : rawHeight;
    if (height > 32768) return std::nullopt;

    std::size_t offset = headerSize;
    std::uint32_t red = 0x00FF0000u, green = 0x0000FF00u, blue = 0x000000FFu;
    if (bits == 16) red = 0x7C00u, green = 0x03E0u, blue = 0x001Fu;
    if (compression == BI_BITFIELDS) {
        if (bits != 16 && bits != 32) return std::nullopt;
        if (headerSize >= 52) {
            red = Read32(data + 40), green = Read32(data + 44), blue = Read32(data + 48);  // masks inside a V4/V5 header
        } else {
            // A header under 52 bytes has no room for the masks; they follow it and push the
            // pixels back by 12 bytes.
            if (offset + 12 > size) return std::nullopt;
            red = Read32(data + offset), green = Read32(data + offset + 4), blue = Read32(data + offset + 8);
            offset += 12;
        }
    } else if (compression != BI_RGB) {
        return std::nullopt;  // run-length and embedded image formats are not read
    }
    std::vector<std::uint32_t> palette;
    if (bits <= 8) {
        if (bits != 1 && bits != 4 && bits != 8) return std::nullopt;
        // Zero stands for the full table, 2, 16 or 256 entries for 1, 4 or 8 bits; a larger count
        // is cut to that.
        if (colorsUsed == 0 || colorsUsed > (1u << bits)) colorsUsed = 1u << bits;
        if (offset + std::size_t{colorsUsed} * 4 > size) return std::nullopt;
        for (std::uint32_t i = 0; i < colorsUsed; ++i) {
            const std::uint8_t* entry = data + offset + i * 4;
            palette.push_back((static_cast<std::uint32_t>(entry[2]) << 16) | (static_cast<std::uint32_t>(entry[1]) << 8) | entry[0]);
        }
        offset += std::size_t{colorsUsed} * 4;
    } else if (bits != 16 && bits != 24 && bits != 32) {
        return std::nullopt;
    }
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 =
    // 3 words, so 12 bytes.
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    if (offset + rowBytes * static_cast<std::size_t>(height) > size) return std::nullopt;

    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (std::int32_t y = 0; y < height; ++y) {
        const std::int32_t sourceRow = topDown ? y : height - 1 - y;
        const std::uint8_t* row = data + offset + rowBytes * static_cast<std::size_t>(sourceRow);
        std::uint32_t* out = &picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)];
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint32_t rgb = 0;
            switch (bits) {
            // The leftmost pixel sits in the highest bits of its byte. An index past a short
            // palette takes the last entry.
            case 1: rgb = palette[std::min<std::size_t>((row[x / 8] >> (7 - x % 8)) & 1u, palette.size() - 1)]; break;
            case 4: rgb = palette[std::min<std::size_t>((row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xFu, palette.size() - 1)]; break;
            case 8: rgb = palette[std::min<std::size_t>(row[x], palette.size() - 1)]; break;
            case 16: {
                const std::uint32_t pixel = Read16(row + x * 2);
                rgb = (Channel(pixel, red) << 16) | (Channel(pixel, green) << 8) | Channel(pixel, blue);
                break;
            }
            case 24: rgb = (static_cast<std::uint32_t>(row[x * 3 + 2]) << 16) | (static_cast<std::uint32_t>(row[x * 3 + 1]) << 8) | row[x * 3]; break;
            default: {
                const std::uint32_t pixel = Read32(row + x * 4);
                rgb = (Channel(pixel, red) << 16) | (Channel(pixel, green) << 8) | Channel(pixel, blue);
                break;
            }
            }
            out[x] = rgb;
        }
    }
    return picture;
}

// Tries ten times with 10 ms between, so a call can block for about a tenth of a second before it
// gives up.
bool Win32Clipboard::Open() {
    // Another program may hold the clipboard for a moment.
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (OpenClipboard(shell_.MessageWindow())) return true;
        Sleep(10);
    }
    return false;
}

bool Win32Clipboard::HasBitmap() { return IsClipboardFormatAvailable(CF_DIB) || IsClipboardFormatAvailable(CF_BITMAP); }

std::optional<Picture> Win32Clipboard::TakeBitmap() {
    // Asking for the format first avoids the wait in Open when there is no bitmap.
    if (!HasBitmap() || !Open()) return std::nullopt;
    std::optional<Picture> picture;
    // CF_DIB is synthesised by the system from a CF_BITMAP as well.
    if (HANDLE handle = GetClipboardData(CF_DIB)) {
        if (const void* locked = GlobalLock(handle)) {
            // The memory stays the clipboard's, so it is unlocked but not freed, and the pixels
            // are copied out before the clipboard closes.
            picture = DecodeDib(static_cast<const std::uint8_t*>(locked), GlobalSize(handle));
            GlobalUnlock(handle);
        }
    }
    CloseClipboard();
    return picture;
}

bool Win32Clipboard::PutText(std::u16string_view text) {
    if (!Open()) return false;
    bool done = false;
    if (EmptyClipboard()) {
        // One unit more for the closing zero, which CF_UNICODETEXT needs and a string view does
        // not promise.
        const std::size_t bytes = (text.size() + 1) * sizeof(char16_t);
        if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
            if (void* locked = GlobalLock(memory)) {
                std::memcpy(locked, text.data(), text.size() * sizeof(char16_t));
                static_cast<char16_t*>(locked)[text.size()] = 0;
                GlobalUnlock(memory);
                done = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
            }
            if (!done) GlobalFree(memory);  // the clipboard owns it only once set
        }
    }
    CloseClipboard();
    return done;
}

bool Win32Clipboard::Clear() {
    if (!Open()) return false;
    const bool done = EmptyClipboard() != FALSE;
    CloseClipboard();
    return done;
}

}  // namespace platform::win32
