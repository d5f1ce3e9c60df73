/*
 * Checks the viewer's rules on page addresses and captions, and how the site and posting addresses
 * are chosen. The functions are called directly with literal input, without a fixture or a running
 * viewer. The deployment checks matter to start-up too, which compares a stored posting address
 * with the site's host.
 */
#include <gtest/gtest.h>

#include "common/text.h"
#include "common/deployment.h"
#include "viewer/main_window/page_rules.h"
#include "viewer/main_window/main_window_placement.h"

namespace shell_test {
namespace {

TEST(PageRules, ClusterPageAddressesInAnyLetterCase) {
    struct Case {
        const char16_t* address;
        bool cluster;
        bool english;
    };
    // The English page counts as a cluster page as well. Other pages in the same folder are
    // neither, so the folder alone does not decide.
    const Case cases[] = {
        {u"http://orvane.test/cluster/ORVANE.HTML", true, false},
        {u"http://orvane.test/cluster/orvaneeng.html", true, true},
        {u"http://orvane.test/cluster/Index.html", false, false},
        {u"http://orvane.test/cluster/list.HTML", false, false},
        {u"http://orvane.test/cluster/LastOnAir.html", false, false},
        {u"http://orvane.test/notice.asp", false, false},
        {u"http://orvane.test", false, false},
        {u"", false, false},
    };
    for (const Case& c : cases) {
        // The address is streamed because every case fails at the same source line.
        EXPECT_EQ(viewer::IsClusterPage(c.address), c.cluster) << common::ToUtf8(c.address);
        EXPECT_EQ(viewer::IsEnglishPage(c.address), c.english) << common::ToUtf8(c.address);
    }
}

TEST(PageRules, StartAddressExcludesScriptAndCancelledPages) {
    EXPECT_TRUE(viewer::IsStorableStartAddress(u"http://orvane.test/cluster/ORVANE.HTML"));
    EXPECT_FALSE(viewer::IsStorableStartAddress(u"http://orvane.test/notice.asp"));
    // Upper case and the longer ending are caught as well as plain .asp.
    EXPECT_FALSE(viewer::IsStorableStartAddress(u"http://orvane.test/notice.ASPX"));
    EXPECT_FALSE(viewer::IsStorableStartAddress(u"res://shdoclg.dll/navcancl.htm"));
}

TEST(PageRules, InsideTheSiteComparesInUpperCase) {
    EXPECT_TRUE(viewer::IsInsideSite(u"HTTP://ORVANE.TEST/cluster/x.html", u"http://orvane.test"));
    EXPECT_FALSE(viewer::IsInsideSite(u"http://elsewhere.test/", u"http://orvane.test"));
    // An empty site address contains no page, although every string begins with the empty one.
    EXPECT_FALSE(viewer::IsInsideSite(u"http://elsewhere.test/", u""));
}

TEST(PageRules, CaptionAndVersionBoxCarryTheRevisionInHexOnlyWhenNotZero) {
    // Minor 5 is padded to 05 and revision 10 is appended as hex A, giving 2.05A.
    EXPECT_EQ(viewer::WindowCaption({2, 5, 10}, u"Orvane"), u"Zelk (ver 2.05A) Orvane");
    EXPECT_EQ(viewer::WindowCaption({1, 0, 0}, u"Orvane"), u"Zelk (ver 1.00) Orvane");
    // Two digits are only a minimum: 123 stays whole, 255 becomes FF, and the blank before the
    // empty title remains.
    EXPECT_EQ(viewer::WindowCaption({1, 123, 255}, u""), u"Zelk (ver 1.123FF) ");
    EXPECT_EQ(viewer::VersionBoxText({2, 5, 10}), u"Zelk Ver 2.05A");
    EXPECT_EQ(viewer::VersionBoxText({3, 7, 0}), u"Zelk Ver 3.07");
}

TEST(Deployment, OverridesReplaceTheBuiltInAddresses) {
    const common::DeploymentSettings builtIn = common::BuiltInDeployment();
    EXPECT_FALSE(builtIn.siteUrl.empty());
    EXPECT_EQ(common::Right(builtIn.postUrl, 7), u"/orvane");
    // InStr gives 0 when nothing is found, so this requires the site's host to occur in the
    // posting address.
    EXPECT_GT(common::InStr(common::UCase(builtIn.postUrl), common::UCase(common::HostNameOf(builtIn.siteUrl))), 0u);

    const common::DeploymentSettings overridden =
        common::DeploymentWithOverrides("http://127.0.0.1:8080/", "http://127.0.0.1:8080/orvane");
    // The closing slash is dropped, so a path such as /notice.asp can be appended directly.
    EXPECT_EQ(overridden.siteUrl, u"http://127.0.0.1:8080");
    EXPECT_EQ(overridden.postUrl, u"http://127.0.0.1:8080/orvane");

    // A null override and a blank one both leave the built-in address in place.
    const common::DeploymentSettings unset = common::DeploymentWithOverrides(nullptr, "  ");
    EXPECT_EQ(unset.siteUrl, builtIn.siteUrl);
    EXPECT_EQ(unset.postUrl, builtIn.postUrl);
}

TEST(Deployment, HostNameStopsAtPortPathAndQuery) {
    EXPECT_EQ(common::HostNameOf(u"http://127.0.0.1:8080/orvane"), u"127.0.0.1");
    EXPECT_EQ(common::HostNameOf(u"http://orvane.test"), u"orvane.test");
    EXPECT_EQ(common::HostNameOf(u"https://spot.orvane.test/orvane?x=1"), u"spot.orvane.test");
    // Without a scheme the host starts at the first character.
    EXPECT_EQ(common::HostNameOf(u"orvane.test/x"), u"orvane.test");
    EXPECT_EQ(common::HostNameOf(u""), u"");
}

}  // namespace
}  // namespace shell_test
