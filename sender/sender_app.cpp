#include "sender/sender_app.h"

#include "sender/logbook_receiver.h"
#include "sender/quillet_form.h"
#include "sender/rig_import.h"
#include "sender/sender_diagnostics.h"
#include "sender/site_password.h"

namespace sender {

SenderApp::SenderApp(const platform::Platform& facilities, common::BuildVersion version, const PostingMaker& makePosting)
    : facilities_(facilities),
      version_(version),
      settings_(facilities_.environment.ProgramFolder(), std::u16string(common::kSenderSettingsFile)),
      password_(std::make_unique<SitePassword>(facilities_.credentials, settings_)),
      form_(std::make_unique<QuilletForm>(*this)),
      receiver_(std::make_unique<LogbookReceiver>(*form_, state_, logbook_, facilities_.windows, facilities_.dialogs)),
      posting_(makePosting(*form_, state_, facilities_)),
      diagnostics_(std::make_unique<SenderDiagnostics>(SenderDiagnostics::Collaborators{facilities_, version_, state_, *form_})),
      rig_(std::make_unique<RigImport>(*form_, state_, facilities_.tcp, settings_)) {}

SenderApp::~SenderApp() = default;

bool SenderApp::Start() {
    // A second start ends before anything is read or shown.
    if (facilities_.environment.AnotherInstanceRunning(kSenderIdentity.instanceName)) return false;
    form_->Show(platform::ShowMode::Modeless);
    return form_->IsLoaded();
}

int RunSender(const platform::Platform& facilities, common::BuildVersion version, const platform::EventLoop& runEventLoop) {
    SenderApp app(facilities, version);
    if (!app.Start()) return 0;
    return runEventLoop ? runEventLoop() : 0;
}

}  // namespace sender
