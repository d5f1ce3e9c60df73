#pragma once

// A short sound file the media tests write themselves: mono 16-bit PCM at
// 8 kHz, a square tone of `ms` milliseconds.

#include <cstdint>
#include <ostream>

namespace test_support {

inline void WriteWav(std::ostream& out, int ms) {
    const std::uint32_t samples = 8000u * static_cast<std::uint32_t>(ms) / 1000u;
    const auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    const auto u16 = [&out](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>(v >> 8));
    };
    out << "RIFF";
    u32(36 + samples * 2);
    out << "WAVEfmt ";
    u32(16);
    u16(1);      // PCM
    u16(1);      // mono
    u32(8000);   // samples a second
    u32(16000);  // bytes a second
    u16(2);      // bytes a sample
    u16(16);     // bits a sample
    out << "data";
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) u16(static_cast<std::uint16_t>((i % 16) < 8 ? 6000 : -6000));
}

}  // namespace test_support
