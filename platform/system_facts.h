#pragma once

// What the diagnostics report asks of the system that no other facility
// answers: the operating system, the integrity level another program runs
// at, and the proxy the HTTP requests take. Each answer is measured when it
// is asked; nullopt where the system cannot tell.

#include <optional>
#include <string>
#include <string_view>

#include "platform/window_services.h"

namespace platform {

// The integrity level of another program's process against our own
// (Windows keeps window messages from a lower level out of a higher one).
enum class IntegrityRelation { Same, Higher, Lower };

// How the HTTP requests to an address leave the machine.
struct ProxyRoute {
    enum class Kind {
        Direct,      // no proxy
        Named,       // through `address`
        AutoDetect,  // the system looks for a proxy on the network when it connects
        AutoConfig,  // a configuration script at `address` chooses
    };
    Kind kind = Kind::Direct;
    std::u16string address;  // never with a user name or password
};

class SystemFacts {
public:
    virtual ~SystemFacts() = default;
    // The operating system's name and version as the system gives them.
    virtual std::optional<std::u16string> OperatingSystem() = 0;
    // True on Windows: the report then has the lines only Windows knows
    // (integrity levels, the browser control's document mode).
    virtual bool IsWindows() = 0;
    // The level of the process that owns `window`, against ours; nullopt
    // when either cannot be read (or the system has no such levels).
    virtual std::optional<IntegrityRelation> IntegrityOf(WindowHandle window) = 0;
    // Where an HTTP request to `url` goes, by the settings our HTTP client
    // reads; nullopt when they cannot be read.
    virtual std::optional<ProxyRoute> ProxyFor(std::u16string_view url) = 0;
};

// The facts of a system that tells nothing: every answer is unknown. The
// bundles of tests that never ask take it.
SystemFacts& UnknownSystemFacts();

// An address without the user name and password it may carry
// ("http://user:pw@host:8080" gives "http://host:8080").
std::u16string WithoutUserInfo(std::u16string_view address);

}  // namespace platform
