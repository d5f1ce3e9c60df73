/*
 * Turns a picture into the bytes of a bitmap file in memory, headers first and then the pixel
 * rows, and writes them out only when the encoding gave something. An empty string is the one sign
 * of a picture that cannot be encoded, so the save tests for it before it touches the file system.
 */
#include "platform/picture.h"

#include "common/file_io.h"

namespace platform {

namespace {

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    // Shifting out the lowest byte first gives the same file whatever the byte order of the
    // machine.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFFu));
}

}  // namespace

std::string EncodeBitmapFile(const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0) return {};
    const auto width = static_cast<std::uint32_t>(picture.width);
    const auto height = static_cast<std::uint32_t>(picture.height);
    // The pixel loop below indexes without checks, so it relies on this count.
    if (picture.pixels.size() != static_cast<std::size_t>(width) * height) return {};
    // Rounds up to a multiple of four: width 5 needs 15 bytes and gets 16, width 4 needs 12 and
    // gets 12.
    const std::uint32_t rowBytes = (width * 3 + 3) / 4 * 4;
    const std::uint32_t imageBytes = rowBytes * height;
    const std::uint32_t headerBytes = 14 + 40;

    std::string out;
    out.reserve(headerBytes + imageBytes);
    out += "BM";
    PutLittleEndian(out, headerBytes + imageBytes, 4);
    PutLittleEndian(out, 0, 4);            // reserved
    PutLittleEndian(out, headerBytes, 4);  // offset of the pixels
    PutLittleEndian(out, 40, 4);           // info header size
    PutLittleEndian(out, width, 4);
    PutLittleEndian(out, height, 4);       // positive: rows stored bottom-up
    PutLittleEndian(out, 1, 2);            // planes
    PutLittleEndian(out, 24, 2);           // bits per pixel
    PutLittleEndian(out, 0, 4);            // no compression
    PutLittleEndian(out, imageBytes, 4);
    PutLittleEndian(out, 2835, 4);         // 72 dpi
    PutLittleEndian(out, 2835, 4);
    PutLittleEndian(out, 0, 4);
    PutLittleEndian(out, 0, 4);
    // Tests before decrementing, because an unsigned y counting down never goes below zero.
    for (std::uint32_t y = height; y-- > 0;) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint32_t rgb = picture.pixels[static_cast<std::size_t>(y) * width + x];
            out.push_back(static_cast<char>(rgb & 0xFFu));          // blue
            out.push_back(static_cast<char>((rgb >> 8) & 0xFFu));   // green
            out.push_back(static_cast<char>((rgb >> 16) & 0xFFu));  // red
        }
        for (std::uint32_t pad = width * 3; pad < rowBytes; ++pad) out.push_back('\0');
    }
    return out;
}

bool SavePictureFile(const Picture& picture, std::u16string_view path) {
    const std::string bytes = EncodeBitmapFile(picture);
    if (bytes.empty()) return false;
    return common::WriteWholeFileAtomic(common::PathFromText(path), bytes);
}

}  // namespace platform
