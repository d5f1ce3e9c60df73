#pragma once

// The grid control model (the design's MSFlexGrid): cells with text and
// per-cell colours, fixed header rows, column widths and alignments, the
// current cell and selection, the first visible row, sorting, and redraw
// control with a count of repaints.
//
// Painting: while Redraw is on, every change paints at once. While it is
// off, changes only mark the grid; turning it on again asks for one paint,
// made by Refresh() or when the shell returns to its event loop
// (FlushPaint). So a bulk change framed by Redraw off/on shows as one paint.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/forms.h"

namespace platform {

// Cell alignments, numbered as the grid control numbers them.
enum class GridAlignment {
    LeftTop = 0, LeftCenter = 1, LeftBottom = 2,
    CenterTop = 3, CenterCenter = 4, CenterBottom = 5,
    RightTop = 6, RightCenter = 7, RightBottom = 8,
    General = 9,  // text left, numbers right
};

// Sort orders. Generic: cells that are numbers compare as numbers and come
// before other cells, which compare as text.
enum class GridSort { GenericAscending = 1, GenericDescending = 2 };

// How a user's click selects: one cell, or the whole row.
enum class GridSelectionMode { Free = 0, ByRow = 1 };

class Grid : public Control {
public:
    Grid(Form& form, std::u16string name, int rows = 2, int cols = 2);

    // Size. Cells keep their text and colours when the grid grows or shrinks.
    int Rows() const { return static_cast<int>(cells_.size()); }
    void SetRows(int rows);
    int Cols() const { return cols_; }
    void SetCols(int cols);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int rows);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int cols);

    // Cell text; out-of-range cells read empty and ignore writes.
    std::u16string TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, std::u16string text);
    // The current cell's text.
    std::u16string Text() const { return TextMatrix(row_, col_); }
    void SetText(std::u16string text) { SetTextMatrix(row_, col_, std::move(text)); }

    // Per-cell colours: the cell's own colour, or the grid's (fixed) colour
    // when none is set. Out-of-range cells are ignored.
    Color CellBackColor(int row, int col) const;
    Color CellForeColor(int row, int col) const;
    void SetCellBackColor(int row, int col, Color color);
    void SetCellForeColor(int row, int col, Color color);
    // Colours of the selected cells and of the fixed rows.
    Color BackColorSel() const { return backColorSel_; }
    void SetBackColorSel(Color color);
    Color ForeColorSel() const { return foreColorSel_; }
    void SetForeColorSel(Color color);
    Color BackColorFixed() const { return backColorFixed_; }
    void SetBackColorFixed(Color color);
    bool FocusRect() const { return focusRect_; }
    void SetFocusRect(bool shown);

    // Column width in twips (0 hides the column) and alignment; out-of-range
    // columns read 0 / General and ignore writes.
    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);
    GridAlignment ColAlignment(int col) const;
    void SetColAlignment(int col, GridAlignment alignment);
    int RowHeight() const { return rowHeight_; }

    // The current cell; setting it also collapses the selection onto it.
    // Out-of-range values are ignored.
    int Row() const { return row_; }
    int Col() const { return col_; }
    void SetRow(int row);
    void SetCol(int col);
    // The other corner of the selection range.
    int RowSel() const { return rowSel_; }
    int ColSel() const { return colSel_; }
    void SetRowSel(int row);
    void SetColSel(int col);
    // Whether the cell lies in the range between (Row, Col) and (RowSel, ColSel).
    bool IsSelected(int row, int col) const;
    GridSelectionMode SelectionMode() const { return selectionMode_; }
    void SetSelectionMode(GridSelectionMode mode) { selectionMode_ = mode; }

    // First visible data row; out-of-range values are ignored.
    int TopRow() const { return topRow_; }
    void SetTopRow(int row);

    // Sorts the non-fixed rows by one column; whole rows move, with their
    // colours. Stable, so equal cells keep their order.
    void Sort(int col, GridSort order);

    bool Redraw() const { return redraw_; }
    void SetRedraw(bool redraw);
    // Paints now when redrawing is on.
    void Refresh();
    // Paints made so far (each tells the renderer Property::Repaint).
    std::size_t RepaintCount() const { return repaints_; }
    // The shell's event loop: makes a paint that was asked for.
    void FlushPaint();

    // The cell under the mouse at its last event; -1 outside the cells.
    int MouseRow() const { return mouseRow_; }
    int MouseCol() const { return mouseCol_; }

    // Native input, with the cell the shell found under the pointer.
    void DispatchMouseDownAt(int button, int shift, int x, int y, int row, int col);
    void DispatchMouseUpAt(int button, int shift, int x, int y, int row, int col);
    void DispatchMouseMoveAt(int row, int col);
    // The user clicked a cell: it becomes current (its row in ByRow mode), then Click.
    void UserSelectCell(int row, int col);
    // The user moved the current cell with the keys: it becomes current (its
    // row in ByRow mode) and the selection follows; no Click.
    void UserMoveCell(int row, int col);
    // The user dragged a column border or scrolled.
    void UserColWidth(int col, int twips);
    void UserTopRow(int row);

protected:
    // Colours, font, size and visibility repaint as cell changes do.
    void Changed(Property property) override;

private:
    struct Cell {
        std::u16string text;
        std::optional<Color> back;
        std::optional<Color> fore;
    };
    bool InRange(int row, int col) const;
    // Stores a new value and repaints (or marks) when it differs.
    template <class T, class U>
    void Assign(T& field, const U& value) {
        if (field == value) return;
        field = value;
        Touch();
    }
    void Touch();
    void Paint();
    void ApplyColWidth(int col, int twips, bool notify);

    std::vector<std::vector<Cell>> cells_;
    int cols_ = 0;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    std::vector<int> colWidths_;
    std::vector<GridAlignment> colAlignments_;
    int rowHeight_ = 240;
    int row_ = 1, col_ = 1, rowSel_ = 1, colSel_ = 1;
    int topRow_ = 1;
    GridSelectionMode selectionMode_ = GridSelectionMode::Free;
    Color backColorSel_ = kSystemHighlight;
    Color foreColorSel_ = kSystemHighlightText;
    Color backColorFixed_ = kSystemButtonFace;
    bool focusRect_ = true;
    bool redraw_ = true;
    bool dirty_ = false;
    bool paintPending_ = false;
    std::size_t repaints_ = 0;
    int mouseRow_ = -1, mouseCol_ = -1;
};

}  // namespace platform
