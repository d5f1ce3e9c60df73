#pragma once

// CP932 (Shift_JIS as Windows code page 932 writes it): the only byte form of
// text at the edges (INI and data files, HTTP, copy-data buffers). Inside the
// programs every text is UTF-16.
//
// Rules shared by both backends, so that Linux and Windows give the same bytes:
// - A character CP932 cannot hold encodes to "?" (0x3F), one per code point,
//   never to a look-alike ASCII byte (no best fit: U+00A5 stays "?", not "\").
// - The JIS characters Unicode has twice (wave dash U+301C and full-width tilde
//   U+FF5E, U+2014/U+2015, U+2016/U+2225, U+2212/U+FF0D, U+00A2/U+FFE0,
//   U+00A3/U+FFE1, U+00AC/U+FFE2) encode to the same byte pair; decoding
//   gives the form Windows gives (U+FF5E, U+2015, U+2225, U+FF0D, U+FFE0,
//   U+FFE1, U+FFE2).
// - Decoding never reads past the end: a byte that starts no valid character,
//   a lead byte whose pair is unassigned, and a lead byte cut off at the end
//   each give one U+FFFD; a bad trail byte is read again as a fresh character.

#include <cstddef>
#include <string>
#include <string_view>

namespace common {

// UTF-16 text to CP932 bytes; unmappable characters become "?".
std::string EncodeCp932(std::u16string_view text);

// CP932 bytes to UTF-16; invalid or truncated sequences become U+FFFD.
std::u16string DecodeCp932(std::string_view bytes);

// True when the character takes two bytes in CP932 (half-width katakana and
// ASCII take one; a character CP932 cannot hold takes one, its "?").
bool IsDoubleByteChar(char16_t c);

// Byte count of the text in CP932, as EncodeCp932 would write it.
std::size_t Cp932Length(std::u16string_view text);

}  // namespace common
