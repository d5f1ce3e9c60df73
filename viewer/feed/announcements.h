#pragma once

#include <string>
#include <string_view>

#include "common/file_io.h"
#include "common/settings_store.h"
#include "platform/browser.h"
#include "platform/forms.h"
#include "viewer/feed/spot_record.h"

namespace viewer {

inline constexpr std::u16string_view kAnnouncementFile = u"QTC.HTML";
inline constexpr int kAnnaunceWindowWidth = 9915;
inline constexpr int kAnnaunceWindowHeight = 1215;

// The small topmost window that shows the administrator's announcement
// page. Esc closes it.
class AnnaunceWindow : public platform::Form {
public:
    explicit AnnaunceWindow(platform::Shell& shell);

    platform::Browser WebBrowser1;
};

// The administrator's announcements (QTCs): the raw text of the page's
// announcement record, the page QTC.HTML made from it, and the window.
class Announcements {
public:
    // `folder` is the viewer's folder; `mainWindow` is what the window is
    // centred on.
    Announcements(platform::Shell& shell, platform::Form& mainWindow, common::SettingsStore& settings,
                  std::u16string folder, common::FileOps& fileOps = common::SystemFileOps());

    // Start-up: the date and time of the last announcement shown (LastMSG).
    void ReadLastShown();
    // The site's base address (Zelkurl), put before the site's relative
    // help links so they work from the local page.
    void SetSiteAddress(std::u16string address) { siteAddress_ = std::move(address); }

    // Every completed cluster page, as delivered (not upper-cased).
    void CaptureAnnouncement(std::u16string_view pageText);
    // The check for each announcement record of a refreshed page: pops the
    // window up once per announcement date and time.
    void CheckAnnouncement(const SpotRecord& record);
    // Writes QTC.HTML and shows it.
    void ShowAnnouncement();
    // A left-button release over the announcement's row, with that row's
    // "Date Time" cell.
    void RowClicked(std::u16string_view dateTimeCell);
    // The main window closes.
    void CloseWindow();

    const std::u16string& Text() const { return text_; }
    const std::u16string& LastShown() const { return lastShown_; }
    std::u16string FilePath() const;
    AnnaunceWindow& Window() { return window_; }

    // The whole page file as written (CP932, CR LF lines).
    static std::string PageBytes(std::u16string_view announcementText);

private:
    void OpenWindow();

    platform::Form& mainWindow_;
    common::SettingsStore& settings_;
    std::u16string folder_;
    common::FileOps& fileOps_;
    std::u16string siteAddress_;
    std::u16string text_;
    std::u16string lastShown_;
    AnnaunceWindow window_;
};

}  // namespace viewer
