#pragma once

// The window that shows the diagnostics report: the report as plain text,
// where it was saved, a button that copies it and one that closes the
// window. Both programs open it; its access keys are free in both (the
// viewer's menus and the sender's window keys use neither K nor Q).

#include <string>
#include <string_view>

#include "platform/clipboard.h"
#include "platform/forms.h"

namespace diagnostics {

inline constexpr std::u16string_view kCopyCaption = u"コピー(&K)";
inline constexpr std::u16string_view kCloseCaption = u"閉じる(&Q)";
// Put before the line about the file once the report is on the clipboard.
inline constexpr std::u16string_view kCopiedNote = u"コピーしました。";

class ReportWindow : public platform::Form {
public:
    // `caption`: the window's title ("Zelk 診断情報").
    ReportWindow(platform::Shell& shell, platform::Clipboard& clipboard, std::u16string caption);

    platform::Label Label1;     // where the report was saved
    platform::TextBox Text1;    // the report, read-only
    platform::CommandButton Command1;  // copy
    platform::CommandButton Command2;  // close

    // Shows the report (replacing one shown) with the line about its file,
    // modeless, over `owner`.
    void ShowReport(std::u16string text, std::u16string savedNote, platform::Form& owner);

private:
    platform::Clipboard& clipboard_;
    std::u16string savedNote_;
};

// "この内容は PATH にも保存しました。" or that it could not be saved there.
std::u16string SavedNote(std::u16string_view path, bool saved);

}  // namespace diagnostics
