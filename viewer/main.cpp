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

int main(int, char**) {
    // The deployment addresses can be pointed at a stand-in site without a
    // rebuild.
    const viewer::DeploymentSettings deployment =
        viewer::DeploymentWithOverrides(std::getenv("ZELK_SITE_URL"), std::getenv("ZELK_POST_URL"));
    return deployment.siteUrl.empty() ? EXIT_FAILURE : EXIT_SUCCESS;
}
