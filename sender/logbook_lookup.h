#pragma once

// What the sender knows of the running logbook, and the search for it
// without the offer to start it.

#include <string>

#include "platform/window_services.h"

namespace sender {

struct LogbookState {
    platform::WindowHandle window = 0;
    std::u16string executablePath;
    long long versionNumber = 0;
    int level = 0;  // 0: no logbook to talk to; 4 older, 5 newer
    platform::OsPlatform platform = platform::OsPlatform::WindowsNT;
};

// The logbook's main window (class "TThwin"), its executable and version
// number; returns the level it speaks (0, 4 or 5) and keeps all in `state`.
int FindLogbook(platform::WindowServices& windows, LogbookState& state);

}  // namespace sender
