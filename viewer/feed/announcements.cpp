#include "viewer/feed/announcements.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "common/cp932.h"
#include "common/text.h"
#include "viewer/feed/spot_parser.h"
#include "viewer/settings_keys.h"

namespace viewer {
namespace {

using keys::kZelkcfg;

// Centre of the main window along one axis, for a window of `size`; sizes
// are whole twips, the sum is rounded as the toolkit rounds positions.
int CentredStart(int mainStart, int mainSize, int size) {
    return static_cast<int>(std::nearbyint(mainStart + mainSize / 2.0 - size / 2.0));
}

// The time of day at the end of a "Date Time" text as hhmm ("12:34" gives
// 1234); nothing when the text does not end in hours, colon and minutes.
std::optional<long long> TimeOfDay(std::u16string_view dateTime) {
    // "12:34" gives 1234, " 9:05" gives 905; a tail that is no number after
    // its colons are gone gives no time. The grid shows the cell trimmed and
    // the last shown value is kept as parsed: both are trimmed first, or a
    // blank after the time would shift the five characters.
    return common::ToInteger(common::Replace(common::Right(common::Trim(dateTime), 5), u":", u""));
}

}  // namespace

AnnaunceWindow::AnnaunceWindow(platform::Shell& shell)
    : Form(shell, u"AnnaunceWindow"), WebBrowser1(*this, u"WebBrowser1") {
    SetCaption(u"QTC !");
    // Resizable, without minimise and maximise buttons.
    SetBorderStyle(platform::FormBorder::SizableToolWindow);
    onLoad = [this] {
        SetTopMost(true);
        SetKeyPreview(true);
    };
    onKeyDown = [this](int& keyCode, int) {
        if (keyCode == platform::keys::kEscape) {
            keyCode = 0;
            Unload();
        }
    };
    onResize = [this] {
        WebBrowser1.Move(0, 0, std::max(0, ScaleWidth() - 10), std::max(0, ScaleHeight() - 10));
    };
    onUnload = [this](bool&) { SetTopMost(false); };
}

Announcements::Announcements(platform::Shell& shell, platform::Form& mainWindow,
                             common::SettingsStore& settings, std::u16string folder,
                             common::FileOps& fileOps)
    : mainWindow_(mainWindow),
      settings_(settings),
      folder_(std::move(folder)),
      fileOps_(fileOps),
      window_(shell) {}

void Announcements::ReadLastShown() {
    lastShown_ = settings_.ReadStored(kZelkcfg, keys::kLastMSG).value_or(u"");
}

void Announcements::CaptureAnnouncement(std::u16string_view pageText) {
    viewer::CaptureAnnouncement(pageText, text_);
}

void Announcements::CheckAnnouncement(const SpotRecord& record) {
    // Both edits are exact in letter case; repeated they change nothing more,
    // because a rewritten link no longer matches.
    text_ = common::Replace(text_, u"<BR>", u"    ");
    text_ = common::Replace(text_, u"<A href=/help", u"<A href=" + siteAddress_ + u"/help");
    if (lastShown_ != record.dateTime && !text_.empty()) {
        ShowAnnouncement();
        lastShown_ = record.dateTime;
        settings_.WriteSetting(kZelkcfg, keys::kLastMSG, lastShown_);
    }
}

std::u16string Announcements::FilePath() const {
    return common::JoinFolderAndName(folder_, kAnnouncementFile);
}

std::string Announcements::PageBytes(std::u16string_view announcementText) {
    const std::u16string_view lines[] = {
        u"<html>",
        u"<head>",
        u"<link rel=\"stylesheet\" href=\"jqtc.css\" type=\"Text/css\">",
        u"</head>",
        u"<body>",
        u"<p class=\"jqtc\">",
        announcementText,
        u"</p>",
        u"</body>",
        u"</html>",
    };
    std::u16string page;
    for (std::u16string_view line : lines) {
        page += line;
        page += u"\r\n";
    }
    return common::EncodeCp932(page);
}

void Announcements::ShowAnnouncement() {
    // A folder that cannot be written leaves the old page; the window still
    // opens whatever file is there.
    common::WriteWholeFileAtomic(common::PathFromText(FilePath()), PageBytes(text_), fileOps_);
    OpenWindow();
}

void Announcements::RowClicked(std::u16string_view dateTimeCell) {
    if (lastShown_.empty()) {
        return;
    }
    // Only the time of day counts, not the date. A text that does not end in
    // a time cannot be compared; the click then shows the window.
    const auto clicked = TimeOfDay(dateTimeCell);
    const auto shown = TimeOfDay(lastShown_);
    if (clicked && shown && *clicked < *shown) {
        return;
    }
    OpenWindow();
}

void Announcements::CloseWindow() { window_.Unload(); }

void Announcements::OpenWindow() {
    window_.Load();
    // A page built from site text never runs scripts.
    window_.WebBrowser1.SetScriptsEnabled(false);
    window_.WebBrowser1.Navigate(FilePath());
    const int top = CentredStart(mainWindow_.Top(), mainWindow_.Height(), kAnnaunceWindowHeight);
    const int left = CentredStart(mainWindow_.Left(), mainWindow_.Width(), kAnnaunceWindowWidth);
    window_.Move(left, top, kAnnaunceWindowWidth, kAnnaunceWindowHeight);
    window_.Show(platform::ShowMode::Modeless);
}

}  // namespace viewer
