#include "viewer/shell/viewer_app.h"

#include "viewer/shell/frm_browser.h"
#include "viewer/shell/sub_window.h"

namespace viewer {

ViewerApp::ViewerApp(const platform::Platform& facilities, DeploymentSettings deployment)
    : facilities_(facilities),
      deployment_(std::move(deployment)),
      settings_(facilities_.environment.ProgramFolder(), std::u16string(common::kViewerSettingsFile)),
      site_(std::make_unique<subWindow_Zelk>(facilities_.shell, settings_)),
      main_(std::make_unique<frmBrowser>(*this)) {}

ViewerApp::~ViewerApp() = default;

bool ViewerApp::Start() {
    // A second start ends before anything is read or shown.
    if (facilities_.environment.AnotherInstanceRunning(kViewerInstanceName)) return false;
    main_->Show(platform::ShowMode::Modeless);
    return true;
}

int RunViewer(const platform::Platform& facilities, const DeploymentSettings& deployment,
              const std::function<int()>& runEventLoop) {
    ViewerApp app(facilities, deployment);
    if (!app.Start()) return 0;
    return runEventLoop ? runEventLoop() : 0;
}

}  // namespace viewer
