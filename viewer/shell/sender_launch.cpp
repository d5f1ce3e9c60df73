#include "viewer/shell/sender_launch.h"

#include "common/file_io.h"
#include "viewer/shell/frm_browser.h"

namespace viewer {

std::u16string SenderCommandLine(std::u16string_view postUrl, bool meronLink) {
    return std::u16string(postUrl) + u"=6=" + (meronLink ? u"1" : u"0");
}

void ToggleSender(platform::WindowServices& windows, platform::Environment& environment, std::u16string_view postUrl,
                  bool meronLink) {
    const platform::WindowHandle sender = windows.FindWindowByTitle(kSenderWindowTitle);
    if (sender != 0) {
        windows.PostClose(sender);
        return;
    }
    // The executable is named apart from its command line.
    environment.StartProgram(common::JoinFolderAndName(environment.ProgramFolder(), kSenderProgram),
                             SenderCommandLine(postUrl, meronLink), platform::ProgramWindow::NormalFocus);
}

}  // namespace viewer
