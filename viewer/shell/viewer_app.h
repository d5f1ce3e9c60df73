#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "common/settings_store.h"
#include "platform/platform.h"
#include "platform/window_services.h"
#include "viewer/shell/deployment.h"
#include "viewer/shell/page_rules.h"

namespace viewer {

class frmBrowser;
class subWindow_Zelk;

// The instance name of the single-instance test.
inline constexpr std::u16string_view kViewerInstanceName = u"Zelk";

// The selected row's cells that Enter hands to the logbook transfer, in the
// order the transfer takes them.
struct TransferCells {
    std::u16string frequency;
    std::u16string call;
    std::u16string code;
    std::u16string mode;
    std::u16string qth;
    bool operator==(const TransferCells&) const = default;
};

// Sound, alert and watch settings read at start-up for the watch, the alert
// delivery and the sound player.
struct WatchSettings {
    std::u16string hitSoundFile;   // SpecialSound
    int listChk = 0;               // 1: list mode of the watch
    int soundLoop = 0;             // 1: the hit sound is not repeated
    std::u16string chkout = u"off";  // "Mail", "Sound" or "off"
    std::u16string cdTrack = u"1";
    bool cdSound = false;
};

// What the viewer knows for its whole run, kept by the application object.
struct ViewerState {
    CommandLineMode commandLineMode = CommandLineMode::None;
    platform::OsPlatform osPlatform = platform::OsPlatform::WindowsNT;
    std::u16string zelkUrl;         // Zelkurl: the top page and the root of help links
    std::u16string postUrl;         // OrvanespotURL: handed to the sender
    std::u16string currentAddress;  // the last navigation inside the site; stored as LastURL
    std::u16string lastPageText;    // upper-cased body of the last completed cluster page
    bool englishPagePrevious = false;
    std::u16string logbookPath;     // HAMLOGの場所
    bool codeCheck = false;         // CodeCheck
    int toRemarks = 1;              // which remarks field takes roadside data
    bool meronLink = false;         // the award-progress link
    std::array<std::u16string, 10> modeNames;  // Mode1 … Mode10
    WatchSettings watch;
};

// Where the later parts of the viewer attach. Unset hooks do nothing.
struct ViewerHooks {
    // Enter: the logbook transfer of the grid's current row with its cells.
    std::function<void(int row, const TransferCells& cells)> transferSpot;
    // "Post Info(&P)": starts the sender, or closes the open one.
    std::function<void()> toggleSender;
    // The sound player closes its file as the main window unloads.
    std::function<void()> closeSoundFile;
    // The other windows that close with the main window (mode table, watch
    // settings dialog).
    std::function<void()> unloadOtherWindows;
    // Messages sent to the main window (copy-data texts from the logbook);
    // nullopt passes them on.
    platform::MessageHook receiveMessage;
};

// The viewer: its settings, its state and its windows, built on the
// facilities of one shell.
class ViewerApp {
public:
    ViewerApp(const platform::Platform& facilities, DeploymentSettings deployment);
    ~ViewerApp();
    ViewerApp(const ViewerApp&) = delete;
    ViewerApp& operator=(const ViewerApp&) = delete;

    // The single-instance test, then the main window loads (the start-up
    // order) and shows. False, with nothing read or shown, when another
    // instance runs.
    bool Start();

    const platform::Platform& Facilities() const { return facilities_; }
    const DeploymentSettings& Deployment() const { return deployment_; }
    common::SettingsStore& Settings() { return settings_; }
    ViewerState& State() { return state_; }
    ViewerHooks& Hooks() { return hooks_; }
    frmBrowser& MainWindow() { return *main_; }
    subWindow_Zelk& SiteWindow() { return *site_; }

private:
    platform::Platform facilities_;
    DeploymentSettings deployment_;
    common::SettingsStore settings_;
    ViewerState state_;
    ViewerHooks hooks_;
    std::unique_ptr<subWindow_Zelk> site_;
    std::unique_ptr<frmBrowser> main_;
};

// What a shell's main() runs: the viewer on these facilities, then the
// shell's event loop until the program ends. A second instance returns 0
// at once.
int RunViewer(const platform::Platform& facilities, const DeploymentSettings& deployment,
              const std::function<int()>& runEventLoop);

}  // namespace viewer
