// The grid control: cell geometry from twips, one invalidation per paint
// the model makes, and mouse, scroll and keys turned into model calls.

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/grid.h"
#include "platform/win32/window_services.h"
#include "platform/win32/grid.h"
#include "platform/win32/grid_geometry.h"
#include "platform/win32/shell.h"
#include "tests/platform/win32/win32_test_support.h"

namespace {

using namespace platform;
using platform::win32::Dpi;
using platform::win32::GridGeometry;
using platform::win32::Win32Shell;

// The grid is a member, so it already exists when this constructor sizes it. Its height is six
// rows of 240 twips, the header and five data rows, of 26 in all; the rest have to be scrolled to.
struct GridForm : Form {
    explicit GridForm(platform::Shell& shell) : Form(shell, u"frmGrid") {
        Move(0, 0, 9000, 6000);
        MSFlexGrid1.Move(150, 150, 6000, 240 * 6);
        for (int col = 0; col < 4; ++col) MSFlexGrid1.SetColWidth(col, 1200);
        MSFlexGrid1.SetColWidth(2, 0);  // hidden
        MSFlexGrid1.SetSelectionMode(GridSelectionMode::ByRow);
    }
    Grid MSFlexGrid1{*this, u"MSFlexGrid1", 26, 4};
};

TEST(GridGeometryTest, ColumnsRowsAndHitsFollowTwipsAndTheTopRow) {
    Win32Shell shell;
    GridForm form(shell);
    Grid& grid = form.MSFlexGrid1;
    // Scrolled so that a row's number and its place on the screen differ; otherwise mixing the two
    // up would go unnoticed.
    grid.SetTopRow(5);
    const Dpi dpi{96, 96};
    const GridGeometry geometry(grid, dpi);
    EXPECT_EQ(geometry.RowHeight(), 16);  // 240 twips at 15 twips a pixel
    // 1200 twips at 15 twips a pixel are 80 pixels. The hidden column adds nothing, so column 3
    // starts at 160 and the three visible columns end at 240.
    EXPECT_EQ(geometry.ColLeft(1), 80);
    EXPECT_EQ(geometry.ColWidth(2), 0);
    EXPECT_EQ(geometry.ColLeft(3), 160);
    EXPECT_EQ(geometry.TotalWidth(), 240);
    // The header stays on top; data rows start at the top row.
    EXPECT_EQ(geometry.RowAtBand(0), 0);
    EXPECT_EQ(geometry.RowAtBand(1), 5);
    EXPECT_EQ(geometry.RowTop(5), 16);
    // Row 4 is scrolled out above the top row, so it has no place and gives -1.
    EXPECT_EQ(geometry.RowTop(4), -1);
    // 96 pixels hold six bands of 16, and the header takes one. With five data rows in view the
    // last top row is 26 - 5 = 21, which shows rows 21 to 25.
    EXPECT_EQ(geometry.VisibleDataRows(96), 5);
    EXPECT_EQ(geometry.MaxTopRow(96), 21);

    struct Hit {
        int x, y, row, col;
    };
    // At (165, 40) the x lies past 160, in column 3, and the y lies in band 2, which is row 6 when
    // row 5 is on top. A point beyond the last column or left of the first gives -1 for both row
    // and column.
    for (const Hit& hit : std::vector<Hit>{{5, 5, 0, 0}, {85, 20, 5, 1}, {165, 40, 6, 3}, {245, 20, -1, -1}, {-1, 5, -1, -1}}) {
        int row = 0, col = 0;
        geometry.HitTest(hit.x, hit.y, row, col);
        EXPECT_EQ(row, hit.row) << hit.x << "," << hit.y;
        EXPECT_EQ(col, hit.col) << hit.x << "," << hit.y;
    }
    // The border between column 1 and the hidden column 2 belongs to column 1.
    EXPECT_EQ(geometry.ColumnBorderAt(160), 1);
    // The middle of a column is no border.
    EXPECT_EQ(geometry.ColumnBorderAt(120), -1);
    // DPI scaling: 144 dpi makes 10 twips a pixel.
    EXPECT_EQ(GridGeometry(grid, Dpi{144, 144}).ColLeft(1), 120);
}

class GridViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The form is shown first, because the tests need the grid's real window and its view.
        form.Show();
        view = shell.GridViewOf(grid);
        ASSERT_NE(view, nullptr);
        window = view->Window();
        grid.onClick = [this] { events.push_back("Click"); };
        grid.onDblClick = [this] { events.push_back("DblClick"); };
        grid.onMouseDown = [this](int button, int, int, int) { events.push_back("Down" + std::to_string(button)); };
        // The cell is read inside the handler, so the list also proves that the grid knew the
        // mouse's cell before it raised the event.
        grid.onMouseUp = [this](int button, int, int, int) {
            events.push_back("Up" + std::to_string(button) + "@" + std::to_string(grid.MouseRow()) + "," + std::to_string(grid.MouseCol()));
        };
    }
    // The centre of a cell in the window's pixels.
    LPARAM At(int row, int col) {
        // The geometry is asked for anew at each call, so the point is right after scrolling or a
        // change of width too.
        const auto rect = view->Geometry().CellRect(row, col);
        return MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    }

    Win32Shell shell;
    GridForm form{shell};
    Grid& grid = form.MSFlexGrid1;
    platform::win32::GridView* view = nullptr;
    HWND window = nullptr;
    std::vector<std::string> events;
};

TEST_F(GridViewTest, ABulkChangeFramedByRedrawOffAndOnInvalidatesOnce) {
    // Showing the form has painted already, so only the difference from this count matters.
    const std::size_t before = view->InvalidateCount();
    grid.SetRedraw(false);
    // 25 rows of 4 cells with two changes each are 200 changes, and the new top row is one more.
    // All of them have to end in a single paint.
    for (int row = 1; row < 26; ++row) {
        for (int col = 0; col < 4; ++col) {
            grid.SetTextMatrix(row, col, u"R" + std::u16string(1, static_cast<char16_t>(u'A' + col)));
            grid.SetCellBackColor(row, col, RgbColor(0, 255, 0));
        }
    }
    grid.SetTopRow(3);
    EXPECT_EQ(view->InvalidateCount(), before);  // nothing painted while redraw is off
    grid.SetRedraw(true);
    // Refresh makes the pending paint at once and uses it up, so the count rises by one and not by
    // two.
    grid.Refresh();
    EXPECT_EQ(view->InvalidateCount(), before + 1);
    // A paint the model only asked for is made when the loop next runs.
    grid.SetRedraw(false);
    grid.SetTextMatrix(1, 1, u"x");
    grid.SetRedraw(true);
    EXPECT_EQ(view->InvalidateCount(), before + 1);
    shell.DoEvents();
    EXPECT_EQ(view->InvalidateCount(), before + 2);
    // With redraw on, each change paints.
    grid.SetTextMatrix(1, 1, u"y");
    EXPECT_EQ(view->InvalidateCount(), before + 3);
}

TEST_F(GridViewTest, CellsArePaintedWithTheirOwnTheSelectionAndTheFixedColours) {
    grid.SetFocusRect(false);
    grid.SetCellBackColor(4, 1, RgbColor(0, 255, 0));
    grid.SetCellBackColor(4, 3, RgbColor(0xFF, 0xFF, 0xB3));
    grid.SetBackColorFixed(RgbColor(0x80, 0x80, 0xFF));
    // In row selection mode the current row, out to column 3, is the selection. Rows 4 and 5 are
    // outside it and show the cells' own colours and the default.
    grid.SetRow(2);
    grid.SetColSel(3);
    RECT client;
    GetClientRect(window, &client);
    HDC screen = GetDC(window);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // The grid draws into a bitmap in memory, so windows lying over it cannot change the pixels
    // that are read.
    SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    // A point inside a cell away from its text and grid lines.
    auto colourAt = [&](int row, int col) {
        const auto rect = view->Geometry().CellRect(row, col);
        return GetPixel(memory, rect.right - 4, rect.top + 3);
    };
    EXPECT_EQ(colourAt(4, 1), RGB(0, 255, 0));
    EXPECT_EQ(colourAt(4, 3), RGB(0xFF, 0xFF, 0xB3));
    EXPECT_EQ(colourAt(2, 1), GetSysColor(COLOR_HIGHLIGHT));  // the selected row
    EXPECT_EQ(colourAt(2, 3), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(colourAt(5, 1), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(colourAt(0, 1), RGB(0x80, 0x80, 0xFF));  // the header row
    EXPECT_EQ(colourAt(3, 0), RGB(0x80, 0x80, 0xFF));  // the fixed column
    // A bitmap cannot be deleted properly while it is selected in a device context, so the old one
    // goes back first.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
}

TEST_F(GridViewTest, AClickSelectsTheRowOnReleaseThenClicks) {
    // The press alone raises only the mouse-down event. The row is checked after the release,
    // which also raises the click, last of all.
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, At(3, 1));
    SendMessageW(window, WM_LBUTTONUP, 0, At(3, 1));
    EXPECT_EQ(events, (std::vector<std::string>{"Down1", "Up1@3,1", "Click"}));
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_TRUE(grid.IsSelected(3, 3));  // the whole row in row selection mode
    EXPECT_EQ(GetFocus(), window);
    EXPECT_EQ(form.ActiveControl(), &grid);
}

TEST_F(GridViewTest, DoubleClickAndRightAndHeaderReleasesReachTheModel) {
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, At(2, 0));
    SendMessageW(window, WM_LBUTTONUP, 0, At(2, 0));
    // Windows sends the second press of a double click as WM_LBUTTONDBLCLK in place of
    // WM_LBUTTONDOWN. So there is no second "Down1", and the release after it raises no second
    // "Click".
    SendMessageW(window, WM_LBUTTONDBLCLK, MK_LBUTTON, At(2, 0));
    SendMessageW(window, WM_LBUTTONUP, 0, At(2, 0));
    EXPECT_EQ(events, (std::vector<std::string>{"Down1", "Up1@2,0", "Click", "DblClick", "Up1@2,0"}));
    events.clear();
    const int row = grid.Row();
    SendMessageW(window, WM_RBUTTONDOWN, MK_RBUTTON, At(4, 3));
    SendMessageW(window, WM_RBUTTONUP, 0, At(4, 3));
    EXPECT_EQ(events, (std::vector<std::string>{"Down2", "Up2@4,3"}));
    EXPECT_EQ(grid.Row(), row);  // the right button selects nothing
    events.clear();
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, At(0, 1));
    SendMessageW(window, WM_LBUTTONUP, 0, At(0, 1));
    EXPECT_EQ(events, (std::vector<std::string>{"Down1", "Up1@0,1", "Click"}));
    EXPECT_EQ(grid.Row(), row);  // the header row is no data row
}

TEST_F(GridViewTest, AMouseUpHandlerMayUnloadTheForm) {
    // The handler destroys the grid's window while that window is still handling the release.
    // After the handler returns, the view must not touch the grid or raise the click.
    grid.onMouseUp = [this](int, int, int, int) { form.Unload(); };
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, At(3, 1));
    SendMessageW(window, WM_LBUTTONUP, 0, At(3, 1));
    EXPECT_FALSE(form.IsLoaded());
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(std::count(events.begin(), events.end(), "Click"), 0);  // no click on a grid that is gone
    shell.DoEvents();
}

TEST_F(GridViewTest, DraggingAHeaderBorderSetsTheColumnWidth) {
    const auto geometry = view->Geometry();
    // The right edge of column 0. A press in the header row there takes hold of the border and not
    // of a cell.
    const int border = geometry.ColLeft(0) + geometry.ColWidth(0);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(border, 4));
    SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(border + 20, 4));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(border + 20, 4));
    const auto dpi = platform::win32::DpiOfWindow(window);
    // The drag is in pixels and the model keeps twips, so the new width is converted at the
    // window's own DPI. At 96 DPI, 80 + 20 pixels become 1500 twips.
    EXPECT_EQ(grid.ColWidth(0), dpi.ToTwipsX(geometry.ColWidth(0) + 20));
    // The release is at the new right edge of column 0, which is the first pixel of column 1.
    EXPECT_EQ(events.back(), "Up1@0,1");  // released over the header: the layout pass can follow
    EXPECT_EQ(std::count(events.begin(), events.end(), "Click"), 0);
}

TEST_F(GridViewTest, ScrollBarAndKeysMoveTheTopRowAndTheCurrentRow) {
    SendMessageW(window, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(grid.TopRow(), 2);
    SendMessageW(window, WM_VSCROLL, SB_LINEUP, 0);
    SendMessageW(window, WM_VSCROLL, SB_LINEUP, 0);  // past the first row: ignored
    EXPECT_EQ(grid.TopRow(), 1);
    SendMessageW(window, WM_VSCROLL, SB_BOTTOM, 0);
    // The furthest top row depends on how many rows fit, so it is worked out from the window's
    // real height.
    EXPECT_EQ(grid.TopRow(), view->Geometry().MaxTopRow([&] {
        RECT client;
        GetClientRect(window, &client);
        return static_cast<int>(client.bottom);
    }()));

    grid.SetRow(1);
    SetFocus(window);
    // Posted, so the key takes the way of a real one through the shell's message loop, which
    // PumpUntil runs.
    PostMessageW(window, WM_KEYDOWN, VK_DOWN, platform::win32::testing::KeyData(VK_DOWN));
    EXPECT_TRUE(platform::win32::testing::PumpUntil(shell, [&] { return grid.Row() == 2; }));
    EXPECT_EQ(std::count(events.begin(), events.end(), "Click"), 0);  // a key move is no click
}

TEST_F(GridViewTest, TheWheelGoesUpToTheFormsHook) {
    platform::win32::Win32WindowServices services;
    std::vector<int> deltas;
    // The hook sits on the form's window and the wheel message is sent to the grid, so the hook
    // sees it only if the grid passes it up to its parent.
    ASSERT_TRUE(services.InstallMessageHook(shell.WindowOf(form), [&](const WindowMessage& message) -> std::optional<std::int64_t> {
        if (message.kind == WindowMessage::Kind::MouseWheel) deltas.push_back(message.wheelDelta);
        return std::nullopt;
    }));
    // The distance is a signed number in the high word; a negative one means the wheel was turned
    // towards the user.
    SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
    EXPECT_EQ(deltas, std::vector<int>{-WHEEL_DELTA});
    EXPECT_EQ(grid.TopRow(), 1);  // the grid does not scroll by itself
    // Removed here because the handler refers to the local list, while the form lives on after the
    // test body.
    services.RemoveMessageHook(shell.WindowOf(form));
}

}  // namespace
