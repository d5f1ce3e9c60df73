#include "sender/sender_app.h"

namespace sender {

SenderApp::SenderApp(const platform::Platform& facilities, common::BuildVersion version, common::SenderDeployment deployment,
                     const PostingMaker& makePosting)
    : facilities_(facilities),
      version_(version),
      deployment_(std::move(deployment)),
      settings_(facilities_.environment.ProgramFolder(), std::u16string(common::kSenderSettingsFile)),
      password_(facilities_.credentials, settings_),
      posting_(makePosting(form_, state_, facilities_, deployment_)),
      // The modules after the window are built on its controls; the window
      // only keeps the references until its events call them.
      form_(QuilletForm::Collaborators{facilities_.shell, facilities_.windows, facilities_.dialogs, facilities_.environment,
                                       version_, settings_, state_, logbook_, password_, *posting_, receiver_,
                                       diagnostics_, rig_}),
      receiver_(form_, state_, logbook_, facilities_.windows, facilities_.dialogs),
      diagnostics_(SenderDiagnostics::Collaborators{facilities_, version_, deployment_, state_, form_}),
      rig_(form_, state_, facilities_.tcp, settings_) {}

// Defined here because the unique_ptr members need the complete types that the header only
// forward-declares.
SenderApp::~SenderApp() = default;

bool SenderApp::Start() {
    // A second start ends before anything is read or shown.
    if (facilities_.environment.AnotherInstanceRunning(kSenderIdentity.instanceName)) return false;
    form_.Show(platform::ShowMode::Modeless);
    return form_.IsLoaded();
}

int RunSender(const platform::Platform& facilities, common::BuildVersion version, const common::SenderDeployment& deployment,
              const platform::EventLoop& runEventLoop) {
    SenderApp app(facilities, version, deployment);
    if (!app.Start()) return 0;
    return runEventLoop ? runEventLoop() : 0;
}

}  // namespace sender
