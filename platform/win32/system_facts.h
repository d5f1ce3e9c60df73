#pragma once

// The Windows system's facts for the diagnostics report: the version the
// kernel reports (and Wine's, when it runs under Wine), the integrity level
// of another program's process against ours, and the proxy that WinHTTP
// takes from the user's Internet Options.

#include <string_view>

#include "platform/system_facts.h"

namespace platform::win32 {

class Win32SystemFacts : public SystemFacts {
public:
    std::optional<std::u16string> OperatingSystem() override;
    bool IsWindows() override { return true; }
    std::optional<IntegrityRelation> IntegrityOf(WindowHandle window) override;
    std::optional<ProxyRoute> ProxyFor(std::u16string_view url) override;
};

// Whether WinHTTP's bypass list (entries separated by ";" or blanks, "*" a
// wildcard, "<local>" for names without a dot) sends `host` direct.
bool BypassesProxy(std::u16string_view host, std::u16string_view bypassList);

}  // namespace platform::win32
