// quillet: the spot sender, on the shell this build was configured with.
#include <cstdlib>

#include "common/deployment.h"
#include "platform/program.h"
#include "sender/sender_app.h"

int main(int argc, char** argv) {
    // The relay service can be pointed at a stand-in without a rebuild.
    const common::SenderDeployment deployment{common::RelayServiceWithOverride(std::getenv("ZELK_RELAY_URL"))};
    return platform::RunProgram({argc, argv}, sender::kSenderIdentity,
                                [&deployment](const platform::Platform& facilities, const platform::EventLoop& loop) {
                                    return sender::RunSender(facilities, common::CurrentBuildVersion(), deployment, loop);
                                });
}
