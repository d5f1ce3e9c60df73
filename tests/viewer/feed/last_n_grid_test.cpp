/*
 * Drives the spot grid through a fixture: StartUp prepares the grid, Complete hands over a page,
 * and the tests then read cells, colours, sizes, menu ticks and stored settings. Where a batch of
 * new spots is expected, two pages come first: one only fills the rows, the next sorts them and
 * sets the newest serial, and a later page is counted against that. The state in lastN, played and
 * batches lasts for a whole test, so loops that replay pages reset what they need for each case. A
 * higher serial is a newer spot, and Serials lists them downwards from its first argument to its
 * second.
 */
#include "viewer/feed/last_n_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/viewer/feed/feed_fixture.h"

namespace viewer {
namespace {

using feed_test::AnnouncementRow;
using feed_test::Page;
using feed_test::Serials;
using feed_test::SpotRow;

// Sum of the eight visible column widths, 13375; the Post-ID column adds nothing because its width
// is 0. The layout tests add a margin to it: 350 gives 13725 for N 10, and 100 gives 13475 for N
// 25.
constexpr int kJapaneseWidthSum = 1470 + 1200 + 1200 + 900 + 3015 + 585 + 3915 + 1090;

struct LastNGridTest : feed_test::FeedFixture {
    // Checks the colours of the whole data area after a batch of count spots. Rows 1 to count
    // carry the new-spot colours, and the stripes start again below them instead of following the
    // absolute row number: with count 3, row 4 is striped, row 5 is plain and row 6 is striped.
    // The ASSERT macros leave only this helper on a failure, so the calling test goes on.
    void ExpectNewRows(int count) {
        for (int row = 1; row <= kLastNDataRows; ++row) {
            for (int col = 0; col < kLastNColumnCount; ++col) {
                if (row <= count) {
                    ASSERT_EQ(grid.CellBackColor(row, col), kNewRowBack) << row << "," << col;
                    ASSERT_EQ(grid.CellForeColor(row, col), kNewRowText) << row << "," << col;
                } else {
                    const platform::Color back =
                        (row - count) % 2 == 1 ? kStripeBack : platform::kSystemWindowBackground;
                    ASSERT_EQ(grid.CellBackColor(row, col), back) << row << "," << col;
                    ASSERT_EQ(grid.CellForeColor(row, col), kOldRowText) << row << "," << col;
                }
            }
        }
    }
    // Expects the selection to span row 1 from the first column through the hidden Post-ID column,
    // with the list scrolled to the top. Row 0 is the fixed header, so 1 is the first data row.
    void ExpectRowOneSelected() {
        EXPECT_EQ(grid.Row(), 1);
        EXPECT_EQ(grid.Col(), 0);
        EXPECT_EQ(grid.RowSel(), 1);
        EXPECT_EQ(grid.ColSel(), kColPostId);
        EXPECT_EQ(grid.TopRow(), 1);
    }
};

// Checks the state StartUp leaves before a page has arrived. N is 10 while the grid already holds
// 25 data rows below its header, so N governs how much of the list is seen, not how many rows
// exist.
TEST_F(LastNGridTest, SetupBuildsTheGridFrameAndStripes) {
    StartUp();
    EXPECT_EQ(lastN.N(), 10);
    EXPECT_TRUE(main.fwLast10.Checked());
    EXPECT_FALSE(main.fwLast05.Checked() || main.fwLast15.Checked() || main.fwLast20.Checked() ||
                 main.fwLast25.Checked());
    ASSERT_EQ(grid.Cols(), 9);
    ASSERT_EQ(grid.Rows(), 26);
    EXPECT_EQ(grid.FixedRows(), 1);
    EXPECT_EQ(grid.FixedCols(), 0);
    EXPECT_FALSE(grid.FocusRect());

    struct Column {
        std::u16string_view header;
        platform::GridAlignment alignment;
        int width;
    };
    const Column columns[] = {
        {u"Date Time", platform::GridAlignment::RightCenter, 1470},
        {u"Frequency", platform::GridAlignment::RightCenter, 1200},
        {u"CALL", platform::GridAlignment::LeftCenter, 1200},
        {u"CODE", platform::GridAlignment::LeftCenter, 900},
        {u"QTH", platform::GridAlignment::LeftCenter, 3015},
        {u"MODE", platform::GridAlignment::CenterCenter, 585},
        {u"Remarks", platform::GridAlignment::LeftCenter, 3915},
        {u"Reporter", platform::GridAlignment::LeftCenter, 1090},
        {u"Post-ID", platform::GridAlignment::General, 0},
    };
    for (int col = 0; col < 9; ++col) {
        EXPECT_EQ(grid.TextMatrix(0, col), columns[col].header) << col;
        EXPECT_EQ(grid.ColAlignment(col), columns[col].alignment) << col;
        EXPECT_EQ(grid.ColWidth(col), columns[col].width) << col;
    }

    EXPECT_EQ(grid.Height(), 3055);
    EXPECT_EQ(grid.Width(), 13730);
    // The frame is 280 higher and 195 wider than the grid and ends 300 above the bottom of the
    // window's scale area. Its top therefore follows from its height: 3055 + 280 is 3335, which
    // puts the top at ScaleHeight - 3635.
    EXPECT_EQ(main.Frame2.Height(), 3055 + 280);
    EXPECT_EQ(main.Frame2.Top(), main.ScaleHeight() - (3055 + 280) - 300);
    EXPECT_EQ(main.Frame2.Width(), 13730 + 195);
    EXPECT_EQ(main.Frame2.Caption(), u"Orvane Last 25 for Hamlog (ALT+MH で on/off できます)");
    EXPECT_EQ(grid.ToolTipText(), u"Enter 又は ﾀﾞﾌﾞﾙｸﾘｯｸで選択ﾃﾞｰﾀをHamlogへ転送します。");
    EXPECT_EQ(main.Frame2.ToolTipText(),
              u"ALT+OでOrvane\u3000ｵﾘｼﾞﾅﾙの画面に、ALT+GでHAMLOG転送ｳｨﾝﾄﾞｳにﾌｫｰｶｽが移ります");
    EXPECT_EQ(grid.BackColorSel(), platform::RgbColor(0xDD, 0xFF, 0xFF));
    EXPECT_EQ(grid.ForeColorSel(), platform::kSystemWindowText);  // readable on the light background
    ExpectRowOneSelected();
    for (int row = 1; row <= 25; ++row) {
        // On an empty grid the stripes fall on the even rows 2 to 24. The comparison with the
        // stripe colour is itself compared as a bool, so the other rows are checked too, though
        // only for not being striped.
        const bool striped = row % 2 == 0 && row <= 24;
        EXPECT_EQ(grid.CellBackColor(row, 8) == kStripeBack, striped) << row;
    }

    lastN.SetFrameCaption(true);
    EXPECT_EQ(main.Frame2.Caption(), u"Orvane Last 25 for Meron (ALT+MH で on/off できます)");
}

// Checks the width set by SetupLastNGrid, which differs slightly from the one LayoutGridAndFrame
// computes: N 10 in a wide window gives 13730 here and 13725 there. N 25 takes 250 off on both
// page kinds, and the narrow window takes 4000 off the Japanese width, so 13730 becomes 9730 and
// 13480 becomes 9480.
TEST_F(LastNGridTest, InitialGridWidthFollowsWindowAndPageKind) {
    struct Case {
        const char* name;
        int outerWidth;
        const char* lastQty;
        bool english;
        int width;
    };
    const Case cases[] = {
        {"wide window", 15000, "10", false, 13730},
        {"wide window, N 25", 15000, "25", false, 13480},
        {"narrow window", 10115, "10", false, 13730 - 4000},
        {"narrow window, N 25", 10115, "25", false, 13480 - 4000},
        {"English page", 9000, "10", true, 6800},
        {"English page, N 25", 9000, "25", true, 6550},
    };
    for (const auto& c : cases) {
        store.WriteSetting(u"Zelkcfg", u"LastQty", common::FromUtf8(c.lastQty));
        main.SetWidth(c.outerWidth);
        lastN.SetPageKind(c.english);
        // N and the page kind have to be in place before the grid is set up, because the expected
        // width depends on both as well as on the window's outer width.
        lastN.ReadLastN();
        lastN.SetupLastNGrid(false);
        EXPECT_EQ(grid.Width(), c.width) << c.name;
        EXPECT_EQ(main.Frame2.Width(), c.width + 195) << c.name;
    }
}

// A missing key means N 10, but a key that holds an empty or unlisted value means N 0. With N 0 no
// menu item is ticked, and the grid is expected at its designed height instead of one chosen for
// N.
TEST_F(LastNGridTest, StoredNChoosesItemAndHeight) {
    struct Case {
        std::u16string_view stored;  // empty view with missing = true: no key
        bool missing;
        int n;
        int height;
    };
    const Case cases[] = {
        {u"", true, 10, 3055}, {u"5", false, 5, 1730},   {u"15", false, 15, 4430},
        {u"20", false, 20, 5755}, {u"25", false, 25, 7130}, {u"", false, 0, 3135},
        {u"7", false, 0, 3135},  {u"abc", false, 0, 3135},
    };
    for (const auto& c : cases) {
        // Starts from no settings at all, so a value written by an earlier case cannot answer for
        // a case whose key is missing.
        std::filesystem::remove(common::PathFromText(store.FilePath()));
        if (!c.missing) {
            store.WriteSetting(u"Zelkcfg", u"LastQty", c.stored);
        }
        // Puts the height back before each case: the case with 25 ends at 7130, and the empty
        // value that follows it expects 3135.
        grid.SetHeight(3135);  // the designed height
        lastN.ReadLastN();
        lastN.SetupLastNGrid(false);
        EXPECT_EQ(lastN.N(), c.n) << common::ToUtf8(c.stored);
        EXPECT_EQ(grid.Height(), c.height) << common::ToUtf8(c.stored);
        int ticked = 0;
        // Counting the ticks over the whole menu also shows that the item of the case before has
        // been unticked.
        for (auto* item : main.NItems()) {
            ticked += item->Checked() ? 1 : 0;
        }
        EXPECT_EQ(ticked, c.n == 0 ? 0 : 1);
    }
}

// Follows the two stored width sets, ColWidth0 to ColWidth7 for the Japanese page and the
// ColWidthEng keys for the English one. The flag given to the load and save calls selects the set,
// and a set with a gap is not used in part.
TEST_F(LastNGridTest, ColumnWidthSets) {
    StartUp();
    // Stored Japanese widths are taken as they are.
    for (int col = 0; col < 8; ++col) {
        // The values 1000 to 1007 all differ, so a column that read its neighbour's key would fail
        // the check below.
        store.WriteSetting(u"Zelkcfg", u"ColWidth" + common::ToText(col), common::ToText(1000 + col));
    }
    lastN.LoadColumnWidths(false);
    for (int col = 0; col < 8; ++col) {
        EXPECT_EQ(grid.ColWidth(col), 1000 + col);
    }
    EXPECT_EQ(grid.ColWidth(8), 0);

    // Without an English set the English defaults hide location name and remarks.
    lastN.LoadColumnWidths(true);
    const int englishDefaults[] = {1470, 1200, 1200, 900, 0, 585, 0, 1090, 0};
    for (int col = 0; col < 9; ++col) {
        EXPECT_EQ(grid.ColWidth(col), englishDefaults[col]) << col;
    }

    // Widths dragged on the English page go to the English set only.
    grid.UserColWidth(4, 2222);
    lastN.SaveColumnWidths(true);
    EXPECT_EQ(store.ReadSetting(u"Zelkcfg", u"ColWidthEng4"), u"2222");
    EXPECT_EQ(store.ReadSetting(u"Zelkcfg", u"ColWidth4"), u"1004");
    // The expected answer is the section name itself and not a width like the 2222 above, so the
    // save has stored no width for the hidden Post-ID column.
    EXPECT_EQ(store.ReadSetting(u"Zelkcfg", u"ColWidthEng8"), u"Zelkcfg");

    // One missing key gives every column the defaults, also the stored ones.
    std::filesystem::remove(common::PathFromText(store.FilePath()));
    for (int col = 0; col < 8; ++col) {
        // Column 3 is left out. The other seven keys hold 500, and none of these values may reach
        // the grid.
        if (col != 3) {
            store.WriteSetting(u"Zelkcfg", u"ColWidth" + common::ToText(col), u"500");
        }
    }
    lastN.LoadColumnWidths(false);
    const int japaneseDefaults[] = {1470, 1200, 1200, 900, 3015, 585, 3915, 1090, 0};
    for (int col = 0; col < 9; ++col) {
        EXPECT_EQ(grid.ColWidth(col), japaneseDefaults[col]) << col;
    }
}

// Follows a fresh list through its stages: the first page fills the rows, the second sorts them
// and sets the baseline of 125, and the third is compared with that baseline. Sound and batch are
// expected from the third page only, so a start does not report 25 old spots as news.
TEST_F(LastNGridTest, ThreePagesAfterStart) {
    StartUp();
    StoreUpdateSound(u"2", u"C:\\Zelk\\new.wav");
    const auto paints = grid.RepaintCount();

    // First page: filled in page order (here oldest first), nothing else.
    auto ascending = Serials(125, 101);
    // Serials counts down, so the reversal puts 101 in row 1. A first fill that sorted its rows
    // would show 125 there instead.
    std::reverse(ascending.begin(), ascending.end());
    Complete(Page(ascending));
    EXPECT_EQ(grid.RepaintCount(), paints + 1);
    EXPECT_EQ(grid.TextMatrix(1, kColPostId), u"101");
    EXPECT_EQ(grid.TextMatrix(25, kColPostId), u"125");
    EXPECT_EQ(grid.TextMatrix(1, kColFreq), u"7025.0");  // trimmed
    EXPECT_EQ(grid.CellBackColor(1, 0), platform::kSystemWindowBackground);
    EXPECT_EQ(grid.CellBackColor(2, 0), kStripeBack);
    EXPECT_FALSE(lastN.State().firstFill);
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(batches.empty());
    ExpectRowOneSelected();

    // Second page, the same spots: sorted, row 1 marked, still quiet.
    Complete(Page(Serials(125, 101)));
    EXPECT_EQ(grid.TextMatrix(1, kColPostId), u"125");
    EXPECT_EQ(grid.TextMatrix(25, kColPostId), u"101");
    // Row 1 is coloured although both pages hold the same serials, 125 to 101. A coloured row is
    // therefore no proof of a new spot; the batches list is.
    ExpectNewRows(1);
    EXPECT_EQ(lastN.State().newestSerial, 125);
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(batches.empty());

    // Third page with three newer spots.
    Complete(Page(Serials(128, 104)));
    ExpectNewRows(3);
    ExpectRowOneSelected();
    EXPECT_EQ(lastN.State().newestSerial, 128);
    // Both serials are 128 after a sorted refresh, but they part on a navigation: RestartFirstFill
    // sets newestSerial to 0, and the next first fill takes it again from the last sorted refresh.
    EXPECT_EQ(lastN.State().lastTopSerial, 128);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0], u"C:\\Zelk\\new.wav");
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(batches[0].size(), 3u);
    // The batch runs newest first, so index 0 is spot 128 and index 2 is spot 126.
    EXPECT_EQ(batches[0][0], (SpotRecord{u"12/20 12:00", u"7025.0", u"JA128", u"1001", u"千代田区", u"CW", u"TNX",
                                         u"JH1XYZ", u"128", false}));
    EXPECT_EQ(batches[0][2].call, u"JA126");
    // Three pages have given three repaints, so a refill of 25 rows is painted once and not cell
    // by cell.
    EXPECT_EQ(grid.RepaintCount(), paints + 3);

    // A reload without news keeps the batch's colours and runs nothing.
    Complete(Page(Serials(128, 104)));
    ExpectNewRows(3);
    EXPECT_EQ(batches.size(), 1u);
    EXPECT_EQ(played.size(), 1u);
}

// Checks how the count follows from the sorted rows when the newest known serial is 125. With 128
// to 104, row 4 holds 125 and the count is 3. With 125 deleted, row 4 holds 124 and the count is
// 2, so spot 126 is left out of the batch. When no row gets down to 125, as with 155 to 131, the
// count is 24 and not 25.
TEST_F(LastNGridTest, NewSpotCount) {
    struct Case {
        const char* name;
        std::vector<long long> page;
        int count;
    };
    // Spots 128, 127 and 126 are followed by 124 down to 103, which makes 25 records with a gap at
    // 125.
    auto deleted = Serials(128, 126);
    for (long long s : Serials(124, 103)) {
        deleted.push_back(s);
    }
    // One new spot, and the previously newest (125) deleted: the walk stops at
    // row 2 with a count of 0, which is taken as 1.
    std::vector<long long> oneAfterDeleted = {126};
    for (long long s : Serials(124, 101)) {
        oneAfterDeleted.push_back(s);
    }
    const Case cases[] = {
        {"three new spots", Serials(128, 104), 3},
        {"the previously newest spot deleted: the oldest new one is not counted", deleted, 2},
        {"thirty new spots", Serials(155, 131), 24},
        {"one new spot", Serials(126, 102), 1},
        {"one new spot, the previously newest deleted: a count of 0 is taken as 1", oneAfterDeleted, 1},
    };
    for (const auto& c : cases) {
        // Starts over for each case, as the case before may have shown spots up to 155, and a page
        // topped by 126 would then hold nothing newer. The batches are cleared too, because
        // exactly one is expected below.
        lastN.StartFreshList();
        batches.clear();
        StartUp();
        Complete(Page(Serials(125, 101)));
        Complete(Page(Serials(125, 101)));
        Complete(Page(c.page));
        EXPECT_EQ(lastN.State().newCount, c.count) << c.name;
        ASSERT_EQ(batches.size(), 1u) << c.name;
        ASSERT_EQ(batches[0].size(), static_cast<std::size_t>(c.count)) << c.name;
        EXPECT_EQ(batches[0].front().call, u"JA" + common::ToText(c.page.front())) << c.name;
        ExpectNewRows(c.count);
    }
}

// Twenty records leave the first fill pending, so the following page is again only filled in, and
// its spots 121 and 122 cause no batch. A page of 25 records ends this state.
TEST_F(LastNGridTest, TwentyRecordsKeepFirstFill) {
    StartUp();
    Complete(Page(Serials(120, 101)));
    EXPECT_TRUE(lastN.State().firstFill);
    EXPECT_EQ(grid.TextMatrix(20, kColPostId), u"101");
    EXPECT_EQ(grid.TextMatrix(21, kColPostId), u"");
    Complete(Page(Serials(122, 103)));
    EXPECT_TRUE(lastN.State().firstFill);
    EXPECT_TRUE(batches.empty());

    // After a navigation the rows past the page's twenty keep older spots.
    Complete(Page(Serials(150, 126)));
    EXPECT_FALSE(lastN.State().firstFill);
    Complete(Page(Serials(150, 126)));
    ASSERT_EQ(lastN.State().lastTopSerial, 150);
    lastN.RestartFirstFill();
    Complete(Page(Serials(220, 201)));
    EXPECT_EQ(grid.TextMatrix(20, kColPostId), u"201");
    // The earlier list ran from 150 to 126 and so had 130 in row 21. The short page writes rows 1
    // to 20 only and leaves that row as it was.
    EXPECT_EQ(grid.TextMatrix(21, kColPostId), u"130");
    // The first fill takes the newest serial from the last sorted refresh.
    EXPECT_EQ(lastN.State().newestSerial, 150);
}

TEST_F(LastNGridTest, SpotsThatArriveAcrossANavigationCountAsNew) {
    StartUp();
    Complete(Page(Serials(125, 101)));
    Complete(Page(Serials(125, 101)));
    ASSERT_EQ(lastN.State().newestSerial, 125);

    // Back, forward or top page; meanwhile two spots arrived.
    lastN.RestartFirstFill();
    ASSERT_EQ(lastN.State().newestSerial, 0);
    Complete(Page(Serials(127, 103)));
    // The 125 dates from before the navigation. Had the fill taken 127 from its own page, the next
    // page would hold nothing newer, and spots 126 and 127 would never reach the batch.
    EXPECT_EQ(lastN.State().newestSerial, 125);
    EXPECT_TRUE(batches.empty());  // the first page stays quiet

    // The next page counts them, and only them.
    Complete(Page(Serials(127, 103)));
    EXPECT_EQ(lastN.State().newCount, 2);
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(batches[0].size(), 2u);
    EXPECT_EQ(batches[0][0].call, u"JA127");
    EXPECT_EQ(batches[0][1].call, u"JA126");
    ExpectNewRows(2);
}

// A page from which no record can be cut leaves the rows and their colours alone. The one coloured
// row is still that of the second page, and no batch is reported.
TEST_F(LastNGridTest, PageWithoutRecordsKeepsRows) {
    StartUp();
    Complete(Page(Serials(125, 101)));
    Complete(Page(Serials(125, 101)));
    Complete(u"<P>NO SPOTS</P>");
    EXPECT_EQ(grid.TextMatrix(1, kColPostId), u"125");
    ExpectNewRows(1);
    EXPECT_TRUE(batches.empty());
}

TEST_F(LastNGridTest, ChangeOfNRebuildsFromTheLastPage) {
    StartUp();
    Complete(Page(Serials(125, 101)));
    Complete(Page(Serials(125, 101)));
    Complete(Page(Serials(128, 104)));
    // Brings the grid from the set-up width of 13730 to the layout width of 13725, so the change
    // of N is measured from a known layout.
    lastN.LayoutGridAndFrame();
    EXPECT_EQ(grid.Width(), kJapaneseWidthSum + 350);

    const auto paints = grid.RepaintCount();
    hp.driver.ClickMenu(main.fwLast25);
    EXPECT_EQ(grid.RepaintCount(), paints + 1);
    EXPECT_EQ(lastN.N(), 25);
    EXPECT_TRUE(main.fwLast25.Checked());
    EXPECT_FALSE(main.fwLast10.Checked());
    EXPECT_EQ(grid.Height(), 7130);
    // One pass is counted although the test called LayoutGridAndFrame itself earlier, so the
    // direct call does not raise this number.
    EXPECT_EQ(layouts, 1);
    EXPECT_EQ(grid.Width(), kJapaneseWidthSum + 100);
    EXPECT_EQ(main.Frame2.Height(), 7130 + 280);
    EXPECT_EQ(main.Frame2.Top(), main.ScaleHeight() - 7410 - 300);
    EXPECT_EQ(store.ReadSetting(u"Zelkcfg", u"LastQty"), u"25");
    EXPECT_EQ(batches.size(), 1u);  // no new count
    // The rebuild colours the rows with the count of the last batch, so the three spots stay
    // marked as new without being reported again.
    ExpectNewRows(3);
}

// The grid is as wide as its columns plus a margin or, in a window too narrow for that, as the
// outer width less a fixed amount. For N 25 an outer width of 14110 gives the full 13475 and 14109
// gives 13474; for N 10, 14375 gives 13725 and 14374 gives 13724. An outer width of 100 is less
// than the amount taken off, so the grid is held at 0 while the frame keeps its extra 195.
TEST_F(LastNGridTest, LayoutRulesForNarrowWindows) {
    struct Case {
        int n;
        int outer;
        int width;
    };
    const Case cases[] = {
        {25, kJapaneseWidthSum + 735, kJapaneseWidthSum + 100},
        {25, kJapaneseWidthSum + 734, kJapaneseWidthSum + 734 - 635},
        {10, kJapaneseWidthSum + 1000, kJapaneseWidthSum + 350},
        {10, kJapaneseWidthSum + 999, kJapaneseWidthSum + 999 - 650},
        {5, 100, 0},  // never a negative width
    };
    StartUp();
    for (const auto& c : cases) {
        lastN.SetLastN(c.n);
        main.SetWidth(c.outer);
        lastN.LayoutGridAndFrame();
        EXPECT_EQ(grid.Width(), c.width) << c.n << " " << c.outer;
        EXPECT_EQ(main.Frame2.Width(), c.width + 195);
    }
}

TEST_F(LastNGridTest, RightButtonTogglesCaseAndCopies) {
    StartUp();
    Complete(Page(Serials(125, 101)));
    // Mixed case makes both steps visible: the first release gives lower case, the second upper
    // case. The changed text goes to the cell and to the clipboard alike.
    grid.SetTextMatrix(2, kColCall, u"Ja1Abc");
    hp.driver.ReleaseMouseOver(grid, 2, kColCall, platform::kRightButton);
    EXPECT_EQ(grid.TextMatrix(2, kColCall), u"ja1abc");
    EXPECT_EQ(hp.clipboard.text, u"ja1abc");
    hp.driver.ReleaseMouseOver(grid, 2, kColCall, platform::kRightButton);
    EXPECT_EQ(grid.TextMatrix(2, kColCall), u"JA1ABC");
    EXPECT_EQ(hp.clipboard.text, u"JA1ABC");
    EXPECT_EQ(hp.clipboard.clears, 2);
    // One alternation for the whole grid, not per cell.
    hp.driver.ReleaseMouseOver(grid, 3, kColCall, platform::kRightButton);
    EXPECT_EQ(grid.TextMatrix(3, kColCall), u"ja123");
}

// A release over the header row, with either button, runs the layout pass, which fits the grid to
// column widths the user has just dragged. A release over a data row does not.
TEST_F(LastNGridTest, HeaderReleaseRunsTheLayoutPass) {
    StartUp();
    grid.UserColWidth(6, 100);
    hp.driver.ReleaseMouseOver(grid, 0, 6, platform::kLeftButton);
    EXPECT_EQ(layouts, 1);
    // Remarks shrank from 3915 to 100, so the columns add up to 9560, and the N 10 margin of 350
    // makes 9910.
    EXPECT_EQ(grid.Width(), kJapaneseWidthSum - 3915 + 100 + 350);
    hp.driver.ReleaseMouseOver(grid, 0, 2, platform::kRightButton);
    EXPECT_EQ(layouts, 2);
    hp.driver.ReleaseMouseOver(grid, 3, 2, platform::kLeftButton);
    EXPECT_EQ(layouts, 2);
}

// A click on the frame gives the focus to the grid, and the frame's colours show whether the grid
// has it. The wheel moves one row at a time, true towards later rows and false back, and stops at
// row 1 because row 0 is the fixed header.
TEST_F(LastNGridTest, FocusColoursFrameClickAndWheel) {
    StartUp();
    Complete(Page(Serials(125, 101)));
    hp.driver.Click(main.Frame2);
    EXPECT_TRUE(grid.HasFocus());
    EXPECT_TRUE(lastN.State().gridFocus);
    EXPECT_EQ(main.Frame2.BackColor(), platform::RgbColor(0, 0, 0xBD));
    EXPECT_EQ(main.Frame2.ForeColor(), platform::kSystemWindowBackground);

    lastN.MouseWheel(true);
    EXPECT_EQ(grid.TopRow(), 2);
    lastN.MouseWheel(false);
    lastN.MouseWheel(false);  // already at the first row: ignored
    EXPECT_EQ(grid.TopRow(), 1);

    hp.driver.Focus(main.other);
    EXPECT_FALSE(lastN.State().gridFocus);
    EXPECT_EQ(main.Frame2.BackColor(), platform::RgbColor(0xE9, 0xE9, 0xE9));
    EXPECT_EQ(main.Frame2.ForeColor(), platform::RgbColor(0, 0, 0xFF));
    // Without the focus the wheel is ignored; otherwise this step would bring the top row to 2.
    lastN.MouseWheel(true);
    EXPECT_EQ(grid.TopRow(), 1);
}

// The item hides or shows the frame and stores the state as 0 or 1. Only showing asks for a
// reload, so the counter stays at 0 after the first click and reaches 1 with the second.
TEST_F(LastNGridTest, ShowHideItem) {
    StartUp();
    hp.driver.ClickMenu(main.hlwind);
    EXPECT_FALSE(main.hlwind.Checked());
    EXPECT_FALSE(main.Frame2.Visible());
    EXPECT_EQ(store.ReadSetting(u"HLwindow", u"HLwindowon"), u"0");
    EXPECT_EQ(reloads, 0);
    hp.driver.ClickMenu(main.hlwind);
    EXPECT_TRUE(main.hlwind.Checked());
    EXPECT_TRUE(main.Frame2.Visible());
    EXPECT_EQ(store.ReadSetting(u"HLwindow", u"HLwindowon"), u"1");
    EXPECT_EQ(reloads, 1);
}

// Checks what the batch carries when the location code cell holds a roadside station's name. The
// lookup result replaces the name in the batch only, even when that result is empty.
TEST_F(LastNGridTest, RoadsideStationNamesInTheBatch) {
    std::vector<std::u16string> looked;
    // Notes each name asked for, so the test can check at the end which cells were looked up. The
    // lambda refers to the local looked and must not be called after this test body has ended.
    around.roadsideLookup = [&looked](const std::u16string& name) {
        looked.push_back(name);
        return name == u"道の駅うつのみや" ? std::u16string(u"1801") : std::u16string();
    };
    auto pageWith = [](std::u16string_view newest, std::u16string_view second) {
        // Two new spots and the serials 125 to 103 make 25 records, so 127 and 126 form the batch
        // and 125 in row 3 ends the count.
        std::u16string page = SpotRow(127, newest) + SpotRow(126, second);
        for (long long s : Serials(125, 103)) {
            page += SpotRow(s);
        }
        return page;
    };
    struct Case {
        const char* name;
        bool dataFile;
        std::u16string newest, second;
        std::u16string batchNewest, batchSecond;
    };
    const Case cases[] = {
        {"names become codes", true, u"道の駅うつのみや", u"ﾐﾁ", u"1801", u"ﾐﾁ"},
        {"a name the lookup does not know gives an empty code", true, u"道の駅どこか", u"1001",
         u"", u"1001"},
        {"without the data file the cell is kept", false, u"道の駅うつのみや", u"1001",
         u"道の駅うつのみや", u"1001"},
    };
    for (const auto& c : cases) {
        around.roadsideDataFile = c.dataFile;
        lastN.StartFreshList();
        batches.clear();
        StartUp();
        Complete(Page(Serials(125, 101)));
        Complete(Page(Serials(125, 101)));
        Complete(pageWith(c.newest, c.second));
        ASSERT_EQ(batches.size(), 1u) << c.name;
        ASSERT_EQ(batches[0].size(), 2u) << c.name;
        EXPECT_EQ(batches[0][0].locationCode, c.batchNewest) << c.name;
        EXPECT_EQ(batches[0][1].locationCode, c.batchSecond) << c.name;
        EXPECT_EQ(grid.TextMatrix(1, kColCode), c.newest) << c.name;  // the grid keeps the name
    }
    // Half-width katakana is single-byte, and without the file nothing is looked up.
    EXPECT_EQ(looked, (std::vector<std::u16string>{u"道の駅うつのみや", u"道の駅どこか"}));
}

// The sound needs the setting 2 and no open hit window, while the batch depends on neither. Spot
// 126 on the third page is the one new spot that gives each case its occasion to play.
TEST_F(LastNGridTest, UpdateSoundWaitsForTheHitWindow) {
    struct Case {
        std::u16string_view setting;
        bool hitWindowOpen;
        bool plays;
    };
    const Case cases[] = {
        {u"2", false, true}, {u"2", true, false}, {u"0", false, false}, {u"1", false, false}};
    for (const auto& c : cases) {
        lastN.StartFreshList();
        played.clear();
        batches.clear();
        StoreUpdateSound(c.setting);
        around.hitWindowOpen = [&c] { return c.hitWindowOpen; };
        StartUp();
        Complete(Page(Serials(125, 101)));
        Complete(Page(Serials(125, 101)));
        Complete(Page(Serials(126, 102)));
        EXPECT_EQ(played.size(), c.plays ? 1u : 0u) << common::ToUtf8(c.setting);
        EXPECT_EQ(batches.size(), 1u);  // the watch runs either way
    }
}

// An announcement takes up a grid row like a spot, with markers in place of its fields. It opens
// its window as soon as the page is complete, even during the first fill, and a left release over
// its row opens the window again after it was closed.
TEST_F(LastNGridTest, AnnouncementRowShowsMarkersAndOpensOnClick) {
    StartUp();
    std::u16string page = AnnouncementRow(200, u"10:00", u"Hello");
    // These 24 spots and the announcement make 25 records. The announcement stands first on the
    // page, and the first fill keeps page order, so it lands in row 1.
    for (long long s : Serials(125, 102)) {
        page += SpotRow(s);
    }
    Complete(page);
    EXPECT_EQ(grid.TextMatrix(1, kColFreq), u">>>");
    EXPECT_EQ(grid.TextMatrix(1, kColCall), u"QTC !");
    EXPECT_EQ(grid.TextMatrix(1, kColCode), u">>>");
    EXPECT_EQ(grid.TextMatrix(1, kColQth), u"管理者よりのQTCです");
    EXPECT_EQ(grid.TextMatrix(1, kColMode), u">>");
    EXPECT_EQ(grid.TextMatrix(1, kColRemarks), u"Click Here!");
    EXPECT_EQ(grid.TextMatrix(1, kColReporter), u"ADMIN");
    EXPECT_EQ(announcements.LastShown(), u"12/20 10:00");
    EXPECT_TRUE(hp.shell.IsShown(announcements.Window()));

    announcements.CloseWindow();
    EXPECT_FALSE(hp.shell.IsShown(announcements.Window()));
    hp.driver.ReleaseMouseOver(grid, 2, kColQth, platform::kLeftButton);  // an ordinary spot
    EXPECT_FALSE(hp.shell.IsShown(announcements.Window()));
    hp.driver.ReleaseMouseOver(grid, 1, kColCall, platform::kLeftButton);
    EXPECT_TRUE(hp.shell.IsShown(announcements.Window()));
}

}  // namespace
}  // namespace viewer
