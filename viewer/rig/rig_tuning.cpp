/*
 * Tunes the radio to a spot and shows a failure in the status bar. Transfers and Alt+F both end in
 * TuneTo, which converts the frequency and hands it to link_; the outcome comes back to
 * ShowOutcome. The dialog edits the same settings_ object, so a change counts from the next tune
 * on. RadioState goes past link_ and reads the daemon directly.
 */
#include "viewer/rig/rig_tuning.h"

#include <cmath>

#include "common/text.h"
#include "peers/rig/rig_modes.h"
#include "viewer/feed/last_n_grid.h"
#include "viewer/rig/rig_setup.h"

namespace viewer {
namespace {

// Wide enough for the longest failure text of the panel.
constexpr int kRigStatusPanelWidth = 3000;

}  // namespace

std::optional<long long> SpotHz(std::u16string_view frequency) {
    const std::u16string text = common::Trim(frequency);
    if (text.empty()) return std::nullopt;
    for (char16_t c : text) {
        if ((c < u'0' || c > u'9') && c != u',' && c != u'.') return std::nullopt;
    }
    // Commas are dropped as thousands separators: "7,025.0" becomes 7025.0 kHz and then 7025000
    // Hz.
    const std::optional<double> kHz = common::ToDouble(common::Replace(text, u",", u""));
    // The upper bound keeps the result at 1e12 Hz or less, well within long long for llround.
    if (!kHz || *kHz <= 0 || *kHz > 1e9) return std::nullopt;
    return std::llround(*kHz * 1000);
}

// setup_ takes references to link_ and settings_, so both must stay declared before it; they are
// then also destroyed after it.
RigTuning::RigTuning(platform::Shell& shell, platform::TcpConnector& tcp, common::SettingsStore& store,
                     const LastNGrid& list, Controls controls)
    : tcp_(tcp),
      store_(store),
      list_(list),
      controls_(controls),
      link_(tcp, controls.timer),
      setup_(std::make_unique<RigSetup>(shell, link_, store, settings_)) {
    controls_.setRig.onClick = [this] { OpenSetup(); };
}

RigTuning::~RigTuning() = default;

void RigTuning::ReadSettings() { settings_ = peers::rig::ReadRigSettings(store_); }

void RigTuning::UnloadWindows() { setup_->Unload(platform::UnloadReason::Owner); }

void RigTuning::SpotTransferred(const SpotRecord& spot) { TuneTo(spot); }

void RigTuning::TuneSelectedSpot() {
    const int row = controls_.grid.Row();
    // Row 0 and below hold no spot.
    if (row <= 0) return;
    TuneTo(list_.SpotAt(row));
}

void RigTuning::OpenSetup() { setup_->Open(controls_.mainWindow); }

std::u16string RigTuning::RadioState() {
    // With tuning off, the daemon isn't contacted at all.
    if (!settings_.enabled) return u"使わない";
    const peers::rig::Endpoint& where = settings_.endpoint;
    const std::u16string place = u" (" + where.host + u":" + common::ToText(where.port) + u")";
    const std::variant<peers::rig::Reading, peers::rig::Failure> read = peers::rig::Read(tcp_, where);
    if (const auto* reading = std::get_if<peers::rig::Reading>(&read)) {
        std::u16string text =
            u"つながる  " + common::FormatNumber(static_cast<double>(reading->hz) / 1000, u"#,##0.000") + u" kHz";
        if (!reading->mode.empty()) text += u"  " + common::FromUtf8(reading->mode);
        return text + place;
    }
    return peers::rig::FailureText(std::get<peers::rig::Failure>(read)) + place;
}

void RigTuning::TuneTo(const SpotRecord& spot) {
    if (!settings_.enabled) return;
    const std::optional<long long> hz = SpotHz(spot.frequency);
    // A frequency that can't be read ends the tune silently and leaves the panel as it was.
    if (!hz) return;
    std::optional<std::string> mode;
    // With the switch off, mode stays empty and the request carries the frequency alone.
    if (settings_.setMode) mode = peers::rig::RadioModeOf(spot.mode, *hz);
    link_.Tune(settings_.endpoint, *hz, std::move(mode),
               [this](const std::optional<peers::rig::Failure>& failure) { ShowOutcome(failure); });
}

void RigTuning::ShowOutcome(const std::optional<peers::rig::Failure>& failure) {
    platform::StatusBar& bar = controls_.statusBar;
    if (!failure) {
        // The radio is where the spot is: an older failure is no news now.
        bar.SetPanelText(kRigStatusPanel, u"");
        return;
    }
    // The panel is widened at the first failure that needs it and never narrowed here; a wider one
    // keeps its width.
    if (bar.PanelAt(kRigStatusPanel).width < kRigStatusPanelWidth) bar.SetPanelWidth(kRigStatusPanel, kRigStatusPanelWidth);
    bar.SetPanelText(kRigStatusPanel, peers::rig::FailureText(*failure));
}

}  // namespace viewer
