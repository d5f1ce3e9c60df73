#include "viewer/shell/viewer_features.h"

#include "viewer/shell/sender_launch.h"

#include <vector>

namespace viewer {

namespace {

class NoSpotTransferYet final : public SpotTransfer {
public:
    void TransferSpot(int, const TransferCells&) override {}
};

class NoDataReceiverYet final : public MessageReceiver {
public:
    std::optional<std::int64_t> Receive(const platform::WindowMessage&) override { return std::nullopt; }
};

class NoOtherWindowsYet final : public OtherWindows {
public:
    void UnloadAll() override {}
};

class NoRoadsideDataYet final : public RoadsideLookup {
public:
    // Without the data a station's name stays as the code cell shows it.
    std::u16string LocationCodeOf(const std::u16string& name) override { return name; }
};

}  // namespace

ViewerFeatures FeaturesNotYetBuilt(const platform::Platform& facilities) {
    ViewerFeatures features;
    features.transfer = std::make_unique<NoSpotTransferYet>();
    features.sender = std::make_unique<SenderLaunch>(facilities.windows, facilities.environment);
    features.receiver = std::make_unique<NoDataReceiverYet>();
    features.otherWindows = std::make_unique<NoOtherWindowsYet>();
    features.roadside = std::make_unique<NoRoadsideDataYet>();
    return features;
}

}  // namespace viewer
