/*
 * Builds the Windows facilities around one shared shell, hands them out as a bundle and runs that
 * shell's message loop.
 */
#include "platform/win32/win32_platform.h"

#include "platform/win32/facilities.h"
#include "platform/win32/win32_shell.h"

namespace platform::win32 {

struct Win32Platform::Parts {
    // Must stay first: dialogs, clipboard and windows are built on it and destroyed before it.
    Win32Shell shell;
    Win32Dialogs dialogs{shell};
    Win32Environment environment;
    Win32Clipboard clipboard{shell};
    Win32WindowServices windows{shell};
};

Win32Platform::Win32Platform() : parts_(std::make_unique<Parts>()) {}

Win32Platform::~Win32Platform() = default;

platform::Platform Win32Platform::Bundle() {
    return platform::Platform{parts_->shell, parts_->dialogs, parts_->environment, parts_->clipboard, parts_->windows};
}

int Win32Platform::RunEventLoop() { return parts_->shell.Run(); }

}  // namespace platform::win32
