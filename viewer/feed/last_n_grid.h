#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "common/settings_store.h"
#include "platform/clipboard.h"
#include "platform/forms.h"
#include "platform/grid.h"
#include "viewer/feed/last_n_collaborators.h"
#include "viewer/feed/spot_record.h"

namespace viewer {

class Announcements;

// Grid columns of the Last-N list.
enum LastNColumn : int {
    kColDateTime = 0, kColFreq, kColCall, kColCode, kColQth, kColMode, kColRemarks, kColReporter,
    kColPostId, kLastNColumnCount
};
inline constexpr int kLastNDataRows = 25;

// Colours of the list (&H00BBGGRR).
inline constexpr platform::Color kNewRowBack = platform::RgbColor(0xD9, 0xFF, 0xD9);
inline constexpr platform::Color kNewRowText = platform::RgbColor(0xFF, 0x00, 0x00);
inline constexpr platform::Color kStripeBack = platform::RgbColor(0xFF, 0xFF, 0xB3);
inline constexpr platform::Color kOldRowText = platform::RgbColor(0x00, 0x00, 0xFF);
inline constexpr platform::Color kSelectedRowBack = platform::RgbColor(0xDD, 0xFF, 0xFF);
inline constexpr platform::Color kFocusFrameBack = platform::RgbColor(0x00, 0x00, 0xBD);
inline constexpr platform::Color kFrameBack = platform::RgbColor(0xE9, 0xE9, 0xE9);
// The caption while the feed has stalled (see feed_health.h), at rest and
// while the grid has the focus.
inline constexpr platform::Color kDimmedCaption = platform::RgbColor(0x99, 0x99, 0xAA);
inline constexpr platform::Color kDimmedFocusCaption = platform::RgbColor(0x70, 0x70, 0xC8);

inline constexpr std::u16string_view kFrameCaptionHamlog = u"Orvane Last 25 for Hamlog (ALT+MH で on/off できます)";
inline constexpr std::u16string_view kFrameCaptionMeron = u"Orvane Last 25 for Meron (ALT+MH で on/off できます)";
inline constexpr std::u16string_view kGridToolTip = u"Enter 又は ﾀﾞﾌﾞﾙｸﾘｯｸで選択ﾃﾞｰﾀをHamlogへ転送します。";
inline constexpr std::u16string_view kFrameToolTip =
    u"ALT+OでOrvane　ｵﾘｼﾞﾅﾙの画面に、ALT+GでHAMLOG転送ｳｨﾝﾄﾞｳにﾌｫｰｶｽが移ります";

// The list's refresh state, kept in memory for the program's life by the
// Last-N list.
struct RefreshState {
    bool firstFill = true;       // the next cluster page only fills the rows
    long long lastTopSerial = 0; // row 1's serial after the last sorted refresh
    long long newestSerial = 0;  // the newest serial the watch has seen
    int newCount = 1;            // rows from the top that count as new
    bool englishPage = false;    // chooses the column-width set
    bool englishPageLaidOut = false;  // the page kind the main window was last laid out for
    bool gridFocus = false;      // the grid has the keyboard focus

    // Back, forward and top page start a fresh list: its first page is quiet.
    void RestartFirstFill() {
        firstFill = true;
        newestSerial = 0;
        newCount = 1;
    }
};

// The Last-N list below the browser: the grid MSFlexGrid1 in the frame
// Frame2, the N items fwLast05 … fwLast25 and the show/hide item hlwind.
// The main window owns the controls; the page refresh step hands the list
// each page's records, and the list keeps the records it shows, so a row is
// read back as its record (SpotAt), never as cell text. ViewerApp builds and
// owns the module; it sets the handlers of those controls that belong to the
// list (the N items, hlwind, the frame's click, the grid's focus and mouse
// release).
class LastNGrid {
public:
    LastNGrid(platform::Form& mainWindow, platform::Grid& MSFlexGrid1, platform::Frame& Frame2,
              std::array<platform::MenuItem*, 5> fwLastItems, platform::MenuItem& hlwind,
              common::SettingsStore& settings, platform::Clipboard& clipboard,
              Announcements& announcements, LastNWindow& window);

    // The list's refresh state: the list alone changes it; the others ask.
    const RefreshState& State() const { return state_; }
    // The main window loads: a fresh list, nothing counted or watched yet.
    void StartFreshList() { state_ = RefreshState{}; }
    // Back, forward and top page start a fresh list: its first page is quiet.
    void RestartFirstFill() { state_.RestartFirstFill(); }
    // The kind of page the browser shows (an English list page or not),
    // which chooses the column-width set.
    void SetPageKind(bool englishPage) { state_.englishPage = englishPage; }
    // The start page's kind, which the main window is laid out for from the start.
    void StartOnPageKind(bool englishPage) {
        state_.englishPage = englishPage;
        state_.englishPageLaidOut = englishPage;
    }
    // True once for each change of the page kind since the main window was
    // last laid out for one: the layout pass then runs for the new kind.
    bool TakePageKindChange() {
        const bool changed = state_.englishPage != state_.englishPageLaidOut;
        state_.englishPageLaidOut = state_.englishPage;
        return changed;
    }

    // N: 5, 10, 15, 20 or 25; 0 when the stored value was none of these.
    int N() const { return n_; }
    // Start-up: N from LastQty ("10" when missing) and the matching item ticked.
    void ReadLastN();

    // Once at start-up, after N, the English-page flag and the settings.
    void SetupLastNGrid(bool meronLink);
    // Column widths of the Japanese or the English set.
    void LoadColumnWidths(bool englishPage);
    void SaveColumnWidths(bool englishPage);
    // An N item: tick it, resize, store, then the list is refreshed again
    // from the last completed page.
    void SetLastN(int n);
    // The rows from the records of a completed cluster page, in page order:
    // a fresh list's first page fills the rows as they come; later pages are
    // sorted newest first and the rows down to the previously newest spot
    // marked new. Gives the new spots, newest first, as the rows show them;
    // none when the page brought nothing new.
    std::vector<SpotRecord> ShowPage(const std::vector<SpotRecord>& records);
    // The record a data row (1 … 25) shows; an empty one for any other row.
    const SpotRecord& SpotAt(int row) const;
    // The grid's width and the frame, for the main window's layout pass.
    void LayoutGridAndFrame();
    // The frame caption by the award-progress link.
    void SetFrameCaption(bool meronLink);
    // A mouse-wheel turn that reached the main window; scrolls by one row
    // while the grid has the focus.
    void MouseWheel(bool towardUser);
    // The show/hide item.
    void ToggleFrame();
    // HLwindowon: the frame shows on cluster pages ("1" when missing).
    bool FrameShownOnClusterPages() const;
    // The caption dims while the feed has stalled, so the list does not
    // look fresh; false restores it.
    void DimCaption(bool dimmed);

    // Visible grid height for N; 0 for an N outside the list.
    static int GridHeightFor(int n);

private:
    void OnGridMouseUp(int button);
    // The frame's colours for the grid-focus flag: dark blue with a light
    // caption while the grid has the focus, light grey with a blue one at rest.
    void PaintFrame();
    void SelectFirstRow();
    void EndBulkChange();
    void ColourRows(int newCount);
    void Stripe();
    void TickN(int n);
    // The grid's cells of a data row from the record kept for it.
    void ShowRow(int row);

    platform::Form& form_;
    platform::Grid& grid_;
    platform::Frame& frame_;
    std::array<platform::MenuItem*, 5> nItems_;
    platform::MenuItem& hlwind_;
    common::SettingsStore& store_;
    platform::Clipboard& clipboard_;
    Announcements& announcements_;
    LastNWindow& window_;
    RefreshState state_;
    // The record each data row shows, trimmed as its cells show it.
    std::array<SpotRecord, kLastNDataRows> rows_{};
    int n_ = 0;
    bool lowerCaseNext_ = true;
    bool captionDimmed_ = false;
};

}  // namespace viewer
