#pragma once

#include <string>
#include <string_view>

namespace common {

// The built-in addresses of the cluster site: defaults of `Zelkurl` and
// `OrvanespotURL`, and the base of the subsidiary pages.
struct DeploymentSettings {
    std::u16string siteUrl;  // scheme and host, no path, no trailing "/"
    std::u16string postUrl;  // on the posting host of the same service, ends in "/orvane"
};

// The addresses compiled in at configure time.
DeploymentSettings BuiltInDeployment();

// The compiled-in addresses with each non-empty override put in their place
// (main() passes the environment variables ZELK_SITE_URL and ZELK_POST_URL,
// so the demo and the tests can point the viewer at a stand-in site without a
// rebuild). A trailing "/" of the site address is dropped.
DeploymentSettings DeploymentWithOverrides(const char* siteOverride, const char* postOverride);

// The outside relay service the sender posts to in target "1", scheme and
// host without a trailing "/": the compiled-in one, or a non-empty override
// (the sender's main() passes the environment variable ZELK_RELAY_URL).
std::u16string RelayServiceWithOverride(const char* relayOverride);

// The sender's built-in address: the cluster site's own addresses reach it
// on its command line, the relay service does not.
struct SenderDeployment {
    std::u16string relayService;  // scheme and host, no path, no trailing "/"
};

// The relay service compiled in at configure time.
SenderDeployment BuiltInSenderDeployment();

// The host name of an address: between "://" (or the start) and the next
// "/", ":" or "?"; empty when there is none.
std::u16string HostNameOf(std::u16string_view address);

// The program's version, as the caption and the version box show it.
struct BuildVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;
};
BuildVersion CurrentBuildVersion();

}  // namespace common
