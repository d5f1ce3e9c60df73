#pragma once

// UTF-16 texts of the models as the W functions take them. wchar_t is a
// 16-bit UTF-16 unit on Windows, so the conversion is a view, not a copy.

#include <string>
#include <string_view>

namespace platform::win32 {

inline const wchar_t* WidePtr(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

inline std::wstring ToWide(std::u16string_view text) {
    return std::wstring(reinterpret_cast<const wchar_t*>(text.data()), text.size());
}

inline std::u16string FromWide(std::wstring_view text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.data()), text.size());
}

inline std::u16string FromWide(const wchar_t* text) {
    return text == nullptr ? std::u16string{} : FromWide(std::wstring_view(text));
}

}  // namespace platform::win32
