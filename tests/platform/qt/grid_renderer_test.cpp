// The grid renderer: per-cell colours, widths in twips, alignment, the
// selection colour, one paint per bulk change, the cell under the mouse,
// the wheel through the window's hook, and keyboard moves.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QMainWindow>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include <iterator>
#include <memory>
#include <optional>
#include <vector>

#include "platform/qt/convert.h"
#include "platform/qt/shell.h"
#include "qt_test_support.h"
#include "sample_form.h"

namespace {

using platform::Color;
using platform::GridAlignment;
using platform::RgbColor;

constexpr Color kGreen = RgbColor(0xD9, 0xFF, 0xD9);
// The tests compare these with QColor values written out by component. A swap of red and blue
// would turn this one into pure blue, and would show in kStripe and kSelected too, but not in
// kGreen, whose red and blue are equal.
constexpr Color kRed = RgbColor(0xFF, 0x00, 0x00);
constexpr Color kStripe = RgbColor(0xFF, 0xFF, 0xB3);
constexpr Color kSelected = RgbColor(0xDD, 0xFF, 0xFF);

// The tests change the grid through the model in form_->Grid1 and check what the QTableView shows,
// or send input to the view and check the model. Rows are numbered as in the model, where 0 is the
// header and data starts at 1.
class QtGrid : public ::testing::Test {
protected:
    void SetUp() override {
        qt_test::EnsureApplication();
        shell_ = std::make_unique<platform::qt::QtShell>();
        // Records each message's window and wheel delta for the wheel test, and answers with an
        // empty optional.
        shell_->SetMessageSink([this](platform::WindowHandle window, const platform::WindowMessage& message) {
            hookMessages_.emplace_back(window, message.wheelDelta);
            return std::optional<std::int64_t>{};
        });
        form_ = std::make_unique<qt_test::SampleForm>(*shell_);
        form_->Show();
        window_ = static_cast<QMainWindow*>(shell_->WindowWidget(*form_));
        window_->activateWindow();
        // A fatal failure in SetUp makes googletest skip the test body, so the tests can use
        // window_ and view_ without checking them again.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
        view_ = qobject_cast<QTableView*>(shell_->ControlWidget(form_->Grid1));
        ASSERT_NE(view_, nullptr);
    }
    void TearDown() override {
        // The form is destroyed while its shell is still there, and the pending events run before
        // the shell goes too.
        form_.reset();
        qt_test::Settle();
        shell_.reset();
    }

    platform::Grid& Grid() { return form_->Grid1; }
    // What the table shows for a model cell (data rows; row 0 is the header).
    QVariant Shown(int row, int col, int role) const {
        // The Qt model holds only the data rows, so model row 0 is read from the horizontal header
        // and row 1 is index row 0.
        if (row == 0) return view_->model()->headerData(col, Qt::Horizontal, role);
        return view_->model()->data(view_->model()->index(row - 1, col), role);
    }
    // The count comes from a dynamic property on the view. While the property is unset, toInt()
    // gives 0.
    int Paints() const { return view_->property("zelkPaints").toInt(); }
    // The point is in viewport coordinates, so mouse events built from it must go to
    // view_->viewport(). It works for data rows only: row 0 would give index row -1, which is
    // invalid.
    QPoint CellCentre(int row, int col) const { return view_->visualRect(view_->model()->index(row - 1, col)).center(); }

    std::unique_ptr<platform::qt::QtShell> shell_;
    std::unique_ptr<qt_test::SampleForm> form_;
    QMainWindow* window_ = nullptr;
    QTableView* view_ = nullptr;
    std::vector<std::pair<platform::WindowHandle, int>> hookMessages_;
};

TEST_F(QtGrid, CellColoursWidthsAndAlignmentsReachTheTable) {
    // A twip is 1/1440 inch, so its size in pixels depends on the screen. The expected widths are
    // converted with the same units instead of being fixed numbers.
    const platform::qt::Units units = platform::qt::ScreenUnits();
    Grid().SetTextMatrix(1, 0, u"12/20 13:52");
    Grid().SetTextMatrix(1, 1, u"JA1ZLK");
    Grid().SetCellBackColor(1, 1, kGreen);
    Grid().SetCellForeColor(1, 1, kRed);
    Grid().SetCellBackColor(2, 1, kStripe);
    Grid().SetColWidth(0, 1470);
    Grid().SetColWidth(1, 1200);
    Grid().SetColWidth(2, 0);
    Grid().SetColAlignment(0, GridAlignment::RightCenter);
    Grid().SetColAlignment(1, GridAlignment::LeftCenter);
    // Selected cells take the selection colour, which would hide the cell colours checked in rows
    // 1 to 3.
    Grid().SetRow(4);  // the selection is elsewhere

    EXPECT_EQ(Shown(0, 1, Qt::DisplayRole).toString(), QStringLiteral("H1"));
    EXPECT_EQ(Shown(1, 1, Qt::DisplayRole).toString(), QStringLiteral("JA1ZLK"));
    EXPECT_EQ(Shown(1, 1, Qt::BackgroundRole).value<QColor>(), QColor(0xD9, 0xFF, 0xD9));
    EXPECT_EQ(Shown(1, 1, Qt::ForegroundRole).value<QColor>(), QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(Shown(2, 1, Qt::BackgroundRole).value<QColor>(), QColor(0xFF, 0xFF, 0xB3));
    // Row 3 was given no colour, so it has to fall back to the window background.
    EXPECT_EQ(Shown(3, 1, Qt::BackgroundRole).value<QColor>(), platform::qt::ToQColor(platform::kSystemWindowBackground));
    EXPECT_EQ(Shown(1, 0, Qt::TextAlignmentRole).toInt(), static_cast<int>(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(Shown(1, 1, Qt::TextAlignmentRole).toInt(), static_cast<int>(Qt::AlignLeft | Qt::AlignVCenter));

    QHeaderView* header = view_->horizontalHeader();
    EXPECT_EQ(header->sectionSize(0), units.ToPixelsX(1470));
    EXPECT_EQ(header->sectionSize(1), units.ToPixelsX(1200));
    EXPECT_TRUE(header->isSectionHidden(2));  // width 0 hides the column
}

TEST_F(QtGrid, SelectedCellsShowTheSelectionColour) {
    Grid().SetBackColorSel(kSelected);
    Grid().SetForeColorSel(RgbColor(0, 0, 0));
    Grid().SetRow(2);
    Grid().SetCol(0);
    // The selection runs from Col to ColSel within the row, here columns 0 to 2 of row 2. Row 3
    // below serves as the unselected comparison.
    Grid().SetColSel(2);
    for (int col = 0; col < 3; ++col) {
        EXPECT_EQ(Shown(2, col, Qt::BackgroundRole).value<QColor>(), QColor(0xDD, 0xFF, 0xFF)) << col;
        EXPECT_NE(Shown(3, col, Qt::BackgroundRole).value<QColor>(), QColor(0xDD, 0xFF, 0xFF)) << col;
    }
}

TEST_F(QtGrid, ABulkChangeWithRedrawOffShowsAsOnePaint) {
    // Paints still pending from showing the form must run before the baseline counts are taken, or
    // they would be counted as part of the bulk change.
    qt_test::Settle();
    const int paintsBefore = Paints();
    const std::size_t modelPaintsBefore = Grid().RepaintCount();
    Grid().SetRedraw(false);
    for (int row = 1; row < Grid().Rows(); ++row) {
        for (int col = 0; col < Grid().Cols(); ++col) {
            // Adding the row to '0' gives one digit, so row 5 becomes "r5". This holds for rows up
            // to 9.
            Grid().SetTextMatrix(row, col, u"r" + std::u16string(1, static_cast<char16_t>(u'0' + row)));
            Grid().SetCellBackColor(row, col, kGreen);
            Grid().SetCellForeColor(row, col, kRed);
        }
    }
    Grid().SetColWidth(0, 2000);
    EXPECT_EQ(Paints(), paintsBefore);  // nothing shows while redrawing is off
    // The table's data is held back as well as its painting: the model has already been given
    // "r5", but the table must not return it yet.
    EXPECT_NE(Shown(5, 2, Qt::DisplayRole).toString(), QStringLiteral("r5"));
    Grid().SetRedraw(true);
    // The paint comes when the shell's event loop runs.
    EXPECT_TRUE(qt_test::WaitUntil([&] { return Paints() > paintsBefore; }, 5000));
    // Waiting ends at the first new paint. Running the remaining events gives a surplus second
    // paint the chance to appear before the exact count is checked.
    qt_test::Settle();
    EXPECT_EQ(Paints(), paintsBefore + 1);
    // The model keeps a repaint count of its own, which must also rise by exactly one for the
    // whole batch.
    EXPECT_EQ(Grid().RepaintCount(), modelPaintsBefore + 1);
    EXPECT_EQ(Shown(5, 2, Qt::DisplayRole).toString(), QStringLiteral("r5"));
    EXPECT_EQ(Shown(5, 2, Qt::BackgroundRole).value<QColor>(), QColor(0xD9, 0xFF, 0xD9));
}

// The grid draws its cells from texts it shaped once and its lines as
// rectangles; a plain table with the toolkit's own delegate and lines, over
// the same model and geometry, must come out pixel for pixel the same:
// alignments, elision, colours, a text in Japanese, one with a line break.
TEST_F(QtGrid, CellsAndLinesDrawAsTheToolkitsOwnTableDrawsThem) {
    Grid().SetRows(8);
    const char16_t* const texts[] = {u"12/20 13:52", u"JA1ZLK", u"千代田区丸の内一丁目", u"7025.0", u"", u"CW",
                                     u"5NN TNX QRP 73 GL", u"二行の\n場所", u"JH1XYZ/1", u"a>b & c"};
    int k = 0;
    for (int row = 1; row < Grid().Rows(); ++row) {
        for (int col = 0; col < Grid().Cols(); ++col) {
            Grid().SetTextMatrix(row, col, texts[k++ % std::size(texts)]);
            if (row % 2 == 0) Grid().SetCellBackColor(row, col, kStripe);
            if (row == 3) Grid().SetCellForeColor(row, col, kRed);
        }
    }
    Grid().SetCellBackColor(4, 1, kGreen);
    Grid().SetColWidth(0, 1470);
    Grid().SetColWidth(1, 700);  // narrow: the long texts are elided
    Grid().SetColWidth(2, 2400);
    Grid().SetColAlignment(0, GridAlignment::RightCenter);
    Grid().SetColAlignment(1, GridAlignment::CenterCenter);
    Grid().SetColAlignment(2, GridAlignment::LeftCenter);
    Grid().SetRow(5);
    qt_test::Settle();

    QTableView plain;
    plain.setModel(view_->model());
    plain.setFont(view_->font());
    plain.setPalette(view_->palette());
    plain.setSelectionMode(QAbstractItemView::NoSelection);
    plain.setWordWrap(false);
    plain.verticalHeader()->hide();
    plain.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    plain.verticalHeader()->setMinimumSectionSize(1);
    plain.verticalHeader()->setDefaultSectionSize(view_->verticalHeader()->defaultSectionSize());
    plain.horizontalHeader()->setMinimumSectionSize(1);
    plain.horizontalHeader()->setFixedHeight(view_->horizontalHeader()->height());
    for (int col = 0; col < view_->model()->columnCount(); ++col) {
        plain.horizontalHeader()->setSectionHidden(col, view_->horizontalHeader()->isSectionHidden(col));
        plain.horizontalHeader()->resizeSection(col, view_->horizontalHeader()->sectionSize(col));
    }
    plain.setHorizontalScrollBarPolicy(view_->horizontalScrollBarPolicy());
    plain.setVerticalScrollBarPolicy(view_->verticalScrollBarPolicy());
    plain.resize(view_->size());
    plain.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plain));
    qt_test::Settle();
    ASSERT_EQ(plain.viewport()->size(), view_->viewport()->size());

    const auto differing = [](const QImage& ours, const QImage& theirs, const QString& name) {
        int count = 0;
        for (int y = 0; y < ours.height(); ++y) {
            for (int x = 0; x < ours.width(); ++x) count += ours.pixel(x, y) != theirs.pixel(x, y) ? 1 : 0;
        }
        if (count != 0) {
            ours.save(QStringLiteral("grid-cells-ours-%1.png").arg(name));
            theirs.save(QStringLiteral("grid-cells-toolkit-%1.png").arg(name));
        }
        return count;
    };
    const int pixels = view_->viewport()->width() * view_->viewport()->height();
    EXPECT_EQ(differing(view_->viewport()->grab().toImage(), plain.viewport()->grab().toImage(), QStringLiteral("plain")), 0)
        << "of " << pixels << " pixels";

    // With the focus, the current cell has its focus frame.
    plain.setCurrentIndex(view_->currentIndex());
    const auto focused = [](QWidget* window, QTableView* table) {
        window->activateWindow();
        table->setFocus(Qt::OtherFocusReason);
        qt_test::Settle();
        return QTest::qWaitForWindowActive(window) && table->hasFocus() ? table->viewport()->grab().toImage() : QImage();
    };
    const QImage oursFocused = focused(window_, view_);
    const QImage theirsFocused = focused(&plain, &plain);
    ASSERT_FALSE(oursFocused.isNull());
    ASSERT_FALSE(theirsFocused.isNull());
    EXPECT_EQ(differing(oursFocused, theirsFocused, QStringLiteral("focused")), 0) << "of " << pixels << " pixels";
}

TEST_F(QtGrid, MouseButtonsCarryTheCellUnderThePointer) {
    struct Release {
        int button;
        int row;
        int col;
    };
    std::vector<Release> releases;
    int clicks = 0;
    int doubleClicks = 0;
    // The cell is read inside the handler, because MouseRow and MouseCol follow the pointer and
    // the later clicks land elsewhere.
    Grid().onMouseUp = [&](int button, int, int, int) { releases.push_back({button, Grid().MouseRow(), Grid().MouseCol()}); };
    Grid().onClick = [&] { ++clicks; };
    Grid().onDblClick = [&] { ++doubleClicks; };

    QTest::mouseClick(view_->viewport(), Qt::RightButton, {}, CellCentre(3, 1));
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, CellCentre(2, 2));
    QHeaderView* header = view_->horizontalHeader();
    // The middle of column 1 in the header's own viewport: the left edge of the section plus half
    // its width.
    const QPoint headerCell(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, headerCell);

    ASSERT_EQ(releases.size(), 3u);
    EXPECT_EQ(releases[0].button, platform::kRightButton);
    EXPECT_EQ(releases[0].row, 3);
    EXPECT_EQ(releases[0].col, 1);
    EXPECT_EQ(releases[1].button, platform::kLeftButton);
    EXPECT_EQ(releases[1].row, 2);
    EXPECT_EQ(releases[2].row, 0);  // the header row
    EXPECT_EQ(releases[2].col, 1);
    // Three releases give one click. The header press raises no click either, and the current row
    // stays at 2.
    EXPECT_EQ(clicks, 1);           // the right button selects nothing
    EXPECT_EQ(Grid().Row(), 2);

    // A double click arrives as a click, then the double click in place of the second press.
    QTest::mouseClick(view_->viewport(), Qt::LeftButton, {}, CellCentre(4, 0));
    QTest::mouseDClick(view_->viewport(), Qt::LeftButton, {}, CellCentre(4, 0));
    EXPECT_EQ(doubleClicks, 1);
    // The count was 1 before this pair and is 2 after it, so a double click adds one click and one
    // double click.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(Grid().Row(), 4);
}

TEST_F(QtGrid, TheWheelGoesToTheWindowsHookAndNotToTheGrid) {
    for (int row = 1; row < Grid().Rows(); ++row) Grid().SetTextMatrix(row, 0, u"x");
    // With 40 rows the table has somewhere to scroll, so an unmoved scroll bar shows that the grid
    // did not take the wheel.
    Grid().SetRows(40);
    qt_test::Settle();
    const int topBefore = view_->verticalScrollBar()->value();
    const QPoint at = CellCentre(1, 0);
    // An angle delta of -120 is one wheel notch towards the user. The pixel delta is left empty.
    QWheelEvent wheel(at, view_->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    wheel.setTimestamp(4242);
    // sendEvent delivers the event before it returns, so the hook's record can be checked straight
    // away.
    QCoreApplication::sendEvent(view_->viewport(), &wheel);
    ASSERT_EQ(hookMessages_.size(), 1u);
    EXPECT_EQ(hookMessages_[0].first, shell_->WindowOf(*form_));
    EXPECT_EQ(hookMessages_[0].second, -120);
    EXPECT_EQ(view_->verticalScrollBar()->value(), topBefore);
    // The hook scrolls the grid through the model.
    Grid().SetTopRow(3);
    // The scroll bar counts data rows from 0, so model row 3 at the top is value 2.
    EXPECT_EQ(view_->verticalScrollBar()->value(), 2);
}

TEST_F(QtGrid, ArrowKeysMoveTheCurrentRowAndKeepARowSelection) {
    Grid().SetRow(1);
    Grid().SetCol(0);
    Grid().SetColSel(2);
    Grid().SetFocus();
    ASSERT_EQ(form_->ActiveControl(), &Grid());
    // Sent to the grid itself: the window need not be the active one.
    QTest::keyClick(view_, Qt::Key_Down);
    EXPECT_EQ(Grid().Row(), 2);
    EXPECT_TRUE(Grid().IsSelected(2, 0));
    EXPECT_TRUE(Grid().IsSelected(2, 2));
    EXPECT_FALSE(Grid().IsSelected(1, 0));
}

TEST_F(QtGrid, DraggedColumnWidthsReachTheModelInTwips) {
    const platform::qt::Units units = platform::qt::ScreenUnits();
    // Resizing in code emits the same sectionResized signal as a drag, which is how the new width
    // can reach the model.
    view_->horizontalHeader()->resizeSection(1, 120);  // as a drag of the border does
    EXPECT_EQ(Grid().ColWidth(1), units.ToTwipsX(120));
}

}  // namespace
