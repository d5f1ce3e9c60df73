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

// The list's refresh state, kept in memory for the program's life.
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

// One new spot as the watch receives it: the cells as the grid shows them.
struct NewSpot {
    std::u16string DateTime;
    std::u16string Freq;
    std::u16string CallSignTo;
    std::u16string Qth;  // for a roadside station's name: its location code
    std::u16string QthName;
    std::u16string Mode;
    bool operator==(const NewSpot&) const = default;
};

// Values read at start-up (and changed later by the sound settings) that a
// refresh needs.
struct LastNSettings {
    std::u16string updateSound = u"0";  // WWWBeepon: "2" plays the update sound
    std::u16string updateSoundFile;     // WAVFPOS5

    static LastNSettings Load(const common::SettingsStore& settings);
};

// The Last-N list below the browser: the grid MSFlexGrid1 in the frame
// Frame2, the N items fwLast05 … fwLast25 and the show/hide item hlwind.
// The main window owns the controls and forwards its page events to this
// module, which ViewerApp builds and owns; the module sets the handlers of
// those controls that belong to the list (the N items, hlwind, the frame's
// click, the grid's focus and mouse release).
class LastNGrid {
public:
    LastNGrid(platform::Form& mainWindow, platform::Grid& MSFlexGrid1, platform::Frame& Frame2,
              std::array<platform::MenuItem*, 5> fwLastItems, platform::MenuItem& hlwind,
              common::SettingsStore& settings, platform::Clipboard& clipboard,
              Announcements& announcements, LastNWindow& window, FilePlayer& sound, SpotWatch& watch,
              RoadsideLookup& roadside);

    RefreshState& State() { return state_; }
    LastNSettings& Settings() { return settings_; }

    // N: 5, 10, 15, 20 or 25; 0 when the stored value was none of these.
    int N() const { return n_; }
    // Start-up: N from LastQty ("10" when missing) and the matching item ticked.
    void ReadLastN();

    // Once at start-up, after N, the English-page flag and the settings.
    void SetupLastNGrid(bool meronLink);
    // Column widths of the Japanese or the English set.
    void LoadColumnWidths(bool englishPage);
    void SaveColumnWidths(bool englishPage);
    // An N item: tick it, resize, store, rebuild from the last page text.
    void SetLastN(int n, std::u16string_view lastPageText);
    // The rows from a completed cluster page's upper-cased text.
    void RefreshLastN(std::u16string_view upperPageText);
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

    // The batch of the last refresh that had new spots (what the watch got).
    const std::vector<NewSpot>& LastBatch() const { return lastBatch_; }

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
    std::vector<NewSpot> BuildBatch(int count) const;

    platform::Form& form_;
    platform::Grid& grid_;
    platform::Frame& frame_;
    std::array<platform::MenuItem*, 5> nItems_;
    platform::MenuItem& hlwind_;
    common::SettingsStore& store_;
    platform::Clipboard& clipboard_;
    Announcements& announcements_;
    LastNWindow& window_;
    FilePlayer& sound_;
    SpotWatch& watch_;
    RoadsideLookup& roadside_;
    RefreshState state_;
    LastNSettings settings_;
    int n_ = 0;
    bool lowerCaseNext_ = true;
    bool captionDimmed_ = false;
    std::vector<NewSpot> lastBatch_;
};

}  // namespace viewer
