#include "viewer/shell/viewer_app.h"

#include "viewer/feed/announcements.h"
#include "viewer/feed/last_n_grid.h"
#include "viewer/shell/frm_browser.h"
#include "viewer/shell/sub_window.h"

namespace viewer {

ViewerApp::ViewerApp(const platform::Platform& facilities, common::DeploymentSettings deployment,
                     ViewerFeatures features)
    : facilities_(facilities),
      deployment_(std::move(deployment)),
      settings_(facilities_.environment.ProgramFolder(), std::u16string(common::kViewerSettingsFile)),
      features_(std::move(features)),
      site_(std::make_unique<subWindow_Zelk>(facilities_.shell, settings_)),
      main_(std::make_unique<frmBrowser>(*this)),
      announcements_(std::make_unique<Announcements>(facilities_.shell, *main_, settings_,
                                                     facilities_.environment.ProgramFolder())),
      lastN_(std::make_unique<LastNGrid>(*main_, main_->MSFlexGrid1, main_->Frame2, main_->NItems(), main_->hlwind,
                                         settings_, facilities_.clipboard, *announcements_, *main_,
                                         *features_.sound, *features_.watch, *features_.roadside)) {}

ViewerApp::~ViewerApp() = default;

bool ViewerApp::Start() {
    // A second start ends before anything is read or shown.
    if (facilities_.environment.AnotherInstanceRunning(kViewerIdentity.instanceName)) return false;
    main_->Show(platform::ShowMode::Modeless);
    return true;
}

int RunViewer(const platform::Platform& facilities, const common::DeploymentSettings& deployment,
              const platform::EventLoop& runEventLoop) {
    ViewerApp app(facilities, deployment);
    if (!app.Start()) return 0;
    return runEventLoop();
}

}  // namespace viewer
