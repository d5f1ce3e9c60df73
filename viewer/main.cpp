// zelk: the cluster viewer. main() is the one place that knows which shell
// this build runs. The user-facing shells hand their facilities and event
// loop to RunViewer; until one is linked here, the program starts and ends.
#include <cstdlib>

#include "viewer/shell/deployment.h"

int main(int, char**) {
    // The deployment addresses can be pointed at a stand-in site without a
    // rebuild.
    const viewer::DeploymentSettings deployment =
        viewer::DeploymentWithOverrides(std::getenv("ZELK_SITE_URL"), std::getenv("ZELK_POST_URL"));
    return deployment.siteUrl.empty() ? EXIT_FAILURE : EXIT_SUCCESS;
}
