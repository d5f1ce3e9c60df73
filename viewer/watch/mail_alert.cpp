#include "viewer/watch/mail_alert.h"

#include <thread>

#include "common/file_io.h"
#include "common/text.h"
#include "viewer/tell_user.h"

namespace viewer {

std::u16string MailMessage(std::u16string_view hitText, std::u16string_view hitTitle) {
    return common::Left(std::u16string(hitText) + u"\\MAILTITLE\\" + u"QRV!>" + std::u16string(hitTitle),
                        common::kCopyDataFieldLength);
}

common::CopyDataText MailCopyData(std::u16string_view hitText, std::u16string_view hitTitle) {
    return common::BuildCopyDataText(0, MailMessage(hitText, hitTitle), common::ByteCountRule::Bytes);
}

MailAlert::MailAlert(platform::Environment& environment, platform::WindowServices& windows,
                     platform::Dialogs& dialogs, platform::Shell& shell, const platform::Form& mainWindow,
                     std::chrono::milliseconds toolStartWait)
    : environment_(environment),
      windows_(windows),
      dialogs_(dialogs),
      shell_(shell),
      mainWindow_(mainWindow),
      toolStartWait_(toolStartWait) {}

void MailAlert::TellToolMissing() { TellUser(dialogs_, kNotificationToolMissing); }

platform::WindowHandle MailAlert::WaitForToolWindow() {
    // A tool that already ran answers at once (its second start ends); a
    // fresh one needs a moment to bring its window up. Events run meanwhile.
    const auto giveUp = std::chrono::steady_clock::now() + toolStartWait_;
    for (;;) {
        shell_.DoEvents();
        const platform::WindowHandle window = windows_.FindWindowByTitle(kNotificationToolTitle);
        if (window != 0 || std::chrono::steady_clock::now() >= giveUp) return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

bool MailAlert::SendMailAlert(std::u16string_view hitText, std::u16string_view hitTitle) {
    if (mailSent_) return true;
    const std::u16string tool = common::JoinFolderAndName(environment_.ProgramFolder(), kNotificationTool);
    // A tool that cannot be started is reported like one that does not
    // answer, and the rest of the delivery (the hit log) still happens.
    if (!environment_.StartProgram(tool, u"", platform::ProgramWindow::NormalFocus)) {
        TellToolMissing();
        return false;
    }
    const platform::WindowHandle window = WaitForToolWindow();
    if (window == 0) {
        TellToolMissing();
        return false;
    }
    // The tool reads cbData bytes of the field, as every peer does.
    const platform::CopyDataMessage message = platform::ToCopyDataMessage(shell_.WindowOf(mainWindow_), MailCopyData(hitText, hitTitle));
    // No answer in time counts as a refusal, like a negative result.
    const std::optional<std::int64_t> result = windows_.SendCopyData(window, message);
    if (!result || *result < 0) {
        TellToolMissing();
        return false;
    }
    const std::u16string title = windows_.WindowTitle(window).value_or(std::u16string(kNotificationToolTitle));
    windows_.BringToFront(common::Left(title, 250));
    windows_.SendKeys({platform::KeyStroke{'X', platform::kAltMask}});
    // The keystrokes are handled before the delivery goes on.
    shell_.DoEvents();
    mailSent_ = true;
    return true;
}

}  // namespace viewer
