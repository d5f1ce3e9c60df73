/*
 * Follows the secondary browser window that the main window's menu opens for notices, search,
 * coffee break and guideline pages. Menu clicks on the running viewer open it; the tests then read
 * its placement, the recorded page loads and the subWWWPOS section of the settings. Placement
 * passes from one window to the next through that section.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "viewer_fixture.h"

namespace shell_test {
namespace {

class SiteWindowTest : public ViewerTest {
protected:
    // A fatal failure here makes gtest skip the test body, so the tests can rely on a running
    // viewer.
    void SetUp() override { ASSERT_TRUE(StartViewer()); }
    // Asks the app at each call, so a test holds no reference across a click that replaces the
    // window.
    viewer::subWindow_Zelk& Site() { return app->SiteWindow(); }
};

struct SubsidiaryPageCase {
    // gtest finds this overload by argument type and prints the case name instead of raw bytes.
    friend void PrintTo(const SubsidiaryPageCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    // A pointer to member lets the table name a menu item before any window exists; the test
    // applies it to Main().
    platform::MenuItem viewer::frmBrowser::*item;
    const char16_t* path;
};

class SubsidiaryPageTest : public SiteWindowTest, public ::testing::WithParamInterface<SubsidiaryPageCase> {};

const SubsidiaryPageCase kSubsidiaryPages[] = {
    {"notices", &viewer::frmBrowser::OSHIRASE, u"/notice.asp"},
    {"search", &viewer::frmBrowser::goSrch, u"/search.asp"},
    {"coffee_break", &viewer::frmBrowser::cbk, u"/help/CoffeeBreak.html"},
    {"guideline", &viewer::frmBrowser::Guideline, u"/help/"},
};

TEST_P(SubsidiaryPageTest, OpensOnTheBuiltInSiteAddressNotTheSetting) {
    // A changed Zelkurl moves the top page, not the subsidiary pages.
    app->State().zelkUrl = u"http://mirror.test";
    hp.driver.ClickMenu(Main().*(GetParam().item));
    ASSERT_TRUE(Site().IsLoaded());
    EXPECT_TRUE(hp.shell.IsShown(Site()));
    EXPECT_EQ(Site().Caption(), u"Zelk");
    // The changed address is set after start-up and still has no effect on this load.
    EXPECT_EQ(hp.web.Loads().back(), kSite + GetParam().path);
}

INSTANTIATE_TEST_SUITE_P(Pages, SubsidiaryPageTest, ::testing::ValuesIn(kSubsidiaryPages),
                         NameOfCase());

TEST_F(SiteWindowTest, FirstUseOpensAtTheScreensTopLeft) {
    hp.driver.ClickMenu(Main().OSHIRASE);
    EXPECT_EQ(Site().Left(), 0);
    EXPECT_EQ(Site().Top(), 0);
    // With nothing stored, the window takes this size rather than its designed one.
    EXPECT_EQ(Site().Width(), 10000);
    EXPECT_EQ(Site().Height(), 7500);
    EXPECT_EQ(Site().WebBrowser1.Width(), Site().ScaleWidth() - 30);
    EXPECT_EQ(Site().WebBrowser1.Height(), Site().ScaleHeight() - 30);
}

TEST_F(SiteWindowTest, AnotherPageReplacesTheWindowAtThePlacementItLeft) {
    hp.driver.ClickMenu(Main().OSHIRASE);
    Site().Move(1200, 900, 8000, 6000);
    hp.driver.ClickMenu(Main().goSrch);
    // The replaced window must store its placement before the new one reads it, or the new one
    // would open at the old values.
    EXPECT_EQ(Stored(u"subWWWPOS", u"subWWWPOSLeft"), u"1200");
    EXPECT_EQ(Stored(u"subWWWPOS", u"subWWWPOSTop"), u"900");
    EXPECT_EQ(Stored(u"subWWWPOS", u"subWWWPOSWidth"), u"8000");
    EXPECT_EQ(Stored(u"subWWWPOS", u"subWWWPOSHeight"), u"6000");
    EXPECT_EQ(Site().Left(), 1200);
    EXPECT_EQ(Site().Top(), 900);
    EXPECT_EQ(Site().Width(), 8000);
    EXPECT_EQ(Site().Height(), 6000);
    EXPECT_EQ(hp.web.Loads().back(), kSite + u"/search.asp");
}

// No limits are applied here, unlike the main window, which resets a left of -32000 to 0.
TEST_F(SiteWindowTest, StoredPlacementBeyondTheScreenIsUsedAsItIs) {
    Store(u"subWWWPOS", u"subWWWPOSTop", u"40000");
    Store(u"subWWWPOS", u"subWWWPOSLeft", u"-5000");
    Store(u"subWWWPOS", u"subWWWPOSWidth", u"9000");
    Store(u"subWWWPOS", u"subWWWPOSHeight", u"wide");
    hp.driver.ClickMenu(Main().goSrch);
    EXPECT_EQ(Site().Top(), 40000);
    EXPECT_EQ(Site().Left(), -5000);
    EXPECT_EQ(Site().Width(), 9000);
    EXPECT_EQ(Site().Height(), 4680);  // no number: the designed height
}

TEST_F(SiteWindowTest, CloseItemUnloadsAndStoresThePlacement) {
    hp.driver.ClickMenu(Main().cbk);
    Site().Move(300, 400, 7000, 5000);
    hp.driver.ClickMenu(Site().subCLS);
    EXPECT_FALSE(Site().IsLoaded());
    EXPECT_EQ(Stored(u"subWWWPOS", u"subWWWPOSLeft"), u"300");
    EXPECT_EQ(Stored(u"subWWWPOS", u"subWWWPOSHeight"), u"5000");
    // Only the secondary window goes; the viewer keeps running.
    EXPECT_TRUE(Main().IsLoaded());
}

}  // namespace
}  // namespace shell_test
