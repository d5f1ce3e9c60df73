#pragma once

// The viewer's parts that the main window and the Last-N list hand work to.
// ViewerApp builds one of each and passes it where it is needed; a part not
// built yet has its do-nothing form, made in FeaturesNotYetBuilt and
// nowhere else, so a later part plugs in by building the real one there.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "common/sender_contract.h"
#include "platform/platform.h"
#include "platform/window_services.h"
#include "viewer/feed/last_n_collaborators.h"

namespace viewer {

// "Post Info(&P)".
class SenderToggle {
public:
    virtual ~SenderToggle() = default;
    // Starts the sender with this command line (built at the click), or
    // closes the open one.
    virtual void ToggleSender(const common::SenderCommandLine& line) = 0;
};

// Messages sent to the main window (the copy-data texts of the logbook and
// the award-progress program).
class MessageReceiver {
public:
    virtual ~MessageReceiver() = default;
    // The answer to the message; nullopt passes it on.
    virtual std::optional<std::int64_t> Receive(const platform::WindowMessage& message) = 0;
};

// Windows of parts still to come that close with the main window (the mode
// dialog and the watch settings dialog are closed by their own modules).
class OtherWindows {
public:
    virtual ~OtherWindows() = default;
    virtual void UnloadAll() = 0;
};

// One of each, owned by ViewerApp.
struct ViewerFeatures {
    std::unique_ptr<SenderToggle> sender;
    std::unique_ptr<MessageReceiver> receiver;
    std::unique_ptr<OtherWindows> otherWindows;
};

// The viewer's parts as far as they are built, on these facilities: the
// sender launch is real; the data receiver and the other windows are not
// there yet, and each does nothing. (The sound player, the watch, the
// logbook access and the bridge are built by ViewerApp itself.)
ViewerFeatures FeaturesNotYetBuilt(const platform::Platform& facilities);

}  // namespace viewer
