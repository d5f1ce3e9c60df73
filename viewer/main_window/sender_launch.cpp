/*
 * Starts the sender or asks the running one to close, depending on whether a window with its title
 * exists at the moment of the call.
 */
#include "viewer/main_window/sender_launch.h"

#include "common/file_io.h"
#include "common/text.h"

namespace viewer {

std::u16string SenderProgramFile() {
#if defined(_WIN32)
    return std::u16string(common::kSenderProgramName) + u".exe";
#else
    return common::LCase(common::kSenderProgramName);
#endif
}

void SenderLaunch::ToggleSender(const common::SenderCommandLine& line) {
    const platform::WindowHandle sender = windows_.FindWindowByTitle(common::kSenderWindowTitle);
    if (sender != 0) {
        windows_.PostClose(sender);
        // Without this return, closing the sender would also start a new one.
        return;
    }
    environment_.StartProgram(common::JoinFolderAndName(environment_.ProgramFolder(), SenderProgramFile()),
                              common::FormatSenderCommandLine(line), platform::ProgramWindow::NormalFocus);
}

}  // namespace viewer
