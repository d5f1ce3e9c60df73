#pragma once

// How a Qt window waits for a fetch: it repaints (paints, exposes, moves and
// sizes), holds user input back until the fetch has ended, lets no timer
// fire (one that came due ticks once after the wait), and turns a close
// request into a cancel whose close runs afterwards.

#include "platform/posix/http_client.h"

namespace platform::qt {

class QtShell;

class QtWindowWait : public posix::WindowWait {
public:
    // Needs a QApplication. Without a shell (window services not attached to
    // one yet) the wait is not marked as a nested loop of its windows.
    explicit QtWindowWait(QtShell& shell) : shell_(&shell) {}
    explicit QtWindowWait(QtShell* shell) : shell_(shell) {}
    void WaitPainting(const std::function<bool()>& finished, const std::function<void()>& onClose) override;

private:
    QtShell* shell_;  // the wait is a nested loop of its windows
};

}  // namespace platform::qt
