/*
 * Builds the main window, connects its events, and runs its start-up and closing. The constructor
 * only creates the controls and stores handlers. Form_Load later reads the stored settings into
 * the state shared with the other modules and starts the first navigation, after which browser
 * events drive the page handling. state.currentAddress links the two ends: it is read at start-up,
 * changed by navigation and stored again at closing. The closing paths overlap, so steps such as
 * CloseSender and RemoveMessageHook can run twice in one exit.
 */
#include "viewer/main_window/frm_browser.h"

#include <optional>

#include "common/file_io.h"
#include "common/sender_contract.h"
#include "common/text.h"
#include "common/window_placement.h"
#include "viewer/bridge/logbook_bridge.h"
#include "viewer/feed/page_refresh.h"
#include "viewer/rig/rig_tuning.h"
#include "viewer/settings_keys.h"
#include "viewer/main_window/page_rules.h"
#include "viewer/main_window/sub_window.h"
#include "viewer/main_window/viewer_diagnostics.h"
#include "viewer/main_window/viewer_state.h"
#include "viewer/main_window/main_window_placement.h"
#include "viewer/watch/mail_cfg.h"
#include "viewer/watch/sound_player.h"
#include "viewer/watch/update_sound.h"
#include "viewer/watch/watch_settings.h"

namespace viewer {

namespace {

using namespace keys;

// The browser leaves room for the Last-N frame and the status bar.
constexpr int kBrowserWidthMargin = 50;
constexpr int kBrowserHeightMargin = 280;

}  // namespace

// Members are initialised in declaration order and c_ comes last, so the initialisers above it
// must read the collaborators parameter. Using c_ there would read a member that does not exist
// yet.
frmBrowser::frmBrowser(Collaborators collaborators)
    : Form(collaborators.shell, u"frmBrowser"),
      brwWebBrowser(*this, u"brwWebBrowser"),
      Frame2(*this, u"Frame2", std::u16string(kFrameCaptionHamlog)),
      MSFlexGrid1(*this, u"MSFlexGrid1", 26, 9),
      StatusBar1(*this, u"StatusBar1", 5),
      Timer3(*this, u"Timer3"),
      Picture1(*this, u"Picture1"),
      Combo3(*this, u"Combo3"),
      TimerRig(*this, u"TimerRig"),
      Pend(*this, u"Pend", u"終了(&X)"),
      setting(*this, u"setting", u"設定(&M)"),
      setHAMLOGpos(*this, u"setHAMLOGpos", u"Turbo HAMLOGの場所指定", &setting),
      ModecfgShow(*this, u"ModecfgShow", u"HAMLOGモード表記設定", &setting),
      CODECHKonoff(*this, u"CODECHKonoff", u"HAMLOGへの転送時ｺｰﾄﾞﾁｪｯｸを開く", &setting),
      setMICHIpos(*this, u"setMICHIpos", u"道の駅データの場所指定", &setting),
      toRem1(*this, u"toRem1", u"道の駅データはRem1へ", &setting),
      toRem2(*this, u"toRem2", u"道の駅データはRem2へ", &setting),
      Line1(*this, u"Line1", u"-", &setting),
      Winpos(*this, u"Winpos", u"配置", &setting),
      alwsfrnt(*this, u"alwsfrnt", u"常に手前", &Winpos),
      minwait(*this, u"minwait", u"最小化で待機", &Winpos),
      beeponoff(*this, u"beeponoff", u"更新時に音", &setting),
      beepoff(*this, u"beepoff", u"鳴らさない", &beeponoff),
      sndon(*this, u"sndon", u"鳴らす(サウンド）", &beeponoff),
      Line2(*this, u"Line2", u"-", &setting),
      setSound5(*this, u"setSound5", u"サウンド設定", &setting),
      Sound_Test5(*this, u"Sound_Test5", u"サウンド試聴", &setting),
      Sound_TestStop(*this, u"Sound_TestStop", u"サウンド停止", &setting),
      Line3(*this, u"Line3", u"-", &setting),
      hlwind(*this, u"hlwind", u"Hamlog用Dataウィンドウの表示(&H)", &setting),
      Line4(*this, u"Line4", u"-", &setting),
      fwLast05(*this, u"fwLast05", u"転送ｳｨﾝﾄﾞｳ=Last 5", &setting),
      fwLast10(*this, u"fwLast10", u"転送ｳｨﾝﾄﾞｳ=Last 10", &setting),
      fwLast15(*this, u"fwLast15", u"転送ｳｨﾝﾄﾞｳ=Last 15", &setting),
      fwLast20(*this, u"fwLast20", u"転送ｳｨﾝﾄﾞｳ=Last 20", &setting),
      fwLast25(*this, u"fwLast25", u"転送ｳｨﾝﾄﾞｳ=Last 25", &setting),
      line_dxs(*this, u"line_dxs", u"-", &setting),
      setMAIL(*this, u"setMAIL", u"待ち受け設定", &setting),
      setRig(*this, u"setRig", std::u16string(kRigSetupCaption), &setting),
      Line_Meron(*this, u"Line_Meron", u"-", &setting),
      Link_Meron(*this, u"Link_Meron", u"Meronとの連携", &setting),
      reload(*this, u"reload", u"手動 リロード(&R)"),
      goTOP(*this, u"goTOP", u"TOP頁へ(&Z)"),
      Goback(*this, u"Goback", u"戻る(&B)"),
      Gonext(*this, u"Gonext", u"進む(&N)"),
      OSHIRASE(*this, u"OSHIRASE", u"お知らせサービス"),
      goSrch(*this, u"goSrch", u"検索(&S)"),
      sendDxspot(*this, u"sendDxspot", u"Post Info(&P)"),
      cbk(*this, u"cbk", u"コーヒーブレイク"),
      HLPMNU(*this, u"HLPMNU", u"Ｈｅｌｐ(&H)"),
      Guideline(*this, u"Guideline", u"Orvane使用ｶﾞｲﾄﾞﾗｲﾝ", &HLPMNU),
      VERDSP(*this, u"VERDSP", u"Zelkバージョン", &HLPMNU),
      HLP(*this, u"HLP", u"Ｚｅｌｋ-Ｈｅｌｐ", &HLPMNU),
      SHINDAN(*this, u"SHINDAN", u"診断情報", &HLPMNU),
      c_(collaborators) {
    SetCaption(u"Zelk");
    Move(kMainWindowDesigned.left, kMainWindowDesigned.top, kMainWindowDesigned.width, kMainWindowDesigned.height);

    // Designed layout: the browser on top, the framed grid below it.
    brwWebBrowser.Move(0, 0, 7755, 2880);
    // The grid has tab index 0, so it comes before the browser in the tab order.
    brwWebBrowser.SetTabIndex(1);
    Frame2.Move(0, 2400, 7650, 3415);
    Frame2.SetToolTipText(std::u16string(kFrameToolTip));
    // The grid goes into the frame before it is placed, and its numbers fit there: 100 + 7455 =
    // 7555 and 200 + 3135 = 3335, inside the frame's 7650 by 3415.
    MSFlexGrid1.SetContainer(&Frame2);
    MSFlexGrid1.Move(100, 200, 7455, 3135);
    MSFlexGrid1.SetTabIndex(0);
    // These two controls serve as storage and are not for the user: SaveClipboardPicture fills the
    // one, FillModeList the other.
    Picture1.SetVisible(false);
    Combo3.SetVisible(false);

    onLoad = [this] { Form_Load(); };
    // The bool that both unload events pass by reference is ignored, so these handlers leave it as
    // the shell set it.
    onQueryUnload = [this](bool&, platform::UnloadReason reason) { Form_QueryUnload(reason); };
    onUnload = [this](bool&) { Form_Unload(); };
    onResize = [this] { LayoutMainWindow(); };
    // Form_KeyDown takes the key code by value, so it cannot change the code that the shell passes
    // on.
    onKeyDown = [this](int& keyCode, int shift) { Form_KeyDown(keyCode, shift); };
    onDragOver = [this] { Form_DragOver(); };

    brwWebBrowser.onBeforeNavigate = [this](const std::u16string& address) { BeforeNavigate(address); };
    brwWebBrowser.onTitleChange = [this](const std::u16string& title) { TitleChange(title); };
    brwWebBrowser.onStatusTextChange = [this](const std::u16string& text) { StatusTextChange(text); };
    brwWebBrowser.onDownloadComplete = [this] { OnPageComplete(); };
    // StatusTextChange sets the interval and switches this timer on and off; here it only gets its
    // action.
    Timer3.onTimer = [this] { brwWebBrowser.Refresh(); };

    Pend.onClick = [this] { Pend_Click(); };
    alwsfrnt.onClick = [this] { alwsfrnt_Click(); };
    minwait.onClick = [this] { minwait_Click(); };
    reload.onClick = [this] { reload_Click(); };
    goTOP.onClick = [this] { goTOP_Click(); };
    Goback.onClick = [this] { Goback_Click(); };
    Gonext.onClick = [this] { Gonext_Click(); };
    // The logbook's location lives in the logbook access; the menu only asks for it.
    setHAMLOGpos.onClick = [this] {
        peers::logbook::ChooseLogbookLocation(c_.state.logbook, c_.dialogs, c_.environment.ProgramFolder(), this);
    };
    sendDxspot.onClick = [this] { sendDxspot_Click(); };
    // This page and the three other subsidiary pages are built on the deployment's address and not
    // on state.zelkUrl, so a differing stored start address does not move them.
    OSHIRASE.onClick = [this] { OpenSiteWindow(c_.deployment.siteUrl + std::u16string(kNoticePage)); };
    goSrch.onClick = [this] { OpenSiteWindow(c_.deployment.siteUrl + std::u16string(kSearchPage)); };
    cbk.onClick = [this] { OpenSiteWindow(c_.deployment.siteUrl + std::u16string(kCoffeeBreakPage)); };
    Guideline.onClick = [this] { OpenSiteWindow(c_.deployment.siteUrl + std::u16string(kGuidelinePage)); };
    VERDSP.onClick = [this] { VERDSP_Click(); };
    setMAIL.onClick = [this] { c_.watchDialog.Open(*this); };
    HLP.onClick = [this] { HLP_Click(); };
    SHINDAN.onClick = [this] { c_.diagnostics.Open(); };
}

// Later steps depend on earlier ones: the addresses must be known before the frame's visibility is
// decided and the browser navigates, and the bridge's settings must be read before the grid is set
// up with the link flag.
void frmBrowser::Form_Load() {
    platform::WindowServices& windows = c_.windows;
    ViewerState& state = c_.state;
    common::SettingsStore& settings = c_.settings;
    LastNGrid& lastN = c_.lastN;

    // The start-up order: each step skips its own failure and the next runs.
    // Every key press reaches the window before its controls.
    SetKeyPreview(true);
    // The message hook scrolls the grid with the wheel; every message goes on
    // to the window's own handling.
    windows.InstallMessageHook(Shell().WindowOf(*this),
                               [this](const platform::WindowMessage& message) -> std::optional<std::int64_t> {
                                   // A zero delta is filtered out because the call below knows
                                   // just two directions and would take it for a positive one.
                                   if (message.kind == platform::WindowMessage::Kind::MouseWheel &&
                                       message.wheelDelta != 0) {
                                       c_.lastN.MouseWheel(message.wheelDelta < 0);
                                   }
                                   return std::nullopt;
                               });
    // This replaces the whole logbook state, so it must run before ReadLogbookPath; the other way
    // round, the path just read would be overwritten.
    state.logbook = peers::logbook::StartLogbookState(windows);
    // The award-progress link is off until the command line offers it.
    Link_Meron.SetVisible(false);
    Line_Meron.SetVisible(false);
    // This is only the starting state: TitleChange sets the panel again from the watch settings at
    // each new title.
    StatusBar1.SetPanelVisible(5, false);
    // A fresh list, and nothing transferred or watched yet.
    lastN.StartFreshList();
    lastN.ReadLastN();
    hlwind.SetChecked(lastN.FrameShownOnClusterPages());
    // The mode table, the code check, the remarks field and the roadside data.
    c_.bridge.ReadSettings();
    c_.rig.ReadSettings();
    MSFlexGrid1.SetToolTipText(std::u16string(kGridToolTip));
    ReadSiteAddresses();
    // Until the start page completes, the frame shows only where that page
    // would show it.
    Frame2.SetVisible(hlwind.Checked() && IsClusterPage(state.currentAddress));
    ReadLogbookPath();
    // "2" plays the update sound.
    c_.updateSound.ReadSettings();
    ApplyWindowPlacement();
    // c_.watch is a reference, so the assignment fills the object that the other modules share and
    // does not make a copy for this window.
    c_.watch = WatchSettings::Load(settings);
    // The setting is kept as text, and only exactly "True", as alwsfrnt_Click writes it, turns the
    // option on.
    const bool topMost = settings.ReadSetting(kWWWPOS, kWWWWinpos) == u"True";
    alwsfrnt.SetChecked(topMost);
    SetTopMost(topMost);
    sendDxspot.SetEnabled(true);
    hlwind.SetEnabled(true);
    lastN.SetupLastNGrid(c_.bridge.Settings().meronLink);
    FillModeList();
    c_.announcements.ReadLastShown();
    // Navigation waits until the grid, the watch settings and the last announcement are ready,
    // because the handlers of the browser's events work with them.
    brwWebBrowser.Navigate(state.currentAddress);
    ApplyCommandLine();
    // The window shows once the load is over (ViewerApp::Start).
}

// Settles three addresses: the site's top page, the posting address and the page to open first.
// The last falls back on the first, so the order matters.
void frmBrowser::ReadSiteAddresses() {
    ViewerState& state = c_.state;
    common::SettingsStore& settings = c_.settings;
    const common::DeploymentSettings& deployment = c_.deployment;

    if (std::optional<std::u16string> zelkUrl = settings.ReadStored(kZelkcfg, kZelkurl)) {
        state.zelkUrl = *zelkUrl;
    } else {
        // The built-in address is written back, so later starts find a stored value and no longer
        // follow a change of the deployment's address.
        state.zelkUrl = deployment.siteUrl;
        settings.WriteSetting(kZelkcfg, kZelkurl, state.zelkUrl);
    }
    c_.announcements.SetSiteAddress(state.zelkUrl);

    // The posting address must lie on the site's service: a value without
    // the site's host name is replaced by the built-in one.
    const std::optional<std::u16string> postUrl = settings.ReadStored(kZelkcfg, kOrvanespotURL);
    const std::u16string host = common::UCase(common::HostNameOf(deployment.siteUrl));
    // Both texts are upper-cased, so letter case does not matter, and InStr gives 0 when the host
    // is not found. With no host to compare, the built-in address is taken as well. A rejected
    // value is also replaced in the settings.
    if (!postUrl || host.empty() || common::InStr(common::UCase(*postUrl), host) == 0) {
        state.postUrl = deployment.postUrl;
        settings.WriteSetting(kZelkcfg, kOrvanespotURL, state.postUrl);
    } else {
        state.postUrl = *postUrl;
    }

    state.currentAddress = settings.ReadStored(kZelkcfg, kLastURL).value_or(state.zelkUrl);
    // No page has arrived yet, so the list's page kind is judged from the address alone;
    // OnPageComplete sets it again for each completed page.
    c_.lastN.StartOnPageKind(IsEnglishPage(state.currentAddress));
}

void frmBrowser::ReadLogbookPath() { c_.state.logbook.executablePath = peers::logbook::ReadLogbookLocation(c_.settings); }

void frmBrowser::ApplyWindowPlacement() {
    // WritePlacement passes the same two names. Change them in both places, or the stored
    // placement is no longer found.
    const StoredPlacement stored = common::ReadPlacement(c_.settings, kWWWPOS, kWWWPOS);
    const platform::ScreenInfo screen = Shell().Screen();
    const Placement placement = MainWindowPlacement(stored, screen.width, screen.height);
    Move(placement.left, placement.top, placement.width, placement.height);
}

void frmBrowser::FillModeList() {
    // Clearing first keeps a second fill from doubling the list. Items follow the order of
    // kModeList, so its first entry becomes item 0.
    Combo3.Clear();
    for (std::u16string_view mode : kModeList) Combo3.AddItem(std::u16string(mode));
}

// Without the offer on the command line, the link's menu items stay hidden as Form_Load left them,
// and the stored link setting is not read here.
void frmBrowser::ApplyCommandLine() {
    ViewerState& state = c_.state;
    const std::u16string commandLine = c_.environment.CommandLine();
    state.commandLineMode = ReadCommandLineMode(commandLine);
    if (OffersMeronLink(commandLine)) {
        Link_Meron.SetVisible(true);
        Line_Meron.SetVisible(true);
        c_.bridge.ReadMeronLink();
    }
    // The caption is set last, in both cases, because ReadMeronLink may just have changed the flag
    // it depends on.
    c_.lastN.SetFrameCaption(c_.bridge.Settings().meronLink);
}

// The browser keeps its corner and only its size follows the window: a client area of 9000 by 7000
// gives a browser of 8950 by 6720.
void frmBrowser::SizeBrowser() {
    brwWebBrowser.Move(brwWebBrowser.Left(), brwWebBrowser.Top(), ScaleWidth() - kBrowserWidthMargin,
                       ScaleHeight() - kBrowserHeightMargin);
}

// Runs at each resize, and also from OnPageComplete when the page kind has changed, since the grid
// may then need another layout without a resize.
void frmBrowser::LayoutMainWindow() {
    SizeBrowser();
    c_.lastN.LayoutGridAndFrame();
}

void frmBrowser::ReloadPage() { brwWebBrowser.Refresh(); }

void frmBrowser::RefreshFromLastPage() { c_.refresh.RefreshFromLastPage(); }

// The sender is found by its window title, and a handle of 0 means that none is open. The close
// message is posted, not waited for, so the sender may still be there when this returns.
void frmBrowser::CloseSender() {
    platform::WindowServices& windows = c_.windows;
    const platform::WindowHandle sender = windows.FindWindowByTitle(common::kSenderWindowTitle);
    if (sender != 0) windows.PostClose(sender);
}

// The hook's handler captures this window, so it must be taken off before the window goes; a
// message arriving later would reach a destroyed object.
void frmBrowser::RemoveMessageHook() { c_.windows.RemoveMessageHook(Shell().WindowOf(*this)); }

void frmBrowser::WritePlacement() {
    common::WritePlacement(c_.settings, kWWWPOS, kWWWPOS, {Left(), Top(), Width(), Height()});
}

void frmBrowser::WriteStartAddress() {
    const std::u16string& address = c_.state.currentAddress;
    // An address that may not be stored leaves the earlier one in the settings, and the next start
    // opens that.
    if (IsStorableStartAddress(address)) c_.settings.WriteSetting(kZelkcfg, kLastURL, address);
}

void frmBrowser::Form_QueryUnload(platform::UnloadReason reason) {
    // The close box closes the sender and gives the window its own message
    // handling back first; a shutdown runs the unload steps alone.
    if (reason != platform::UnloadReason::CloseBox) return;
    CloseSender();
    RemoveMessageHook();
}

// Runs for every unload, whatever its reason, so it repeats the two steps of Form_QueryUnload. The
// other windows go first, then the browser stops and the hook comes off, and the settings are
// written last.
void frmBrowser::Form_Unload() {
    CloseSender();
    c_.sound.CloseFile();
    c_.watchDialog.Unload();
    c_.bridge.UnloadWindows();
    c_.rig.UnloadWindows();
    c_.siteWindow.Unload();
    c_.diagnostics.Window().Unload();
    c_.announcements.CloseWindow();
    brwWebBrowser.Stop();
    RemoveMessageHook();
    WriteStartAddress();
    peers::logbook::WriteLogbookLocation(c_.settings, c_.state.logbook);
    WritePlacement();
    // Each page kind keeps its own column widths, so they are saved under the kind now shown; the
    // other kind's stored widths stay untouched.
    c_.lastN.SaveColumnWidths(c_.lastN.State().englishPage);
}

// Unload leads to Form_Unload, which repeats the three steps before it and adds the logbook
// location and the column widths. EndProgram must stay last, or those would not be stored.
void frmBrowser::Pend_Click() {
    CloseSender();
    RemoveMessageHook();
    WritePlacement();
    Unload();
    // Windows that the unload leaves open (the watch-hit window) end too.
    Shell().EndProgram();
}

void frmBrowser::alwsfrnt_Click() {
    // The menu item does not tick itself. The new tick decides both the window's state and the
    // stored text, which keeps the three in step.
    alwsfrnt.SetChecked(!alwsfrnt.Checked());
    SetTopMost(alwsfrnt.Checked());
    c_.settings.WriteSetting(kWWWPOS, kWWWWinpos, alwsfrnt.Checked() ? u"True" : u"False");
}

void frmBrowser::minwait_Click() {
    if (WindowState() != platform::WindowState::Minimized) SetWindowState(platform::WindowState::Minimized);
}

// Neither the menu tick nor the stored setting changes here, so the next start is not affected by
// a drag.
void frmBrowser::Form_DragOver() {
    // Something dragged over the viewer brings it above the other windows
    // for the drop; only the always-on-top command undoes this.
    SetTopMost(true);
}

std::u16string frmBrowser::ProgramFile(std::u16string_view name) const {
    return common::JoinFolderAndName(c_.environment.ProgramFolder(), name);
}

}  // namespace viewer
