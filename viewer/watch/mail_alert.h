#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "common/copy_data.h"
#include "platform/dialogs.h"
#include "platform/environment.h"
#include "platform/forms.h"
#include "platform/window_services.h"

namespace viewer {

// The notification tool beside the viewer, and its window's title.
inline constexpr std::u16string_view kNotificationTool = u"Ravazivu.EXE";
inline constexpr std::u16string_view kNotificationToolTitle = u"Tolpお知らせツール";
inline constexpr std::u16string_view kNotificationToolMissing = u"Tolpお知らせツールが起動していないのでは？";

// The text handed to the tool: the hits, "\MAILTITLE\", "QRV!>" and the
// title, cut to its first 256 characters (a long hit text can cut the
// subject off).
std::u16string MailMessage(std::u16string_view hitText, std::u16string_view hitTitle);
// The copy-data record of that text: tag 0, the byte count of the trimmed
// text in Shift_JIS, the text blank-padded to 256 characters and NUL-ended.
common::CopyDataText MailCopyData(std::u16string_view hitText, std::u16string_view hitTitle);

// Mail through the notification tool: start it, find its window, hand it
// the message, front it and press Alt+X. At most one mail between two
// ClearSentMark calls (one watch run).
class MailAlert {
public:
    // `toolStartWait`: how long a freshly started tool may take to show its
    // window before the mail counts as not delivered.
    MailAlert(platform::Environment& environment, platform::WindowServices& windows, platform::Dialogs& dialogs,
              platform::Shell& shell, const platform::Form& mainWindow,
              std::chrono::milliseconds toolStartWait = kToolStartWait);

    static constexpr std::chrono::milliseconds kToolStartWait{5000};

    // True when the tool took the mail (or one was taken in this run already).
    bool SendMailAlert(std::u16string_view hitText, std::u16string_view hitTitle);

    bool MailSent() const { return mailSent_; }
    void ClearSentMark() { mailSent_ = false; }

private:
    void TellToolMissing();
    platform::WindowHandle WaitForToolWindow();

    platform::Environment& environment_;
    platform::WindowServices& windows_;
    platform::Dialogs& dialogs_;
    platform::Shell& shell_;
    const platform::Form& mainWindow_;
    std::chrono::milliseconds toolStartWait_;
    bool mailSent_ = false;
};

}  // namespace viewer
