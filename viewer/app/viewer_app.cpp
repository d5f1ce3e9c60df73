/*
 * Builds the whole viewer as one object, shows its main window and then hands the thread to the
 * shell's event loop. The constructor ties the modules together by reference, so they share the
 * same settings store, viewer state, watch settings and main window instead of keeping copies.
 * RunViewer constructs the object, asks Start whether this instance may go on, and enters the loop
 * only if it may. From then on the modules work when events reach them.
 */
#include "viewer/app/viewer_app.h"

namespace viewer {

// Members are built in the header's declaration order, so moving a declaration can break this
// list. facilities_ comes first because later initializers read the program folder and command
// line through it. main_ must be complete before lastN_ calls NItems() and before other modules
// bind its controls. In the other direction, main_ receives modules that do not exist yet, so its
// constructor must not call them.
ViewerApp::ViewerApp(const platform::Platform& facilities, common::DeploymentSettings deployment)
    : facilities_(facilities),
      deployment_(std::move(deployment)),
      settings_(facilities_.environment.ProgramFolder(), std::u16string(common::kViewerSettingsFile)),
      sender_(facilities_.windows, facilities_.environment),
      site_(facilities_.shell, settings_),
      // The modules below are built on the window's controls; the window
      // only keeps the references until its events call them.
      main_(frmBrowser::Collaborators{facilities_.shell, facilities_.windows, facilities_.dialogs,
                                      facilities_.environment, facilities_.clipboard, deployment_, settings_, state_,
                                      watch_, site_, sender_, announcements_, lastN_, health_, diagnostics_, sound_,
                                      updateSound_, refresh_, mailCfg_, bridge_, rig_}),
      sound_(facilities_.media, facilities_.dialogs, facilities_.shell),
      hitWindow_(facilities_.shell, settings_, watch_, sound_),
      mail_(facilities_.environment, facilities_.windows, facilities_.dialogs, facilities_.shell, main_),
      watcher_(viewer::Watch::Collaborators{watch_, facilities_.dialogs, facilities_.shell, mail_, sound_, hitWindow_,
                                            facilities_.environment.ProgramFolder(),
                                            HitLogModeOf(facilities_.environment.CommandLine()), {}}),
      mailCfg_(MAILcfg::Collaborators{
          facilities_.shell, settings_, watch_, watcher_, sound_, facilities_.dialogs, facilities_.environment,
          facilities_.windows, main_.StatusBar1,
          ReadCommandLineMode(facilities_.environment.CommandLine()) != CommandLineMode::None}),
      announcements_(facilities_.shell, main_, settings_, facilities_.environment.ProgramFolder()),
      roadside_(facilities_.shell),
      lastN_(main_, main_.MSFlexGrid1, main_.Frame2, main_.NItems(), main_.hlwind, settings_, facilities_.clipboard,
             announcements_, main_),
      health_(main_, main_.StatusBar1, lastN_, facilities_.shell),
      updateSound_(UpdateSound::MenuItems{main_.beepoff, main_.sndon, main_.setSound5, main_.Sound_Test5,
                                          main_.Sound_TestStop},
                   main_, settings_, sound_, facilities_.dialogs, facilities_.environment.ProgramFolder()),
      refresh_(PageRefresh::Collaborators{lastN_, announcements_, watcher_, sound_, updateSound_, roadside_, health_,
                                          facilities_.shell}),
      rig_(facilities_.shell, facilities_.tcp, settings_, lastN_,
           RigTuning::Controls{main_, main_.MSFlexGrid1, main_.StatusBar1, main_.TimerRig, main_.setRig}),
      bridge_(facilities_, settings_, main_, main_.MSFlexGrid1,
              BridgeMenuItems{main_.ModecfgShow, main_.CODECHKonoff, main_.setMICHIpos, main_.toRem1, main_.toRem2,
                              main_.Link_Meron},
              lastN_, state_.logbook, roadside_, rig_),
      diagnostics_(ViewerDiagnostics::Collaborators{facilities_, deployment_, state_, watch_, health_,
                                                    main_.brwWebBrowser, main_, &rig_}) {}

// Members go in reverse order of declaration: diagnostics_ first, then bridge_ and rig_, while
// main_, settings_ and facilities_ are still there for them.
ViewerApp::~ViewerApp() = default;

bool ViewerApp::Start() {
    // A second start ends before anything is read or shown.
    if (facilities_.environment.AnotherInstanceRunning(kViewerIdentity.instanceName)) return false;
    // Modeless, so the call returns and RunViewer can reach the event loop.
    main_.Show(platform::ShowMode::Modeless);
    return true;
}

int RunViewer(const platform::Platform& facilities, const common::DeploymentSettings& deployment,
              const platform::EventLoop& runEventLoop) {
    // A local that must outlive the loop, since events call into its modules; it is destroyed
    // after the loop's result has been taken. A refused start has still run the constructor.
    ViewerApp app(facilities, deployment);
    if (!app.Start()) return 0;
    return runEventLoop();
}

}  // namespace viewer
