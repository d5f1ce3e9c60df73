#pragma once

// The one thing each codec backend (iconv on POSIX, code page 932 on Win32)
// supplies: strict whole-buffer conversion. The shared rules for bad input and
// the fix-ups that make the backends agree live in cp932.cpp.

#include <string>
#include <string_view>

namespace common::cp932_backend {

// Converts all of bytes, or returns false (out unspecified) when any sequence
// is invalid, unassigned or truncated.
bool DecodeStrict(std::string_view bytes, std::u16string& out);

// Converts all of text, or returns false (out unspecified) when any character
// has no CP932 form.
bool EncodeStrict(std::u16string_view text, std::string& out);

}  // namespace common::cp932_backend
