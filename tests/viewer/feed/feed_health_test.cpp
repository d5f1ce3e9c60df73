// The feed's health: the rules of its state and panel text, and the whole
// viewer on the headless shell, whose wall clock runs on the virtual clock:
// list pages keep the panel at their time whether or not they bring new
// spots; two of the site's reload periods without one show the stall in the
// warning colour and dim the Last-N caption; the next list page restores both.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/viewer/app/viewer_fixture.h"
#include "viewer/feed/feed_health.h"
#include "viewer/feed/spot_parser.h"
#include "viewer/feed/last_n_grid.h"

namespace {

using platform::WallTime;
using viewer::FeedCondition;
using viewer::FeedHealthState;
using viewer::PageReport;

WallTime At(int hour, int minute, int second, std::int64_t seconds) { return {2026, 12, 20, hour, minute, second, seconds}; }

PageReport GoodPage(std::optional<int> reloadSeconds = 30) { return {true, true, 25, reloadSeconds}; }
PageReport ErrorPage() { return {true, false, 0, std::nullopt}; }
PageReport OtherPage() { return {false, false, 0, std::nullopt}; }

TEST(FeedHealthRules, TheReloadPeriodIsTheSecondsThatLeadTheRefreshDirective) {
    struct Case {
        const char16_t* directive;
        std::optional<int> seconds;
    };
    for (const Case& c : std::vector<Case>{{u"30", 30},
                                           {u" 45 ", 45},
                                           {u"60; URL=/cluster/ORVANE.HTML", 60},
                                           {u"15,url=ORVANE.HTML", 15},
                                           {u"0", std::nullopt},
                                           {u"", std::nullopt},
                                           {u"URL=/x", std::nullopt},
                                           {u"-5", std::nullopt},
                                           {u"99999999", std::nullopt}}) {
        EXPECT_EQ(viewer::ReloadSecondsOf(c.directive), c.seconds) << common::ToUtf8(c.directive);
    }
}

TEST(FeedHealthRules, AListPageIsOneWithTheRecordsMarkers) {
    const std::u16string list = u"<TABLE><LINESTART>1</LINESTART><DATE>2026/12/20</DATE><TIME>12:00</TIME><FREQ>7025</FREQ>"
                                u"<CALLSIGNTO>JA1ABC</CALLSIGNTO><LINEEND></TABLE>";
    const PageReport page = viewer::ListPageReport(list, viewer::ParseSpotPage(list), u"30");
    EXPECT_TRUE(page.onList);
    EXPECT_TRUE(page.listMarkers);
    EXPECT_EQ(page.records, 1);
    EXPECT_EQ(page.reloadSeconds, 30);
    // A server's error page at the list address, and a page cut before its records end.
    for (const std::u16string& text : {std::u16string(u"<H2>503 SERVICE UNAVAILABLE</H2>"), std::u16string(u"<TABLE><LINESTART>1</LINESTART>")}) {
        const PageReport broken = viewer::ListPageReport(text, viewer::ParseSpotPage(text), std::nullopt);
        EXPECT_TRUE(broken.onList);
        EXPECT_FALSE(broken.listMarkers) << common::ToUtf8(text);
        EXPECT_EQ(broken.reloadSeconds, std::nullopt);
    }
}

TEST(FeedHealthRules, TheStallLengthIsInSecondsMinutesOrHours) {
    EXPECT_EQ(viewer::StallLengthText(0), u"0秒");
    EXPECT_EQ(viewer::StallLengthText(59), u"59秒");
    EXPECT_EQ(viewer::StallLengthText(60), u"1分");
    EXPECT_EQ(viewer::StallLengthText(5 * 60 + 59), u"5分");
    EXPECT_EQ(viewer::StallLengthText(59 * 60 + 59), u"59分");
    EXPECT_EQ(viewer::StallLengthText(3600), u"1時間0分");
    EXPECT_EQ(viewer::StallLengthText(2 * 3600 + 5 * 60), u"2時間5分");
}

// One page event or one look at the panel, at a second of the clock.
struct Step {
    std::int64_t at;                    // seconds since watching began
    std::optional<PageReport> page;     // a completed page, or just a look
    FeedCondition condition;
    const char16_t* panel;
};

struct Sequence {
    const char* name;
    std::vector<Step> steps;
    friend void PrintTo(const Sequence& s, std::ostream* os) { *os << s.name; }
};

WallTime Clock(std::int64_t at) {
    const std::int64_t second = 12 * 3600 + at;  // watching begins at 12:00:00
    return At(static_cast<int>(second / 3600 % 24), static_cast<int>(second / 60 % 60), static_cast<int>(second % 60), at);
}

class FeedHealthSequences : public ::testing::TestWithParam<Sequence> {};

TEST_P(FeedHealthSequences, ConditionAndPanelFollowTheCompletedPages) {
    FeedHealthState state(Clock(0));
    for (const Step& step : GetParam().steps) {
        if (step.page) state.PageCompleted(*step.page, Clock(step.at));
        EXPECT_EQ(state.ConditionAt(Clock(step.at)), step.condition) << "at " << step.at;
        EXPECT_EQ(viewer::FeedPanelText(state, Clock(step.at)), step.panel) << "at " << step.at;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FeedHealthSequences,
    ::testing::Values(
        Sequence{"quiet_pages_are_healthy",
                 {{5, GoodPage(), FeedCondition::Healthy, u"更新 12:00:05"},
                  {35, GoodPage(), FeedCondition::Healthy, u"更新 12:00:35"},
                  {64, std::nullopt, FeedCondition::Healthy, u"更新 12:00:35"},
                  {65, GoodPage(), FeedCondition::Healthy, u"更新 12:01:05"}}},
        Sequence{"two_periods_without_a_list_page_stall",
                 {{5, GoodPage(), FeedCondition::Healthy, u"更新 12:00:05"},
                  {35, ErrorPage(), FeedCondition::Healthy, u"更新 12:00:05"},
                  {64, std::nullopt, FeedCondition::Healthy, u"更新 12:00:05"},
                  {65, std::nullopt, FeedCondition::Stalled, u"更新停止 1分"},
                  {5 + 5 * 60, ErrorPage(), FeedCondition::Stalled, u"更新停止 5分"},
                  {6 + 5 * 60, GoodPage(), FeedCondition::Healthy, u"更新 12:05:06"}}},
        Sequence{"without_a_directive_the_period_is_a_minute",
                 {{5, GoodPage(std::nullopt), FeedCondition::Healthy, u"更新 12:00:05"},
                  {124, std::nullopt, FeedCondition::Healthy, u"更新 12:00:05"},
                  {125, std::nullopt, FeedCondition::Stalled, u"更新停止 2分"}}},
        Sequence{"no_list_page_since_the_start",
                 {{0, std::nullopt, FeedCondition::Waiting, u"更新 --:--:--"},
                  {50, ErrorPage(), FeedCondition::Waiting, u"更新 --:--:--"},
                  {119, std::nullopt, FeedCondition::Waiting, u"更新 --:--:--"},
                  {120, std::nullopt, FeedCondition::Stalled, u"更新停止 2分"}}},
        Sequence{"leaving_the_list_expects_nothing_and_coming_back_waits_anew",
                 {{5, GoodPage(), FeedCondition::Healthy, u"更新 12:00:05"},
                  {10, OtherPage(), FeedCondition::Away, u"更新 12:00:05"},
                  {3600, std::nullopt, FeedCondition::Away, u"更新 12:00:05"},
                  {3601, ErrorPage(), FeedCondition::Healthy, u"更新 12:00:05"},
                  {3660, std::nullopt, FeedCondition::Healthy, u"更新 12:00:05"},
                  {3661, std::nullopt, FeedCondition::Stalled, u"更新停止 1分"}}},
        Sequence{"a_longer_site_period_moves_the_threshold",
                 {{5, GoodPage(300), FeedCondition::Healthy, u"更新 12:00:05"},
                  {604, std::nullopt, FeedCondition::Healthy, u"更新 12:00:05"},
                  {605, std::nullopt, FeedCondition::Stalled, u"更新停止 10分"}}}),
    test_support::NameOfCase());

TEST(FeedHealthRules, FailedPagesAreCountedUntilTheNextListPage) {
    FeedHealthState state(Clock(0));
    state.PageCompleted(GoodPage(), Clock(1));
    state.PageCompleted(ErrorPage(), Clock(31));
    state.PageCompleted(ErrorPage(), Clock(61));
    EXPECT_EQ(state.FailedPages(), 2);
    EXPECT_EQ(state.ReloadSeconds(), 30);
    state.PageCompleted(GoodPage(45), Clock(91));
    EXPECT_EQ(state.FailedPages(), 0);
    EXPECT_EQ(state.ReloadSeconds(), 45);
}

// The whole viewer on the headless shell.

using namespace shell_test;

class FeedHealthPanel : public ViewerTest {
protected:
    // The list page as the site serves it now: its records, its own reload.
    void ServeList(const std::vector<long long>& serials, std::optional<std::u16string> refresh = u"30") {
        platform::headless::ScriptedPage page{u"Orvane", ListPage(serials)};
        page.refresh = std::move(refresh);
        page.httpStatus = 200;
        hp.web.SetPage(kClusterPage, std::move(page));
    }
    // The site answers an error page of its own at the list address.
    void ServeOutage() {
        platform::headless::ScriptedPage page{u"Service Unavailable", u"<H2>503 Service Unavailable</H2>"};
        page.httpStatus = 503;
        hp.web.SetPage(kClusterPage, std::move(page));
    }
    // The site cannot be reached: the browser shows its own error page.
    void StopSite() { hp.web.RemovePage(kClusterPage); }

    void StartOnTheList() {
        hp.shell.SetWallClockStart(startTime);
        ServeList(Serials(100, 25));
        ServePage(kIndexPage, u"<UL><LI>index</UL>");
        Store(u"Zelkcfg", u"LastURL", kClusterPage);
        ASSERT_TRUE(StartViewer());
        // The site has the focus, so the caption shows its resting colour.
        Main().brwWebBrowser.SetFocus();
    }
    // The page reloads itself, as its directive makes it do, after `seconds`.
    void ReloadAfter(int seconds) {
        hp.driver.Wait(seconds * 1000);
        Main().brwWebBrowser.Refresh();
        hp.shell.DoEvents();
    }

    platform::StatusBar::Panel Panel() { return Main().StatusBar1.PanelAt(Main().StatusBar1.PanelCount()); }
    bool Warning() { return Panel().foreColor == viewer::kFeedWarningColor; }
    platform::Color Caption() { return Main().Frame2.ForeColor(); }

    WallTime startTime{2026, 12, 20, 12, 0, 0, 0};
};

TEST_F(FeedHealthPanel, AQuietSiteStaysHealthyForAsLongAsItsPagesComplete) {
    StartOnTheList();
    EXPECT_EQ(Main().StatusBar1.PanelCount(), 6);  // the five of the window, then this one at the right
    EXPECT_EQ(Panel().text, u"更新 12:00:00");
    // An hour of reloads every 30 seconds, never a new spot.
    for (int reload = 1; reload <= 120; ++reload) {
        ReloadAfter(30);
        ASSERT_FALSE(Warning()) << "reload " << reload;
    }
    EXPECT_EQ(Panel().text, u"更新 13:00:00");
    EXPECT_EQ(Caption(), viewer::kOldRowText);
    EXPECT_EQ(app->Health().State().ReloadSeconds(), 30);
}

TEST_F(FeedHealthPanel, ASiteThatStopsShowsTheStallOnTheSecondTimerAndTheNextPageRestoresIt) {
    StartOnTheList();
    StopSite();
    ReloadAfter(30);
    EXPECT_EQ(Panel().text, u"更新 12:00:00");
    // No more page events: the one-second timer alone moves the panel on.
    hp.driver.Wait(29 * 1000);
    EXPECT_EQ(Panel().text, u"更新 12:00:00");
    EXPECT_FALSE(Warning());
    hp.driver.Wait(1000);
    EXPECT_EQ(Panel().text, u"更新停止 1分");
    EXPECT_TRUE(Warning());
    EXPECT_EQ(Caption(), viewer::kDimmedCaption);
    hp.driver.Wait(4 * 60 * 1000);
    EXPECT_EQ(Panel().text, u"更新停止 5分");
    // The grid's focus keeps the caption dimmed, in its own colour.
    Grid().SetFocus();
    EXPECT_EQ(Caption(), viewer::kDimmedFocusCaption);
    Main().brwWebBrowser.SetFocus();
    EXPECT_EQ(Caption(), viewer::kDimmedCaption);

    ServeList(Serials(100, 25));
    ReloadAfter(1);
    EXPECT_EQ(Panel().text, u"更新 12:05:01");
    EXPECT_FALSE(Warning());
    EXPECT_EQ(Caption(), viewer::kOldRowText);
}

TEST_F(FeedHealthPanel, AnErrorPageOfTheSiteIsNoListPage) {
    StartOnTheList();
    ServeOutage();
    ReloadAfter(30);
    ReloadAfter(30);
    EXPECT_TRUE(Warning());
    EXPECT_EQ(Panel().text, u"更新停止 1分");
    EXPECT_EQ(app->Health().State().FailedPages(), 2);
    EXPECT_EQ(Main().brwWebBrowser.HttpStatus(), 503);
    // The grid keeps the spots it had; only the panel says they are old.
    EXPECT_EQ(Grid().TextMatrix(1, viewer::kColPostId), u"100");
}

TEST_F(FeedHealthPanel, TheVirtualClockAcrossMidnight) {
    startTime = {2026, 12, 31, 23, 59, 30, 0};
    StartOnTheList();
    EXPECT_EQ(Panel().text, u"更新 23:59:30");
    ReloadAfter(25);
    EXPECT_EQ(Panel().text, u"更新 23:59:55");
    ServeList(Serials(100, 25), std::nullopt);  // now without a directive: a minute
    ReloadAfter(10);
    EXPECT_EQ(Panel().text, u"更新 00:00:05");
    StopSite();
    ReloadAfter(60);
    hp.driver.Wait(59 * 1000);
    EXPECT_FALSE(Warning());
    hp.driver.Wait(1000);
    EXPECT_EQ(Panel().text, u"更新停止 2分");
    hp.driver.Wait(3 * 60 * 1000);
    EXPECT_EQ(Panel().text, u"更新停止 5分");
}

TEST_F(FeedHealthPanel, PagesOutsideTheListExpectNothing) {
    StartOnTheList();
    Browse(kIndexPage);
    hp.driver.Wait(60 * 60 * 1000);
    EXPECT_FALSE(Warning());
    EXPECT_EQ(Panel().text, u"更新 12:00:00");
    EXPECT_EQ(Caption(), viewer::kOldRowText);
}

}  // namespace
