#pragma once

// The feed's health: a quiet band and a dead feed look the same in the grid,
// so the viewer tells them apart by when the last cluster list page
// completed. An added status-bar panel at the right shows "更新 12:34:56"
// while list pages keep completing, and "更新停止 5分" in a warning colour
// (with the Last-N frame's caption dimmed) once two of the site's reload
// periods have passed without one. Pages that bring no new spots are
// healthy pages: only pages that fail, or that are no list page, count.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms.h"
#include "viewer/feed/last_n_collaborators.h"
#include "viewer/feed/spot_record.h"

namespace viewer {

class LastNGrid;

// The texts of the panel and the warning colour.
inline constexpr std::u16string_view kFeedUpdatedText = u"更新 ";
inline constexpr std::u16string_view kFeedStalledText = u"更新停止 ";
inline constexpr std::u16string_view kFeedNoTimeYet = u"--:--:--";
inline constexpr platform::Color kFeedWarningColor = platform::RgbColor(0xCC, 0x00, 0x00);
// The period assumed for a page that does not say how often it reloads:
// the viewer's own auto-refresh of a waiting page.
inline constexpr int kDefaultReloadSeconds = 60;
// A stall is this many reload periods without a completed list page.
inline constexpr int kStallPeriods = 2;
// The panel's timer.
inline constexpr int kFeedTimerMs = 1000;

// What one completed page tells the feed's health.
struct PageReport {
    bool onList = false;       // the viewer's current address is a cluster list page
    bool listMarkers = false;  // its text carries the records' markers
    int records = 0;           // the records the parser found in it
    // The page's own reload period (its refresh directive), when it has one.
    std::optional<int> reloadSeconds;
};

// The report of a completed page at a cluster address, from its upper-cased
// text, the records parsed from it and the engine's refresh directive.
PageReport ListPageReport(std::u16string_view upperPageText, const std::vector<SpotRecord>& records,
                          const std::optional<std::u16string>& refreshDirective);

// The seconds of a refresh directive ("30", "30; URL=..."); nullopt when it
// names none above 0.
std::optional<int> ReloadSecondsOf(std::u16string_view refreshDirective);

enum class FeedCondition {
    Waiting,  // watching the list, no list page completed yet, not long enough to call it a stall
    Healthy,  // the last list page completed less than two reload periods ago
    Stalled,  // two reload periods or more without a completed list page
    Away,     // the browser shows a page that is no cluster list page: nothing is expected
};

// The health as plain state, fed with the completed pages and the clock.
class FeedHealthState {
public:
    // Watching begins at `now` (the viewer starts).
    explicit FeedHealthState(const platform::WallTime& now) : watchedSince_(now) {}

    void PageCompleted(const PageReport& page, const platform::WallTime& now);
    FeedCondition ConditionAt(const platform::WallTime& now) const;
    // Seconds since the last list page completed (or since watching began,
    // when none has): the length of a stall.
    std::int64_t SecondsWithoutPage(const platform::WallTime& now) const;

    const std::optional<platform::WallTime>& LastGoodPage() const { return lastGood_; }
    // Pages at a cluster address since the last good one that failed or were no list page.
    int FailedPages() const { return failedPages_; }
    // The reload period the thresholds follow: the last list page's own,
    // else kDefaultReloadSeconds.
    int ReloadSeconds() const { return reloadSeconds_; }
    // The last completed page's report; nullopt before any page completed.
    const std::optional<PageReport>& LastPage() const { return lastPage_; }

private:
    platform::WallTime watchedSince_;
    std::optional<platform::WallTime> lastGood_;
    std::optional<PageReport> lastPage_;
    int failedPages_ = 0;
    int reloadSeconds_ = kDefaultReloadSeconds;
    bool away_ = false;
};

// "更新 12:34:56" (the last list page's time, "--:--:--" before one), or in a
// stall "更新停止 " with its length: seconds under a minute ("40秒"), minutes
// under an hour ("5分"), else hours and minutes ("2時間5分").
std::u16string FeedPanelText(const FeedHealthState& state, const platform::WallTime& now);
// The stall's length as the panel writes it.
std::u16string StallLengthText(std::int64_t seconds);

// The panel at the right of the main window's status bar, its one-second
// timer and the dimmed caption of the Last-N frame. The page refresh step
// hands it every completed page; ViewerApp builds and owns it.
class FeedHealth final : public PageHealth {
public:
    FeedHealth(platform::Form& mainWindow, platform::StatusBar& statusBar, LastNGrid& lastN, platform::Shell& shell);

    // A page completed (the page refresh step, for every page).
    void PageCompleted(const PageReport& page) override;
    // The panel and the caption for the moment `now` (each timer tick).
    void ShowAt(const platform::WallTime& now);

    const FeedHealthState& State() const { return state_; }
    // The panel's number in the status bar.
    int PanelNumber() const { return panel_; }

    // Ticks every second while the main window is loaded.
    platform::Timer FeedTimer;

private:
    platform::StatusBar& bar_;
    LastNGrid& lastN_;
    platform::Shell& shell_;
    FeedHealthState state_;
    int panel_;
};

}  // namespace viewer
