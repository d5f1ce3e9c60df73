/*
 * Converts a grid's sizes to pixels once, in the constructor, and then maps between cells and
 * points. The object is a snapshot: after the model or the DPI changes, a new one is needed. Rows
 * go through bands, equal strips counted from the window's top.
 */
#include "platform/win32/grid_geometry.h"

#include <algorithm>

namespace platform::win32 {

// Row height is at least 1 because later methods divide by it. Widths 50, 0 and 30 give left edges
// 0, 50 and 50.
GridGeometry::GridGeometry(const Grid& grid, const Dpi& dpi)
    : rowHeight_(std::max(1, dpi.ToPixelsY(grid.RowHeight()))),
      rows_(grid.Rows()),
      fixedRows_(grid.FixedRows()),
      topRow_(std::max(grid.TopRow(), grid.FixedRows())) {
    int left = 0;
    for (int col = 0; col < grid.Cols(); ++col) {
        const int width = std::max(0, dpi.ToPixelsX(grid.ColWidth(col)));
        lefts_.push_back(left);
        widths_.push_back(width);
        left += width;
    }
}

int GridGeometry::ColLeft(int col) const {
    if (col < 0 || col >= static_cast<int>(lefts_.size())) return 0;
    return lefts_[static_cast<std::size_t>(col)];
}

int GridGeometry::ColWidth(int col) const {
    if (col < 0 || col >= static_cast<int>(widths_.size())) return 0;
    return widths_[static_cast<std::size_t>(col)];
}

int GridGeometry::TotalWidth() const { return widths_.empty() ? 0 : lefts_.back() + widths_.back(); }

// With 1 fixed row and top row 10, band 0 is row 0 and band 3 is row 12.
int GridGeometry::RowAtBand(int band) const {
    if (band < 0) return -1;
    if (band < fixedRows_) return band < rows_ ? band : -1;
    const int row = topRow_ + (band - fixedRows_);
    return row < rows_ ? row : -1;
}

// Inverse of RowAtBand. Rows below the window's bottom still get a position, as the height is
// unknown here.
int GridGeometry::RowTop(int row) const {
    if (row < 0 || row >= rows_) return -1;
    if (row < fixedRows_) return row * rowHeight_;
    if (row < topRow_) return -1;
    return (fixedRows_ + row - topRow_) * rowHeight_;
}

int GridGeometry::VisibleDataRows(int height) const {
    return std::max(1, height / rowHeight_ - fixedRows_);
}

// For 100 rows and 17 visible ones this is 83.
int GridGeometry::MaxTopRow(int height) const {
    return std::max(fixedRows_, rows_ - VisibleDataRows(height));
}

void GridGeometry::HitTest(int x, int y, int& row, int& col) const {
    row = -1;
    col = -1;
    if (x < 0 || y < 0) return;
    row = RowAtBand(y / rowHeight_);
    for (std::size_t c = 0; c < widths_.size(); ++c) {
        if (widths_[c] > 0 && x >= lefts_[c] && x < lefts_[c] + widths_[c]) {
            col = static_cast<int>(c);
            break;
        }
    }
    // Callers get a complete cell or none, never half a hit.
    if (row < 0 || col < 0) row = col = -1;
}

int GridGeometry::ColumnBorderAt(int x, int slack) const {
    int found = -1;
    for (std::size_t c = 0; c < widths_.size(); ++c) {
        if (widths_[c] == 0) continue;  // a hidden column cannot be dragged open from here
        const int right = lefts_[c] + widths_[c];
        // The last match wins: with borders at 80 and 84 and x at 82, the second column is
        // returned, so a very narrow column can still be widened.
        if (x >= right - slack && x <= right + slack) found = static_cast<int>(c);
    }
    return found;
}

GridCellRect GridGeometry::CellRect(int row, int col) const {
    const int top = RowTop(row);
    if (top < 0) return {};
    return GridCellRect{ColLeft(col), top, ColLeft(col) + ColWidth(col), top + rowHeight_};
}

}  // namespace platform::win32
