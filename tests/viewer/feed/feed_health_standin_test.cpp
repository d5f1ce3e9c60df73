// The feed's health against the real stand-in site, on the headless viewer
// and its virtual clock: each reload takes the site's list page over HTTP as
// the browser would receive it (its body, its own refresh directive, its
// status; the browser's error page when the site does not answer). The site
// stopped and started again, the site answering its out-of-service page, and
// a quiet site without new spots.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <regex>
#include <string>

#include "common/cp932.h"
#include "tests/support/standin_site.h"
#include "tests/tools/standins/standin_process.h"
#include "tests/viewer/app/viewer_fixture.h"
#include "viewer/feed/feed_health.h"

namespace {

using namespace shell_test;
using standin_test::StandinProcess;

std::vector<std::string> SiteArguments(int port) {
    return {"--port", std::to_string(port), "--seed", "7", "--refresh", "30", "--traffic", "0"};
}

class FeedHealthOnStandin : public ViewerTest {
protected:
    void SetUp() override {
        site_ = std::make_unique<StandinProcess>(SiteArguments(0), std::vector<std::string>{});
        ASSERT_FALSE(site_->BaseAddress().empty()) << "the stand-in site did not start";
        port_ = site_->Port();
        base_ = common::FromUtf8(site_->BaseAddress());
    }
    void TearDown() override {
        app.reset();
        if (site_) site_->Terminate();
    }

    std::u16string ListAddress() const { return base_ + u"/cluster/ORVANE.HTML"; }

    // The list page as the site answers it now, into the scripted web; no
    // answer leaves the address without a page (the browser's error page).
    void TakeListPage() {
        const std::optional<test_support::SiteAnswer> answer =
            test_support::SiteRequest(common::ToUtf8(base_), "/cluster/ORVANE.HTML");
        if (!answer) {
            hp.web.RemovePage(ListAddress());
            return;
        }
        const std::string html = common::ToUtf8(common::DecodeCp932(answer->body));
        platform::headless::ScriptedPage page;
        std::smatch found;
        if (std::regex_search(html, found, std::regex("<TITLE>([^<]*)</TITLE>", std::regex::icase))) page.title = common::FromUtf8(found[1].str());
        if (std::regex_search(html, found, std::regex("<BODY>([\\s\\S]*)</BODY>", std::regex::icase))) page.body = common::FromUtf8(found[1].str());
        if (std::regex_search(html, found, std::regex("<META HTTP-EQUIV=\"Refresh\" CONTENT=\"([^\"]*)\">", std::regex::icase))) {
            page.refresh = common::FromUtf8(found[1].str());
        }
        page.httpStatus = answer->status;
        hp.web.SetPage(ListAddress(), std::move(page));
    }

    void StartViewerOnTheList() {
        TakeListPage();
        Store(u"Zelkcfg", u"LastURL", ListAddress());
        ASSERT_TRUE(StartViewer(u"", base_));
    }

    bool StartViewer(std::u16string commandLine, const std::u16string& site) {
        hp.environment.commandLine = std::move(commandLine);
        app = std::make_unique<viewer::ViewerApp>(hp.Bundle(), common::DeploymentSettings{site, site + u"/orvane"});
        const bool started = app->Start();
        hp.shell.DoEvents();
        return started;
    }

    // The page reloads itself `seconds` later, as its directive says.
    void ReloadAfter(int seconds) {
        hp.driver.Wait(seconds * 1000);
        TakeListPage();
        Main().brwWebBrowser.Refresh();
        hp.shell.DoEvents();
    }

    void Control(const std::string& action, const std::string& fields) {
        ASSERT_TRUE(test_support::SiteControl(common::ToUtf8(base_), action, fields)) << action;
    }

    platform::StatusBar::Panel Panel() { return Main().StatusBar1.PanelAt(app->Health().PanelNumber()); }
    bool Stalled() { return Panel().foreColor == viewer::kFeedWarningColor && Main().Frame2.ForeColor() != viewer::kOldRowText; }

    std::unique_ptr<StandinProcess> site_;
    int port_ = 0;
    std::u16string base_;
};

TEST_F(FeedHealthOnStandin, TheSiteStoppedShowsTheStallAndTheSiteStartedAgainEndsIt) {
    ASSERT_NO_FATAL_FAILURE(StartViewerOnTheList());
    EXPECT_EQ(Panel().text, u"更新 12:00:00");
    EXPECT_EQ(app->Health().State().ReloadSeconds(), 30);  // the page's own directive

    ASSERT_TRUE(site_->Terminate().has_value());
    site_.reset();
    ReloadAfter(30);
    EXPECT_FALSE(Stalled());
    ReloadAfter(30);
    EXPECT_TRUE(Stalled());
    EXPECT_EQ(Panel().text, u"更新停止 1分");
    hp.driver.Wait(4 * 60 * 1000);
    EXPECT_EQ(Panel().text, u"更新停止 5分");

    site_ = std::make_unique<StandinProcess>(SiteArguments(port_), std::vector<std::string>{});
    ASSERT_FALSE(site_->BaseAddress().empty()) << "the stand-in site did not start again on port " << port_;
    ReloadAfter(1);
    EXPECT_FALSE(Stalled());
    EXPECT_EQ(Panel().text, u"更新 12:05:01");
    EXPECT_EQ(app->Health().State().FailedPages(), 0);
}

TEST_F(FeedHealthOnStandin, TheSitesOutOfServicePageIsNoListPage) {
    ASSERT_NO_FATAL_FAILURE(StartViewerOnTheList());
    Control("outage", "status=503");
    ReloadAfter(30);
    ReloadAfter(30);
    EXPECT_TRUE(Stalled());
    EXPECT_EQ(app->Health().State().FailedPages(), 2);
    EXPECT_EQ(Main().brwWebBrowser.HttpStatus(), 503);

    Control("outage", "status=0");
    ReloadAfter(30);
    EXPECT_FALSE(Stalled());
    EXPECT_EQ(Panel().text, u"更新 12:01:30");
}

TEST_F(FeedHealthOnStandin, AQuietSiteIsNeverAStall) {
    ASSERT_NO_FATAL_FAILURE(StartViewerOnTheList());
    ReloadAfter(30);  // the first page only filled the list; this one sorts it
    const std::u16string newest = Grid().TextMatrix(1, viewer::kColPostId);
    for (int reload = 2; reload <= 20; ++reload) {  // ten minutes of the site's own reloads
        ReloadAfter(30);
        ASSERT_FALSE(Stalled()) << "reload " << reload;
    }
    EXPECT_EQ(Panel().text, u"更新 12:10:00");
    EXPECT_EQ(Grid().TextMatrix(1, viewer::kColPostId), newest);  // not one new spot all along
}

}  // namespace
