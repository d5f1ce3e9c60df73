#include "viewer/feed/feed_health.h"

#include <algorithm>

#include "common/text.h"
#include "viewer/feed/last_n_grid.h"

namespace viewer {

namespace {

// Room for "更新停止 12時間59分".
constexpr int kPanelWidth = 2100;

std::u16string TwoDigits(int value) { return common::FormatNumber(value, u"00"); }

}  // namespace

std::optional<int> ReloadSecondsOf(std::u16string_view refreshDirective) {
    // The seconds lead the directive; a URL may follow after ";" or ",".
    const std::u16string text = common::Trim(refreshDirective);
    std::size_t end = 0;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9') ++end;
    if (end == 0 || end > 6) return std::nullopt;
    const std::optional<long long> seconds = common::ToInteger(text.substr(0, end));
    if (!seconds || *seconds <= 0) return std::nullopt;
    return static_cast<int>(*seconds);
}

PageReport ListPageReport(std::u16string_view upperPageText, const std::vector<SpotRecord>& records,
                          const std::optional<std::u16string>& refreshDirective) {
    PageReport report;
    report.onList = true;
    report.listMarkers = common::InStr(upperPageText, u"<LINESTART>") > 0 && common::InStr(upperPageText, u"<LINEEND>") > 0;
    report.records = static_cast<int>(records.size());
    if (refreshDirective) report.reloadSeconds = ReloadSecondsOf(*refreshDirective);
    return report;
}

void FeedHealthState::PageCompleted(const PageReport& page, const platform::WallTime& now) {
    lastPage_ = page;
    if (!page.onList) {
        away_ = true;
        return;
    }
    // Back on the list: the wait for its pages starts now.
    if (away_) {
        away_ = false;
        watchedSince_ = now;
    }
    if (!page.listMarkers) {
        ++failedPages_;
        return;
    }
    lastGood_ = now;
    failedPages_ = 0;
    reloadSeconds_ = page.reloadSeconds.value_or(kDefaultReloadSeconds);
}

std::int64_t FeedHealthState::SecondsWithoutPage(const platform::WallTime& now) const {
    std::int64_t since = watchedSince_.seconds;
    if (lastGood_) since = std::max(since, lastGood_->seconds);
    return std::max<std::int64_t>(0, now.seconds - since);
}

FeedCondition FeedHealthState::ConditionAt(const platform::WallTime& now) const {
    if (away_) return FeedCondition::Away;
    if (SecondsWithoutPage(now) >= static_cast<std::int64_t>(kStallPeriods) * reloadSeconds_) return FeedCondition::Stalled;
    return lastGood_ ? FeedCondition::Healthy : FeedCondition::Waiting;
}

std::u16string StallLengthText(std::int64_t seconds) {
    if (seconds < 60) return common::ToText(seconds) + u"秒";
    const std::int64_t minutes = seconds / 60;
    if (minutes < 60) return common::ToText(minutes) + u"分";
    return common::ToText(minutes / 60) + u"時間" + common::ToText(minutes % 60) + u"分";
}

std::u16string FeedPanelText(const FeedHealthState& state, const platform::WallTime& now) {
    if (state.ConditionAt(now) == FeedCondition::Stalled) {
        return std::u16string(kFeedStalledText) + StallLengthText(state.SecondsWithoutPage(now));
    }
    const std::optional<platform::WallTime>& last = state.LastGoodPage();
    if (!last) return std::u16string(kFeedUpdatedText) + std::u16string(kFeedNoTimeYet);
    return std::u16string(kFeedUpdatedText) + TwoDigits(last->hour) + u':' + TwoDigits(last->minute) + u':' + TwoDigits(last->second);
}

FeedHealth::FeedHealth(platform::Form& mainWindow, platform::StatusBar& statusBar, LastNGrid& lastN, platform::Shell& shell)
    : FeedTimer(mainWindow, u"FeedTimer"),
      bar_(statusBar),
      lastN_(lastN),
      shell_(shell),
      state_(shell.WallClock()),
      panel_(statusBar.PanelCount() + 1) {
    bar_.AddPanel({}, kPanelWidth);
    FeedTimer.onTimer = [this] { ShowAt(shell_.WallClock()); };
    FeedTimer.SetInterval(kFeedTimerMs);
    ShowAt(shell_.WallClock());
}

void FeedHealth::PageCompleted(const PageReport& page) {
    const platform::WallTime now = shell_.WallClock();
    state_.PageCompleted(page, now);
    // A good page restores the panel at once, not at the next tick.
    ShowAt(now);
}

void FeedHealth::ShowAt(const platform::WallTime& now) {
    const bool stalled = state_.ConditionAt(now) == FeedCondition::Stalled;
    bar_.SetPanelText(panel_, FeedPanelText(state_, now));
    bar_.SetPanelForeColor(panel_, stalled ? kFeedWarningColor : platform::kSystemButtonText);
    lastN_.DimCaption(stalled);
}

}  // namespace viewer
