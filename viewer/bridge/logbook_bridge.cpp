/*
 * Carries a spot from the viewer's list into the logbook's input window, or to the award program
 * when the link is on. A double click picks the record, may search for the logbook and ask about
 * the call area, and then joins the Enter path in TransferSpot, which prepares the values,
 * delivers them and tells the follower. The menu handlers change the settings the next transfer
 * uses and store them for ReadSettings and ReadMeronLink to load at start-up. The logbook's window
 * and level come from a state object shared with the main window.
 */
#include "viewer/bridge/logbook_bridge.h"

#include "common/text.h"
#include "viewer/bridge/area_check.h"
#include "viewer/bridge/meron_link.h"
#include "viewer/feed/last_n_grid.h"
#include "viewer/tell_user.h"
#include "viewer/settings_keys.h"

namespace viewer {

namespace {

// The logbook had the keys but did not confirm taking them in time.
constexpr std::u16string_view kKeysNotConfirmed =
    u"HAMLOGがキー入力を受け付けたか確認できませんでした。\r\n入力ウィンドウの内容を確かめて下さい。";

}  // namespace

// settings becomes store_, the persistent store, while settings_ holds the bridge's current
// values. modes_ is declared before modeConv_, which keeps working on it.
LogbookBridge::LogbookBridge(const platform::Platform& facilities, common::SettingsStore& settings,
                             platform::Form& mainWindow, platform::Grid& MSFlexGrid1, BridgeMenuItems menu,
                             LastNGrid& lastN, peers::logbook::LogbookState& logbook, RoadsideData& roadside,
                             SpotFollower& follower)
    : facilities_(facilities),
      store_(settings),
      mainWindow_(mainWindow),
      grid_(MSFlexGrid1),
      menu_(menu),
      lastN_(lastN),
      logbook_(logbook),
      roadside_(roadside),
      follower_(follower),
      filler_(facilities.windows, facilities.shell),
      modeConv_(facilities.shell, facilities.dialogs, modes_, settings) {
    // The handlers capture this, so the bridge must stay at its address and must outlive the last
    // grid or menu event.
    grid_.onDblClick = [this] { MSFlexGrid1_DblClick(); };
    menu_.CODECHKonoff.onClick = [this] { CODECHKonoff_Click(); };
    menu_.ModecfgShow.onClick = [this] { ModecfgShow_Click(); };
    menu_.setMICHIpos.onClick = [this] { ChooseRoadsideFile(); };
    menu_.toRem1.onClick = [this] { toRem_Click(1); };
    menu_.toRem2.onClick = [this] { toRem_Click(2); };
    menu_.Link_Meron.onClick = [this] { ToggleMeronLink(); };
}

// Runs before ReadMeronLink, because its last step turns the link off and would undo a stored
// "on".
void LogbookBridge::ReadSettings() {
    modes_.Load(store_);
    // Exactly "1" turns the check on; other text leaves it off.
    settings_.codeCheck = store_.ReadSetting(keys::kHLcodeCHKwindow, keys::kCodeCheck) == u"1";
    menu_.CODECHKonoff.SetChecked(settings_.codeCheck);
    // Anything but "2" ticks REM1.
    settings_.toRemarks = store_.ReadSetting(keys::kMichiName, keys::kToRemarks) == u"2" ? 2 : 1;
    menu_.toRem1.SetChecked(settings_.toRemarks == 1);
    menu_.toRem2.SetChecked(settings_.toRemarks == 2);
    roadside_.SetDataFile(store_.ReadSetting(keys::kHAMLOGpos, keys::kRoadsideData));
    settings_.meronLink = false;
}

// A value that was never stored means off. A stored one means on unless it is exactly "0", so "1"
// and even an empty text turn the link on.
void LogbookBridge::ReadMeronLink() {
    const std::optional<std::u16string> link = store_.ReadStored(keys::kZelkcfg, keys::kMeronLink);
    settings_.meronLink = link && *link != u"0";
    menu_.Link_Meron.SetChecked(settings_.meronLink);
}

void LogbookBridge::UnloadWindows() {
    modeConv_.Unload(platform::UnloadReason::Owner);
}

void LogbookBridge::MSFlexGrid1_DblClick() {
    // The selected row's spot; the stops look at the row under the mouse.
    SpotRecord spot = lastN_.SpotAt(grid_.Row());
    // Row() is the selection and MouseRow() the place clicked, so a double click on the header
    // stops here although a spot is still selected.
    const int row = grid_.MouseRow();
    if (row == 0) return;
    // An announcement's row, also after a right click turned its letters to lower case.
    if (common::InStr(common::UCase(lastN_.SpotAt(row).locationName), common::UCase(kAnnouncementMarker)) != 0) return;
    // Must come before the transfer, which reads the logbook's window and level from logbook_.
    // With the link on, the logbook is not used.
    if (!settings_.meronLink) FindLogbookOfferingStart();
    // The check hands the code back without its blanks.
    if (!spot.locationCode.empty() && AreaCheck(facilities_.dialogs, spot.call, spot.locationCode) == AreaAnswer::No) {
        // Only No ends here, before anything is sent or the follower told; Yes and NoQuestion go
        // on. An empty code skips the check altogether.
        return;
    }
    TransferSpot(row, spot);
}

// row serves only as a guard against the header and negative rows; the values all come from shown.
void LogbookBridge::TransferSpot(int row, const SpotRecord& shown) {
    if (row <= 0) return;
    const PreparedSpot spot = PrepareSpot(shown, modes_, roadside_, settings_.meronLink);
    const platform::WindowHandle own = facilities_.shell.WindowOf(mainWindow_);
    if (settings_.meronLink) {
        PassSpotToMeron(facilities_.windows, facilities_.dialogs, own, spot);
    } else {
        // lastFill_ changes only on this path. A transfer over the link leaves an older outcome in
        // it, which is why the message below tests meronLink as well.
        lastFill_ = filler_.FillLogbookInput(own, logbook_.window, static_cast<int>(logbook_.level),
                                             FillSettings{settings_.codeCheck, settings_.toRemarks}, spot);
    }
    // Gets the record as listed, not the prepared values, on both paths and whatever the fill's
    // outcome.
    follower_.SpotTransferred(shown);
    // Every other failure ends the fill silently; this one leaves a fill
    // that may be half done, which the user must know to check. The radio
    // has been told already: the box does not hold it.
    if (!settings_.meronLink && lastFill_ == FillOutcome::KeysNotConfirmed)
        TellUser(facilities_.dialogs, kKeysNotConfirmed, &mainWindow_);
}

void LogbookBridge::FindLogbookOfferingStart() {
    peers::logbook::FindLogbook(logbook_, facilities_.windows, facilities_.dialogs, facilities_.environment, &mainWindow_);
}

void LogbookBridge::CODECHKonoff_Click() {
    menu_.CODECHKonoff.SetChecked(!menu_.CODECHKonoff.Checked());
    settings_.codeCheck = menu_.CODECHKonoff.Checked();
    store_.WriteSetting(keys::kHLcodeCHKwindow, keys::kCodeCheck, settings_.codeCheck ? u"1" : u"0");
}

void LogbookBridge::ModecfgShow_Click() {
    // The search goes first because the dialog opens with the level and version number held in
    // logbook_.
    FindLogbookOfferingStart();
    modeConv_.Open(mainWindow_, static_cast<int>(logbook_.level), logbook_.versionNumber);
}

void LogbookBridge::ChooseRoadsideFile() {
    platform::FileOpenRequest request;
    request.title = u"道の駅データの場所を指定します";
    request.filter = u"(*.MCSV)|*.MCSV|";
    // The logbook's folder, as its own location dialog opens in.
    request.initialFolder = peers::logbook::LogbookDialogFolder(logbook_.executablePath, facilities_.environment.ProgramFolder());
    request.mustExist = true;
    request.hideReadOnly = true;
    request.owner = &mainWindow_;
    const std::optional<std::u16string> chosen = facilities_.dialogs.ShowFileOpen(request);
    // Cancelling keeps the current data file and its stored path.
    if (!chosen) return;
    roadside_.SetDataFile(*chosen);
    store_.WriteSetting(keys::kHAMLOGpos, keys::kRoadsideData, *chosen);
}

void LogbookBridge::toRem_Click(int remarks) {
    // Folds other numbers to 1, as ReadSettings does with stored text, so exactly one of the two
    // items is ticked: 2 stays 2, 7 becomes 1.
    settings_.toRemarks = remarks == 2 ? 2 : 1;
    menu_.toRem1.SetChecked(settings_.toRemarks == 1);
    menu_.toRem2.SetChecked(settings_.toRemarks == 2);
    store_.WriteSetting(keys::kMichiName, keys::kToRemarks, settings_.toRemarks == 2 ? u"2" : u"1");
}

void LogbookBridge::ToggleMeronLink() {
    // The menu tick decides the new state: ticked gives off and stores "0", unticked gives on and
    // stores "1", the forms ReadMeronLink understands.
    settings_.meronLink = !menu_.Link_Meron.Checked();
    menu_.Link_Meron.SetChecked(settings_.meronLink);
    lastN_.SetFrameCaption(settings_.meronLink);
    store_.WriteSetting(keys::kZelkcfg, keys::kMeronLink, settings_.meronLink ? u"1" : u"0");
}

}  // namespace viewer
