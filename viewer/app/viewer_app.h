#pragma once

#include <array>
#include <memory>
#include <string>

#include "common/deployment.h"
#include "common/settings_store.h"
#include "platform/platform.h"
#include "platform/program.h"
#include "viewer/bridge/logbook_bridge.h"
#include "viewer/bridge/roadside_data.h"
#include "viewer/feed/announcements.h"
#include "viewer/feed/feed_health.h"
#include "viewer/feed/last_n_grid.h"
#include "viewer/feed/page_refresh.h"
#include "viewer/rig/rig_tuning.h"
#include "viewer/main_window/frm_browser.h"
#include "viewer/main_window/sender_launch.h"
#include "viewer/main_window/sub_window.h"
#include "viewer/main_window/viewer_diagnostics.h"
#include "viewer/main_window/viewer_state.h"
#include "viewer/watch/mail_alert.h"
#include "viewer/watch/mail_cfg.h"
#include "viewer/watch/sound_player.h"
#include "viewer/watch/tolp_msg.h"
#include "viewer/watch/update_sound.h"
#include "viewer/watch/watch.h"
#include "viewer/watch/watch_settings.h"

namespace viewer {

// What other programs and a second start know the viewer by: its windows'
// class and the single-instance name. Nobody looks for it by title.
inline constexpr platform::ProgramIdentity kViewerIdentity{u"ZelkForm", u"Zelk", u""};

// The viewer's one composition root: it builds every module on the
// facilities of one shell, hands each its collaborators in its constructor
// and owns them all. The main window holds the controls and forwards their
// events to the modules.
class ViewerApp {
public:
    ViewerApp(const platform::Platform& facilities, common::DeploymentSettings deployment);
    ~ViewerApp();
    ViewerApp(const ViewerApp&) = delete;
    ViewerApp& operator=(const ViewerApp&) = delete;

    // The single-instance test, then the main window loads (the start-up
    // order) and shows. False, with nothing read or shown, when another
    // instance runs.
    bool Start();

    // The parts, for a test or a benchmark that drives the whole viewer.
    ViewerState& State() { return state_; }
    WatchSettings& WatchConfig() { return watch_; }
    frmBrowser& MainWindow() { return main_; }
    subWindow_Zelk& SiteWindow() { return site_; }
    Announcements& AnnouncementFeed() { return announcements_; }
    LastNGrid& LastN() { return lastN_; }
    PageRefresh& Refresh() { return refresh_; }
    FeedHealth& Health() { return health_; }
    ViewerDiagnostics& Diagnostics() { return diagnostics_; }
    SoundPlayer& Sound() { return sound_; }
    UpdateSound& UpdateSoundMenu() { return updateSound_; }
    TolpMSG& HitWindow() { return hitWindow_; }
    viewer::Watch& SpotWatcher() { return watcher_; }
    MAILcfg& WatchDialog() { return mailCfg_; }
    LogbookBridge& Bridge() { return bridge_; }
    RigTuning& Rig() { return rig_; }

private:
    platform::Platform facilities_;
    common::DeploymentSettings deployment_;
    common::SettingsStore settings_;
    ViewerState state_;
    WatchSettings watch_;
    SenderLaunch sender_;
    // The windows first: the modules work on their controls and go first.
    subWindow_Zelk site_;
    frmBrowser main_;
    SoundPlayer sound_;
    TolpMSG hitWindow_;
    MailAlert mail_;
    viewer::Watch watcher_;
    MAILcfg mailCfg_;
    Announcements announcements_;
    RoadsideData roadside_;
    LastNGrid lastN_;
    FeedHealth health_;
    UpdateSound updateSound_;
    PageRefresh refresh_;
    RigTuning rig_;
    LogbookBridge bridge_;
    ViewerDiagnostics diagnostics_;
};

// The viewer's program body for RunProgram: the viewer on these facilities,
// then the shell's event loop until the program ends. A second instance
// returns 0 at once.
int RunViewer(const platform::Platform& facilities, const common::DeploymentSettings& deployment,
              const platform::EventLoop& runEventLoop);

}  // namespace viewer
