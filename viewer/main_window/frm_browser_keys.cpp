#include "common/text.h"
#include "platform/picture.h"
#include "viewer/bridge/logbook_bridge.h"
#include "viewer/rig/rig_tuning.h"
#include "viewer/main_window/frm_browser.h"
#include "viewer/main_window/page_rules.h"

namespace viewer {

namespace {

constexpr int kAltOnly = platform::kAltMask;
constexpr int kCtrlAltOnly = platform::kCtrlMask | platform::kAltMask;

}  // namespace

void frmBrowser::Form_KeyDown(int keyCode, int shift) {
    // Modifiers are tested exactly; no key is swallowed, so Alt+P also
    // reaches the menu's access key.
    switch (keyCode) {
    case platform::keys::kReturn: {
        const int row = MSFlexGrid1.Row();
        // No logbook search and no call-area check on this path.
        c_.bridge.TransferSpot(row, c_.lastN.SpotAt(row));
        break;
    }
    case platform::keys::kEscape:
        CloseSender();
        break;
    case 'G':
        if (shift == kAltOnly) MSFlexGrid1.SetFocus();
        break;
    case 'O':
        if (shift == kAltOnly) brwWebBrowser.SetFocus();
        break;
    case 'P':
        if (shift == kAltOnly) SaveClipboardPicture();
        break;
    case 'F':
        // The radio to the selected spot, without a transfer.
        if (shift == kAltOnly) c_.rig.TuneSelectedSpot();
        break;
    case 'Z':
        if (shift == kCtrlAltOnly) EmergencyExit();
        break;
    default:
        break;
    }
}

void frmBrowser::SaveClipboardPicture() {
    platform::Clipboard& clipboard = c_.clipboard;
    if (!clipboard.HasBitmap()) return;
    Picture1.SetPicture(clipboard.TakeBitmap());
    if (!Picture1.Picture()) return;
    // The clipboard is emptied only once the file is saved, so a failed save
    // keeps the capture for another try.
    if (platform::SavePictureFile(*Picture1.Picture(), ProgramFile(kScreenshotFile))) clipboard.Clear();
}

void frmBrowser::EmergencyExit() {
    brwWebBrowser.SetFocus();
    CloseSender();
    RemoveMessageHook();
    WriteStartAddress();
    WritePlacement();
    // No unload: the logbook path and the column widths stay as stored.
    Shell().EndProgram();
}

}  // namespace viewer
