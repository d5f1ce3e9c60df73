// The grid renderer: a table view over a copy of the grid model taken at
// each of the model's paints, so a bulk change framed by redraw off/on
// shows as one update and nothing in between.

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>

#include <optional>
#include <vector>

#include "common/text.h"
#include "platform/grid.h"
#include "platform/qt/form_window.h"

namespace platform::qt {

namespace {

struct GridCell {
    QString text;
    QColor back;
    QColor fore;
};

// One paint's copy of the grid. rows counts the header row too; cells holds rows × cols entries
// row by row, and alignments one per column.
struct GridPicture {
    bool focusRect = true;
    int rows = 0;
    int cols = 0;
    int headerRows = 0;  // the fixed row 0 shows as the table's header
    std::vector<GridCell> cells;  // rows × cols
    std::vector<GridAlignment> alignments;
    // With 5 columns, At(2, 3) is cells[13]. There is no range check; callers must pass a cell
    // inside the picture.
    const GridCell& At(int row, int col) const { return cells[static_cast<std::size_t>(row * cols + col)]; }
};

// General is decided cell by cell from the text, so one column can hold cells aligned to either
// side.
Qt::Alignment ToQtAlignment(GridAlignment alignment, const QString& text) {
    switch (alignment) {
    case GridAlignment::LeftTop: return Qt::AlignLeft | Qt::AlignTop;
    case GridAlignment::LeftCenter: return Qt::AlignLeft | Qt::AlignVCenter;
    case GridAlignment::LeftBottom: return Qt::AlignLeft | Qt::AlignBottom;
    case GridAlignment::CenterTop: return Qt::AlignHCenter | Qt::AlignTop;
    case GridAlignment::CenterCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case GridAlignment::CenterBottom: return Qt::AlignHCenter | Qt::AlignBottom;
    case GridAlignment::RightTop: return Qt::AlignRight | Qt::AlignTop;
    case GridAlignment::RightCenter: return Qt::AlignRight | Qt::AlignVCenter;
    case GridAlignment::RightBottom: return Qt::AlignRight | Qt::AlignBottom;
    case GridAlignment::General: break;
    }
    // General: numbers right, text left.
    const bool number = common::ToDouble(FromQString(text)).has_value();
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// Answers the view from the last picture and never asks the grid, so a redraw between two paints
// shows the old state. Table row r is picture row r + headerRows: with a header, table row 0 is
// grid row 1.
class GridTableModel : public QAbstractTableModel {
public:
    explicit GridTableModel(QObject* parent) : QAbstractTableModel(parent) {}

    // A changed shape needs a full reset, with beginResetModel() called while the old picture is
    // still in place. With the same shape, only the data is announced as changed, so the view
    // keeps its current cell and scroll position.
    void Show(GridPicture picture) {
        const bool reshaped = picture.rows != picture_.rows || picture.cols != picture_.cols || picture.headerRows != picture_.headerRows;
        if (reshaped) beginResetModel();
        picture_ = std::move(picture);
        if (reshaped) {
            endResetModel();
            return;
        }
        // An empty table has no valid corner indexes to announce.
        if (rowCount() > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
    const GridPicture& Picture() const { return picture_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        // Cells have no children; a valid parent must give 0, or the table would pass for a tree.
        return parent.isValid() ? 0 : picture_.rows - picture_.headerRows;
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : picture_.cols; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        const GridCell& cell = picture_.At(index.row() + picture_.headerRows, index.column());
        return CellData(cell, index.column(), role);
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // Only the horizontal header has content, taken from picture row 0; without a header row
        // that row belongs to the table itself.
        if (orientation != Qt::Horizontal || picture_.headerRows == 0 || section < 0 || section >= picture_.cols) return {};
        return CellData(picture_.At(0, section), section, role);
    }

private:
    QVariant CellData(const GridCell& cell, int col, int role) const {
        switch (role) {
        case Qt::DisplayRole: return cell.text;
        case Qt::BackgroundRole: return cell.back;
        case Qt::ForegroundRole: return cell.fore;
        case Qt::TextAlignmentRole:
            return static_cast<int>(ToQtAlignment(picture_.alignments[static_cast<std::size_t>(col)], cell.text));
        default: return {};
        }
    }

    GridPicture picture_;
};

// Draws the current cell without its focus frame when the grid has none.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(QObject* parent, const GridTableModel& model) : QStyledItemDelegate(parent), model_(model) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem plain(option);
        // Read at each draw from the current picture, so a change of the setting shows with the
        // next paint. The option is const, hence the copy.
        if (!model_.Picture().focusRect) plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
    }

private:
    const GridTableModel& model_;
};

// Connects the grid model with a table view. On Property::Repaint, Paint takes a picture, hands it
// to the table model and sets column widths, row height, current cell and scroll position.
// Scrolling, column dragging and cell moves by the user go back through the grid's User* calls,
// and mouse events through two event filters. Rows crossing this border are shifted by headerRows,
// as the grid counts the header row and the view does not.
class GridRenderer : public Renderer {
public:
    // The base is constructed first, so Widget() already returns the table view when view_ is set,
    // and view_ must be declared before model_, which takes it as parent. Table model and delegate
    // belong to the view and go with it.
    GridRenderer(Grid& grid, QWidget* parent, FormWindow& window)
        : Renderer(grid, new QTableView(parent), window), grid_(grid), view_(static_cast<QTableView*>(Widget())),
          model_(new GridTableModel(view_)) {
        view_->setModel(model_);
        view_->setItemDelegate(new CellDelegate(view_, *model_));
        view_->setSelectionMode(QAbstractItemView::NoSelection);  // the model's selection colours are painted per cell
        view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Scrolling by item makes the scroll bar's value a row number, which the TopRow
        // conversions here and in Paint rely on.
        view_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        view_->setWordWrap(false);
        view_->setCornerButtonEnabled(false);
        view_->setFocusPolicy(Qt::StrongFocus);
        view_->verticalHeader()->hide();
        view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // Without this the style's minimum section size would override small row heights; the same
        // goes for column widths below.
        view_->verticalHeader()->setMinimumSectionSize(1);
        QHeaderView* header = view_->horizontalHeader();
        header->setSectionResizeMode(QHeaderView::Interactive);
        header->setMinimumSectionSize(1);
        header->setHighlightSections(false);
        header->setSectionsClickable(false);
        header->setStretchLastSection(false);

        QObject::connect(header, &QHeaderView::sectionResized, Context(), [this](int col, int, int pixels) {
            // Paint resizes sections too, which raises this signal. Without the syncing_ test the
            // rounded pixel widths would be written back into the model as if the user had dragged
            // them.
            if (syncing_ || !Live()) return;
            grid_.UserColWidth(col, TwipsX(pixels));
        });
        QObject::connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, Context(), [this](int value) {
            if (syncing_ || !Live()) return;
            // With a header row, a scroll value of 4 means grid row 5.
            grid_.UserTopRow(value + model_->Picture().headerRows);
        });
        // setModel() gives the view a new selection model, so this connection has to come after
        // it.
        QObject::connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, Context(), [this](const QModelIndex& current) {
            if (syncing_ || !Live() || !current.isValid()) return;
            grid_.UserMoveCell(current.row() + model_->Picture().headerRows, current.column());
        });
        // Mouse events go to the viewports, not to the view or header around them, so the filters
        // sit there.
        view_->viewport()->installEventFilter(new EventTap(Context(), [this](QObject*, QEvent* event) { return CellMouse(event); }));
        header->viewport()->installEventFilter(new EventTap(Context(), [this](QObject*, QEvent* event) { return HeaderMouse(event); }));
    }

    void Update(Property property) override {
        switch (property) {
        case Property::Repaint:
            // Paint manages syncing_ itself, so the base Update is not needed around it.
            Paint();
            break;
        case Property::Layout:
        case Property::TopRow:
        case Property::Selection:
            break;  // shown by the paint the model makes next
        default:
            Renderer::Update(property);
            break;
        }
    }

protected:
    void ApplyContent() override { Paint(); }

private:
    GridPicture TakePicture() const {
        GridPicture picture;
        picture.focusRect = grid_.FocusRect();
        picture.rows = grid_.Rows();
        picture.cols = grid_.Cols();
        // At most one row becomes the header, however many are fixed. A second fixed row is an
        // ordinary table row, kept from selection colours by the test below.
        picture.headerRows = (grid_.FixedRows() >= 1 && picture.rows >= 1) ? 1 : 0;
        picture.cells.reserve(static_cast<std::size_t>(picture.rows * picture.cols));
        for (int row = 0; row < picture.rows; ++row) {
            for (int col = 0; col < picture.cols; ++col) {
                const bool selected = row >= grid_.FixedRows() && col >= grid_.FixedCols() && grid_.IsSelected(row, col);
                // The push order, row by row, is what GridPicture::At computes its index from.
                picture.cells.push_back(GridCell{ToQString(grid_.TextMatrix(row, col)),
                                                 ToQColor(selected ? grid_.BackColorSel() : grid_.CellBackColor(row, col)),
                                                 ToQColor(selected ? grid_.ForeColorSel() : grid_.CellForeColor(row, col))});
            }
        }
        for (int col = 0; col < picture.cols; ++col) picture.alignments.push_back(grid_.ColAlignment(col));
        return picture;
    }

    // The picture goes in first, because the header sections, current cell and scroll range set
    // afterwards depend on its row and column counts. All of it runs under syncing_, so the
    // signals it raises do not return to the grid as user actions.
    void Paint() {
        syncing_ = true;
        model_->Show(TakePicture());
        const Units& units = window_.Scale();
        QHeaderView* header = view_->horizontalHeader();
        header->setVisible(model_->Picture().headerRows > 0);
        for (int col = 0; col < grid_.Cols(); ++col) {
            const int width = grid_.ColWidth(col);
            // A width of 0 or less hides the column. Any positive one keeps at least a pixel: 5
            // twips at 96 DPI are a third of a pixel and become 1.
            header->setSectionHidden(col, width <= 0);
            if (width > 0) header->resizeSection(col, std::max(1, units.ToPixelsX(width)));
        }
        const int rowHeight = std::max(1, units.ToPixelsY(grid_.RowHeight()));
        view_->verticalHeader()->setDefaultSectionSize(rowHeight);
        header->setFixedHeight(rowHeight + 2);
        const int headerRows = model_->Picture().headerRows;
        const QModelIndex current = model_->index(grid_.Row() - headerRows, grid_.Col());
        // When the grid's current row is the header row, the table row is -1 and the index
        // invalid, so the view's current cell is left alone. NoUpdate moves the current cell
        // without selecting anything.
        if (current.isValid()) view_->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
        // Comes after the current cell, since the view may scroll to bring that into sight; the
        // model's TopRow has the last word.
        view_->verticalScrollBar()->setValue(grid_.TopRow() - headerRows);
        view_->viewport()->update();
        view_->setProperty("zelkPaints", view_->property("zelkPaints").toInt() + 1);
        syncing_ = false;
    }

    // The grid cell under a viewport position: (row, col) of the model, or -1.
    std::pair<int, int> CellAt(const QPoint& position) const {
        const QModelIndex index = view_->indexAt(position);
        if (!index.isValid()) return {-1, -1};
        return {index.row() + model_->Picture().headerRows, index.column()};
    }

    // Reports presses, releases, double clicks and moves over the cells to the grid and swallows
    // them, so the view does not act on a click by itself and the cell changes through the grid.
    // Other events pass.
    bool CellMouse(QEvent* event) {
        if (!Live()) return false;
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseMove) {
            return false;
        }
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint local = mouse->position().toPoint();
        // Handlers get positions counted from the grid's own corner, header included, while the
        // hit test needs viewport coordinates.
        const QPoint inGrid = view_->viewport()->mapTo(view_, local);
        const auto [row, col] = CellAt(local);
        const int button = ToModelButton(mouse->button());
        const int shift = ToShiftMask(mouse->modifiers());
        const int x = TwipsX(inGrid.x());
        const int y = TwipsY(inGrid.y());
        switch (type) {
        case QEvent::MouseButtonPress:
            view_->setFocus(Qt::MouseFocusReason);
            grid_.DispatchMouseDownAt(button, shift, x, y, row, col);
            // Checked again because a mouse-down handler may have closed the form. Only the left
            // button on a real cell selects; CellAt gives row -1 beside the cells.
            if (Live() && button == kLeftButton && row >= 0) grid_.UserSelectCell(row, col);
            return true;
        case QEvent::MouseButtonRelease:
            grid_.DispatchMouseUpAt(button, shift, x, y, row, col);
            return true;
        case QEvent::MouseButtonDblClick:
            // Qt sends the second press of a double click as this event instead of a press, so the
            // mouse-down is reported here as well.
            grid_.DispatchMouseDownAt(button, shift, x, y, row, col);
            if (Live() && button == kLeftButton) grid_.DispatchDblClick();
            return true;
        default:
            grid_.DispatchMouseMoveAt(row, col);
            return true;
        }
    }

    bool HeaderMouse(QEvent* event) {
        if (!Live()) return false;
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint local = mouse->position().toPoint();
        QHeaderView* header = view_->horizontalHeader();
        const QPoint inGrid = header->viewport()->mapTo(view_, local);
        // Gives -1 beyond the last column, which is passed on as the column. The row is always 0,
        // as the header shows grid row 0.
        const int col = header->logicalIndexAt(local);
        const int button = ToModelButton(mouse->button());
        const int shift = ToShiftMask(mouse->modifiers());
        if (type == QEvent::MouseButtonPress) {
            grid_.DispatchMouseDownAt(button, shift, TwipsX(inGrid.x()), TwipsY(inGrid.y()), 0, col);
        } else {
            grid_.DispatchMouseUpAt(button, shift, TwipsX(inGrid.x()), TwipsY(inGrid.y()), 0, col);
        }
        return false;  // the header goes on resizing its columns
    }

    Grid& grid_;
    QTableView* view_;
    GridTableModel* model_;
};

}  // namespace

std::unique_ptr<Renderer> MakeGridRenderer(Control& control, QWidget* parent, FormWindow& window) {
    // The cast is unchecked: callers must pass a control that really is a Grid.
    return std::make_unique<GridRenderer>(static_cast<Grid&>(control), parent, window);
}

}  // namespace platform::qt
