#pragma once

// How a program starts: its main() names who it is and what it runs, and the
// shell its build was configured with (CMake links exactly one) builds the
// facilities, runs the program on them and returns its exit code.

#include <functional>
#include <string_view>

#include "platform/platform.h"

namespace platform {

// What other programs and a second start know a program by.
struct ProgramIdentity {
    // The class of every top-level window the program makes; peers find its
    // windows by it, so each program has its own.
    std::u16string_view windowClass;
    // The name of the single-instance test.
    std::u16string_view instanceName;
    // The title by which a peer finds the program's main window; empty when
    // nobody looks for it by title.
    std::u16string_view titleRendezvous;
};

// main()'s arguments as the process received them; a shell may take its own
// switches out of them before the program reads its command line.
struct ProgramArguments {
    int argc = 0;
    char** argv = nullptr;
};

// The shell's event loop, until the program ends; gives the exit code.
using EventLoop = std::function<int()>;

// The program's body: builds its application object on the facilities and
// runs the loop while that object lives (so the windows close before the
// facilities go).
using Program = std::function<int(const Platform& facilities, const EventLoop& runEventLoop)>;

int RunProgram(ProgramArguments arguments, const ProgramIdentity& identity, const Program& program);

}  // namespace platform
