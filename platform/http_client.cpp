/*
 * Judges an address by its text alone, with no parsing of what follows the first host character.
 */
#include "platform/http_client.h"

#include "common/text.h"

namespace platform {
namespace {

bool HasHostAfter(std::u16string_view url, std::u16string_view scheme) {
    // Only the address is upper-cased, so callers pass the scheme in capitals.
    if (url.size() <= scheme.size() || common::UCase(url.substr(0, scheme.size())) != scheme) return false;
    const char16_t first = url[scheme.size()];
    return first != u'/' && first != u'?' && first != u'#' && first != u':' && first > u' ';
}

}  // namespace

bool IsHttpAddress(std::u16string_view url) { return HasHostAfter(url, u"HTTP://") || IsHttpsAddress(url); }

bool IsHttpsAddress(std::u16string_view url) { return HasHostAfter(url, u"HTTPS://"); }

}  // namespace platform
