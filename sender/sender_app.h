#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "common/deployment.h"
#include "peers/logbook/logbook_access.h"
#include "common/sender_contract.h"
#include "common/settings_store.h"
#include "platform/platform.h"
#include "platform/program.h"
#include "sender/logbook_receiver.h"
#include "sender/quillet_form.h"
#include "sender/rig_import.h"
#include "sender/sender_diagnostics.h"
#include "sender/sender_state.h"
#include "sender/site_password.h"
#include "sender/spot_posting.h"

namespace sender {

// What other programs and a second start know the sender by: its windows'
// class, the single-instance name, and the title the viewer finds it by.
inline constexpr platform::ProgramIdentity kSenderIdentity{u"QuilletForm", u"Quillet", common::kSenderWindowTitle};

// Builds the posting collaborator for the window (the write and delete
// buttons, the relay password); the default is the posting modules'. It is
// made before the window it works on, so it keeps the window's references
// and touches none of its controls until the window runs.
using PostingMaker = std::function<std::unique_ptr<SpotPosting>(
    QuilletForm& form, SenderState& state, const platform::Platform& facilities, const common::SenderDeployment& deployment)>;
std::unique_ptr<SpotPosting> MakeSpotPosting(QuilletForm& form, SenderState& state, const platform::Platform& facilities,
                                             const common::SenderDeployment& deployment);

// The sender's one composition root: its settings, its state, its window and
// the modules working on it, built on the facilities of one shell, each
// handed its collaborators in its constructor.
class SenderApp {
public:
    SenderApp(const platform::Platform& facilities, common::BuildVersion version, common::SenderDeployment deployment,
              const PostingMaker& makePosting = MakeSpotPosting);
    ~SenderApp();
    SenderApp(const SenderApp&) = delete;
    SenderApp& operator=(const SenderApp&) = delete;

    // The single-instance test, then the window loads (the start-up order)
    // and shows. False, with nothing read or shown, when another sender runs
    // or the start failed.
    bool Start();

    // The parts, for a test that drives the whole sender.
    SenderState& State() { return state_; }
    QuilletForm& MainWindow() { return form_; }
    SenderDiagnostics& Diagnostics() { return diagnostics_; }
    RigImport& Rig() { return rig_; }

private:
    platform::Platform facilities_;
    common::BuildVersion version_;
    common::SenderDeployment deployment_;
    common::SettingsStore settings_;
    SenderState state_;
    peers::logbook::LogbookState logbook_;
    SitePassword password_;
    // Made for the window, before it (see PostingMaker).
    std::unique_ptr<SpotPosting> posting_;
    QuilletForm form_;
    // The modules below are built on the window's controls, after it.
    LogbookReceiver receiver_;
    SenderDiagnostics diagnostics_;
    RigImport rig_;
};

// What a shell's main() runs: the sender on these facilities, then the
// shell's event loop until the program ends. A second instance or a failed
// start returns 0 at once.
int RunSender(const platform::Platform& facilities, common::BuildVersion version, const common::SenderDeployment& deployment,
              const platform::EventLoop& runEventLoop);

}  // namespace sender
