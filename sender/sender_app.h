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
#include "sender/sender_state.h"
#include "sender/spot_posting.h"

namespace sender {

class LogbookReceiver;
class RigImport;
class QuilletForm;
class SenderDiagnostics;
class SitePassword;

// What other programs and a second start know the sender by: its windows'
// class, the single-instance name, and the title the viewer finds it by.
inline constexpr platform::ProgramIdentity kSenderIdentity{u"QuilletForm", u"Quillet", common::kSenderWindowTitle};

// Builds the posting collaborator for the window (the write and delete
// buttons, the relay password); the default is the posting modules'.
using PostingMaker = std::function<std::unique_ptr<SpotPosting>(QuilletForm& form, SenderState& state,
                                                                const platform::Platform& facilities)>;
std::unique_ptr<SpotPosting> MakeSpotPosting(QuilletForm& form, SenderState& state, const platform::Platform& facilities);

// The sender: its settings, its state, its window and the modules working
// on it, built on the facilities of one shell.
class SenderApp {
public:
    SenderApp(const platform::Platform& facilities, common::BuildVersion version, const PostingMaker& makePosting = MakeSpotPosting);
    ~SenderApp();
    SenderApp(const SenderApp&) = delete;
    SenderApp& operator=(const SenderApp&) = delete;

    // The single-instance test, then the window loads (the start-up order)
    // and shows. False, with nothing read or shown, when another sender runs
    // or the start failed.
    bool Start();

    const platform::Platform& Facilities() const { return facilities_; }
    const common::BuildVersion& Version() const { return version_; }
    common::SettingsStore& Settings() { return settings_; }
    SenderState& State() { return state_; }
    peers::logbook::LogbookState& Logbook() { return logbook_; }
    SitePassword& Password() { return *password_; }
    QuilletForm& MainWindow() { return *form_; }
    LogbookReceiver& Receiver() { return *receiver_; }
    SpotPosting& Posting() { return *posting_; }
    SenderDiagnostics& Diagnostics() { return *diagnostics_; }
    RigImport& Rig() { return *rig_; }

private:
    platform::Platform facilities_;
    common::BuildVersion version_;
    common::SettingsStore settings_;
    SenderState state_;
    peers::logbook::LogbookState logbook_;
    std::unique_ptr<SitePassword> password_;
    std::unique_ptr<QuilletForm> form_;
    std::unique_ptr<LogbookReceiver> receiver_;
    std::unique_ptr<SpotPosting> posting_;
    std::unique_ptr<SenderDiagnostics> diagnostics_;
    std::unique_ptr<RigImport> rig_;
};

// What a shell's main() runs: the sender on these facilities, then the
// shell's event loop until the program ends. A second instance or a failed
// start returns 0 at once.
int RunSender(const platform::Platform& facilities, common::BuildVersion version, const platform::EventLoop& runEventLoop);

}  // namespace sender
