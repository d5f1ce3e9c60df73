#include "viewer/shell/viewer_app.h"

#include "viewer/bridge/logbook_bridge.h"
#include "viewer/bridge/roadside_data.h"
#include "viewer/feed/announcements.h"
#include "viewer/feed/feed_health.h"
#include "viewer/feed/last_n_grid.h"
#include "viewer/rig/rig_tuning.h"
#include "viewer/shell/frm_browser.h"
#include "viewer/shell/sender_launch.h"
#include "viewer/shell/sub_window.h"
#include "viewer/shell/viewer_diagnostics.h"
#include "viewer/watch/mail_alert.h"
#include "viewer/watch/mail_cfg.h"
#include "viewer/watch/sound_player.h"
#include "viewer/watch/tolp_msg.h"
#include "viewer/watch/update_sound.h"
#include "viewer/watch/watch.h"

namespace viewer {

// The default sender keeps references to the caller's window and environment services, so these
// must outlive this object.
ViewerApp::ViewerApp(const platform::Platform& facilities, common::DeploymentSettings deployment)
    : ViewerApp(facilities, std::move(deployment), FeaturesNotYetBuilt(facilities)) {}

ViewerApp::ViewerApp(const platform::Platform& facilities, common::DeploymentSettings deployment,
                     ViewerFeatures features)
    : facilities_(facilities),
      deployment_(std::move(deployment)),
      settings_(facilities_.environment.ProgramFolder(), std::u16string(common::kViewerSettingsFile)),
      features_(std::move(features)),
      site_(std::make_unique<subWindow_Zelk>(facilities_.shell, settings_)),
      main_(std::make_unique<frmBrowser>(*this)),
      sound_(std::make_unique<SoundPlayer>(facilities_.media, facilities_.dialogs, facilities_.shell)),
      hitWindow_(std::make_unique<TolpMSG>(facilities_.shell, settings_, watch_, *sound_)),
      mail_(std::make_unique<MailAlert>(facilities_.environment, facilities_.windows, facilities_.dialogs,
                                        facilities_.shell, *main_)),
      watcher_(std::make_unique<viewer::Watch>(viewer::Watch::Collaborators{
          watch_, facilities_.dialogs, facilities_.shell, *mail_, *sound_, *hitWindow_,
          facilities_.environment.ProgramFolder(), HitLogModeOf(facilities_.environment.CommandLine()), {}})),
      mailCfg_(std::make_unique<MAILcfg>(MAILcfg::Collaborators{
          facilities_.shell, settings_, watch_, *watcher_, *sound_, facilities_.dialogs, facilities_.environment,
          facilities_.windows, main_->StatusBar1,
          ReadCommandLineMode(facilities_.environment.CommandLine()) != CommandLineMode::None})),
      announcements_(std::make_unique<Announcements>(facilities_.shell, *main_, settings_,
                                                     facilities_.environment.ProgramFolder())),
      roadside_(std::make_unique<RoadsideData>(facilities_.shell)),
      lastN_(std::make_unique<LastNGrid>(*main_, main_->MSFlexGrid1, main_->Frame2, main_->NItems(), main_->hlwind,
                                         settings_, facilities_.clipboard, *announcements_, *main_,
                                         *sound_, *watcher_, *roadside_)),
      health_(std::make_unique<FeedHealth>(*main_, main_->StatusBar1, *lastN_, facilities_.shell)),
      updateSound_(std::make_unique<UpdateSound>(
          UpdateSound::MenuItems{main_->beepoff, main_->sndon, main_->setSound5, main_->Sound_Test5,
                                 main_->Sound_TestStop},
          *main_, lastN_->Settings(), settings_, *sound_, facilities_.dialogs,
          facilities_.environment.ProgramFolder())),
      rig_(std::make_unique<RigTuning>(
          facilities_.shell, facilities_.tcp, settings_,
          RigTuning::Controls{*main_, main_->MSFlexGrid1, main_->StatusBar1, main_->TimerRig, main_->setRig})),
      bridge_(std::make_unique<LogbookBridge>(
          facilities_, settings_, *main_, main_->MSFlexGrid1,
          BridgeMenuItems{main_->ModecfgShow, main_->CODECHKonoff, main_->setMICHIpos, main_->toRem1, main_->toRem2,
                          main_->Link_Meron},
          *lastN_, state_.logbook, *roadside_, *rig_)),
      diagnostics_(std::make_unique<ViewerDiagnostics>(ViewerDiagnostics::Collaborators{
          facilities_, deployment_, state_, watch_, *health_, main_->brwWebBrowser, *main_, nullptr})) {}

// Defined here because the header only forward-declares the modules, and unique_ptr needs their
// complete types to delete them.
ViewerApp::~ViewerApp() = default;

bool ViewerApp::Start() {
    // A second start ends before anything is read or shown.
    if (facilities_.environment.AnotherInstanceRunning(kViewerIdentity.instanceName)) return false;
    // Showing waits until the constructor is done, so the window's event handlers find every
    // module in place.
    main_->Show(platform::ShowMode::Modeless);
    return true;
}

int RunViewer(const platform::Platform& facilities, const common::DeploymentSettings& deployment,
              const platform::EventLoop& runEventLoop) {
    // The app is a local, so it outlives the event loop and is destroyed on either return, modules
    // before windows.
    ViewerApp app(facilities, deployment);
    if (!app.Start()) return 0;
    return runEventLoop();
}

}  // namespace viewer
