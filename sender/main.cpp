// quillet: the spot sender, on the shell this build was configured with.
#include "common/deployment.h"
#include "platform/program.h"
#include "sender/sender_app.h"

int main(int argc, char** argv) {
    return platform::RunProgram({argc, argv}, sender::kSenderIdentity,
                                [](const platform::Platform& facilities, const platform::EventLoop& loop) {
                                    return sender::RunSender(facilities, common::CurrentBuildVersion(), loop);
                                });
}
