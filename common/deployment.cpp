/*
 * Settles which site, posting and relay addresses are used: the compiled-in value of each,
 * replaced by its override when that holds text. Nothing is kept between calls, so each result is
 * built afresh from the arguments. Cutting out a host name and reporting the version are
 * independent of that choice.
 */
#include "common/deployment.h"

#include "common/text.h"
#include "common/build_info.h"

namespace common {

namespace {

// Addresses are ASCII; anything else in an override is taken byte by byte
// as UTF-8.
std::u16string OverrideText(const char* value) {
    // Null, empty and all-blank overrides all come out empty, which callers take as keeping the
    // built-in address.
    if (value == nullptr) return {};
    return Trim(FromUtf8(value));
}

// A scheme and host as given, without trailing "/".
std::u16string WithoutTrailingSlash(std::u16string address) {
    while (!address.empty() && address.back() == u'/') address.pop_back();
    return address;
}

}  // namespace

DeploymentSettings BuiltInDeployment() { return {ZELK_BUILTIN_SITE_URL, ZELK_BUILTIN_POST_URL}; }

DeploymentSettings DeploymentWithOverrides(const char* siteOverride, const char* postOverride) {
    DeploymentSettings settings = BuiltInDeployment();
    if (std::u16string site = OverrideText(siteOverride); !site.empty()) settings.siteUrl = WithoutTrailingSlash(std::move(site));
    // Unlike the site address, this one keeps a trailing slash.
    if (std::u16string post = OverrideText(postOverride); !post.empty()) settings.postUrl = std::move(post);
    return settings;
}

std::u16string RelayServiceWithOverride(const char* relayOverride) {
    std::u16string relay = OverrideText(relayOverride);
    return WithoutTrailingSlash(relay.empty() ? std::u16string(ZELK_BUILTIN_RELAY_URL) : std::move(relay));
}

SenderDeployment BuiltInSenderDeployment() { return {RelayServiceWithOverride(nullptr)}; }

std::u16string HostNameOf(std::u16string_view address) {
    std::size_t start = common::InStr(address, u"://");
    start = start == 0 ? 1 : start + 3;
    std::size_t end = start;
    while (end <= address.size()) {
        const char16_t ch = address[end - 1];
        if (ch == u'/' || ch == u':' || ch == u'?' || ch == u'#') break;
        ++end;
    }
    return common::Mid(address, start, end - start);
}

BuildVersion CurrentBuildVersion() { return {ZELK_VERSION_MAJOR, ZELK_VERSION_MINOR, ZELK_VERSION_REVISION}; }

}  // namespace common
