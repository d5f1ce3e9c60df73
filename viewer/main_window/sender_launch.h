#pragma once

// "Post Info(&P)": starts the sender beside the viewer, or closes the one
// that runs. The viewer keeps no state about it: the window title decides.

#include <string>

#include "common/sender_contract.h"
#include "platform/environment.h"
#include "platform/window_services.h"

namespace viewer {

// The sender program's file in the viewer's folder: QUILLET.exe on Windows,
// the lower-case name on Linux.
std::u16string SenderProgramFile();

class SenderLaunch {
public:
    SenderLaunch(platform::WindowServices& windows, platform::Environment& environment)
        : windows_(windows), environment_(environment) {}

    // No window with the sender's title: the sender starts with the command
    // line, the executable named apart. One: it is posted the close message.
    // Every failure is silent.
    void ToggleSender(const common::SenderCommandLine& line);

private:
    platform::WindowServices& windows_;
    platform::Environment& environment_;
};

}  // namespace viewer
