// quillet: the spot sender. main() picks the shell this build was configured
// with and hands its facilities, with its event loop, to sender::RunSender.
#include <cstdlib>

#include "sender/sender_app.h"

#if defined(_WIN32)
#include "platform/win32/win32_platform.h"
#elif defined(ZELK_QT_SHELL)
#include "platform/qt/qt_program.h"
#endif

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
    const sender::SenderVersion version{QUILLET_VERSION_MAJOR, QUILLET_VERSION_MINOR, QUILLET_VERSION_REVISION};
#if defined(_WIN32)
    platform::win32::Win32Platform facilities;
    return sender::RunSender(facilities.Bundle(), version, [&facilities] { return facilities.RunEventLoop(); });
#elif defined(ZELK_QT_SHELL)
    return platform::qt::RunOnQtShell(argc, argv, [&version](const platform::Platform& facilities, const std::function<int()>& loop) {
        return sender::RunSender(facilities, version, loop);
    });
#else
    return EXIT_SUCCESS;
#endif
}
