#pragma once

// Every Windows facility in one object and the Platform bundle an
// application object takes, for a program's main(). Declared without any
// Windows header, so main() stays above the seam.

#include <memory>

#include "platform/platform.h"

namespace platform::win32 {

class Win32Platform {
public:
    Win32Platform();
    ~Win32Platform();
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

    platform::Platform Bundle();
    // The message loop, until the program ends or no form is loaded.
    int RunEventLoop();

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace platform::win32
