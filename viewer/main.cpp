// zelk: the cluster viewer. main() is the one place that knows which shell
// this build runs: a shell builds its facilities as one platform::Platform
// bundle and hands them, with its event loop, to viewer::RunViewer:
//
//   return viewer::RunViewer(facilities, deployment, [&] { return shell.Run(); });
//
// Until a user-facing shell is linked here, the program starts and ends.
#include <cstdlib>

#include "viewer/shell/deployment.h"
#include "viewer/shell/viewer_app.h"

#if defined(_WIN32)
#include "platform/win32/win32_platform.h"
#elif defined(ZELK_QT_SHELL)
#include "platform/qt/qt_program.h"
#endif

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
    // The deployment addresses can be pointed at a stand-in site without a
    // rebuild.
    const viewer::DeploymentSettings deployment =
        viewer::DeploymentWithOverrides(std::getenv("ZELK_SITE_URL"), std::getenv("ZELK_POST_URL"));
    if (deployment.siteUrl.empty()) return EXIT_FAILURE;
#if defined(_WIN32)
    // The facilities outlive the viewer's windows, which RunViewer takes down.
    platform::win32::Win32Platform facilities;
    return viewer::RunViewer(facilities.Bundle(), deployment, [&facilities] { return facilities.RunEventLoop(); });
#elif defined(ZELK_QT_SHELL)
    return platform::qt::RunOnQtShell(argc, argv, [&deployment](const platform::Platform& facilities, const std::function<int()>& loop) {
        return viewer::RunViewer(facilities, deployment, loop);
    });
#else
    return EXIT_SUCCESS;
#endif
}
