/*
 * Lays out a fixed-size window for the report and connects its two buttons and the Escape key. The
 * constructor does the set-up once; ShowReport then fills in the text and the note about the file,
 * and may be called again to replace them. The note is kept in savedNote_ so that the copy button
 * can rebuild the label from it.
 */
#include "peers/diagnostics/report_window.h"

namespace diagnostics {

ReportWindow::ReportWindow(platform::Shell& shell, platform::Clipboard& clipboard, std::u16string caption)
    : Form(shell, u"frmDiagnostics"),
      Label1(*this, u"Label1"),
      Text1(*this, u"Text1"),
      Command1(*this, u"Command1", std::u16string(kCopyCaption)),
      Command2(*this, u"Command2", std::u16string(kCloseCaption)),
      clipboard_(clipboard) {
    SetCaption(std::move(caption));
    SetBorderStyle(platform::FormBorder::FixedDialog);
    Move(0, 0, 9600, 7800);
    SetNonClientSize(120, 420);
    Label1.Move(120, 90, 9240, 300);
    Text1.Move(120, 420, 9240, 6180);
    Text1.SetMultiLine(true);
    Text1.SetLocked(true);
    Text1.SetBackColor(platform::kSystemWindowBackground);
    Text1.SetForeColor(platform::kSystemWindowText);
    Text1.SetFont({u"ＭＳ ゴシック", 9, false});
    Command1.Move(5880, 6750, 1680, 420);
    Command2.Move(7680, 6750, 1680, 420);
    Command1.SetTabIndex(0);
    Command2.SetTabIndex(1);
    Text1.SetTabIndex(2);

    // Key preview lets the form see Escape before the focused control does; clearing the code
    // keeps that control from handling it too.
    SetKeyPreview(true);
    onKeyDown = [this](int& keyCode, int) {
        if (keyCode != platform::keys::kEscape) return;
        keyCode = 0;
        Unload();
    };
    Command1.onClick = [this] {
        // The label changes only when the clipboard accepted the text. It is built from
        // savedNote_, not from its present caption, so copying twice does not repeat the note.
        if (clipboard_.PutText(Text1.Text())) Label1.SetCaption(std::u16string(kCopiedNote) + savedNote_);
    };
    Command2.onClick = [this] { Unload(); };
}

void ReportWindow::ShowReport(std::u16string text, std::u16string savedNote, platform::Form& owner) {
    Text1.SetText(std::move(text));
    savedNote_ = std::move(savedNote);
    Label1.SetCaption(savedNote_);
    CenterOnOwner();
    Show(platform::ShowMode::Modeless, &owner);
    if (Visible()) Command1.SetFocus();
}

std::u16string SavedNote(std::u16string_view path, bool saved) {
    const std::u16string where(path);
    return saved ? u"この内容は " + where + u" にも保存しました。" : where + u" には保存できませんでした。";
}

}  // namespace diagnostics
