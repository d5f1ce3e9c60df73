/*
 * Reports the facts a test has put in its public fields and reads nothing from the real machine;
 * left unset, they describe an unknown system that is not Windows.
 */
#pragma once

// The system's facts as a test sets them.

#include <map>
#include <optional>
#include <string>

#include "platform/system_facts.h"

namespace platform::headless {

class SetSystemFacts : public SystemFacts {
public:
    std::optional<std::u16string> operatingSystem;
    // Independent of operatingSystem: a name set there does not change this.
    bool windows = false;
    std::map<WindowHandle, IntegrityRelation> integrity;  // missing: unknown
    std::optional<ProxyRoute> proxy;                      // for every address

    std::optional<std::u16string> OperatingSystem() override { return operatingSystem; }
    bool IsWindows() override { return windows; }
    std::optional<IntegrityRelation> IntegrityOf(WindowHandle window) override {
        // Looked up with find, so asking about an unknown window adds no entry.
        const auto found = integrity.find(window);
        if (found == integrity.end()) return std::nullopt;
        return found->second;
    }
    std::optional<ProxyRoute> ProxyFor(std::u16string_view) override { return proxy; }
};

}  // namespace platform::headless
