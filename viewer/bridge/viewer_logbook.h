#pragma once

#include <string>

#include "common/logbook_access.h"
#include "platform/platform.h"
#include "viewer/bridge/logbook_bridge.h"

namespace viewer {

// The bridge's view of the running logbook: the main window's LogbookState
// and the viewer's search with the start offer.
class ViewerLogbook final : public LogbookAccess {
public:
    ViewerLogbook(const platform::Platform& facilities, common::LogbookState& state, platform::Form& owner)
        : facilities_(facilities), state_(state), owner_(owner) {}

    void FindLogbookOfferingStart() override {
        common::FindLogbook(state_, facilities_.windows, facilities_.dialogs, facilities_.environment, &owner_);
    }
    platform::WindowHandle Window() const override { return state_.window; }
    int Level() const override { return static_cast<int>(state_.level); }
    int VersionNumber() const override { return state_.versionNumber; }
    std::u16string ExecutablePath() const override { return state_.executablePath; }

private:
    platform::Platform facilities_;
    common::LogbookState& state_;
    platform::Form& owner_;
};

}  // namespace viewer
