#pragma once

// The Linux system's facts for the diagnostics report: the distribution and
// kernel, and the proxy that libcurl takes from the environment.

#include "platform/system_facts.h"

namespace platform::posix {

class PosixSystemFacts : public SystemFacts {
public:
    std::optional<std::u16string> OperatingSystem() override;
    bool IsWindows() override { return false; }
    // Linux keeps no integrity levels between a user's programs.
    std::optional<IntegrityRelation> IntegrityOf(WindowHandle) override { return std::nullopt; }
    std::optional<ProxyRoute> ProxyFor(std::u16string_view url) override;
};

// The proxy libcurl uses for `url` by these environment values (the
// lower-case name first; http: reads only http_proxy), or a direct route as
// no_proxy also decides.
ProxyRoute CurlProxyFor(std::u16string_view url, const char* (*variable)(const char* name));

}  // namespace platform::posix
