/*
 * Keeps the state of a grid control: rows of cells, column widths and alignments, the selection,
 * and the first scrolled row. Setters drop bad or unchanged values for the most part, store the
 * rest, notify the matching property and end in Touch, which either paints or, with redraw off,
 * records that a paint is owed. The User and Dispatch methods take in what happened on screen; of
 * these, the width and scroll ones store the value without notifying or painting. Column arrays
 * and every row in cells_ must stay cols_ long, since a range check against cols_ is the sole
 * guard before indexing.
 */
#include "platform/grid.h"

#include <algorithm>
#include <utility>

#include "common/text.h"

namespace platform {

namespace {

constexpr int kDefaultColWidth = 960;

}  // namespace

Grid::Grid(Form& form, std::u16string name, int rows, int cols) : Control(form, ControlKind::Grid, std::move(name)) {
    SetCols(std::max(0, cols));
    SetRows(std::max(0, rows));
    SetBackColor(kSystemWindowBackground);
    SetForeColor(kSystemWindowText);
    repaints_ = 0;  // setting up is no paint anyone saw
}

bool Grid::InRange(int row, int col) const { return row >= 0 && row < Rows() && col >= 0 && col < cols_; }

void Grid::SetRows(int rows) {
    // The count cannot drop below the fixed rows, so shrinking further means lowering the fixed
    // rows first.
    if (rows < 0 || rows < fixedRows_ || rows == Rows()) return;
    cells_.resize(static_cast<std::size_t>(rows), std::vector<Cell>(static_cast<std::size_t>(cols_)));
    // With no rows left, last is 0 rather than -1, so the selection indices stay non-negative and
    // InRange does the rejecting.
    const int last = std::max(0, rows - 1);
    row_ = std::min(row_, last);
    rowSel_ = std::min(rowSel_, last);
    // The lower bound is capped at last because std::clamp needs low <= high. With 1 row that is
    // also fixed, last is 0 and the bounds become 0 and 0 instead of 1 and 0.
    topRow_ = std::clamp(topRow_, std::min(fixedRows_, last), last);
    Notify(Property::Layout);
    Touch();
}

void Grid::SetCols(int cols) {
    if (cols < 0 || cols < fixedCols_ || cols == cols_) return;
    cols_ = cols;
    // Existing rows are resized here, while rows added later by SetRows are built at the current
    // cols_.
    for (auto& row : cells_) row.resize(static_cast<std::size_t>(cols));
    colWidths_.resize(static_cast<std::size_t>(cols), kDefaultColWidth);
    colAlignments_.resize(static_cast<std::size_t>(cols), GridAlignment::General);
    const int last = std::max(0, cols - 1);
    col_ = std::min(col_, last);
    colSel_ = std::min(colSel_, last);
    Notify(Property::Layout);
    Touch();
}

void Grid::SetFixedRows(int rows) {
    if (rows < 0 || rows > Rows() || rows == fixedRows_) return;
    fixedRows_ = rows;
    // Scrolling starts below the fixed rows, so the top row is pushed down past them. When all
    // rows are fixed there is no such row and it stays put.
    if (topRow_ < fixedRows_ && fixedRows_ < Rows()) topRow_ = fixedRows_;
    Notify(Property::Layout);
    Touch();
}

void Grid::SetFixedCols(int cols) {
    if (cols < 0 || cols > cols_ || cols == fixedCols_) return;
    fixedCols_ = cols;
    Notify(Property::Layout);
    Touch();
}

std::u16string Grid::TextMatrix(int row, int col) const {
    if (!InRange(row, col)) return {};
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)].text;
}

void Grid::SetTextMatrix(int row, int col, std::u16string text) {
    if (!InRange(row, col)) return;
    auto& cell = cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    if (cell.text == text) return;
    cell.text = std::move(text);
    Touch();
}

Color Grid::CellBackColor(int row, int col) const {
    if (!InRange(row, col)) return BackColor();
    const auto& cell = cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    // The cell's own colour wins, then the fixed colour for heading rows and columns, then the
    // control's background.
    if (cell.back) return *cell.back;
    return (row < fixedRows_ || col < fixedCols_) ? backColorFixed_ : BackColor();
}

Color Grid::CellForeColor(int row, int col) const {
    if (!InRange(row, col)) return ForeColor();
    const auto& cell = cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    return cell.fore ? *cell.fore : ForeColor();
}

void Grid::SetCellBackColor(int row, int col, Color color) {
    if (!InRange(row, col)) return;
    auto& cell = cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    Assign(cell.back, color);
}

void Grid::SetCellForeColor(int row, int col, Color color) {
    if (!InRange(row, col)) return;
    auto& cell = cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    Assign(cell.fore, color);
}

void Grid::SetBackColorSel(Color color) { Assign(backColorSel_, color); }

void Grid::SetForeColorSel(Color color) { Assign(foreColorSel_, color); }

void Grid::SetBackColorFixed(Color color) { Assign(backColorFixed_, color); }

void Grid::SetFocusRect(bool shown) { Assign(focusRect_, shown); }

int Grid::ColWidth(int col) const {
    if (col < 0 || col >= cols_) return 0;
    return colWidths_[static_cast<std::size_t>(col)];
}

void Grid::SetColWidth(int col, int twips) { ApplyColWidth(col, twips, true); }

void Grid::UserColWidth(int col, int twips) { ApplyColWidth(col, twips, false); }

void Grid::ApplyColWidth(int col, int twips, bool notify) {
    if (col < 0 || col >= cols_ || twips < 0) return;
    auto& width = colWidths_[static_cast<std::size_t>(col)];
    if (width == twips) return;
    width = twips;
    // A width set by the user is stored without a layout notice or repaint; one set by code gets
    // both.
    if (!notify) return;
    Notify(Property::Layout);
    Touch();
}

GridAlignment Grid::ColAlignment(int col) const {
    if (col < 0 || col >= cols_) return GridAlignment::General;
    return colAlignments_[static_cast<std::size_t>(col)];
}

void Grid::SetColAlignment(int col, GridAlignment alignment) {
    if (col < 0 || col >= cols_) return;
    auto& current = colAlignments_[static_cast<std::size_t>(col)];
    if (current == alignment) return;
    current = alignment;
    Notify(Property::Layout);
    Touch();
}

void Grid::SetRow(int row) {
    if (row < 0 || row >= Rows()) return;
    // Moving the row collapses the selection to one cell, so a range has to be set afterwards
    // through SetRowSel and SetColSel. There is no early return for an unchanged row, as the call
    // still has to collapse a range.
    row_ = rowSel_ = row;
    colSel_ = col_;
    Notify(Property::Selection);
    Touch();
}

void Grid::SetCol(int col) {
    if (col < 0 || col >= cols_) return;
    col_ = colSel_ = col;
    rowSel_ = row_;
    Notify(Property::Selection);
    Touch();
}

void Grid::SetRowSel(int row) {
    if (row < 0 || row >= Rows() || row == rowSel_) return;
    rowSel_ = row;
    Notify(Property::Selection);
    Touch();
}

void Grid::SetColSel(int col) {
    if (col < 0 || col >= cols_ || col == colSel_) return;
    colSel_ = col;
    Notify(Property::Selection);
    Touch();
}

bool Grid::IsSelected(int row, int col) const {
    // The selection end may lie before its start, hence min and max: row_ 5 with rowSel_ 2 covers
    // rows 2 to 5.
    return row >= std::min(row_, rowSel_) && row <= std::max(row_, rowSel_) && col >= std::min(col_, colSel_) &&
           col <= std::max(col_, colSel_);
}

void Grid::SetTopRow(int row) {
    if (row < fixedRows_ || row >= Rows() || row == topRow_) return;
    topRow_ = row;
    Notify(Property::TopRow);
    Touch();
}

void Grid::UserTopRow(int row) {
    if (row < fixedRows_ || row >= Rows()) return;
    topRow_ = row;
}

// Sorts the rows below the fixed ones by one column. Whole rows move, so cell colours travel with
// their text, while the selection keeps its row numbers and may end up on other data.
void Grid::Sort(int col, GridSort order) {
    if (col < 0 || col >= cols_ || fixedRows_ >= Rows()) return;
    const bool descending = order == GridSort::GenericDescending;
    struct Keyed {
        std::optional<double> number;
        std::u16string text;
        std::vector<Cell> row;
    };
    std::vector<Keyed> rows;
    for (std::size_t r = static_cast<std::size_t>(fixedRows_); r < cells_.size(); ++r) {
        const std::u16string& text = cells_[r][static_cast<std::size_t>(col)].text;
        // Braced initialisers run left to right, so the key and the text copy are taken before the
        // row that text refers to is moved away.
        rows.push_back(Keyed{common::ToDouble(text), text, std::move(cells_[r])});
    }
    // Numbers precede text in both directions: 10, abc, 9 gives 9, 10, abc ascending and 10, 9,
    // abc descending. Equal keys keep their earlier order.
    std::stable_sort(rows.begin(), rows.end(), [descending](const Keyed& a, const Keyed& b) {
        if (a.number.has_value() != b.number.has_value()) return a.number.has_value();  // numbers first
        if (a.number) return descending ? *a.number > *b.number : *a.number < *b.number;
        return descending ? a.text > b.text : a.text < b.text;
    });
    std::size_t r = static_cast<std::size_t>(fixedRows_);
    for (auto& keyed : rows) cells_[r++] = std::move(keyed.row);
    Touch();
}

void Grid::SetRedraw(bool redraw) {
    if (redraw_ == redraw) return;
    redraw_ = redraw;
    if (redraw && dirty_) {
        dirty_ = false;
        // Changes made while redraw was off are merged into one paint, which waits for FlushPaint
        // or the next direct paint.
        paintPending_ = true;
    }
}

void Grid::Refresh() {
    if (redraw_) Paint();
}

void Grid::FlushPaint() {
    if (paintPending_) Paint();
}

void Grid::Touch() {
    if (redraw_) {
        Paint();
    } else {
        dirty_ = true;
    }
}

void Grid::Paint() {
    ++repaints_;
    paintPending_ = false;
    dirty_ = false;
    Notify(Property::Repaint);
}

void Grid::Changed(Property property) {
    switch (property) {
    case Property::Colors:
    case Property::Font:
    case Property::Bounds:
    case Property::Visible:
    case Property::Enabled:
        Touch();
        break;
    // Layout, selection and top row changes need nothing here, because their setters call Touch
    // themselves.
    default:
        break;
    }
}

void Grid::DispatchMouseDownAt(int button, int shift, int x, int y, int row, int col) {
    // The cell is stored before dispatching so that code run by the event reads the cell it
    // belongs to.
    mouseRow_ = row;
    mouseCol_ = col;
    DispatchMouseDown(button, shift, x, y);
}

void Grid::DispatchMouseUpAt(int button, int shift, int x, int y, int row, int col) {
    mouseRow_ = row;
    mouseCol_ = col;
    DispatchMouseUp(button, shift, x, y);
}

void Grid::DispatchMouseMoveAt(int row, int col) {
    mouseRow_ = row;
    mouseCol_ = col;
}

void Grid::UserSelectCell(int row, int col) {
    if (!InRange(row, col) || !Enabled()) return;
    if (row >= fixedRows_ && col >= fixedCols_) {
        row_ = rowSel_ = row;
        if (selectionMode_ == GridSelectionMode::ByRow) {
            col_ = fixedCols_;
            colSel_ = cols_ - 1;
        } else {
            col_ = colSel_ = col;
        }
        Touch();
    }
    // Clicks on fixed cells also arrive here, though they leave the selection alone. Running last
    // lets the handler see the new selection.
    if (onClick) onClick();
}

void Grid::UserMoveCell(int row, int col) {
    if (!InRange(row, col) || !Enabled() || row < fixedRows_ || col < fixedCols_) return;
    // A row selection keeps its column span as it moves.
    const bool spansRow = selectionMode_ == GridSelectionMode::ByRow || (colSel_ != col_ && rowSel_ == row_);
    // spansRow has to be worked out before this line, which makes rowSel_ equal row_. With columns
    // 1 to 4 selected in row 3, moving to row 4 keeps 1 to 4 and ignores col; a selection over
    // several rows collapses to the target cell.
    row_ = rowSel_ = row;
    if (selectionMode_ == GridSelectionMode::ByRow) {
        col_ = fixedCols_;
        colSel_ = cols_ - 1;
    } else if (!spansRow) {
        col_ = colSel_ = col;
    }
    Touch();
}

}  // namespace platform
