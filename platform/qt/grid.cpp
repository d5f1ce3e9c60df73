// The grid renderer: a table view over a copy of the grid model taken at
// each of the model's paints, so a bulk change framed by redraw off/on
// shows as one update and nothing in between.

#include <QAbstractTableModel>
#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStaticText>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTextOption>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <tuple>
#include <utility>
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

class GridTableModel : public QAbstractTableModel {
public:
    explicit GridTableModel(QObject* parent) : QAbstractTableModel(parent) {}

    void Show(GridPicture picture) {
        const bool reshaped = picture.rows != picture_.rows || picture.cols != picture_.cols || picture.headerRows != picture_.headerRows;
        if (reshaped) beginResetModel();
        const bool headerChanged = reshaped || !SameHeader(picture, picture_);
        picture_ = std::move(picture);
        if (reshaped) {
            endResetModel();
            return;
        }
        if (rowCount() > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
        // The header repaints only for a change of its own.
        if (headerChanged && columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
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
    // Of the same shape: the header row shows the same.
    static bool SameHeader(const GridPicture& a, const GridPicture& b) {
        for (int col = 0; col < a.headerRows * a.cols; ++col) {
            const GridCell& x = a.At(0, col);
            const GridCell& y = b.At(0, col);
            if (x.text != y.text || x.back != y.back || x.fore != y.fore || a.alignments[col] != b.alignments[col]) return false;
        }
        return true;
    }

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

// A cell text as it is drawn in a width: elided to fit and shaped once.
struct ShapedText {
    QStaticText text;
    qreal offset = 0;  // from the text area's left to the text, by its alignment
    int height = 0;    // of its line
    int lastPicture = 0;  // the last picture whose paint drew it
};

// Draws the cells as the style's item view item does (its panel, the text
// elided at the right in the text colour, the focus frame), but from texts
// shaped and elided once: the texts change once a refresh, and the style
// would shape each again for every cell in three passes of every paint. The
// current cell goes without its focus frame when the grid has none.
class CellDelegate : public QStyledItemDelegate {
public:
    CellDelegate(QObject* parent, const GridTableModel& model) : QStyledItemDelegate(parent), model_(model) {}

    // A new picture is shown: texts that neither it nor the one before drew go.
    void PictureShown() {
        ++picture_;
        for (auto it = shaped_.begin(); it != shaped_.end();) {
            it = it->second.lastPicture + 1 < picture_ ? shaped_.erase(it) : std::next(it);
        }
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const GridPicture& picture = model_.Picture();
        const GridCell& cell = picture.At(index.row() + picture.headerRows, index.column());
        const QWidget* widget = option.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        // The option as the item delegate makes it from the model's roles,
        // here from the cell itself.
        QStyleOptionViewItem opt(option);
        opt.index = index;
        opt.features |= QStyleOptionViewItem::HasDisplay;
        opt.text = cell.text;
        opt.displayAlignment = ToQtAlignment(picture.alignments[static_cast<std::size_t>(index.column())], cell.text);
        opt.backgroundBrush = cell.back;
        opt.styleObject = nullptr;
        if (!picture.focusRect) opt.state &= ~QStyle::State_HasFocus;
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
        const bool plain = PlainText(opt);
        const ShapedText* shaped = nullptr;
        if (plain && !opt.text.isEmpty()) {
            shaped = &Shaped(opt.text, textRect.width(), opt.font, QStyle::visualAlignment(opt.direction, opt.displayAlignment));
        }
        // A line taller than its cell has the style's own rules.
        if (!plain || (shaped != nullptr && shaped->height > textRect.height())) {
            QStyleOptionViewItem full(option);
            initStyleOption(&full, index);
            if (!picture.focusRect) full.state &= ~QStyle::State_HasFocus;
            style->drawControl(QStyle::CE_ItemViewItem, &full, painter, widget);
            return;
        }
        // The text is elided to fit inside the cell, so no clip is set.
        painter->save();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
        QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) group = QPalette::Inactive;
        if (shaped != nullptr) {
            // The cell's colour is the text colour of every group.
            painter->setPen((opt.state & QStyle::State_Selected) ? opt.palette.color(group, QPalette::HighlightedText) : cell.fore);
            painter->setFont(opt.font);
            const QRect line = QStyle::alignedRect(opt.direction, opt.displayAlignment & Qt::AlignVertical_Mask,
                                                   QSize(textRect.width(), shaped->height), textRect);
            painter->drawStaticText(QPointF(textRect.x() + shaped->offset, line.top()), shaped->text);
        }
        if (opt.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(opt);
            focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            focus.backgroundColor = opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
        }
        painter->restore();
    }

private:
    // One line of text from left to right, nothing else in the cell: what the
    // cache draws. A text with a line break or the elision marks of several
    // lengths goes the style's way.
    static bool PlainText(const QStyleOptionViewItem& opt) {
        constexpr auto kOwnFeatures = QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasCheckIndicator |
                                      QStyleOptionViewItem::HasDecoration;
        if (opt.features & kOwnFeatures || opt.textElideMode != Qt::ElideRight || opt.state & QStyle::State_Editing ||
            opt.direction != Qt::LeftToRight) {
            return false;
        }
        for (const QChar c : opt.text) {
            if (c == QChar::LineSeparator || c == QLatin1Char('\n') || c == QChar(0x9C)) return false;
        }
        return true;
    }

    // The text as the style lays it out in a text area `width` wide: its line
    // gives the height, it is elided at the right when it is wider, and its
    // alignment places it as the style's layout does, in 1/64 pixels.
    const ShapedText& Shaped(const QString& text, int width, const QFont& font, Qt::Alignment alignment) const {
        if (font != font_) {
            shaped_.clear();
            font_ = font;
        }
        // A column dragged wider and narrower shapes its texts at every width
        // it passes, all in one picture: the cache starts over past a bound.
        if (shaped_.size() >= kMaxShaped) shaped_.clear();
        auto [it, added] = shaped_.try_emplace(std::tuple(text, width, static_cast<int>(alignment)));
        ShapedText& shaped = it->second;
        if (added) {
            QTextOption option;
            option.setWrapMode(QTextOption::ManualWrap);
            option.setTextDirection(Qt::LeftToRight);
            option.setAlignment(alignment);
            const auto measure = [&](const QString& line, auto&& take) {
                QTextLayout layout(line, font);
                layout.setTextOption(option);
                layout.beginLayout();
                QTextLine first = layout.createLine();
                first.setLineWidth(width);
                take(first);
                layout.endLayout();
            };
            QString shown = text;
            measure(text, [&](const QTextLine& line) {
                shaped.height = static_cast<int>(line.height());
                if (line.naturalTextWidth() > width) shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, width);
            });
            measure(shown, [&](const QTextLine& line) {
                const long long free = width * 64LL - std::llround(line.horizontalAdvance() * 64);
                if (alignment & Qt::AlignRight) {
                    shaped.offset = static_cast<qreal>(free) / 64;
                } else if (alignment & Qt::AlignHCenter) {
                    shaped.offset = static_cast<qreal>(free / 2) / 64;
                }
            });
            shaped.text.setTextFormat(Qt::PlainText);
            shaped.text.setText(shown);
            shaped.text.prepare(QTransform(), font);
        }
        shaped.lastPicture = picture_;
        return shaped;
    }

    static constexpr std::size_t kMaxShaped = 2048;
    const GridTableModel& model_;
    mutable std::map<std::tuple<QString, int, int>, ShapedText> shaped_;
    mutable QFont font_;
    int picture_ = 0;
};

// The table with its grid lines drawn as one-pixel rectangles, where the
// table's own pen would draw them pixel by pixel (a quarter of a repaint).
// They lie where the table's own lie: the table keeps its grid on, so the
// cells keep their size, with a pen that draws nothing.
class CellTableView : public QTableView {
public:
    explicit CellTableView(QWidget* parent) : QTableView(parent) { setGridStyle(Qt::NoPen); }

protected:
    void paintEvent(QPaintEvent* event) override {
        QTableView::paintEvent(event);
        if (!showGrid()) return;
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        const QColor color = QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
        const QHeaderView* rows = verticalHeader();
        const QHeaderView* cols = horizontalHeader();
        const bool rightToLeft = isRightToLeft();
        // The table's own bounds of its lines: the last pixel of the last row and column.
        const int contentRight = cols->length() - cols->offset() - (rightToLeft ? 0 : 1);
        const int contentBottom = rows->length() - rows->offset() - 1;
        QPainter painter(viewport());
        for (QRect area : event->region()) {
            area.setBottom(std::min(area.bottom(), contentBottom));
            if (rightToLeft) {
                area.setLeft(std::max(area.left(), viewport()->width() - contentRight));
            } else {
                area.setRight(std::min(area.right(), contentRight));
            }
            if (!area.isValid()) continue;
            const int top = rows->visualIndexAt(area.top());
            int bottom = rows->visualIndexAt(area.bottom());
            if (bottom == -1) bottom = rows->count() - 1;
            int left = cols->visualIndexAt(rightToLeft ? area.right() : area.left());
            int right = cols->visualIndexAt(rightToLeft ? area.left() : area.right());
            if (right == -1) right = cols->count() - 1;
            if (left == -1) left = 0;
            if (top == -1 || left > right) continue;
            for (int visual = top; visual <= bottom; ++visual) {
                const int row = rows->logicalIndex(visual);
                if (rows->isSectionHidden(row)) continue;
                const int y = rowViewportPosition(row) + rowHeight(row) - 1;
                painter.fillRect(QRect(area.left(), y, area.width(), 1), color);
            }
            for (int visual = left; visual <= right; ++visual) {
                const int col = cols->logicalIndex(visual);
                if (cols->isSectionHidden(col)) continue;
                const int x = columnViewportPosition(col) + (rightToLeft ? 0 : columnWidth(col) - 1);
                painter.fillRect(QRect(x, area.top(), 1, area.height()), color);
            }
        }
    }
};

class GridRenderer : public Renderer {
public:
    GridRenderer(Grid& grid, QWidget* parent, FormWindow& window)
        : Renderer(grid, new CellTableView(parent), window), grid_(grid), view_(static_cast<QTableView*>(Widget())),
          model_(new GridTableModel(view_)), delegate_(new CellDelegate(view_, *model_)) {
        view_->setModel(model_);
        view_->setItemDelegate(delegate_);
        view_->setSelectionMode(QAbstractItemView::NoSelection);  // the model's selection colours are painted per cell
        view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view_->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        view_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        view_->setWordWrap(false);
        view_->setCornerButtonEnabled(false);
        view_->setFocusPolicy(Qt::StrongFocus);
        view_->verticalHeader()->hide();
        view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view_->verticalHeader()->setMinimumSectionSize(1);
        QHeaderView* header = view_->horizontalHeader();
        header->setSectionResizeMode(QHeaderView::Interactive);
        header->setMinimumSectionSize(1);
        header->setHighlightSections(false);
        header->setSectionsClickable(false);
        header->setStretchLastSection(false);

        QObject::connect(header, &QHeaderView::sectionResized, Context(), [this](int col, int, int pixels) {
            if (syncing_ || !Live()) return;
            grid_.UserColWidth(col, TwipsX(pixels));
        });
        QObject::connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, Context(), [this](int value) {
            if (syncing_ || !Live()) return;
            grid_.UserTopRow(value + model_->Picture().headerRows);
        });
        QObject::connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, Context(), [this](const QModelIndex& current) {
            if (syncing_ || !Live() || !current.isValid()) return;
            grid_.UserMoveCell(current.row() + model_->Picture().headerRows, current.column());
        });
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

    void Paint() {
        syncing_ = true;
        model_->Show(TakePicture());
        delegate_->PictureShown();
        const Units& units = window_.Scale();
        QHeaderView* header = view_->horizontalHeader();
        header->setVisible(model_->Picture().headerRows > 0);
        for (int col = 0; col < grid_.Cols(); ++col) {
            const int width = grid_.ColWidth(col);
            header->setSectionHidden(col, width <= 0);
            if (width > 0) header->resizeSection(col, std::max(1, units.ToPixelsX(width)));
        }
        const int rowHeight = std::max(1, units.ToPixelsY(grid_.RowHeight()));
        view_->verticalHeader()->setDefaultSectionSize(rowHeight);
        header->setFixedHeight(rowHeight + 2);
        const int headerRows = model_->Picture().headerRows;
        const QModelIndex current = model_->index(grid_.Row() - headerRows, grid_.Col());
        if (current.isValid()) view_->selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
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
    CellDelegate* delegate_;
};

}  // namespace

std::unique_ptr<Renderer> MakeGridRenderer(Control& control, QWidget* parent, FormWindow& window) {
    // The cast is unchecked: callers must pass a control that really is a Grid.
    return std::make_unique<GridRenderer>(static_cast<Grid&>(control), parent, window);
}

}  // namespace platform::qt
