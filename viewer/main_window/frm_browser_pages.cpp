#include "common/text.h"
#include "platform/dialogs.h"
#include "viewer/bridge/logbook_bridge.h"
#include "viewer/feed/page_refresh.h"
#include "viewer/main_window/frm_browser.h"
#include "viewer/main_window/page_rules.h"
#include "viewer/main_window/sender_launch.h"
#include "viewer/main_window/sub_window.h"
#include "viewer/main_window/viewer_state.h"
#include "viewer/watch/watch_settings.h"
#include "viewer/tell_user.h"

namespace viewer {

void frmBrowser::BeforeNavigate(const std::u16string& address) {
    ViewerState& state = c_.state;
    // Only pages of the site become the current address; leaving the site
    // keeps the last site page, which is what is stored at closing.
    if (IsInsideSite(address, c_.deployment.siteUrl)) state.currentAddress = address;
    StatusBar1.SetPanelText(1, state.currentAddress);
}

void frmBrowser::TitleChange(const std::u16string& title) {
    StatusBar1.SetPanelVisible(5, c_.watch.listChk == 1);
    SetCaption(WindowCaption(common::CurrentBuildVersion(), title));
}

void frmBrowser::StatusTextChange(const std::u16string& text) {
    if (common::InStr(text, platform::kStatusWaiting) > 0) {
        // Each waiting text restarts the countdown to the reload.
        Timer3.SetInterval(kAutoRefreshMs);
        Timer3.SetEnabled(true);
    } else if (common::InStr(text, platform::kStatusPageShown) > 0) {
        Timer3.SetEnabled(false);
        Timer3.SetInterval(0);
    }
    if (!text.empty()) StatusBar1.SetPanelText(1, text + u"( " + c_.state.currentAddress + u" )");
}

void frmBrowser::OnPageComplete() {
    ViewerState& state = c_.state;
    LastNGrid& lastN = c_.lastN;
    if (!IsClusterPage(state.currentAddress)) {
        c_.refresh.OtherPageCompleted();
        Frame2.SetVisible(false);
        CloseSender();
        sendDxspot.SetEnabled(false);
        lastN.SetPageKind(false);
        return;
    }
    lastN.SetPageKind(IsEnglishPage(state.currentAddress));
    if (lastN.FrameShownOnClusterPages()) Frame2.SetVisible(true);
    sendDxspot.SetEnabled(true);
    if (lastN.State().firstFill) lastN.LoadColumnWidths(lastN.State().englishPage);

    // No document counts as an empty page.
    if (!c_.refresh.ClusterPageCompleted(brwWebBrowser.BodyInnerHtml().value_or(u""),
                                             brwWebBrowser.RefreshDirective())) {
        return;
    }
    if (lastN.TakePageKindChange()) LayoutMainWindow();
}

void frmBrowser::SaveWidthsAndRestartList() {
    LastNGrid& lastN = c_.lastN;
    lastN.SaveColumnWidths(lastN.State().englishPage);
    lastN.RestartFirstFill();
}

void frmBrowser::reload_Click() { brwWebBrowser.Refresh(); }

void frmBrowser::goTOP_Click() {
    SaveWidthsAndRestartList();
    c_.lastN.SetPageKind(false);
    brwWebBrowser.Stop();
    brwWebBrowser.Navigate(c_.state.zelkUrl);
}

void frmBrowser::Goback_Click() {
    SaveWidthsAndRestartList();
    brwWebBrowser.GoBack();
}

void frmBrowser::Gonext_Click() {
    SaveWidthsAndRestartList();
    brwWebBrowser.GoForward();
}

void frmBrowser::sendDxspot_Click() {
    // The command line is built now, so a change of the link takes effect at
    // the next start.
    const ViewerState& state = c_.state;
    c_.sender.ToggleSender(
        {state.postUrl, std::u16string(common::kClusterSiteTarget), c_.bridge.Settings().meronLink ? u"1" : u"0"});
}

void frmBrowser::OpenSiteWindow(const std::u16string& address) {
    subWindow_Zelk& window = c_.siteWindow;
    // A command always gets a freshly loaded window; the old one stores its
    // placement as it goes.
    if (window.IsLoaded()) window.Unload();
    window.SetAddress(address);
    window.Show(platform::ShowMode::Modeless);
}

void frmBrowser::VERDSP_Click() {
    TellUser(c_.dialogs, VersionBoxText(common::CurrentBuildVersion()), this);
}

void frmBrowser::HLP_Click() { c_.environment.OpenHelp(ProgramFile(kHelpFile), kHelpContext); }

}  // namespace viewer
