#pragma once

#include <string>

#include "common/settings_store.h"
#include "peers/logbook/logbook_access.h"
#include "platform/grid.h"
#include "platform/platform.h"
#include "viewer/bridge/mode_conv.h"
#include "viewer/bridge/mode_name_table.h"
#include "viewer/bridge/roadside_data.h"
#include "viewer/bridge/spot_follower.h"
#include "viewer/bridge/spot_transfer.h"

namespace viewer {

class LastNGrid;

// The settings items of the bridge in the main window's settings menu.
struct BridgeMenuItems {
    platform::MenuItem& ModecfgShow;
    platform::MenuItem& CODECHKonoff;
    platform::MenuItem& setMICHIpos;
    platform::MenuItem& toRem1;
    platform::MenuItem& toRem2;
    platform::MenuItem& Link_Meron;
};

// The bridge's settings as read at start and changed by its menu items.
struct BridgeSettings {
    bool codeCheck = false;  // HLcodeCHKwindow / CodeCheck
    int toRemarks = 1;       // MichiName / toRemarks
    bool meronLink = false;  // Zelkcfg / Meron_Link, only with MERON on the command line
};

// The viewer's logbook bridge: the grid's double click and the Enter
// transfer, the mode-name table and its dialog, the roadside-station data,
// the code check and the award-progress link, with their menu items.
class LogbookBridge {
public:
    LogbookBridge(const platform::Platform& facilities, common::SettingsStore& settings, platform::Form& mainWindow,
                  platform::Grid& MSFlexGrid1, BridgeMenuItems menu, LastNGrid& lastN, peers::logbook::LogbookState& logbook,
                  RoadsideData& roadside, SpotFollower& follower);

    // Start-up: the mode table, the code check, the remarks field and the
    // data file; the award-progress link is off.
    void ReadSettings();
    // The command line offers the award-progress link: its stored state.
    void ReadMeronLink();
    // The main window unloads: the mode-name dialog closes (and stores).
    void UnloadWindows();

    // The double click on the grid: header and announcement rows stop, then
    // the logbook search (link off) and the call-area check; the spot is the
    // selected row's record, as the list keeps it.
    void MSFlexGrid1_DblClick();
    // The Enter path and the double click's last step: prepares the values
    // of the row's record and fills the logbook (or hands them to the award
    // program); then the follower hears of the row.
    void TransferSpot(int row, const SpotRecord& spot);

    void CODECHKonoff_Click();
    void ModecfgShow_Click();
    void ChooseRoadsideFile();
    void toRem_Click(int remarks);
    void ToggleMeronLink();

    const BridgeSettings& Settings() const { return settings_; }
    RoadsideData& Roadside() { return roadside_; }
    const ModeNameTable& ModeNames() const { return modes_; }
    ModeConv& ModeDialog() { return modeConv_; }
    // The outcome of the last fill, for the tests.
    FillOutcome LastFill() const { return lastFill_; }

private:
    // Looks for the logbook's window and offers to start it when it is not running.
    void FindLogbookOfferingStart();

    platform::Platform facilities_;
    common::SettingsStore& store_;
    platform::Form& mainWindow_;
    platform::Grid& grid_;
    BridgeMenuItems menu_;
    LastNGrid& lastN_;
    peers::logbook::LogbookState& logbook_;  // the main window's
    BridgeSettings settings_;
    ModeNameTable modes_;
    RoadsideData& roadside_;
    SpotFollower& follower_;
    LogbookFiller filler_;
    ModeConv modeConv_;
    FillOutcome lastFill_ = FillOutcome::Finished;
};

}  // namespace viewer
