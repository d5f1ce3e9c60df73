#pragma once

// The entry point a program's main() calls on Linux: sets up Qt and the
// Linux facilities, hands them to `program` with the event loop to run, and
// returns its exit code. No toolkit header here, so main() stays toolkit-free.

#include <functional>

#include "platform/platform.h"

namespace platform::qt {

using Program = std::function<int(const Platform& facilities, const std::function<int()>& runEventLoop)>;

int RunOnQtShell(int argc, char** argv, const Program& program);

}  // namespace platform::qt
