// CP932 backend over the Windows code page 932 conversions, strict: no best
// fit, no default characters; the shared rules for bad input live in cp932.cpp.

#include "common/cp932_backend.h"

#include <windows.h>

#include <climits>

namespace common::cp932_backend {

// Calls the API twice: the first pass has no output buffer and only returns the number of UTF-16
// units, the second fills a string of exactly that size.
bool DecodeStrict(std::string_view bytes, std::u16string& out) {
    out.clear();
    // The API reports failure for a zero length, so empty input has to succeed here.
    if (bytes.empty()) return true;
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return false;
    const int inSize = static_cast<int>(bytes.size());
    const int n = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), inSize, nullptr, 0);
    if (n <= 0) return false;
    out.resize(static_cast<std::size_t>(n));
    return MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, bytes.data(), inSize,
                               reinterpret_cast<wchar_t*>(out.data()), n) == n;
}

bool EncodeStrict(std::u16string_view text, std::string& out) {
    out.clear();
    if (text.empty()) return true;
    // A UTF-16 unit takes at most two bytes in code page 932, so half of INT_MAX keeps the byte
    // count within int as well.
    if (text.size() > static_cast<std::size_t>(INT_MAX / 2)) return false;
    const auto* src = reinterpret_cast<const wchar_t*>(text.data());
    const int inSize = static_cast<int>(text.size());
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, src, inSize, nullptr, 0, nullptr,
                                      &usedDefault);
    // An unmappable character does not make the call fail; it is replaced and only usedDefault
    // tells, so both must be checked.
    if (n <= 0 || usedDefault) return false;
    out.resize(static_cast<std::size_t>(n));
    usedDefault = FALSE;
    const int written = WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, src, inSize, out.data(), n,
                                            nullptr, &usedDefault);
    return written == n && !usedDefault;
}

}  // namespace common::cp932_backend
