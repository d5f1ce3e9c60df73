#include "viewer/shell/viewer_features.h"

#include "viewer/shell/sender_launch.h"

#include <vector>

namespace viewer {

namespace {

class NoDataReceiverYet final : public MessageReceiver {
public:
    // No answer for any message, so each one is passed on.
    std::optional<std::int64_t> Receive(const platform::WindowMessage&) override { return std::nullopt; }
};

class NoOtherWindowsYet final : public OtherWindows {
public:
    void UnloadAll() override {}
};

}  // namespace

ViewerFeatures FeaturesNotYetBuilt(const platform::Platform& facilities) {
    // All three pointers are filled, since the main window calls the sender without a null test.
    ViewerFeatures features;
    features.sender = std::make_unique<SenderLaunch>(facilities.windows, facilities.environment);
    features.receiver = std::make_unique<NoDataReceiverYet>();
    features.otherWindows = std::make_unique<NoOtherWindowsYet>();
    return features;
}

}  // namespace viewer
