/*
 * Checks when an announcement in a completed list page opens its window, what text and page file
 * it leaves, and what is remembered across restarts. Most tests start the fixture and pass pages
 * to Complete, then read the shell's log of shown windows, the file on disk and the LastMSG
 * setting. A few drive an Announcements object by hand: the capture has to come first, because the
 * check that follows shows the text the capture kept. The remembered date and time decide both
 * whether a page pops the window up and whether a click on a row does.
 */
#include "viewer/feed/announcements.h"

#include <gtest/gtest.h>

#include "common/cp932.h"
#include "tests/support/faulty_file_ops.h"
#include "tests/viewer/feed/feed_fixture.h"
#include "viewer/feed/spot_parser.h"

namespace viewer {
namespace {

using feed_test::AnnouncementRow;
using feed_test::Serials;
using feed_test::SpotRow;

// Just the fields these tests set by hand. The date and time are in the short form that LastShown
// reports, "12/20 10:00", not the page's "2026/12/20".
SpotRecord AnnouncementAt(std::u16string dateTime) {
    SpotRecord record;
    record.dateTime = std::move(dateTime);
    record.isAnnouncement = true;
    return record;
}

struct AnnouncementsTest : feed_test::FeedFixture {
    // Counts entries in the shell's log, so a window closed since then still counts. Tests that
    // need the effect of one step compare the count before and after it.
    int WindowShows() const {
        int shows = 0;
        for (const auto& show : hp.shell.Shows()) {
            shows += show.form == u"AnnaunceWindow" ? 1 : 0;
        }
        return shows;
    }
    // A missing file reads as empty here; a test that must tell the two apart reads the file
    // itself.
    std::string PageFile() const {
        return common::ReadWholeFile(common::PathFromText(announcements.FilePath())).value_or("");
    }
    // A list page of 25 records with announcements first.
    static std::u16string ListPage(std::u16string announcementsText) {
        // The rows fill the page up to 25. With one announcement the serials run from 125 down to
        // 102, which is 24 rows. The count is taken once, before the loop starts appending to the
        // text.
        for (long long s : Serials(125, 125 - 24 + CountRecords(announcementsText))) {
            announcementsText += SpotRow(s);
        }
        return announcementsText;
    }
    static long long CountRecords(std::u16string_view text) {
        long long n = 0;
        for (std::size_t at = text.find(u"<LINESTART>"); at != std::u16string_view::npos;
             at = text.find(u"<LINESTART>", at + 1)) {
            ++n;
        }
        return n;
    }
};

TEST_F(AnnouncementsTest, PopsUpOncePerDateAndTime) {
    StartUp();
    const std::u16string page = ListPage(AnnouncementRow(300, u"10:00", u"Net tonight"));
    Complete(page);
    EXPECT_EQ(WindowShows(), 1);
    // The remembered value has no year, although the page gives the full date.
    EXPECT_EQ(announcements.LastShown(), u"12/20 10:00");
    EXPECT_EQ(store.ReadSetting(u"Zelkcfg", u"LastMSG"), u"12/20 10:00");
    Complete(page);
    Complete(page);
    EXPECT_EQ(WindowShows(), 1);

    // After a restart the stored date and time keep it from popping up again.
    Announcements restarted(hp.shell, main, store, folder);
    restarted.ReadLastShown();
    EXPECT_EQ(restarted.LastShown(), u"12/20 10:00");
    // The capture gets the page as it came, while the parser gets an upper-cased copy. The
    // restarted object shares the shell, so a second pop-up would show in the same count.
    restarted.CaptureAnnouncement(page);
    for (const auto& record : ParseSpotPage(common::UCase(page))) {
        if (record.isAnnouncement) {
            restarted.CheckAnnouncement(record);
        }
    }
    EXPECT_EQ(WindowShows(), 1);

    // A new announcement comes up with its own text.
    Complete(ListPage(AnnouncementRow(301, u"10:30", u"Net moved")));
    EXPECT_EQ(WindowShows(), 2);
    EXPECT_NE(announcements.Text().find(u"Net moved"), std::u16string::npos);
    EXPECT_NE(PageFile().find("Net moved"), std::string::npos);
    EXPECT_EQ(announcements.LastShown(), u"12/20 10:30");
}

TEST_F(AnnouncementsTest, TwoAnnouncementsOnOnePage) {
    StartUp();
    // Only one date and time is remembered. 10:00 is shown and stored, then 09:00 differs from it
    // and replaces it. On the next reload 10:00 differs from 09:00, so both come up again and the
    // count goes from 2 to 4.
    const std::u16string page = ListPage(AnnouncementRow(300, u"10:00", u"First notice") +
                                         AnnouncementRow(299, u"09:00", u"Second notice"));
    Complete(page);
    EXPECT_EQ(WindowShows(), 2);
    EXPECT_NE(PageFile().find("First notice"), std::string::npos);
    EXPECT_EQ(PageFile().find("Second notice"), std::string::npos);
    EXPECT_EQ(store.ReadSetting(u"Zelkcfg", u"LastMSG"), u"12/20 09:00");
    Complete(page);
    EXPECT_EQ(WindowShows(), 4);  // at every reload
}

TEST_F(AnnouncementsTest, PageFileIsCp932WithCrLfLinesAndSiteLinks) {
    StartUp();
    Complete(ListPage(AnnouncementRow(300, u"10:00",
                                      u"保守のお知らせ<BR>詳細は<A href=/help/maint.html>こちら</A>")));
    // The kept stretch runs from the record's LINESTART to the opening cell of the next row. The
    // BR tag has become four spaces, and the link that began with a slash now starts with the site
    // address set by the fixture.
    const std::u16string text =
        u"<LINESTART>300</LINESTART><ANNAUNCE><DATE>2026/12/20</DATE><TIME>10:00</TIME></TD>"
        u"<TD colspan=6>保守のお知らせ    詳細は<A href=http://cluster.test/help/maint.html>こちら</A>"
        u"</TD><TD><CALLSIGNFROM>ADMIN</CALLSIGNFROM><LINEEND></TD></TR>\n<TR><TD>";
    EXPECT_EQ(announcements.Text(), text);
    const std::u16string expected =
        u"<html>\r\n<head>\r\n<link rel=\"stylesheet\" href=\"jqtc.css\" type=\"Text/css\">\r\n"
        u"</head>\r\n<body>\r\n<p class=\"jqtc\">\r\n" +
        text + u"\r\n</p>\r\n</body>\r\n</html>\r\n";
    // Compared as bytes, so both the encoding and the line ends count. The lone line feed inside
    // the captured text stays as it is.
    EXPECT_EQ(PageFile(), common::EncodeCp932(expected));

    // The edits are harmless when repeated on the kept text.
    Complete(ListPage(AnnouncementRow(301, u"11:00", u"x")));
    const std::u16string kept = announcements.Text();
    announcements.CheckAnnouncement(AnnouncementAt(u"12/20 11:00"));
    EXPECT_EQ(announcements.Text(), kept);
}

TEST_F(AnnouncementsTest, WindowIsTopmostCentredScriptFreeAndClosesWithEsc) {
    StartUp();
    // The odd sizes make the rounding visible: each half is truncated before the sum, giving a top
    // of 200 + 4500 - 607 = 4093 and a left of 100 + 7500 - 4957 = 2643.
    main.Move(100, 200, 15001, 9001);
    Complete(ListPage(AnnouncementRow(300, u"10:00", u"Hi")));
    AnnaunceWindow& window = announcements.Window();
    ASSERT_TRUE(hp.shell.IsShown(window));
    EXPECT_EQ(window.Caption(), u"QTC !");
    EXPECT_EQ(window.BorderStyle(), platform::FormBorder::SizableToolWindow);  // no minimise or maximise button
    EXPECT_TRUE(window.TopMost());
    EXPECT_EQ(window.Width(), 9915);
    EXPECT_EQ(window.Height(), 1215);
    EXPECT_EQ(window.Top(), 200 + 4500 - 607);   // 200 + 9001 / 2 - 1215 / 2
    EXPECT_EQ(window.Left(), 100 + 7500 - 4957); // 100 + 15001 / 2 - 9915 / 2
    EXPECT_EQ(window.WebBrowser1.Width(), window.ScaleWidth() - 10);
    EXPECT_EQ(window.WebBrowser1.Height(), window.ScaleHeight() - 10);
    auto* engine = hp.shell.EngineOf(window.WebBrowser1);
    ASSERT_NE(engine, nullptr);
    EXPECT_FALSE(engine->ScriptsEnabled());
    // Pending events run first, so that the page load is in the log when it is checked.
    hp.shell.DoEvents();
    ASSERT_FALSE(hp.web.Loads().empty());
    EXPECT_EQ(hp.web.Loads().back(), announcements.FilePath());

    hp.driver.PressKey(window, platform::keys::kEscape);
    EXPECT_FALSE(window.IsLoaded());
    EXPECT_FALSE(window.TopMost());
}

TEST_F(AnnouncementsTest, RowClickComparesTimeOfDayOnly) {
    struct Case {
        const char* name;
        std::u16string_view cell;
        bool shows;
    };
    // All cells are compared with the 10:00 shown below. "9:05" is the case a plain text
    // comparison would get wrong, since "9" sorts after "1".
    const Case cases[] = {
        {"earlier time of a later day does nothing", u"12/21 09:59", false},
        {"a one-digit hour is still a time of day", u"12/21 9:05", false},
        {"the same time shows again", u"12/20 10:00", true},
        {"a later time of an earlier day shows", u"12/19 10:01", true},
        {"a text without a time of day shows", u"12/20", true},
        {"an empty cell shows", u"", true},
    };
    StartUp();
    Complete(ListPage(AnnouncementRow(300, u"10:00", u"Hi")));
    for (const auto& c : cases) {
        // Each case starts with the window closed, so that a show can only come from its own
        // click.
        announcements.CloseWindow();
        const int before = WindowShows();
        const std::string fileBefore = PageFile();
        announcements.RowClicked(c.cell);
        EXPECT_EQ(WindowShows() - before, c.shows ? 1 : 0) << c.name;
        EXPECT_EQ(PageFile(), fileBefore) << c.name;  // the click never rewrites the file
    }
}

TEST_F(AnnouncementsTest, RowClickBeforeAnyAnnouncementDoesNothing) {
    announcements.RowClicked(u"12/20 10:00");
    EXPECT_EQ(WindowShows(), 0);
}

TEST_F(AnnouncementsTest, UncapturedTextNeverPopsUp) {
    StartUp();
    // The record's marker lies outside its stretch as the capture sees it, so
    // nothing is captured: the row is shown, the window is not.
    Complete(u"<ANNAUNCE>" + ListPage(u""));
    EXPECT_EQ(WindowShows(), 0);
    // The setting reads as the section's name and not as a date: no announcement has been
    // remembered.
    EXPECT_EQ(store.ReadSetting(u"Zelkcfg", u"LastMSG"), u"Zelkcfg");
}

TEST_F(AnnouncementsTest, FailedPageWriteStillShowsAndRemembers) {
    test_support::FaultyFileOps faulty;
    // Makes the first write fail, which is the page file's. The settings store does not use this
    // object, so LastMSG can still be saved.
    faulty.failWriteAt = 1;
    Announcements failing(hp.shell, main, store, folder, faulty);
    main.Show();
    failing.CaptureAnnouncement(ListPage(AnnouncementRow(300, u"10:00", u"Hi")));
    failing.CheckAnnouncement(AnnouncementAt(u"12/20 10:00"));
    EXPECT_TRUE(hp.shell.IsShown(failing.Window()));
    EXPECT_EQ(failing.LastShown(), u"12/20 10:00");
    EXPECT_EQ(store.ReadSetting(u"Zelkcfg", u"LastMSG"), u"12/20 10:00");
    // Read directly, because PageFile would turn a missing file into an empty text.
    EXPECT_FALSE(common::ReadWholeFile(common::PathFromText(failing.FilePath())).has_value());
    // The fixture's destructor closes only its own announcement window, so this one is closed
    // here.
    failing.CloseWindow();
}

}  // namespace
}  // namespace viewer
