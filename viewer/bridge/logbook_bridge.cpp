#include "viewer/bridge/logbook_bridge.h"

#include "common/text.h"
#include "viewer/bridge/area_check.h"
#include "viewer/bridge/meron_link.h"
#include "viewer/feed/last_n_grid.h"
#include "viewer/shell/setting_values.h"

namespace viewer {

namespace {

constexpr std::u16string_view kCodeCheckSection = u"HLcodeCHKwindow";
constexpr std::u16string_view kCodeCheckKey = u"CodeCheck";
// The QTH cell of an administrator's announcement row.
constexpr std::u16string_view kAnnouncementMarker = u"管理者よりのQTCです";

}  // namespace

std::u16string InitialDialogFolder(std::u16string_view programFolder, std::u16string_view besidePath) {
    if (!besidePath.empty()) {
        const std::size_t slash = std::max(common::InStrRev(besidePath, u"\\"), common::InStrRev(besidePath, u"/"));
        if (slash > 1) return common::Left(besidePath, slash - 1);
        if (slash == 1) return std::u16string(besidePath.substr(0, 1));  // a file in the root
    }
    if (!programFolder.empty() && programFolder[0] == u'/') return u"/";
    return common::Left(programFolder, 2);
}

LogbookBridge::LogbookBridge(const platform::Platform& facilities, common::SettingsStore& settings,
                             platform::Form& mainWindow, platform::Grid& MSFlexGrid1, BridgeMenuItems menu,
                             LastNGrid& lastN, LogbookAccess& logbook)
    : facilities_(facilities),
      store_(settings),
      mainWindow_(mainWindow),
      grid_(MSFlexGrid1),
      menu_(menu),
      lastN_(lastN),
      logbook_(logbook),
      roadside_(facilities.shell),
      filler_(facilities.windows, facilities.shell),
      modeConv_(facilities.shell, facilities.dialogs, modes_, settings) {
    grid_.onDblClick = [this] { MSFlexGrid1_DblClick(); };
    menu_.CODECHKonoff.onClick = [this] { CODECHKonoff_Click(); };
    menu_.ModecfgShow.onClick = [this] { ModecfgShow_Click(); };
    menu_.setMICHIpos.onClick = [this] { ChooseRoadsideFile(); };
    menu_.toRem1.onClick = [this] { toRem_Click(1); };
    menu_.toRem2.onClick = [this] { toRem_Click(2); };
    menu_.Link_Meron.onClick = [this] { ToggleMeronLink(); };
    lastN_.Hooks().roadsideLookup = [this](const std::u16string& name) { return roadside_.CodeFor(name); };
}

void LogbookBridge::ReadSettings(bool meronOffered) {
    modes_.Load(store_);
    settings_.codeCheck = store_.ReadSetting(kCodeCheckSection, kCodeCheckKey) == u"1";
    menu_.CODECHKonoff.SetChecked(settings_.codeCheck);
    settings_.toRemarks = store_.ReadSetting(kRemarksSection, kRemarksKey) == u"2" ? 2 : 1;
    menu_.toRem1.SetChecked(settings_.toRemarks == 1);
    menu_.toRem2.SetChecked(settings_.toRemarks == 2);
    roadside_.SetDataFile(store_.ReadSetting(kRoadsideFileSection, kRoadsideFileKey));
    lastN_.Settings().roadsideDataFile = roadside_.DataFile();
    settings_.meronLink = false;
    if (meronOffered) {
        const std::u16string link = store_.ReadSetting(kMeronLinkSection, kMeronLinkKey);
        settings_.meronLink = link != kMeronLinkSection && link != u"0";
    }
    menu_.Link_Meron.SetChecked(settings_.meronLink);
}

void LogbookBridge::MSFlexGrid1_DblClick() {
    const int selected = grid_.Row();
    SpotCells cells{grid_.TextMatrix(selected, kColFreq), grid_.TextMatrix(selected, kColCall),
                    grid_.TextMatrix(selected, kColCode), grid_.TextMatrix(selected, kColMode),
                    grid_.TextMatrix(selected, kColQth)};
    const int row = grid_.MouseRow();
    if (row == 0) return;
    if (common::InStr(grid_.TextMatrix(row, kColQth), kAnnouncementMarker) != 0) return;
    if (!settings_.meronLink) logbook_.FindLogbookOfferingStart();
    if (!cells.code.empty() && AreaCheck(facilities_.dialogs, cells.call, cells.code) == AreaAnswer::No) return;
    TransferSpot(row, cells);
}

void LogbookBridge::TransferSpot(int row, const SpotCells& cells) {
    if (row <= 0) return;
    const PreparedSpot spot = PrepareSpot(cells, modes_, roadside_, settings_.meronLink);
    const platform::WindowHandle own = facilities_.shell.WindowOf(mainWindow_);
    if (settings_.meronLink) {
        PassSpotToMeron(facilities_.windows, facilities_.dialogs, own, spot);
        return;
    }
    lastFill_ = filler_.FillLogbookInput(own, logbook_.Window(), logbook_.Level(),
                                         FillSettings{settings_.codeCheck, settings_.toRemarks}, spot);
}

void LogbookBridge::CODECHKonoff_Click() {
    menu_.CODECHKonoff.SetChecked(!menu_.CODECHKonoff.Checked());
    settings_.codeCheck = menu_.CODECHKonoff.Checked();
    store_.WriteSetting(kCodeCheckSection, kCodeCheckKey, settings_.codeCheck ? u"1" : u"0");
}

void LogbookBridge::ModecfgShow_Click() {
    logbook_.FindLogbookOfferingStart();
    modeConv_.Open(mainWindow_, logbook_.Level(), logbook_.VersionNumber());
}

void LogbookBridge::ChooseRoadsideFile() {
    platform::FileOpenRequest request;
    request.title = u"道の駅データの場所を指定します";
    request.filter = u"(*.MCSV)|*.MCSV|";
    request.initialFolder = InitialDialogFolder(facilities_.environment.ProgramFolder(), logbook_.ExecutablePath());
    request.mustExist = true;
    request.hideReadOnly = true;
    request.owner = &mainWindow_;
    const std::optional<std::u16string> chosen = facilities_.dialogs.ShowFileOpen(request);
    if (!chosen) return;
    roadside_.SetDataFile(*chosen);
    lastN_.Settings().roadsideDataFile = roadside_.DataFile();
    store_.WriteSetting(kRoadsideFileSection, kRoadsideFileKey, *chosen);
}

void LogbookBridge::toRem_Click(int remarks) {
    settings_.toRemarks = remarks == 2 ? 2 : 1;
    menu_.toRem1.SetChecked(settings_.toRemarks == 1);
    menu_.toRem2.SetChecked(settings_.toRemarks == 2);
    store_.WriteSetting(kRemarksSection, kRemarksKey, settings_.toRemarks == 2 ? u"2" : u"1");
}

void LogbookBridge::ToggleMeronLink() {
    settings_.meronLink = !menu_.Link_Meron.Checked();
    menu_.Link_Meron.SetChecked(settings_.meronLink);
    lastN_.SetFrameCaption(settings_.meronLink);
    store_.WriteSetting(kMeronLinkSection, kMeronLinkKey, settings_.meronLink ? u"1" : u"0");
}

}  // namespace viewer
