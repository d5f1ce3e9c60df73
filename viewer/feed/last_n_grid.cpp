#include "viewer/feed/last_n_grid.h"

#include <algorithm>
#include <optional>

#include "common/text.h"
#include "viewer/feed/announcements.h"
#include "viewer/feed/spot_parser.h"
#include "viewer/settings_keys.h"

namespace viewer {
namespace {

using platform::GridAlignment;

using keys::kZelkcfg;
using keys::kHLwindow;
using keys::kHLwindowon;
// The index is shared with nItems_, so entry i is the N that menu item i chooses. Each value needs
// a height in GridHeightFor, which also decides whether a stored N is accepted.
constexpr int kNChoices[5] = {5, 10, 15, 20, 25};

// The widths here apply only when the stored set is incomplete; a width of 0 hides the column.
struct ColumnDesign {
    std::u16string_view header;
    GridAlignment alignment;
    int width;         // Japanese pages
    int englishWidth;  // the English page hides location name and remarks
};
// The order must match LastNColumn and Fields, because all three are indexed by the same column
// number.
constexpr ColumnDesign kColumns[kLastNColumnCount] = {
    {u"Date Time", GridAlignment::RightCenter, 1470, 1470},
    {u"Frequency", GridAlignment::RightCenter, 1200, 1200},
    {u"CALL", GridAlignment::LeftCenter, 1200, 1200},
    {u"CODE", GridAlignment::LeftCenter, 900, 900},
    {u"QTH", GridAlignment::LeftCenter, 3015, 0},
    {u"MODE", GridAlignment::CenterCenter, 585, 585},
    {u"Remarks", GridAlignment::LeftCenter, 3915, 0},
    {u"Reporter", GridAlignment::LeftCenter, 1090, 1090},
    {u"Post-ID", GridAlignment::General, 0, 0},
};

// The column number is appended to the prefix of the page language, so the two languages keep
// separate widths.
std::u16string WidthKey(bool englishPage, int col) {
    return std::u16string(englishPage ? keys::kColWidthEng : keys::kColWidth) + common::ToText(col);
}

// The field of a record each grid column shows.
constexpr std::u16string SpotRecord::*kColumnFields[kLastNColumnCount] = {
    &SpotRecord::dateTime, &SpotRecord::frequency, &SpotRecord::call,     &SpotRecord::locationCode,
    &SpotRecord::locationName, &SpotRecord::mode,  &SpotRecord::remarks, &SpotRecord::reporter,
    &SpotRecord::postId,
};

// A parsed record as the grid shows it: every field without its blanks.
SpotRecord Trimmed(const SpotRecord& record) {
    SpotRecord shown = record;
    for (std::u16string SpotRecord::*field : kColumnFields) shown.*field = common::Trim(record.*field);
    return shown;
}

// Newest first by the serial: serials that are numbers compare as numbers
// and come before the others, which compare as text; equal ones keep their
// order.
void SortNewestFirst(std::array<SpotRecord, kLastNDataRows>& rows) {
    struct Keyed {
        std::optional<double> number;
        SpotRecord record;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(rows.size());
    for (SpotRecord& record : rows) keyed.push_back(Keyed{common::ToDouble(record.postId), std::move(record)});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.number.has_value() != b.number.has_value()) return a.number.has_value();
        if (a.number) return *a.number > *b.number;
        return a.record.postId > b.record.postId;
    });
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = std::move(keyed[i].record);
}

}  // namespace

LastNGrid::LastNGrid(platform::Form& mainWindow, platform::Grid& MSFlexGrid1,
                     platform::Frame& Frame2, std::array<platform::MenuItem*, 5> fwLastItems,
                     platform::MenuItem& hlwind, common::SettingsStore& settings,
                     platform::Clipboard& clipboard, Announcements& announcements, LastNWindow& window)
    : form_(mainWindow),
      grid_(MSFlexGrid1),
      frame_(Frame2),
      nItems_(fwLastItems),
      hlwind_(hlwind),
      store_(settings),
      clipboard_(clipboard),
      announcements_(announcements),
      window_(window) {
    for (std::size_t i = 0; i < nItems_.size(); ++i) {
        if (nItems_[i] != nullptr) {
            nItems_[i]->onClick = [this, i] {
                SetLastN(kNChoices[i]);
            };
        }
    }
    hlwind_.onClick = [this] { ToggleFrame(); };
    frame_.onClick = [this] { grid_.SetFocus(); };
    grid_.onGotFocus = [this] {
        state_.gridFocus = true;
        PaintFrame();
    };
    grid_.onLostFocus = [this] {
        state_.gridFocus = false;
        PaintFrame();
    };
    grid_.onMouseUp = [this](int button, int, int, int) { OnGridMouseUp(button); };
}

// The 0 for an unknown N doubles as the validity test; callers then leave the grid's height alone.
int LastNGrid::GridHeightFor(int n) {
    switch (n) {
        case 5: return 1730;
        case 10: return 3055;
        case 15: return 4430;
        case 20: return 5755;
        case 25: return 7130;
        default: return 0;
    }
}

void LastNGrid::TickN(int n) {
    for (std::size_t i = 0; i < nItems_.size(); ++i) {
        if (nItems_[i] != nullptr) {
            nItems_[i]->SetChecked(kNChoices[i] == n);
        }
    }
}

void LastNGrid::ReadLastN() {
    const std::u16string stored = store_.ReadStored(kZelkcfg, keys::kLastQty).value_or(u"10");
    const auto value = common::ToInteger(stored);
    // A stored "15" gives 15, while "12" or a text that is no number gives 0, and TickN(0) then
    // leaves every item unticked.
    n_ = value && GridHeightFor(static_cast<int>(*value)) != 0 ? static_cast<int>(*value) : 0;
    TickN(n_);
}

void LastNGrid::PaintFrame() {
    frame_.SetBackColor(state_.gridFocus ? kFocusFrameBack : kFrameBack);
    if (captionDimmed_) {
        frame_.SetForeColor(state_.gridFocus ? kDimmedFocusCaption : kDimmedCaption);
    } else {
        frame_.SetForeColor(state_.gridFocus ? platform::kSystemWindowBackground : kOldRowText);
    }
}

void LastNGrid::DimCaption(bool dimmed) {
    if (captionDimmed_ == dimmed) return;
    captionDimmed_ = dimmed;
    PaintFrame();
}

void LastNGrid::SetFrameCaption(bool meronLink) {
    frame_.SetCaption(std::u16string(meronLink ? kFrameCaptionMeron : kFrameCaptionHamlog));
}

// Stored widths are used all or not at all: if one of the eight is missing, every column takes its
// design width. A stored text that is no number does not count as missing.
void LastNGrid::LoadColumnWidths(bool englishPage) {
    std::array<int, kLastNColumnCount> widths{};
    bool complete = true;
    for (int col = 0; col < kColPostId && complete; ++col) {
        const std::optional<std::u16string> stored = store_.ReadStored(kZelkcfg, WidthKey(englishPage, col));
        if (!stored) {
            complete = false;
            break;
        }
        // A stored width that is no number leaves the column as it is.
        const auto value = common::ToInteger(*stored);
        widths[static_cast<std::size_t>(col)] = value ? static_cast<int>(*value) : grid_.ColWidth(col);
    }
    for (int col = 0; col < kColPostId; ++col) {
        const ColumnDesign& design = kColumns[col];
        grid_.SetColWidth(col, complete ? widths[static_cast<std::size_t>(col)]
                                        : (englishPage ? design.englishWidth : design.width));
    }
    // Post-ID serves only as the sort key and the serial, so it stays hidden and its width is
    // never stored.
    grid_.SetColWidth(kColPostId, 0);
}

// Writes all eight widths, which is what LoadColumnWidths needs to accept the set.
void LastNGrid::SaveColumnWidths(bool englishPage) {
    for (int col = 0; col < kColPostId; ++col) {
        store_.WriteSetting(kZelkcfg, WidthKey(englishPage, col), common::ToText(grid_.ColWidth(col)));
    }
}

// Even rows are striped, the same pattern ColourRows gives below a single new row.
void LastNGrid::Stripe() {
    for (int row = 2; row <= 24; row += 2) {
        for (int col = 0; col < kLastNColumnCount; ++col) {
            grid_.SetCellBackColor(row, col, kStripeBack);
        }
    }
}

// Selects the whole of row 1, from the first column to the hidden Post-ID.
void LastNGrid::SelectFirstRow() {
    grid_.SetRow(1);
    grid_.SetCol(0);
    grid_.SetRowSel(1);
    grid_.SetColSel(kColPostId);
}

// Ends what SetRedraw(false) began. Each way out of RefreshLastN must pass here, or the grid would
// stay frozen.
void LastNGrid::EndBulkChange() {
    grid_.SetTopRow(1);
    grid_.SetRedraw(true);
    grid_.Refresh();
}

void LastNGrid::SetupLastNGrid(bool meronLink) {
    grid_.SetRedraw(false);
    grid_.SetFocusRect(false);
    grid_.SetCols(kLastNColumnCount);
    grid_.SetRows(kLastNDataRows + 1);
    grid_.SetFixedRows(1);
    grid_.SetFixedCols(0);
    LoadColumnWidths(state_.englishPage);
    for (int col = 0; col < kLastNColumnCount; ++col) {
        grid_.SetColAlignment(col, kColumns[col].alignment);
        grid_.SetTextMatrix(0, col, std::u16string(kColumns[col].header));
    }
    if (GridHeightFor(n_) != 0) {
        grid_.SetHeight(GridHeightFor(n_));
    }
    window_.SizeBrowser();

    int width = 0;
    if (state_.englishPage) {
        width = n_ == 25 ? 6550 : 6800;
    } else {
        const int full = n_ == 25 ? 13480 : 13730;
        const int outer = form_.Width();
        // A window narrower than 14115 takes the shortfall off the grid: at 12000 with N 10 the
        // width is 13730 - 2115 = 11615.
        width = outer >= 14115 ? full : full - (14115 - outer);
    }
    grid_.SetWidth(std::max(0, width));
    const int frameHeight = grid_.Height() + 280;
    // The frame is placed from the bottom up, ending 300 above the form's lower edge, so a taller
    // grid moves its top upwards. The grid's height and width must be set before this.
    frame_.Move(frame_.Left(), form_.ScaleHeight() - frameHeight - 300, grid_.Width() + 195, frameHeight);

    SetFrameCaption(meronLink);
    // The frame's own colours from the start, not the toolkit's until the
    // grid has once had the focus.
    PaintFrame();
    grid_.SetToolTipText(std::u16string(kGridToolTip));
    frame_.SetToolTipText(std::u16string(kFrameToolTip));
    SelectFirstRow();
    grid_.SetBackColorSel(kSelectedRowBack);
    // The highlight-text default (white) would be unreadable on the light
    // selection background.
    grid_.SetForeColorSel(platform::kSystemWindowText);
    Stripe();
    grid_.SetRedraw(true);
    grid_.Refresh();
}

void LastNGrid::SetLastN(int n) {
    n_ = n;
    TickN(n);
    // Redrawing stays off through the layout pass and the rebuild, which
    // ends with the one repaint of the whole change.
    grid_.SetRedraw(false);
    Stripe();
    if (GridHeightFor(n) != 0) {
        grid_.SetHeight(GridHeightFor(n));
    }
    window_.LayoutMainWindow();
    store_.WriteSetting(kZelkcfg, keys::kLastQty, common::ToText(n));
    window_.RefreshFromLastPage();
}

// Fits the grid to its current column widths, or to the window when that is too narrow. With
// columns adding up to 13375 and N 10, a window of 15000 gives 13725 and one of 14000 gives 13350.
void LastNGrid::LayoutGridAndFrame() {
    int sum = 0;
    for (int col = 0; col < kColPostId; ++col) {
        sum += grid_.ColWidth(col);
    }
    const int outer = form_.Width();
    int width = 0;
    if (n_ == 25) {
        width = sum + 735 > outer ? outer - 635 : sum + 100;
    } else {
        width = outer < sum + 1000 ? outer - 650 : sum + 350;
    }
    grid_.SetWidth(std::max(0, width));
    const int frameHeight = grid_.Height() + 280;
    frame_.Move(frame_.Left(), form_.ScaleHeight() - frameHeight - 300, grid_.Width() + 195, frameHeight);
}

void LastNGrid::ColourRows(int newCount) {
    for (int col = 0; col < kLastNColumnCount; ++col) {
        for (int row = 1; row <= kLastNDataRows; ++row) {
            if (row <= newCount) {
                grid_.SetCellBackColor(row, col, kNewRowBack);
                grid_.SetCellForeColor(row, col, kNewRowText);
            } else {
                // The stripes restart below the new rows: with two new ones, rows 3, 5 and 7 are
                // striped and 4 and 6 are plain.
                const bool striped = (row - newCount) % 2 == 1;
                grid_.SetCellBackColor(row, col, striped ? kStripeBack : platform::kSystemWindowBackground);
                grid_.SetCellForeColor(row, col, kOldRowText);
            }
        }
    }
}

void LastNGrid::ShowRow(int row) {
    const SpotRecord& record = rows_[static_cast<std::size_t>(row - 1)];
    for (int col = 0; col < kLastNColumnCount; ++col) grid_.SetTextMatrix(row, col, record.*kColumnFields[col]);
}

const SpotRecord& LastNGrid::SpotAt(int row) const {
    static const SpotRecord kNoSpot;
    return row >= 1 && row <= kLastNDataRows ? rows_[static_cast<std::size_t>(row - 1)] : kNoSpot;
}

std::vector<SpotRecord> LastNGrid::ShowPage(const std::vector<SpotRecord>& records) {
    grid_.SetRedraw(false);
    // The page's records take the first rows; the rows after them keep what they showed.
    const int filled = static_cast<int>(std::min<std::size_t>(records.size(), kLastNDataRows));
    for (int row = 1; row <= filled; ++row) {
        rows_[static_cast<std::size_t>(row - 1)] = Trimmed(records[static_cast<std::size_t>(row - 1)]);
    }

    if (state_.firstFill) {
        // A fresh list's first page: rows in page order, nothing counted.
        for (int row = 1; row <= filled; ++row) ShowRow(row);
        SelectFirstRow();
        EndBulkChange();
        state_.newestSerial = state_.lastTopSerial;
        state_.firstFill = records.size() < kMaxSpotRecords;
        return {};
    }

    SortNewestFirst(rows_);
    for (int row = 1; row <= kLastNDataRows; ++row) ShowRow(row);
    SelectFirstRow();
    if (const auto top = common::ToInteger(rows_[0].postId)) {
        state_.lastTopSerial = *top;
    }
    const long long newestTop = state_.lastTopSerial;
    if (state_.newestSerial == 0) {
        state_.newestSerial = newestTop;
    }

    if (newestTop <= state_.newestSerial) {
        ColourRows(state_.newCount);
        SelectFirstRow();
        EndBulkChange();
        state_.newestSerial = newestTop;
        return {};
    }

    // Rows down to the previously newest spot are new; a serial that is no
    // number ends the walk like an older one.
    int count = 0;
    for (int r = 1; r <= kLastNDataRows; ++r) {
        const auto serial = common::ToInteger(rows_[static_cast<std::size_t>(r - 1)].postId);
        if (!serial || *serial < state_.newestSerial) {
            break;
        }
        count = r - 1;
    }
    count = std::max(count, 1);
    state_.newCount = count;

    ColourRows(count);
    SelectFirstRow();
    EndBulkChange();
    state_.newestSerial = newestTop;
    return std::vector<SpotRecord>(rows_.begin(), rows_.begin() + count);
}

void LastNGrid::MouseWheel(bool towardUser) {
    if (!state_.gridFocus) {
        return;
    }
    // The grid ignores a first row outside its range.
    grid_.SetTopRow(grid_.TopRow() + (towardUser ? 1 : -1));
}

void LastNGrid::OnGridMouseUp(int button) {
    const int row = grid_.MouseRow();
    const int col = grid_.MouseCol();
    if (row == 0) {
        // The user may have dragged a column border in the header.
        window_.LayoutMainWindow();
        return;
    }
    if (row < 1 || col < 0) {
        return;
    }
    if (button == platform::kRightButton) {
        const std::u16string text = grid_.TextMatrix(row, col);
        const std::u16string changed = lowerCaseNext_ ? common::LCase(text) : common::UCase(text);
        lowerCaseNext_ = !lowerCaseNext_;
        grid_.SetTextMatrix(row, col, changed);
        // The kept record shows what the cell shows: a transfer of the row
        // takes the changed letters.
        if (row <= kLastNDataRows && col < kLastNColumnCount) {
            rows_[static_cast<std::size_t>(row - 1)].*kColumnFields[col] = changed;
        }
        clipboard_.Clear();
        clipboard_.PutText(changed);
    } else if (button == platform::kLeftButton &&
               common::UCase(SpotAt(row).locationName) == common::UCase(kAnnouncementMarker)) {
        // Compared in upper case: a right click may have turned the row's letters to lower case.
        announcements_.RowClicked(SpotAt(row).dateTime);
    }
}

// The tick decides the direction, and the stored value is what FrameShownOnClusterPages reads.
// Only showing the frame reloads the page.
void LastNGrid::ToggleFrame() {
    if (hlwind_.Checked()) {
        hlwind_.SetChecked(false);
        frame_.SetVisible(false);
        store_.WriteSetting(kHLwindow, kHLwindowon, u"0");
    } else {
        hlwind_.SetChecked(true);
        frame_.SetVisible(true);
        store_.WriteSetting(kHLwindow, kHLwindowon, u"1");
        window_.ReloadPage();
    }
}

bool LastNGrid::FrameShownOnClusterPages() const {
    // Any stored value other than "1" keeps the frame hidden.
    return store_.ReadStored(kHLwindow, kHLwindowon).value_or(u"1") == u"1";
}

}  // namespace viewer
