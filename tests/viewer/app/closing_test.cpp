/*
 * Closes the viewer in each of its ways (close box, exit item, emergency key, system shutdown) and
 * checks what is stored, which windows are unloaded, how many closes are posted to the sender and
 * whether the program ends. Pages and stored settings have to be in place before StartViewer. The
 * tests then change the window, a column width or the address, trigger the close through the
 * driver or Unload, and read the settings back with Stored. Esc is covered too: it closes the
 * sender and leaves the viewer open.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "viewer_fixture.h"

namespace shell_test {
namespace {

class ClosingTest : public ViewerTest {
protected:
    // The window is moved only after the start, so the placement found later must have been
    // written by the close. A failed start leaves this helper alone and the calling test goes on.
    void StartOnClusterPage() {
        ServePage(kClusterPage, ListPage({12, 11, 10}));
        Store(u"Zelkcfg", u"LastURL", kClusterPage);
        Store(u"HAMLOGpos", u"HAMLOGの場所", u"C:\\HAMLOG\\HAMLOGW.EXE");
        ASSERT_TRUE(StartViewer());
        Main().Move(900, 800, 9000, 7000);
    }
    // The four numbers are the arguments of Main().Move in the same order: left, top, width,
    // height.
    void ExpectPlacementStored() {
        EXPECT_EQ(Stored(u"WWWPOS", u"WWWPOSLeft"), u"900");
        EXPECT_EQ(Stored(u"WWWPOS", u"WWWPOSTop"), u"800");
        EXPECT_EQ(Stored(u"WWWPOS", u"WWWPOSWidth"), u"9000");
        EXPECT_EQ(Stored(u"WWWPOS", u"WWWPOSHeight"), u"7000");
    }
};

struct StartAddressCase {
    // Makes GoogleTest print the case's name in its messages instead of the raw bytes of the
    // struct.
    friend void PrintTo(const StartAddressCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    const char16_t* path;
    // True when closing on this page must replace LastURL, false when the earlier value must
    // survive.
    bool stored;
};

class StartAddressTest : public ClosingTest, public ::testing::WithParamInterface<StartAddressCase> {};

// The two script pages differ in form: one has a query behind .asp, the other ends in .Asp with a
// capital. The check has to catch both.
const StartAddressCase kStartAddressCases[] = {
    {"cluster_page_is_stored", u"/cluster/ORVANEENG.HTML", true},
    {"script_page_keeps_the_previous_value", u"/zelk.asp?CallSignFrom=JA1ZLK", false},
    {"script_page_in_lower_case", u"/notice.Asp", false},
    {"cancelled_navigation_keeps_the_previous_value", u"/navcancl.htm", false},
};

TEST_P(StartAddressTest, CloseBoxStoresTheCurrentAddressUnlessItIsAScriptOrErrorPage) {
    StartOnClusterPage();
    const std::u16string address = kSite + GetParam().path;
    ServePage(address, u"<P>page</P>");
    Browse(address);
    // Without this, the cases that expect the old value would also pass if the navigation had
    // never happened.
    ASSERT_EQ(app->State().currentAddress, address);
    hp.driver.Close(Main());
    EXPECT_EQ(Stored(u"Zelkcfg", u"LastURL"), GetParam().stored ? address : kClusterPage);
}

INSTANTIATE_TEST_SUITE_P(StartAddress, StartAddressTest, ::testing::ValuesIn(kStartAddressCases),
                         NameOfCase());

TEST_F(ClosingTest, CloseBoxClosesTheSenderAndTheSiteWindowAndStoresPlacementWidthsAndLogbookPath) {
    StartOnClusterPage();
    const platform::WindowHandle sender = OpenSender();
    hp.driver.ClickMenu(Main().goSrch);
    ASSERT_TRUE(app->SiteWindow().IsLoaded());
    // Acts as the user dragging column 1; the width must come back as ColWidth1.
    Grid().UserColWidth(1, 2000);

    hp.driver.Close(Main());
    EXPECT_FALSE(Main().IsLoaded());
    EXPECT_FALSE(app->SiteWindow().IsLoaded());
    // Once before the window goes and once as the first unload step.
    EXPECT_EQ(ClosesPostedTo(sender), 2u);
    EXPECT_FALSE(hp.windows.HasHook(hp.shell.WindowOf(Main())));
    ExpectPlacementStored();
    EXPECT_EQ(Stored(u"Zelkcfg", u"ColWidth1"), u"2000");
    EXPECT_EQ(Stored(u"HAMLOGpos", u"HAMLOGの場所"), u"C:\\HAMLOG\\HAMLOGW.EXE");
    // Only the presence of the value is checked, because the test never gives the site window a
    // position.
    EXPECT_TRUE(Stored(u"subWWWPOS", u"subWWWPOSTop").has_value());
    // The close box leaves the program running for a watch-hit window.
    EXPECT_FALSE(hp.shell.Ended());
}

TEST_F(ClosingTest, TheChosenLogbookLocationIsStoredWhenTheViewerCloses) {
    StartOnClusterPage();
    // Queued before the click, since the dialog opens and is answered while the menu item runs.
    hp.dialogs.AnswerNextFileOpen(u"E:\\Turbo HAMLOG\\HAMLOGW.EXE");
    hp.driver.ClickMenu(Main().setHAMLOGpos);
    ASSERT_EQ(hp.dialogs.FileOpens().size(), 1u);
    // The dialog starts in the folder of the stored path: C:\HAMLOG\HAMLOGW.EXE gives C:\HAMLOG.
    EXPECT_EQ(hp.dialogs.FileOpens()[0].initialFolder, u"C:\\HAMLOG");
    EXPECT_EQ(Stored(u"HAMLOGpos", u"HAMLOGの場所"), u"C:\\HAMLOG\\HAMLOGW.EXE");  // not before the close
    hp.driver.Close(Main());
    EXPECT_EQ(Stored(u"HAMLOGpos", u"HAMLOGの場所"), u"E:\\Turbo HAMLOG\\HAMLOGW.EXE");
}

TEST_F(ClosingTest, ExitItemStoresAsTheCloseBoxDoesAndEndsTheProgram) {
    StartOnClusterPage();
    const platform::WindowHandle sender = OpenSender();
    Grid().UserColWidth(1, 2100);
    hp.driver.ClickMenu(Main().Pend);
    EXPECT_TRUE(hp.shell.Ended());
    EXPECT_EQ(ClosesPostedTo(sender), 2u);
    ExpectPlacementStored();
    EXPECT_EQ(Stored(u"Zelkcfg", u"ColWidth1"), u"2100");
    EXPECT_EQ(Stored(u"Zelkcfg", u"LastURL"), kClusterPage);
}

enum class CloseWay { CloseBox, ExitItem, Shutdown };

// Shutdown leaves the switch and reaches the last return, so every path returns a name. The names
// become part of the test names, which allow only letters, digits and underscores.
const char* NameOf(CloseWay way) {
    switch (way) {
    case CloseWay::CloseBox: return "close_box";
    case CloseWay::ExitItem: return "exit_item";
    case CloseWay::Shutdown: break;
    }
    return "shutdown";
}
void PrintTo(CloseWay way, std::ostream* os) { *os << NameOf(way); }

class AnnouncementAtCloseTest : public ClosingTest, public ::testing::WithParamInterface<CloseWay> {};

TEST_P(AnnouncementAtCloseTest, TheAnnouncementWindowIsUnloadedWithTheMainWindow) {
    StartOnClusterPage();
    // The start page listed 12 to 10. Serving it again with an announcement numbered 30 gives the
    // reload something new to show.
    ServePage(kClusterPage, u"<TABLE>\n" + AnnouncementRow(30, u"meeting tonight") + SpotRow(29) + u"</TABLE>\n");
    Main().reload.DispatchClick();
    hp.shell.DoEvents();
    // The window must be open first, or the final check that it is not loaded would prove nothing.
    ASSERT_TRUE(app->AnnouncementFeed().Window().IsLoaded());
    switch (GetParam()) {
    case CloseWay::CloseBox: hp.driver.Close(Main()); break;
    case CloseWay::ExitItem: hp.driver.ClickMenu(Main().Pend); break;
    case CloseWay::Shutdown: Main().Unload(platform::UnloadReason::SystemShutdown); break;
    }
    EXPECT_FALSE(Main().IsLoaded());
    EXPECT_FALSE(app->AnnouncementFeed().Window().IsLoaded());
}

INSTANTIATE_TEST_SUITE_P(Ways, AnnouncementAtCloseTest,
                         ::testing::Values(CloseWay::CloseBox, CloseWay::ExitItem, CloseWay::Shutdown),
                         [](const ::testing::TestParamInfo<CloseWay>& way) { return std::string(NameOf(way.param)); });

TEST_F(ClosingTest, EmergencyExitLeavesTheWidthsAndLogbookPathAndEndsAtOnce) {
    // Does not use StartOnClusterPage: the stored logbook path is empty and LastURL is another
    // address, so the test can tell a value that was written from one left alone.
    Store(u"HAMLOGpos", u"HAMLOGの場所", u"");
    ServePage(kClusterPage, ListPage({12, 11, 10}));
    Store(u"Zelkcfg", u"LastURL", kSite);
    ASSERT_TRUE(StartViewer());
    Browse(kClusterPage);
    Main().Move(900, 800, 9000, 7000);
    // Differs from the stored empty path, so a close that wrote the path would be noticed below.
    app->State().logbook.executablePath = u"D:\\HAMLOGW.EXE";
    const platform::WindowHandle sender = OpenSender();
    hp.driver.ClickMenu(Main().cbk);
    Grid().UserColWidth(1, 2000);

    hp.driver.PressKey(Main(), 'Z', platform::kCtrlMask | platform::kAltMask);
    EXPECT_TRUE(hp.shell.Ended());
    // One close here, against two for the close box and the exit item.
    EXPECT_EQ(ClosesPostedTo(sender), 1u);
    EXPECT_TRUE(Main().brwWebBrowser.HasFocus());
    EXPECT_FALSE(hp.windows.HasHook(hp.shell.WindowOf(Main())));
    ExpectPlacementStored();
    EXPECT_EQ(Stored(u"Zelkcfg", u"LastURL"), kClusterPage);
    // An empty optional means that the key was never written, which is not the same as an empty
    // value.
    EXPECT_EQ(Stored(u"Zelkcfg", u"ColWidth1"), std::nullopt);
    EXPECT_EQ(Stored(u"HAMLOGpos", u"HAMLOGの場所"), u"");
    // No other window is unloaded first.
    EXPECT_TRUE(app->SiteWindow().IsLoaded());
}

TEST_F(ClosingTest, ShutdownRunsTheUnloadStepsAlone) {
    StartOnClusterPage();
    Grid().UserColWidth(1, 2200);
    // Unloads the window directly, with neither close box nor menu item involved, so the values
    // checked below come from the unload steps. The result must be true: the unload is not
    // refused.
    ASSERT_TRUE(Main().Unload(platform::UnloadReason::SystemShutdown));
    ExpectPlacementStored();
    EXPECT_EQ(Stored(u"Zelkcfg", u"ColWidth1"), u"2200");
}

TEST_F(ClosingTest, EscClosesTheSenderWhateverModifiersAreHeld) {
    StartOnClusterPage();
    const platform::WindowHandle sender = OpenSender();
    hp.driver.PressKey(Main(), platform::keys::kEscape);
    EXPECT_EQ(ClosesPostedTo(sender), 1u);
    hp.driver.PressKey(Main(), platform::keys::kEscape, platform::kCtrlMask);
    // The count adds up over the test: one close from plain Esc and a second from Ctrl+Esc.
    EXPECT_EQ(ClosesPostedTo(sender), 2u);
    EXPECT_TRUE(Main().IsLoaded());
}

TEST_F(ClosingTest, EscWithoutSenderDoesNothing) {
    StartOnClusterPage();
    hp.driver.PressKey(Main(), platform::keys::kEscape);
    // Looks at the closes posted to any window, not just to a sender.
    EXPECT_TRUE(hp.windows.PostedCloses().empty());
    EXPECT_TRUE(Main().IsLoaded());
}

}  // namespace
}  // namespace shell_test
