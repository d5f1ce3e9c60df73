/*
 * Pins down how the grid sorts rows, counts repaints, guards its current cell and selection, and
 * reports the mouse position. Every test starts from a new grid of seven rows and three columns,
 * where row 0 is the header and rows 1 to 6 hold data. Repaint tests compare the counter with its
 * value at the start, and the mouse test collects events in a log to check their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/grid.h"
#include "platform/headless/platform.h"

namespace {

using namespace platform;
using platform::headless::HeadlessPlatform;

struct GridTest : ::testing::Test {
    HeadlessPlatform headless;
    Form form{headless.shell, u"frmBrowser"};
    Grid MSFlexGrid1{form, u"MSFlexGrid1", 7, 3};

    // Without fixed columns, column 0 is an ordinary data column, which the current-cell and
    // selection tests start from.
    void SetUp() override { MSFlexGrid1.SetFixedCols(0); }
    // Reads from row 1 so that the header stays out of the comparisons.
    std::vector<std::u16string> Column(int col) const {
        std::vector<std::u16string> cells;
        for (int r = 1; r < MSFlexGrid1.Rows(); ++r) cells.push_back(MSFlexGrid1.TextMatrix(r, col));
        return cells;
    }
};

TEST_F(GridTest, SortComparesNumbersAsNumbersAndPutsEmptyRowsLast) {
    const std::vector<std::u16string> serials{u"998", u"", u"1002", u"99", u"1002", u""};
    for (int r = 1; r <= 6; ++r) {
        MSFlexGrid1.SetTextMatrix(r, 2, serials[static_cast<std::size_t>(r - 1)]);
        // Tags each row with its starting position, so the check on column 0 can tell the two rows
        // with serial 1002 apart and show that whole rows moved.
        MSFlexGrid1.SetTextMatrix(r, 0, u"row" + std::u16string(1, u'0' + r));
    }
    MSFlexGrid1.SetTextMatrix(0, 2, u"Post-ID");

    // Compared as text, "998" would come before "1002"; as numbers, 1002 comes first.
    MSFlexGrid1.Sort(2, GridSort::GenericDescending);
    EXPECT_EQ(Column(2), (std::vector<std::u16string>{u"1002", u"1002", u"998", u"99", u"", u""}));
    EXPECT_EQ(Column(0), (std::vector<std::u16string>{u"row3", u"row5", u"row1", u"row4", u"row2", u"row6"}))
        << "whole rows move, and equal serials keep their order";
    EXPECT_EQ(MSFlexGrid1.TextMatrix(0, 2), u"Post-ID") << "the header row stays";

    // Ascending is not the plain reverse of descending: the empty rows stay at the bottom in both
    // directions.
    MSFlexGrid1.Sort(2, GridSort::GenericAscending);
    EXPECT_EQ(Column(2), (std::vector<std::u16string>{u"99", u"998", u"1002", u"1002", u"", u""}));
}

TEST_F(GridTest, SortMixesTextAfterNumbersAndMovesCellColours) {
    const std::vector<std::u16string> cells{u" 12 ", u"abc", u"3.5", u"-1", u"", u"1e2"};
    for (int r = 1; r <= 6; ++r) MSFlexGrid1.SetTextMatrix(r, 1, cells[static_cast<std::size_t>(r - 1)]);
    MSFlexGrid1.SetCellBackColor(2, 1, RgbColor(0xD9, 0xFF, 0xD9));
    // The blanks around 12 are ignored and 1e2 counts as 100, which gives 100, 12, 3.5, -1. Text
    // follows the numbers and the empty cell comes last. The coloured "abc" moves from row 2 to
    // row 5 and takes its colour along.
    MSFlexGrid1.Sort(1, GridSort::GenericDescending);
    EXPECT_EQ(Column(1), (std::vector<std::u16string>{u"1e2", u" 12 ", u"3.5", u"-1", u"abc", u""}));
    EXPECT_EQ(MSFlexGrid1.CellBackColor(5, 1), RgbColor(0xD9, 0xFF, 0xD9));
    EXPECT_EQ(MSFlexGrid1.CellBackColor(1, 1), kSystemWindowBackground);
}

TEST_F(GridTest, BulkChangeWithRedrawOffPaintsOnce) {
    const std::size_t before = MSFlexGrid1.RepaintCount();
    MSFlexGrid1.SetRedraw(false);
    for (int r = 1; r < 7; ++r) {
        for (int c = 0; c < 3; ++c) {
            MSFlexGrid1.SetTextMatrix(r, c, u"x");
            MSFlexGrid1.SetCellForeColor(r, c, RgbColor(0, 0, 0xFF));
        }
    }
    MSFlexGrid1.Sort(0, GridSort::GenericDescending);
    MSFlexGrid1.SetRow(1);
    // Eighteen cells with two changes each, a sort and a move of the current row have left the
    // counter untouched.
    EXPECT_EQ(MSFlexGrid1.RepaintCount(), before);
    MSFlexGrid1.SetRedraw(true);
    MSFlexGrid1.Refresh();
    // Refresh has already covered the pending changes, so the event loop must not add a second
    // paint.
    headless.shell.DoEvents();
    EXPECT_EQ(MSFlexGrid1.RepaintCount(), before + 1);
}

TEST_F(GridTest, RedrawOnPaintsPerChangeAndTheLoopPaintsWhatWasAskedFor) {
    form.Show();  // the event loop paints only windows that exist
    const std::size_t before = MSFlexGrid1.RepaintCount();
    MSFlexGrid1.SetTextMatrix(1, 0, u"a");
    MSFlexGrid1.SetTextMatrix(1, 0, u"a");  // no change, no paint
    MSFlexGrid1.SetTextMatrix(2, 0, u"b");
    EXPECT_EQ(MSFlexGrid1.RepaintCount(), before + 2);
    MSFlexGrid1.SetRedraw(false);
    MSFlexGrid1.SetTextMatrix(3, 0, u"c");
    MSFlexGrid1.SetRedraw(true);  // without Refresh: the event loop paints
    EXPECT_EQ(MSFlexGrid1.RepaintCount(), before + 2);
    // The first turn paints the change held back while redraw was off; the second finds nothing
    // left to do, so the count rises by one only.
    headless.shell.DoEvents();
    headless.shell.DoEvents();
    EXPECT_EQ(MSFlexGrid1.RepaintCount(), before + 3);
    MSFlexGrid1.SetRedraw(false);
    MSFlexGrid1.SetRedraw(true);  // nothing changed meanwhile
    headless.shell.DoEvents();
    EXPECT_EQ(MSFlexGrid1.RepaintCount(), before + 3);
}

// Positions outside the grid leave the old value in place and are not clamped to the nearest valid
// one: after 7 and 0 the top row is still 3, not 6 or 1. Reading a cell or width outside gives an
// empty string or 0.
TEST_F(GridTest, OutOfRangePositionsAreIgnored) {
    MSFlexGrid1.SetTopRow(3);
    MSFlexGrid1.SetTopRow(7);
    MSFlexGrid1.SetTopRow(0);  // a fixed row is never the top row
    EXPECT_EQ(MSFlexGrid1.TopRow(), 3);
    MSFlexGrid1.SetRow(2);
    MSFlexGrid1.SetRow(-1);
    MSFlexGrid1.SetCol(0);
    MSFlexGrid1.SetCol(3);
    EXPECT_EQ(MSFlexGrid1.Row(), 2);
    EXPECT_EQ(MSFlexGrid1.Col(), 0);
    MSFlexGrid1.SetTextMatrix(9, 0, u"lost");
    MSFlexGrid1.SetColWidth(5, 100);
    EXPECT_EQ(MSFlexGrid1.TextMatrix(9, 0), u"");
    EXPECT_EQ(MSFlexGrid1.ColWidth(5), 0);
}

TEST_F(GridTest, SelectionRangeAcrossAllColumns) {
    MSFlexGrid1.SetRow(1);
    MSFlexGrid1.SetCol(0);
    // The range runs from the current column to this one, so columns 0 to 2 of row 1 are selected.
    MSFlexGrid1.SetColSel(2);
    EXPECT_TRUE(MSFlexGrid1.IsSelected(1, 2));
    EXPECT_FALSE(MSFlexGrid1.IsSelected(2, 0));
    MSFlexGrid1.SetRow(4);  // a new current cell collapses the range
    EXPECT_FALSE(MSFlexGrid1.IsSelected(4, 2));
    EXPECT_TRUE(MSFlexGrid1.IsSelected(4, 0));
}

TEST_F(GridTest, MouseEventsCarryTheCellUnderThePointer) {
    std::vector<std::string> log;
    // The handler asks for the cell while the event is running. MouseRow can name the header, row
    // 0.
    MSFlexGrid1.onMouseUp = [&](int button, int shift, int, int) {
        log.push_back(std::to_string(button) + "/" + std::to_string(shift) + " at " + std::to_string(MSFlexGrid1.MouseRow()) +
                      "," + std::to_string(MSFlexGrid1.MouseCol()));
    };
    MSFlexGrid1.onDblClick = [&] { log.push_back("dbl row " + std::to_string(MSFlexGrid1.Row())); };
    MSFlexGrid1.onGotFocus = [&] { log.push_back("focus"); };
    form.Show();  // the only control that takes the focus gets it
    headless.driver.ReleaseMouseOver(MSFlexGrid1, 0, 1, kLeftButton);
    headless.driver.ReleaseMouseOver(MSFlexGrid1, 3, 2, kRightButton, kShiftMask);
    headless.driver.DoubleClickCell(MSFlexGrid1, 5, 1);
    // A double click is logged as release, double click, release. Row() is already 5 in the middle
    // event, so the current cell has moved before onDblClick runs.
    const std::vector<std::string> expected{"focus", "1/0 at 0,1", "2/1 at 3,2", "1/0 at 5,1", "dbl row 5", "1/0 at 5,1"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(MSFlexGrid1.Col(), 1);
}

}  // namespace
