#include <gtest/gtest.h>

#include <memory>
#include <ostream>

#include "viewer/feed/page_refresh.h"
#include "viewer/main_window/page_rules.h"
#include "viewer_fixture.h"

namespace shell_test {
namespace {

using viewer::kColPostId;

class PageEventsTest : public ViewerTest {
protected:
    // Starts on the Japanese list page showing `serials`.
    void StartOnClusterPage(const std::vector<long long>& serials) {
        ServePage(kClusterPage, ListPage(serials));
        Store(u"Zelkcfg", u"LastURL", kClusterPage);
        ASSERT_TRUE(StartViewer());
    }
};

TEST_F(PageEventsTest, ClusterPageFillsTheListShowsTheFrameAndEnablesPosting) {
    StartOnClusterPage({12, 11, 10});
    EXPECT_TRUE(Main().Frame2.Visible());
    EXPECT_TRUE(Main().sendDxspot.Enabled());
    EXPECT_EQ(Grid().TextMatrix(1, kColPostId), u"12");
    EXPECT_EQ(Grid().TextMatrix(3, kColPostId), u"10");
    EXPECT_EQ(Grid().TextMatrix(1, viewer::kColCall), u"JA12");
    // The refresh step kept the page's records, read from the upper-cased page.
    ASSERT_EQ(app->Refresh().LastPage().size(), 3u);
    EXPECT_EQ(app->Refresh().LastPage()[0].call, u"JA12");
}

// A change of N shows the last completed page again: a cell the user
// turned to lower case shows the page's text once more, in the grid and in
// the row's record.
TEST_F(PageEventsTest, AChangeOfNShowsTheLastPageAgain) {
    StartOnClusterPage({12, 11, 10});
    hp.driver.ReleaseMouseOver(Grid(), 1, viewer::kColCall, platform::kRightButton);
    ASSERT_EQ(Grid().TextMatrix(1, viewer::kColCall), u"ja12");
    ASSERT_EQ(app->LastN().SpotAt(1).call, u"ja12");
    hp.driver.ClickMenu(Main().fwLast05);
    EXPECT_EQ(Grid().TextMatrix(1, viewer::kColCall), u"JA12");
    EXPECT_EQ(app->LastN().SpotAt(1).call, u"JA12");
}

struct OtherPageCase {
    friend void PrintTo(const OtherPageCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    const char16_t* path;
};

class NotAClusterPageTest : public PageEventsTest, public ::testing::WithParamInterface<OtherPageCase> {};

const OtherPageCase kOtherPages[] = {
    {"index_page", u"/cluster/INDEX.HTML"},
    {"list_page_in_lower_case", u"/cluster/list.html"},
    {"last_on_air_page", u"/cluster/LastOnAir.html"},
    {"script_page_without_html", u"/search.asp"},
    {"bare_host", u""},
};

TEST_P(NotAClusterPageTest, HidesTheFrameClosesTheSenderAndDisablesPosting) {
    StartOnClusterPage({12, 11, 10});
    const platform::WindowHandle sender = OpenSender();
    const std::u16string address = kSite + GetParam().path;
    ServePage(address, ListPage({40, 39}));
    Browse(address);
    EXPECT_FALSE(Main().Frame2.Visible());
    EXPECT_FALSE(Main().sendDxspot.Enabled());
    EXPECT_EQ(ClosesPostedTo(sender), 1u);
    EXPECT_EQ(Grid().TextMatrix(1, kColPostId), u"12");  // the list is left as it was
}

INSTANTIATE_TEST_SUITE_P(OtherPages, NotAClusterPageTest, ::testing::ValuesIn(kOtherPages),
                         NameOfCase());

TEST_F(PageEventsTest, FrameSwitchedOffStaysHiddenOnClusterPagesButTheListStillRefreshes) {
    Store(u"HLwindow", u"HLwindowon", u"0");
    ServePage(kIndexPage, u"<P>index</P>");
    Store(u"Zelkcfg", u"LastURL", kIndexPage);
    ASSERT_TRUE(StartViewer());
    ASSERT_FALSE(Main().Frame2.Visible());
    ServePage(kClusterPage, ListPage({7, 6}));
    Browse(kClusterPage);
    EXPECT_FALSE(Main().Frame2.Visible());
    EXPECT_TRUE(Main().sendDxspot.Enabled());
    EXPECT_EQ(Grid().TextMatrix(1, kColPostId), u"7");
}

TEST_F(PageEventsTest, NotFoundAnywhereInThePageLeavesTheListAndShowsNoAnnouncement) {
    StartOnClusterPage({12, 11, 10});
    std::u16string page = u"<TABLE>\n" + AnnouncementRow(30, u"meeting tonight") + SpotRow(29, u"not found here") +
                          SpotRow(28) + u"</TABLE>\n";
    ServePage(kClusterPage, page);
    Main().reload.DispatchClick();
    hp.shell.DoEvents();
    EXPECT_EQ(Grid().TextMatrix(1, kColPostId), u"12");
    EXPECT_EQ(Grid().TextMatrix(2, kColPostId), u"11");
    EXPECT_FALSE(app->AnnouncementFeed().Window().IsLoaded());
    EXPECT_EQ(Stored(u"Zelkcfg", u"LastMSG"), std::nullopt);

    // The next page without the words refreshes again.
    ServePage(kClusterPage, ListPage({31, 30}));
    Main().reload.DispatchClick();
    hp.shell.DoEvents();
    EXPECT_EQ(Grid().TextMatrix(1, kColPostId), u"31");
}

TEST_F(PageEventsTest, AnnouncementOnAClusterPagePopsUpOnce) {
    StartOnClusterPage({12, 11, 10});
    ServePage(kClusterPage, u"<TABLE>\n" + AnnouncementRow(30, u"meeting tonight") + SpotRow(29) + u"</TABLE>\n");
    Main().reload.DispatchClick();
    hp.shell.DoEvents();
    EXPECT_TRUE(app->AnnouncementFeed().Window().IsLoaded());
    EXPECT_EQ(Stored(u"Zelkcfg", u"LastMSG"), app->AnnouncementFeed().LastShown());
}

TEST_F(PageEventsTest, SwitchingToTheEnglishPageRunsOneLayoutPass) {
    StartOnClusterPage(Serials(60, 25));
    platform::Browser& browser = Main().brwWebBrowser;
    const int laidOutWidth = Main().ScaleWidth() - 50;
    const int laidOutHeight = Main().ScaleHeight() - 280;

    // A layout pass is seen by the browser taking its size from the window again.
    browser.Move(0, 0, 100, 100);
    ServePage(kEnglishPage, ListPage(Serials(61, 25)));
    Browse(kEnglishPage);
    EXPECT_TRUE(app->LastN().State().englishPage);
    EXPECT_EQ(browser.Width(), laidOutWidth);
    EXPECT_EQ(browser.Height(), laidOutHeight);

    browser.Move(0, 0, 100, 100);
    ServePage(kEnglishPage, ListPage(Serials(62, 25)));
    Main().reload.DispatchClick();
    hp.shell.DoEvents();
    EXPECT_EQ(browser.Width(), 100);

    // Back to the Japanese page: another pass.
    Browse(kClusterPage);
    EXPECT_FALSE(app->LastN().State().englishPage);
    EXPECT_EQ(browser.Width(), laidOutWidth);
}

TEST_F(PageEventsTest, WaitingPageIsReloadedSixtySecondsAfterTheLastWaitingText) {
    hp.web.SetPage(kClusterPage, {u"Orvane", ListPage({3, 2, 1}), false, u""});
    Store(u"Zelkcfg", u"LastURL", kClusterPage);
    ASSERT_TRUE(StartViewer());
    const std::size_t loads = hp.web.Loads().size();
    ASSERT_TRUE(Main().Timer3.Running());
    EXPECT_EQ(Main().Timer3.Interval(), 60000);

    hp.driver.Wait(59999);
    EXPECT_EQ(hp.web.Loads().size(), loads);
    hp.driver.Wait(1);
    ASSERT_EQ(hp.web.Loads().size(), loads + 1);
    EXPECT_EQ(hp.web.Loads().back(), kClusterPage);

    // The page now finishes: the reload's "page shown" stops the timer.
    ServePage(kClusterPage, ListPage({4, 3, 2}));
    hp.driver.Wait(60000);
    EXPECT_EQ(hp.web.Loads().size(), loads + 2);
    EXPECT_FALSE(Main().Timer3.Running());
    EXPECT_EQ(Main().Timer3.Interval(), 0);
    hp.driver.Wait(180000);
    EXPECT_EQ(hp.web.Loads().size(), loads + 2);
}

TEST_F(PageEventsTest, WaitingTextRestartsTheCountdown) {
    StartOnClusterPage({3, 2, 1});
    Main().brwWebBrowser.DispatchStatusTextChange(u"待機中");
    hp.driver.Wait(30000);
    Main().brwWebBrowser.DispatchStatusTextChange(u"サイトを待機中");
    const std::size_t loads = hp.web.Loads().size();
    hp.driver.Wait(59000);
    EXPECT_EQ(hp.web.Loads().size(), loads);
    hp.driver.Wait(1000);
    EXPECT_EQ(hp.web.Loads().size(), loads + 1);
}

TEST_F(PageEventsTest, StatusPanelShowsTheTextWithTheCurrentAddress) {
    StartOnClusterPage({3, 2, 1});
    Main().brwWebBrowser.DispatchStatusTextChange(u"完了");
    EXPECT_EQ(Main().StatusBar1.PanelAt(1).text, u"完了( " + kClusterPage + u" )");
    Main().brwWebBrowser.DispatchStatusTextChange(u"");
    EXPECT_EQ(Main().StatusBar1.PanelAt(1).text, u"完了( " + kClusterPage + u" )");
}

TEST_F(PageEventsTest, LeavingTheSiteKeepsTheCurrentAddressForStatusAndClosing) {
    StartOnClusterPage({3, 2, 1});
    const std::u16string outside = u"http://elsewhere.test/page.html";
    ServePage(outside, u"<P>other</P>", u"Elsewhere");
    Main().brwWebBrowser.Navigate(outside);
    EXPECT_EQ(Main().StatusBar1.PanelAt(1).text, kClusterPage);  // at the navigation start
    hp.shell.DoEvents();
    EXPECT_EQ(app->State().currentAddress, kClusterPage);
    hp.driver.Close(Main());
    EXPECT_EQ(Stored(u"Zelkcfg", u"LastURL"), kClusterPage);
}

TEST_F(PageEventsTest, TitleChangeWritesTheCaptionAndTheListModePanel) {
    Store(u"MailConfig", u"ListChk", u"1");
    ServePage(kClusterPage, ListPage({3, 2, 1}), u"Orvane Cluster");
    Store(u"Zelkcfg", u"LastURL", kClusterPage);
    ASSERT_TRUE(StartViewer());
    EXPECT_EQ(Main().Caption(), viewer::WindowCaption(common::CurrentBuildVersion(), u"Orvane Cluster"));
    EXPECT_TRUE(Main().StatusBar1.PanelAt(5).visible);
}

TEST_F(PageEventsTest, ListModePanelStaysHiddenWithoutListMode) {
    StartOnClusterPage({3, 2, 1});
    EXPECT_FALSE(Main().StatusBar1.PanelAt(5).visible);
}

TEST_F(PageEventsTest, TopPageStoresTheWidthsAndStartsAFreshList) {
    StartOnClusterPage(Serials(60, 25));
    ASSERT_FALSE(app->LastN().State().firstFill);
    Grid().UserColWidth(2, 1777);
    hp.driver.ClickMenu(Main().goTOP);
    EXPECT_EQ(Stored(u"Zelkcfg", u"ColWidth2"), u"1777");
    EXPECT_TRUE(app->LastN().State().firstFill);
    EXPECT_EQ(app->LastN().State().newestSerial, 0);
    EXPECT_EQ(app->LastN().State().newCount, 1);
    EXPECT_EQ(hp.web.Loads().back(), kSite);
}

TEST_F(PageEventsTest, BackAndForwardStoreTheWidthsOfThePageKindAndStartAFreshList) {
    StartOnClusterPage(Serials(60, 25));
    ServePage(kEnglishPage, ListPage(Serials(61, 25)));
    Browse(kEnglishPage);
    ASSERT_FALSE(app->LastN().State().firstFill);

    // Back from the English page: its width set is stored; the Japanese page
    // (now of 20 records) fills a fresh list, which stays in first fill.
    Grid().UserColWidth(0, 1555);
    ServePage(kClusterPage, ListPage(Serials(63, 20)));
    hp.driver.ClickMenu(Main().Goback);
    EXPECT_EQ(hp.web.Loads().back(), kClusterPage);
    EXPECT_EQ(app->State().currentAddress, kClusterPage);
    EXPECT_EQ(Stored(u"Zelkcfg", u"ColWidthEng0"), u"1555");
    EXPECT_EQ(Stored(u"Zelkcfg", u"ColWidth0"), std::nullopt);
    EXPECT_TRUE(app->LastN().State().firstFill);
    EXPECT_EQ(Grid().TextMatrix(1, kColPostId), u"63");

    Grid().UserColWidth(0, 1666);
    hp.driver.ClickMenu(Main().Gonext);
    EXPECT_EQ(hp.web.Loads().back(), kEnglishPage);
    EXPECT_EQ(Stored(u"Zelkcfg", u"ColWidth0"), u"1666");

    // A step the history cannot make is ignored.
    const std::size_t loads = hp.web.Loads().size();
    hp.driver.ClickMenu(Main().Gonext);
    EXPECT_EQ(hp.web.Loads().size(), loads);
}

TEST_F(PageEventsTest, FirstFillPageLoadsTheWidthSetOfItsKindAfterBackForwardAndTop) {
    // Two stored sets that differ in column 0; all eight keys of each are there.
    for (int col = 0; col < 8; ++col) {
        Store(u"Zelkcfg", u"ColWidth" + common::ToText(col), common::ToText(col == 0 ? 1401 : 800));
        Store(u"Zelkcfg", u"ColWidthEng" + common::ToText(col), common::ToText(col == 0 ? 1501 : 700));
    }
    StartOnClusterPage(Serials(60, 25));
    ASSERT_EQ(Grid().ColWidth(0), 1401);

    // Browsing on is no fresh list: the English page keeps the widths shown.
    ServePage(kEnglishPage, ListPage(Serials(61, 25)));
    Browse(kEnglishPage);
    ASSERT_FALSE(app->LastN().State().firstFill);
    EXPECT_EQ(Grid().ColWidth(0), 1401);

    // Back: the widths are stored for the English page, and the Japanese
    // page's first fill loads the Japanese set.
    Grid().UserColWidth(0, 1777);
    hp.driver.ClickMenu(Main().Goback);
    ASSERT_EQ(hp.web.Loads().back(), kClusterPage);
    EXPECT_EQ(Grid().ColWidth(0), 1401);

    // Forward: the English page's first fill loads the English set, as Back
    // stored it.
    hp.driver.ClickMenu(Main().Gonext);
    ASSERT_EQ(hp.web.Loads().back(), kEnglishPage);
    EXPECT_EQ(Grid().ColWidth(0), 1777);

    // Top page, then a Japanese page: the Japanese set; Top again, then the
    // English page: the English set.
    hp.driver.ClickMenu(Main().goTOP);
    Browse(kClusterPage);
    EXPECT_EQ(Grid().ColWidth(0), 1401);
    hp.driver.ClickMenu(Main().goTOP);
    Browse(kEnglishPage);
    EXPECT_EQ(Grid().ColWidth(0), 1777);
    EXPECT_EQ(Grid().ColWidth(8), 0);
}

TEST_F(PageEventsTest, EnglishFlagIsClearedOnAPageThatIsNoClusterPage) {
    StartOnClusterPage(Serials(60, 25));
    ServePage(kEnglishPage, ListPage(Serials(61, 25)));
    Browse(kEnglishPage);
    ASSERT_TRUE(app->LastN().State().englishPage);
    ServePage(kIndexPage, u"<P>index</P>");
    Browse(kIndexPage);
    EXPECT_FALSE(app->LastN().State().englishPage);

    // Closing there stores the widths as the Japanese set.
    Grid().UserColWidth(0, 1234);
    hp.driver.Close(Main());
    EXPECT_EQ(Stored(u"Zelkcfg", u"ColWidth0"), u"1234");
    EXPECT_NE(Stored(u"Zelkcfg", u"ColWidthEng0"), u"1234");
}

TEST_F(PageEventsTest, TopPageClearsTheEnglishFlagAtOnce) {
    StartOnClusterPage(Serials(60, 25));
    ServePage(kEnglishPage, ListPage(Serials(61, 25)));
    Browse(kEnglishPage);
    ASSERT_TRUE(app->LastN().State().englishPage);
    Grid().UserColWidth(0, 1666);
    // The command itself, before the top page has completed.
    Main().goTOP_Click();
    EXPECT_FALSE(app->LastN().State().englishPage);
    EXPECT_EQ(Stored(u"Zelkcfg", u"ColWidthEng0"), u"1666");  // stored for the page it left
    hp.shell.DoEvents();
    EXPECT_FALSE(app->LastN().State().englishPage);
}

TEST_F(PageEventsTest, StartingOnTheEnglishPageRunsNoExtraLayoutPass) {
    // The remembered previous flag starts as the flag itself: the first
    // English page is no switch.
    ServePage(kEnglishPage, ListPage(Serials(60, 25)));
    Store(u"Zelkcfg", u"LastURL", kEnglishPage);
    app = std::make_unique<viewer::ViewerApp>(hp.Bundle(), kDeployment);
    ASSERT_TRUE(app->Start());
    EXPECT_TRUE(app->LastN().State().englishPage);
    platform::Browser& browser = Main().brwWebBrowser;
    const int laidOutWidth = Main().ScaleWidth() - 50;
    browser.Move(0, 0, 100, 100);
    hp.shell.DoEvents();
    ASSERT_EQ(hp.web.Loads().size(), 1u);
    EXPECT_EQ(browser.Width(), 100);

    // The switch to a Japanese page is one.
    ServePage(kClusterPage, ListPage(Serials(61, 25)));
    Browse(kClusterPage);
    EXPECT_EQ(browser.Width(), laidOutWidth);
}

TEST_F(PageEventsTest, VersionBoxAndHelpFile) {
    StartOnClusterPage({3, 2, 1});
    hp.driver.ClickMenu(Main().VERDSP);
    ASSERT_EQ(hp.dialogs.Messages().size(), 1u);
    EXPECT_EQ(hp.dialogs.Messages()[0].text, viewer::VersionBoxText(common::CurrentBuildVersion()));
    EXPECT_EQ(hp.dialogs.Messages()[0].buttons, platform::MessageButtons::Ok);

    hp.driver.ClickMenu(Main().HLP);
    ASSERT_EQ(hp.environment.HelpRequests().size(), 1u);
    EXPECT_EQ(hp.environment.HelpRequests()[0].file, common::JoinFolderAndName(Folder().u16string(), u"Zelk.HLP"));
    EXPECT_EQ(hp.environment.HelpRequests()[0].context, 1);
}

}  // namespace
}  // namespace shell_test
