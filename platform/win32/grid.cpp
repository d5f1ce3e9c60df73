/*
 * Draws a grid model in its own child window and turns native input into calls on that model.
 * WindowProc finds the view through the window's user data and, while the view is attached and
 * live, hands the message to Handle, which paints, scrolls or routes mouse and key input. Pixel
 * positions come from a GridGeometry built afresh from the model, so painting and hit testing
 * agree. The model holds the cells, the selection and the top row; the view keeps the state of a
 * click or a column drag, which has to last from button press to release.
 */
#include "platform/win32/grid.h"

#include <windowsx.h>

#include <algorithm>
#include <string>

#include "common/text.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {

namespace {

// The static local makes the registration run once per process, however many grids are created.
// CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK at all; without it a double click would
// arrive as two plain presses.
void RegisterGridClass() {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = DefWindowProcW;  // replaced per window below
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = GridView::kClassName;
        return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
}

// DT_VCENTER and DT_BOTTOM take effect only together with DT_SINGLELINE, so that flag is in the
// common base. DT_NOPREFIX keeps an ampersand in the cell text visible instead of underlining the
// next letter.
UINT TextFormat(GridAlignment alignment, const std::u16string& text) {
    UINT format = DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
    switch (alignment) {
    case GridAlignment::LeftTop: return format | DT_LEFT | DT_TOP;
    case GridAlignment::LeftCenter: return format | DT_LEFT | DT_VCENTER;
    case GridAlignment::LeftBottom: return format | DT_LEFT | DT_BOTTOM;
    case GridAlignment::CenterTop: return format | DT_CENTER | DT_TOP;
    case GridAlignment::CenterCenter: return format | DT_CENTER | DT_VCENTER;
    case GridAlignment::CenterBottom: return format | DT_CENTER | DT_BOTTOM;
    case GridAlignment::RightTop: return format | DT_RIGHT | DT_TOP;
    case GridAlignment::RightCenter: return format | DT_RIGHT | DT_VCENTER;
    case GridAlignment::RightBottom: return format | DT_RIGHT | DT_BOTTOM;
    case GridAlignment::General: break;
    }
    // General: numbers to the right, other text to the left.
    return format | DT_VCENTER | (common::ToDouble(text) ? DT_RIGHT : DT_LEFT);
}

// An opaque ExtTextOutW with no text fills the rectangle with the background colour, which saves
// creating and deleting a brush for each cell. It leaves the DC's background colour changed.
void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
    SetBkColor(dc, color);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

}  // namespace

// The window starts hidden and with no size. The user data is set before the window procedure is
// swapped, so the first message through WindowProc already finds its view. If creation fails,
// window_ stays null and the helpers that may run without a window test for that.
GridView::GridView(Grid& grid, HWND parent) : grid_(grid) {
    RegisterGridClass();
    window_ = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_TABSTOP | WS_VSCROLL | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent,
                              nullptr, GetModuleHandleW(nullptr), nullptr);
    if (window_ == nullptr) return;
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&GridView::WindowProc));
    UpdateScrollBar();
}

GridView::~GridView() {
    detached_ = true;
    // The window may be gone with its form already (and its handle reused).
    if (window_ != nullptr && IsWindow(window_) && GetWindowLongPtrW(window_, GWLP_USERDATA) == reinterpret_cast<LONG_PTR>(this)) {
        // Clearing the user data first sends the messages that DestroyWindow raises to
        // DefWindowProcW, not into a view that is half destroyed.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        DestroyWindow(window_);
    }
}

// Built anew on each call, so it reflects the model's present widths and top row and the window's
// present DPI. The cost grows with the number of columns; callers that need several answers keep
// one in a local.
GridGeometry GridView::Geometry() const { return GridGeometry(grid_, DpiOfWindow(window_)); }

void GridView::ModelChanged(Property property) {
    switch (property) {
    case Property::Repaint:
        UpdateScrollBar();
        Invalidate();
        break;
    case Property::TopRow:
    case Property::Layout:
        UpdateScrollBar();
        break;
    default:
        break;
    }
}

// Keeps the handle without owning it: Paint selects the font and nothing here deletes it, so it
// must outlive its use by the view. A null handle leaves the DC's own font in place. No repaint is
// asked for.
void GridView::SetFont(HFONT font) { font_ = font; }

// Counts even when there is no window. Repaints caused by size, focus or a column drag call
// InvalidateRect directly and so stay out of InvalidateCount.
void GridView::Invalidate() {
    ++invalidations_;
    if (window_ != nullptr) InvalidateRect(window_, nullptr, FALSE);
}

int GridView::ClientHeight() const {
    RECT client{};
    if (window_ != nullptr) GetClientRect(window_, &client);
    return client.bottom - client.top;
}

// Positions are row numbers, not pixels. Windows limits the thumb to nMax - nPage + 1, which
// matches MaxTopRow: with 100 rows, 1 fixed and 17 visible, the range is 1 to 99 and the last
// position is 99 - 17 + 1 = 83, showing rows 83 to 99.
void GridView::UpdateScrollBar() {
    if (window_ == nullptr) return;
    const GridGeometry geometry = Geometry();
    const int visible = geometry.VisibleDataRows(ClientHeight());
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = grid_.FixedRows();
    info.nMax = std::max(grid_.FixedRows(), grid_.Rows() - 1);
    info.nPage = static_cast<UINT>(visible);
    info.nPos = grid_.TopRow();
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
}

void GridView::ScrollTo(int topRow) {
    // MaxTopRow is never below FixedRows, so the clamp bounds are in order even for an empty grid.
    // Callers may therefore pass a top row beyond either end.
    const int top = std::clamp(topRow, grid_.FixedRows(), Geometry().MaxTopRow(ClientHeight()));
    if (top == grid_.TopRow()) return;
    grid_.UserTopRow(top);
    UpdateScrollBar();
    Invalidate();
}

// Moves the current cell to another row in the same column, then scrolls just far enough to show
// it. With 17 visible rows and top row 1, moving to row 18 sets the top row to 18 - 17 + 1 = 2,
// which makes row 18 the last full one.
void GridView::MoveCurrentRow(int row) {
    const int first = grid_.FixedRows();
    const int last = grid_.Rows() - 1;
    // A grid with no data rows has nowhere to move to, and std::clamp requires bounds in order.
    if (last < first) return;
    row = std::clamp(row, first, last);
    grid_.UserMoveCell(row, grid_.Col());
    const int visible = Geometry().VisibleDataRows(ClientHeight());
    if (row < grid_.TopRow()) grid_.SetTopRow(row);
    else if (row >= grid_.TopRow() + visible) grid_.SetTopRow(std::max(first, row - visible + 1));
}

void GridView::Paint(HDC dc, const RECT& client) {
    const GridGeometry geometry = Geometry();
    HFONT oldFont = font_ != nullptr ? static_cast<HFONT>(SelectObject(dc, font_)) : nullptr;
    FillSolid(dc, client, GetSysColor(COLOR_APPWORKSPACE));
    const bool focused = GetFocus() == window_;
    const COLORREF gridLine = GetSysColor(COLOR_BTNSHADOW);
    HPEN pen = CreatePen(PS_SOLID, 1, gridLine);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    SetBkMode(dc, TRANSPARENT);
    // The extra band covers a row cut off by the bottom edge: 300 pixels at 16 per row give 18
    // full bands and a nineteenth starting at 288.
    const int bands = client.bottom / geometry.RowHeight() + 1;
    for (int band = 0; band < bands; ++band) {
        const int row = geometry.RowAtBand(band);
        if (row < 0) break;
        const int top = band * geometry.RowHeight();
        for (int col = 0; col < grid_.Cols(); ++col) {
            const int width = geometry.ColWidth(col);
            if (width <= 0) continue;
            const RECT cell{geometry.ColLeft(col), top, geometry.ColLeft(col) + width, top + geometry.RowHeight()};
            // Left edges never decrease from one column to the next, so the remaining columns lie
            // outside the window too.
            if (cell.left >= client.right) break;
            const bool fixed = row < grid_.FixedRows() || col < grid_.FixedCols();
            const bool current = row == grid_.Row() && col == grid_.Col();
            // With FocusRect on, the current cell keeps its own colours inside a selection, so it
            // stands out from the selected cells around it. Fixed cells are never drawn as
            // selected.
            const bool selected = !fixed && grid_.IsSelected(row, col) && !(grid_.FocusRect() && current);
            const COLORREF back = ResolveColor(selected ? grid_.BackColorSel() : grid_.CellBackColor(row, col));
            const COLORREF fore = ResolveColor(selected ? grid_.ForeColorSel() : grid_.CellForeColor(row, col));
            FillSolid(dc, cell, back);
            SetBkMode(dc, TRANSPARENT);
            const std::u16string text = grid_.TextMatrix(row, col);
            if (!text.empty()) {
                RECT inner{cell.left + 2, cell.top, cell.right - 2, cell.bottom};
                SetTextColor(dc, fore);
                DrawTextW(dc, WidePtr(text), static_cast<int>(text.size()), &inner, TextFormat(grid_.ColAlignment(col), text));
            }
            // LineTo leaves out its end point. The corner pixel is therefore drawn by the second
            // line, and that line runs to left - 1 so that the cell's first pixel is included.
            MoveToEx(dc, cell.right - 1, cell.top, nullptr);
            LineTo(dc, cell.right - 1, cell.bottom - 1);
            LineTo(dc, cell.left - 1, cell.bottom - 1);
            if (fixed) {
                RECT edge = cell;
                DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_TOPLEFT);
            }
            if (current && focused && grid_.FocusRect() && !fixed) {
                RECT focus{cell.left + 1, cell.top + 1, cell.right - 2, cell.bottom - 2};
                DrawFocusRect(dc, &focus);
            }
        }
    }
    // GDI objects must be selected out of the DC before they are deleted.
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    if (oldFont != nullptr) SelectObject(dc, oldFont);
}

void GridView::MouseButton(UINT message, WPARAM wParam, LPARAM lParam) {
    // The signed macros matter: while the mouse is captured, the pointer can be left of or above
    // the window and give negative coordinates, which HitTest answers with -1 for both row and
    // column.
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    const Dpi dpi = DpiOfWindow(window_);
    const GridGeometry geometry = Geometry();
    int row = -1, col = -1;
    geometry.HitTest(x, y, row, col);
    const int shift = MouseShiftMask(wParam);
    const int xt = dpi.ToTwipsX(x), yt = dpi.ToTwipsY(y);
    int button = kLeftButton;
    if (message == WM_RBUTTONDOWN || message == WM_RBUTTONUP) button = kRightButton;
    if (message == WM_MBUTTONDOWN || message == WM_MBUTTONUP) button = kMiddleButton;
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (GetFocus() != window_) SetFocus(window_);
        // A column drag starts only in the fixed rows. ColumnBorderAt returns -1 away from a
        // border, which leaves dragCol_ in its idle state.
        if (message == WM_LBUTTONDOWN && y < geometry.RowHeight() * grid_.FixedRows()) {
            dragCol_ = geometry.ColumnBorderAt(x);
        }
        // Capture brings the release here even when the pointer has left the window; otherwise a
        // drag could remain active.
        SetCapture(window_);
        if (button == kLeftButton) {
            downRow_ = row;
            downCol_ = col;
            afterDoubleClick_ = false;
        }
        grid_.DispatchMouseDownAt(button, shift, xt, yt, row, col);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        if (GetCapture() == window_) ReleaseCapture();
        // Remembered before dragCol_ is reset, because the selection test below still needs to
        // know whether this release ended a drag. The model receives the mouse-up in both cases.
        // detached_ is tested after that dispatch, as the view may have been detached during it.
        const bool dragged = button == kLeftButton && dragCol_ >= 0;
        if (button == kLeftButton) dragCol_ = -1;
        grid_.DispatchMouseUpAt(button, shift, xt, yt, row, col);
        // A released click selects the cell it began on, then Click; the
        // release that ends a double click or a border drag does not.
        if (button == kLeftButton && !dragged && !afterDoubleClick_ && !detached_ && downRow_ >= 0 && row == downRow_ &&
            col == downCol_) {
            grid_.UserSelectCell(row, col);
        }
        afterDoubleClick_ = false;
        break;
    }
    default:
        break;
    }
}

LRESULT CALLBACK GridView::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* view = reinterpret_cast<GridView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // An unset live_ counts as live. Messages still get default handling after the model is out of
    // reach, so the window keeps behaving as a plain one.
    if (view == nullptr || view->detached_ || (view->live_ && !view->live_())) return DefWindowProcW(window, message, wParam, lParam);
    return view->Handle(message, wParam, lParam);
}

LRESULT GridView::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window_, &ps);
        RECT client;
        GetClientRect(window_, &client);
        // Painted off screen first, so a full repaint shows no flicker.
        HDC memory = CreateCompatibleDC(dc);
        // A zero width or height would yield a 1 by 1 monochrome bitmap, hence the minimum of one
        // pixel.
        HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max(1L, client.right), std::max(1L, client.bottom));
        HGDIOBJ old = SelectObject(memory, bitmap);
        Paint(memory, client);
        BitBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        EndPaint(window_, &ps);
        return 0;
    }
    case WM_PRINTCLIENT: {
        RECT client;
        GetClientRect(window_, &client);
        Paint(reinterpret_cast<HDC>(wParam), client);
        return 0;
    }
    // Reports the background as erased, since Paint covers the whole client area itself; erasing
    // first would bring flicker back.
    case WM_ERASEBKGND:
        return 1;
    case WM_SIZE:
        UpdateScrollBar();
        InvalidateRect(window_, nullptr, FALSE);
        return 0;
    case WM_GETDLGCODE:
        // Asks for arrows and characters but not for Tab, which stays available for moving the
        // focus.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
        grid_.Parent().DispatchFocus(&grid_);
        InvalidateRect(window_, nullptr, FALSE);
        return 0;
    case WM_KILLFOCUS:
        InvalidateRect(window_, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        MouseButton(message, wParam, lParam);
        return 0;
    case WM_LBUTTONDBLCLK:
        // Windows sends this in place of the second button-down, so downRow_ and downCol_ still
        // hold the first press. The flag keeps the following release from counting as another
        // click on that cell.
        afterDoubleClick_ = true;
        grid_.DispatchDblClick();
        return 0;
    case WM_MOUSEMOVE: {
        const int x = GET_X_LPARAM(lParam);
        const int y = GET_Y_LPARAM(lParam);
        const GridGeometry geometry = Geometry();
        if (dragCol_ >= 0) {
            // Dragging left of the column's own edge gives width 0, not a negative one. With the
            // column starting at 80 and the pointer at 130, the width is 50 pixels, passed on in
            // twips. The model gets no mouse-move calls during the drag.
            const int width = std::max(0, x - geometry.ColLeft(dragCol_));
            grid_.UserColWidth(dragCol_, DpiOfWindow(window_).ToTwipsX(width));
            InvalidateRect(window_, nullptr, FALSE);
            return 0;
        }
        int row = -1, col = -1;
        geometry.HitTest(x, y, row, col);
        grid_.DispatchMouseMoveAt(row, col);
        return 0;
    }
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            POINT point;
            // WM_SETCURSOR carries a hit-test code but no position, so the pointer is read from
            // the system. Returning TRUE stops the class's arrow from being set over the sizing
            // cursor.
            GetCursorPos(&point);
            ScreenToClient(window_, &point);
            const GridGeometry geometry = Geometry();
            if (dragCol_ >= 0 || (point.y < geometry.RowHeight() * grid_.FixedRows() && geometry.ColumnBorderAt(point.x) >= 0)) {
                SetCursor(LoadCursorW(nullptr, IDC_SIZEWE));
                return TRUE;
            }
        }
        break;
    case WM_VSCROLL: {
        const int visible = Geometry().VisibleDataRows(ClientHeight());
        int top = grid_.TopRow();
        switch (LOWORD(wParam)) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= visible; break;
        case SB_PAGEDOWN: top += visible; break;
        case SB_TOP: top = grid_.FixedRows(); break;
        case SB_BOTTOM: top = grid_.Rows(); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            // The position packed into wParam has just 16 bits; SIF_TRACKPOS reads the full value,
            // so grids with more than 65535 rows scroll correctly.
            SCROLLINFO info{};
            info.cbSize = sizeof(info);
            info.fMask = SIF_TRACKPOS;
            GetScrollInfo(window_, SB_VERT, &info);
            top = info.nTrackPos;
            break;
        }
        default: return 0;
        }
        ScrollTo(top);
        return 0;
    }
    // MoveCurrentRow clamps the target, so Page Up from row 5 with 17 visible rows asks for -12
    // and lands on the first data row. Other keys get default handling.
    case WM_KEYDOWN: {
        const int visible = Geometry().VisibleDataRows(ClientHeight());
        switch (wParam) {
        case VK_UP: MoveCurrentRow(grid_.Row() - 1); return 0;
        case VK_DOWN: MoveCurrentRow(grid_.Row() + 1); return 0;
        case VK_PRIOR: MoveCurrentRow(grid_.Row() - visible); return 0;
        case VK_NEXT: MoveCurrentRow(grid_.Row() + visible); return 0;
        case VK_HOME: MoveCurrentRow(grid_.FixedRows()); return 0;
        case VK_END: MoveCurrentRow(grid_.Rows() - 1); return 0;
        default: break;
        }
        break;
    }
    case WM_MOUSEWHEEL:
        // The grid itself does not scroll by the wheel: the message goes up to
        // the form, whose hook decides (the main window scrolls the grid).
        return DefWindowProcW(window_, message, wParam, lParam);
    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace platform::win32
