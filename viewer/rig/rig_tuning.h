#pragma once

#include <memory>
#include <optional>
#include <string>

#include "common/settings_store.h"
#include "peers/rig/rig_link.h"
#include "peers/rig/rig_settings.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/tcp_stream.h"
#include "viewer/bridge/spot_follower.h"
#include "viewer/rig/radio_probe.h"

namespace viewer {

class LastNGrid;
class RigSetup;

// The status-bar panel that tells of a radio that could not be reached.
inline constexpr int kRigStatusPanel = 2;
// The settings item's caption under "設定(&M)".
inline constexpr std::u16string_view kRigSetupCaption = u"リグ連携設定(rigctld)";

// A spot's frequency (kHz as the site writes it, "7,025.0") in Hz; nullopt
// for an empty text, a text with anything but digits, "," and ".", or no
// frequency above 0.
std::optional<long long> SpotHz(std::u16string_view frequency);

// The radio follows the spot: after each transfer (double click, Enter), and
// on Alt+F for the selected row without a transfer, the rig daemon is told
// the spot's frequency and, with the mode switch on, its mode. The exchange
// runs off the window's thread; a failure shows once in the status bar and
// the next tune tries again. Off until the settings dialog turns it on.
class RigTuning final : public SpotFollower, public RadioProbe {
public:
    // The main window's parts the tuning works on.
    struct Controls {
        platform::Form& mainWindow;
        platform::Grid& grid;
        platform::StatusBar& statusBar;
        platform::Timer& timer;      // hands the daemon's outcome to the window
        platform::MenuItem& setRig;  // the settings item
    };
    // `list` gives the selected row's spot for Alt+F.
    RigTuning(platform::Shell& shell, platform::TcpConnector& tcp, common::SettingsStore& store, const LastNGrid& list,
              Controls controls);
    ~RigTuning() override;
    RigTuning(const RigTuning&) = delete;
    RigTuning& operator=(const RigTuning&) = delete;

    // Start-up: the "Rigctld" section of the settings file.
    void ReadSettings();
    // The main window unloads: the settings dialog goes with it.
    void UnloadWindows();

    void SpotTransferred(const SpotRecord& spot) override;
    // Alt+F: the selected row's spot, without a transfer.
    void TuneSelectedSpot();
    // "リグ連携設定(rigctld)": the dialog over the main window.
    void OpenSetup();

    const peers::rig::RigSettings& Settings() const { return settings_; }
    RigSetup& SetupDialog() { return *setup_; }
    peers::rig::RigLink& Link() { return link_; }

    // The report's radio line, read from the daemon now on a connection of
    // its own (bounded by the connect and reply time-outs).
    std::u16string RadioState() override;

private:
    void TuneTo(const SpotRecord& spot);
    void ShowOutcome(const std::optional<peers::rig::Failure>& failure);

    platform::TcpConnector& tcp_;
    common::SettingsStore& store_;
    const LastNGrid& list_;
    Controls controls_;
    peers::rig::RigSettings settings_;
    peers::rig::RigLink link_;
    std::unique_ptr<RigSetup> setup_;
};

}  // namespace viewer
