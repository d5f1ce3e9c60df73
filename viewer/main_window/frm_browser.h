#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/deployment.h"
#include "common/settings_store.h"
#include "platform/browser.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "platform/environment.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "platform/window_services.h"
#include "viewer/feed/announcements.h"
#include "viewer/feed/last_n_grid.h"
#include "viewer/feed/last_n_collaborators.h"

namespace viewer {

class FeedHealth;
class LogbookBridge;
class MAILcfg;
class PageRefresh;
class RigTuning;
class SenderLaunch;
class SoundPlayer;
class UpdateSound;
class ViewerDiagnostics;
class subWindow_Zelk;
struct ViewerState;
struct WatchSettings;

// The screenshot file that Alt+P saves in the viewer's folder.
inline constexpr std::u16string_view kScreenshotFile = u"Zelk画面.bmp";
// The help file in the viewer's folder, and the context it opens at.
inline constexpr std::u16string_view kHelpFile = u"Zelk.HLP";
inline constexpr int kHelpContext = 1;
// The auto-refresh interval of a waiting page (the browser's waiting status
// text starts it, its page-shown text stops it).
inline constexpr int kAutoRefreshMs = 60000;
// The subsidiary pages, opened on the built-in site address.
inline constexpr std::u16string_view kNoticePage = u"/notice.asp";
inline constexpr std::u16string_view kSearchPage = u"/search.asp";
inline constexpr std::u16string_view kCoffeeBreakPage = u"/help/CoffeeBreak.html";
inline constexpr std::u16string_view kGuidelinePage = u"/help/";

// The main window: the browser on the site, the Last-N list below it, the
// status bar, the menus and the auto-refresh timer. It holds the controls and
// the start-up and closing steps, and hands the rest of its events to the
// modules that work on its controls.
class frmBrowser : public platform::Form, public LastNWindow {
public:
    // What the window hands its events to. The modules are built on the
    // window's controls, so they come into being after it: the window keeps
    // the references and calls them from its events only, never while it is
    // being built.
    struct Collaborators {
        platform::Shell& shell;
        platform::WindowServices& windows;
        platform::Dialogs& dialogs;
        platform::Environment& environment;
        platform::Clipboard& clipboard;
        const common::DeploymentSettings& deployment;
        common::SettingsStore& settings;
        ViewerState& state;
        WatchSettings& watch;
        // The subsidiary pages' window.
        subWindow_Zelk& siteWindow;
        // "Post Info(&P)".
        SenderLaunch& sender;
        Announcements& announcements;
        LastNGrid& lastN;
        FeedHealth& health;
        ViewerDiagnostics& diagnostics;
        SoundPlayer& sound;
        UpdateSound& updateSound;
        // Each completed cluster page goes to it once.
        PageRefresh& refresh;
        // The watch settings dialog.
        MAILcfg& watchDialog;
        LogbookBridge& bridge;
        RigTuning& rig;
    };
    explicit frmBrowser(Collaborators collaborators);

    platform::Browser brwWebBrowser;
    platform::Frame Frame2;
    platform::Grid MSFlexGrid1;
    platform::StatusBar StatusBar1;
    platform::Timer Timer3;
    // Holds the clipboard picture that Alt+P saves.
    platform::PictureBox Picture1;
    // The mode list the logbook transfer reads (item 0 is the prompt).
    platform::ComboBox Combo3;
    // Hands the rig daemon's outcome to the window while a tune is under way.
    platform::Timer TimerRig;

    // Menu bar.
    platform::MenuItem Pend;
    platform::MenuItem setting;
    platform::MenuItem setHAMLOGpos;
    platform::MenuItem ModecfgShow;
    platform::MenuItem CODECHKonoff;
    platform::MenuItem setMICHIpos;
    platform::MenuItem toRem1;
    platform::MenuItem toRem2;
    platform::MenuItem Line1;
    platform::MenuItem Winpos;
    platform::MenuItem alwsfrnt;
    platform::MenuItem minwait;
    platform::MenuItem beeponoff;
    platform::MenuItem beepoff;
    platform::MenuItem sndon;
    platform::MenuItem Line2;
    platform::MenuItem setSound5;
    platform::MenuItem Sound_Test5;
    platform::MenuItem Sound_TestStop;
    platform::MenuItem Line3;
    platform::MenuItem hlwind;
    platform::MenuItem Line4;
    platform::MenuItem fwLast05;
    platform::MenuItem fwLast10;
    platform::MenuItem fwLast15;
    platform::MenuItem fwLast20;
    platform::MenuItem fwLast25;
    platform::MenuItem line_dxs;
    platform::MenuItem setMAIL;
    platform::MenuItem setRig;
    platform::MenuItem Line_Meron;
    platform::MenuItem Link_Meron;
    platform::MenuItem reload;
    platform::MenuItem goTOP;
    platform::MenuItem Goback;
    platform::MenuItem Gonext;
    platform::MenuItem OSHIRASE;
    platform::MenuItem goSrch;
    platform::MenuItem sendDxspot;
    platform::MenuItem cbk;
    platform::MenuItem HLPMNU;
    platform::MenuItem Guideline;
    platform::MenuItem VERDSP;
    platform::MenuItem HLP;
    platform::MenuItem SHINDAN;  // "診断情報": the diagnostics report

    // The N items of the Last-N list, fwLast05 … fwLast25.
    std::array<platform::MenuItem*, 5> NItems() { return {&fwLast05, &fwLast10, &fwLast15, &fwLast20, &fwLast25}; }

    // LastNWindow: browser and Last-N frame follow the window's client area.
    void LayoutMainWindow() override;
    void SizeBrowser() override;
    void ReloadPage() override;
    void RefreshFromLastPage() override;

    // Posts the close message to the sender's window, when there is one.
    void CloseSender();
    // The page-complete pipeline of every download complete.
    void OnPageComplete();
    // The subsidiary pages' window, freshly loaded on `address`.
    void OpenSiteWindow(const std::u16string& address);

    // Menu commands.
    void Pend_Click();
    void alwsfrnt_Click();
    void minwait_Click();
    void reload_Click();
    void goTOP_Click();
    void Goback_Click();
    void Gonext_Click();
    void sendDxspot_Click();
    void VERDSP_Click();
    void HLP_Click();

    // The key table of the key-down handler (key preview).
    void Form_KeyDown(int keyCode, int shift);
    // Alt+P: the clipboard's picture into the screenshot file.
    void SaveClipboardPicture();
    // Ctrl+Alt+Z: stores the start page and the placement and ends at once.
    void EmergencyExit();

private:
    void Form_Load();
    void Form_QueryUnload(platform::UnloadReason reason);
    void Form_Unload();
    void Form_DragOver();

    // Start-up steps that read and apply groups of settings.
    void ReadSiteAddresses();
    void ReadLogbookPath();
    void ApplyWindowPlacement();
    void FillModeList();
    void ApplyCommandLine();

    void WritePlacement();
    void WriteStartAddress();
    void RemoveMessageHook();
    // Back, forward and top page: the widths of this page kind are kept and
    // the next page fills a fresh list.
    void SaveWidthsAndRestartList();

    // Browser events.
    void BeforeNavigate(const std::u16string& address);
    void TitleChange(const std::u16string& title);
    void StatusTextChange(const std::u16string& text);

    std::u16string ProgramFile(std::u16string_view name) const;

    Collaborators c_;
};

}  // namespace viewer
