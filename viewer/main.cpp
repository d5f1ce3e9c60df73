// zelk: the cluster viewer, on the shell this build was configured with.
#include <cstdlib>

#include "common/deployment.h"
#include "platform/program.h"
#include "viewer/app/viewer_app.h"

int main(int argc, char** argv) {
    // The deployment addresses can be pointed at a stand-in site without a
    // rebuild.
    const common::DeploymentSettings deployment =
        common::DeploymentWithOverrides(std::getenv("ZELK_SITE_URL"), std::getenv("ZELK_POST_URL"));
    if (deployment.siteUrl.empty()) return EXIT_FAILURE;
    return platform::RunProgram({argc, argv}, viewer::kViewerIdentity,
                                [&deployment](const platform::Platform& facilities, const platform::EventLoop& loop) {
                                    return viewer::RunViewer(facilities, deployment, loop);
                                });
}
