#pragma once

#include <array>
#include <memory>
#include <string>

#include "common/deployment.h"
#include "peers/logbook/logbook_access.h"
#include "common/settings_store.h"
#include "platform/platform.h"
#include "platform/program.h"
#include "viewer/shell/page_rules.h"
#include "viewer/shell/viewer_features.h"
#include "viewer/watch/watch_settings.h"

namespace viewer {

class Announcements;
class FeedHealth;
class LastNGrid;
class LogbookBridge;
class MAILcfg;
class MailAlert;
class RigTuning;
class RoadsideData;
class SoundPlayer;
class TolpMSG;
class UpdateSound;
class ViewerDiagnostics;
class Watch;
class frmBrowser;
class subWindow_Zelk;

// What other programs and a second start know the viewer by: its windows'
// class and the single-instance name. Nobody looks for it by title.
inline constexpr platform::ProgramIdentity kViewerIdentity{u"ZelkForm", u"Zelk", u""};

// What the main window knows for the whole run.
struct ViewerState {
    CommandLineMode commandLineMode = CommandLineMode::None;
    std::u16string zelkUrl;         // Zelkurl: the top page and the root of help links
    std::u16string postUrl;         // OrvanespotURL: handed to the sender
    std::u16string currentAddress;  // the last navigation inside the site; stored as LastURL
    std::u16string lastPageText;    // upper-cased body of the last completed cluster page
    peers::logbook::LogbookState logbook;   // the running logbook; its location is HAMLOGの場所
};

// The viewer's one composition root: it builds every module on the
// facilities of one shell, hands each its collaborators in its constructor
// and owns them all. The main window holds the controls and forwards their
// events to the modules.
class ViewerApp {
public:
    // The viewer with its parts as far as they are built.
    ViewerApp(const platform::Platform& facilities, common::DeploymentSettings deployment);
    // The viewer with these parts (a test watches them).
    ViewerApp(const platform::Platform& facilities, common::DeploymentSettings deployment, ViewerFeatures features);
    ~ViewerApp();
    ViewerApp(const ViewerApp&) = delete;
    ViewerApp& operator=(const ViewerApp&) = delete;

    // The single-instance test, then the main window loads (the start-up
    // order) and shows. False, with nothing read or shown, when another
    // instance runs.
    bool Start();

    const platform::Platform& Facilities() const { return facilities_; }
    const common::DeploymentSettings& Deployment() const { return deployment_; }
    common::SettingsStore& Settings() { return settings_; }
    ViewerState& State() { return state_; }
    WatchSettings& WatchConfig() { return watch_; }
    const ViewerFeatures& Features() const { return features_; }
    frmBrowser& MainWindow() { return *main_; }
    subWindow_Zelk& SiteWindow() { return *site_; }
    Announcements& AnnouncementFeed() { return *announcements_; }
    LastNGrid& LastN() { return *lastN_; }
    FeedHealth& Health() { return *health_; }
    ViewerDiagnostics& Diagnostics() { return *diagnostics_; }
    SoundPlayer& Sound() { return *sound_; }
    TolpMSG& HitWindow() { return *hitWindow_; }
    viewer::Watch& SpotWatcher() { return *watcher_; }
    MAILcfg& WatchDialog() { return *mailCfg_; }
    LogbookBridge& Bridge() { return *bridge_; }
    RigTuning& Rig() { return *rig_; }

private:
    platform::Platform facilities_;
    common::DeploymentSettings deployment_;
    common::SettingsStore settings_;
    ViewerState state_;
    WatchSettings watch_;
    ViewerFeatures features_;
    // The windows first: the modules work on their controls and go first.
    std::unique_ptr<subWindow_Zelk> site_;
    std::unique_ptr<frmBrowser> main_;
    std::unique_ptr<SoundPlayer> sound_;
    std::unique_ptr<TolpMSG> hitWindow_;
    std::unique_ptr<MailAlert> mail_;
    std::unique_ptr<viewer::Watch> watcher_;
    std::unique_ptr<MAILcfg> mailCfg_;
    std::unique_ptr<Announcements> announcements_;
    std::unique_ptr<RoadsideData> roadside_;
    std::unique_ptr<LastNGrid> lastN_;
    std::unique_ptr<FeedHealth> health_;
    std::unique_ptr<UpdateSound> updateSound_;
    std::unique_ptr<RigTuning> rig_;
    std::unique_ptr<LogbookBridge> bridge_;
    std::unique_ptr<ViewerDiagnostics> diagnostics_;
};

// The viewer's program body for RunProgram: the viewer on these facilities,
// then the shell's event loop until the program ends. A second instance
// returns 0 at once.
int RunViewer(const platform::Platform& facilities, const common::DeploymentSettings& deployment,
              const platform::EventLoop& runEventLoop);

}  // namespace viewer
