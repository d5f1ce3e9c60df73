#pragma once

// The viewer's diagnostics report ("診断情報" in the Help menu): the report
// every program gives (peers/diagnostics), then the viewer's own facts — the
// site addresses, the last page and what it carried, the feed's health —
// the watch's files, and the radio. Shown in its window and saved as
// Zelk診断.txt beside the program at each opening.

#include <memory>
#include <string>
#include <string_view>

#include "common/deployment.h"
#include "peers/diagnostics/report.h"
#include "peers/diagnostics/report_window.h"
#include "platform/browser.h"
#include "platform/platform.h"
#include "viewer/rig/radio_probe.h"

namespace viewer {

class FeedHealth;
struct ViewerState;
struct WatchSettings;

inline constexpr std::u16string_view kViewerReportFile = u"Zelk診断.txt";
inline constexpr std::u16string_view kViewerReportTitle = u"Zelk 診断情報";

class ViewerDiagnostics {
public:
    struct Collaborators {
        const platform::Platform& facilities;
        const common::DeploymentSettings& deployment;
        const ViewerState& state;
        const WatchSettings& watch;
        const FeedHealth& health;
        const platform::Browser& browser;
        platform::Form& mainWindow;
        RadioProbe* radio;  // nullptr: no radio line
    };
    explicit ViewerDiagnostics(Collaborators collaborators);
    ~ViewerDiagnostics();

    // The report as it stands now.
    diagnostics::Report MakeReport() const;
    // "診断情報": the report measured now, saved beside the program and shown.
    void Open();
    diagnostics::ReportWindow& Window() { return *window_; }

private:
    diagnostics::ReportSection ViewerSection() const;
    diagnostics::ReportSection WatchSection() const;

    Collaborators c_;
    std::unique_ptr<diagnostics::ReportWindow> window_;
};

}  // namespace viewer
