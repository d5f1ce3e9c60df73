#pragma once

// Where the cells of a grid model lie in pixels: column edges from the
// widths in twips, the fixed rows at the top, the data rows from the first
// visible row on. Kept apart from the window so it is tested on its own.

#include <vector>

#include "platform/grid.h"
#include "platform/win32/units.h"

namespace platform::win32 {

struct GridCellRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class GridGeometry {
public:
    GridGeometry(const Grid& grid, const Dpi& dpi);

    int RowHeight() const { return rowHeight_; }
    // Left edge and width of a column in pixels (hidden columns are 0 wide).
    int ColLeft(int col) const;
    int ColWidth(int col) const;
    int TotalWidth() const;
    // The row painted at band `band` (0 = top of the window): the fixed rows,
    // then the data rows from the top row; -1 past the last row.
    int RowAtBand(int band) const;
    // Top pixel of a row, or -1 when it is not in view (above the top row).
    int RowTop(int row) const;
    // Data rows that fit wholly in a window `height` pixels high (at least 1).
    int VisibleDataRows(int height) const;
    // The highest top row that still fills the window.
    int MaxTopRow(int height) const;
    // The cell under a point; row and col -1 outside the cells.
    void HitTest(int x, int y, int& row, int& col) const;
    // The column whose right border lies within `slack` pixels of x; -1 when none.
    int ColumnBorderAt(int x, int slack = 3) const;
    GridCellRect CellRect(int row, int col) const;

private:
    std::vector<int> lefts_;
    std::vector<int> widths_;
    int rowHeight_ = 16;
    int rows_ = 0;
    int fixedRows_ = 0;
    int topRow_ = 0;
};

}  // namespace platform::win32
