/*
 * Gives each windowed control model of a form a native child window and keeps the two in step.
 * MakeView picks the view for a control's kind, Create makes its window, and ApplyAll then pushes
 * the full state into it; later model changes arrive one property at a time through Update. User
 * input travels the other way, through the subclass procedure Hook, the notification codes given
 * to Command, or FrameWindowProc for frames, and ends in the model's Dispatch methods. Those run
 * event handlers that may end the program, so form_.Live() is asked again before anything more is
 * dispatched after one. The model measures in twips and the windows in pixels, so positions are
 * converted on each crossing.
 */
#include "platform/win32/controls.h"

// Before <windowsx.h>, whose macros would rename members.

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <vector>

#include "platform/grid.h"
#include "platform/win32/browser.h"
#include "platform/win32/form_window.h"
#include "platform/win32/grid.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {

namespace {

// A subclass is identified by its procedure and this id together, so setting and removing it must
// use the same value.
constexpr UINT_PTR kHookId = 1;

// The SS_ values are numbers in one type field, not separate flags, so only one may be combined
// into a style. Left, and any value outside the enumeration, takes the return at the end.
DWORD LabelStyle(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Right: return SS_RIGHT;
    case TextAlignment::Center: return SS_CENTER;
    case TextAlignment::Left: break;
    }
    return SS_LEFT;
}

// Meant only for the four left and right button messages: whatever is not a left press or release
// counts as the right button.
int MouseButton(UINT message) { return message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ? kLeftButton : kRightButton; }

}  // namespace

// The view owns the background brush but does not destroy the window here; Windows destroys a
// child window along with its parent.
ControlView::~ControlView() {
    if (brush_) DeleteObject(brush_);
}

// The style leaves out WS_VISIBLE on purpose: the window stays hidden until ApplyAll has given it
// its font, colours and place. WS_CLIPSIBLINGS keeps overlapping controls from painting over each
// other.
void ControlView::Create(HWND parent, HMENU id) { window_ = Make(parent, id, WS_CHILD | WS_CLIPSIBLINGS); }

// Needs the window from Create. Showing comes last, so the control first appears complete, and
// SW_SHOWNA shows it without activating it. The hook keeps a plain pointer to this view, so the
// view has to outlive the messages its window can still receive.
void ControlView::ApplyAll() {
    if (Hooked()) SetWindowSubclass(window_, &ControlView::Hook, kHookId, reinterpret_cast<DWORD_PTR>(this));
    ApplyFont();
    ApplyColors();
    ApplyBounds();
    form_.ApplyToolTip(*this);
    ApplyContent();
    EnableWindow(window_, control_.Enabled());
    ShowWindow(window_, control_.Visible() ? SW_SHOWNA : SW_HIDE);
}

// Changes made before the window exists are dropped without loss, since ApplyAll reads the whole
// model later. Properties common to all controls are handled here and the rest go to the view's
// own UpdateContent. Focus is a request to act, not a stored value.
void ControlView::Update(Property property) {
    if (window_ == nullptr) return;
    switch (property) {
    case Property::Visible: ShowWindow(window_, control_.Visible() ? SW_SHOWNA : SW_HIDE); break;
    case Property::Enabled: EnableWindow(window_, control_.Enabled()); break;
    case Property::ToolTip: form_.ApplyToolTip(*this); break;
    case Property::Colors: ApplyColors(); break;
    case Property::Font: ApplyFont(); break;
    case Property::Bounds: ApplyBounds(); break;
    case Property::Focus: ::SetFocus(window_); break;
    default: UpdateContent(property); break;
    }
}

int ControlView::PixelHeight() const { return form_.Scale().ToPixelsY(control_.Height()); }

// Left and width are scaled horizontally, top and height vertically, each by itself. At 96 DPI a
// pixel is 15 twips, so a control 1500 twips wide becomes 100 pixels wide.
void ControlView::ApplyBounds() {
    if (window_ == nullptr) return;
    const Dpi& dpi = form_.Scale();
    MoveWindow(window_, dpi.ToPixelsX(control_.Left()), dpi.ToPixelsY(control_.Top()), dpi.ToPixelsX(control_.Width()), PixelHeight(), TRUE);
}

// WM_SETFONT hands over no ownership: the control goes on using the form's font handle, so that
// font must stay valid while the control shows it.
void ControlView::ApplyFont() {
    if (window_ == nullptr) return;
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(form_.FontFor(control_.Font())), TRUE);
}

// Also works before the window exists, when only the repaint is skipped. The resolved colours and
// the brush are kept for later painting, and the old brush is deleted first so that the view holds
// one at a time.
void ControlView::ApplyColors() {
    if (brush_) DeleteObject(brush_);
    back_ = ResolveColor(control_.BackColor());
    fore_ = ResolveColor(control_.ForeColor());
    brush_ = CreateSolidBrush(back_);
    if (window_) InvalidateRect(window_, nullptr, TRUE);
}

// SetWindowTextW sends its messages before it returns, so a notification caused by this change
// arrives while updating_ is true and can be told from the user's typing.
void ControlView::SetWidgetText(const std::u16string& text) {
    updating_ = true;
    SetWindowTextW(window_, WidePtr(text));
    updating_ = false;
}

// Sees the messages of a hooked native control before the control does. A press is reported to the
// model first and then handled natively; a release or double click is handled natively first and
// reported afterwards.
LRESULT CALLBACK ControlView::Hook(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* view = reinterpret_cast<ControlView*>(data);
    // This is the last message a window gets, so the subclass has to come off here. It is tested
    // before the view is touched, so removal does not depend on the view's state.
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, &ControlView::Hook, kHookId);
        return DefSubclassProc(window, message, wParam, lParam);
    }
    // Once the form is no longer live, or when the window is not the one this view holds, the
    // native control works alone and the model hears nothing.
    if (view == nullptr || !view->form_.Live() || view->window_ != window) return DefSubclassProc(window, message, wParam, lParam);
    Control& control = view->control_;
    const Dpi& dpi = view->form_.Scale();
    switch (message) {
    case WM_SETFOCUS:
        view->Focused();
        view->form_.Model().DispatchFocus(&control);
        break;
    // The coordinates are signed client pixels, which is why the GET_X and GET_Y macros are used
    // instead of LOWORD and HIWORD: with the mouse captured, a position left of or above the
    // control is negative.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        control.DispatchMouseDown(MouseButton(message), MouseShiftMask(wParam), dpi.ToTwipsX(GET_X_LPARAM(lParam)), dpi.ToTwipsY(GET_Y_LPARAM(lParam)));
        break;
    // A native button sends BN_CLICKED from inside its own handling of the left release, so the
    // model gets Click before MouseUp. That click handler may end the program, hence the second
    // Live check before the release is reported.
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        if (!view->form_.Live()) return result;
        view->Released();
        control.DispatchMouseUp(MouseButton(message), MouseShiftMask(wParam), dpi.ToTwipsX(GET_X_LPARAM(lParam)), dpi.ToTwipsY(GET_Y_LPARAM(lParam)));
        return result;
    }
    case WM_LBUTTONDBLCLK:
        // Views that do not report double clicks here fall through to plain native handling. A
        // label, for one, learns of them from STN_DBLCLK in Command.
        if (view->ReportsDoubleClick()) {
            const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
            if (view->form_.Live()) control.DispatchDblClick();
            return result;
        }
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

namespace {

class LabelView final : public ControlView {
public:
    LabelView(FormWindow& form, Label& label) : ControlView(form, label), label_(label) {}

    // A static control sends these codes only because Make sets SS_NOTIFY. On a double click the
    // first press gives STN_CLICKED and the second STN_DBLCLK, so the model sees Click and then
    // DblClick.
    void Command(UINT code) override {
        if (code == STN_CLICKED) label_.DispatchClick();
        if (code == STN_DBLCLK) label_.DispatchDblClick();
    }

protected:
    // The caption goes in at creation, so no ApplyContent is needed. The size of zero lasts until
    // ApplyBounds. SS_NOPREFIX is not set, so an & in the caption underlines the letter after it.
    HWND Make(HWND parent, HMENU id, DWORD child) override {
        return CreateWindowExW(0, WC_STATICW, WidePtr(label_.Caption()),
                               child | SS_NOTIFY | LabelStyle(label_.Alignment()) | (label_.SingleBorder() ? SS_SUNKEN : 0), 0, 0, 0, 0,
                               parent, id, GetModuleHandleW(nullptr), nullptr);
    }
    void UpdateContent(Property property) override {
        if (property == Property::Caption) SetWidgetText(label_.Caption());
        if (property == Property::Alignment) {
            // The old alignment must be cleared before the new one is set. Going from centre (1)
            // to right (2) by OR alone would give 3, which is SS_ICON and no alignment at all.
            const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
            SetWindowLongPtrW(window_, GWL_STYLE, (style & ~static_cast<LONG_PTR>(SS_TYPEMASK)) | LabelStyle(label_.Alignment()));
            InvalidateRect(window_, nullptr, TRUE);
        }
        if (property == Property::Border) {
            // SS_SUNKEN lies outside SS_TYPEMASK, so switching it leaves the alignment alone.
            // Windows caches a window's frame, and SWP_FRAMECHANGED makes it work the frame out
            // again; the other flags keep position, size and stacking order.
            const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
            SetWindowLongPtrW(window_, GWL_STYLE, label_.SingleBorder() ? style | SS_SUNKEN : style & ~static_cast<LONG_PTR>(SS_SUNKEN));
            SetWindowPos(window_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        }
    }

private:
    Label& label_;
};

class CheckBoxView final : public ControlView {
public:
    CheckBoxView(FormWindow& form, CheckBox& check) : ControlView(form, check), check_(check) {}

    // BS_3STATE, unlike BS_AUTO3STATE, does not change its own mark on a click. The click only
    // tells the model, and the mark moves when the model sends Property::Value back.
    void Command(UINT code) override {
        if (code == BN_CLICKED) check_.DispatchClick();
    }

protected:
    HWND Make(HWND parent, HMENU id, DWORD child) override {
        return CreateWindowExW(0, WC_BUTTONW, WidePtr(check_.Caption()), child | WS_TABSTOP | BS_3STATE, 0, 0, 0, 0, parent, id,
                               GetModuleHandleW(nullptr), nullptr);
    }
    // The model's values 0, 1 and 2 are the same numbers as BST_UNCHECKED, BST_CHECKED and
    // BST_INDETERMINATE, so the value can be sent as it is.
    void ApplyContent() override { SendMessageW(window_, BM_SETCHECK, check_.Value(), 0); }
    void UpdateContent(Property property) override {
        if (property == Property::Caption) SetWidgetText(check_.Caption());
        if (property == Property::Value) {
            const int value = check_.Value();
            SendMessageW(window_, BM_SETCHECK, value == 2 ? BST_INDETERMINATE : (value == 1 ? BST_CHECKED : BST_UNCHECKED), 0);
        }
    }

private:
    CheckBox& check_;
};

class OptionButtonView final : public ControlView {
public:
    OptionButtonView(FormWindow& form, OptionButton& option) : ControlView(form, option), option_(option) {}

    // BS_RADIOBUTTON is the kind that neither marks itself nor clears its neighbours. Which option
    // of a group is on is up to the model, and each button follows its own Value.
    void Command(UINT code) override {
        if (code == BN_CLICKED) option_.DispatchClick();
    }

protected:
    HWND Make(HWND parent, HMENU id, DWORD child) override {
        return CreateWindowExW(0, WC_BUTTONW, WidePtr(option_.Caption()), child | WS_TABSTOP | BS_RADIOBUTTON, 0, 0, 0, 0, parent, id,
                               GetModuleHandleW(nullptr), nullptr);
    }
    void ApplyContent() override { ApplyValue(); }
    void UpdateContent(Property property) override {
        if (property == Property::Caption) SetWidgetText(option_.Caption());
        if (property == Property::Value) ApplyValue();
    }

private:
    void ApplyValue() { SendMessageW(window_, BM_SETCHECK, option_.Value() ? BST_CHECKED : BST_UNCHECKED, 0); }

    OptionButton& option_;
};

class CommandButtonView final : public ControlView {
public:
    CommandButtonView(FormWindow& form, CommandButton& button) : ControlView(form, button), button_(button) {}

    void Command(UINT code) override {
        if (code == BN_CLICKED) button_.DispatchClick();
    }
    // Whether the button is graphical is asked again on every colour change, so it can switch
    // between native and own drawing. The style is replaced before the base class runs, because
    // ApplyColors invalidates the window and the repaint should find the new style.
    void Update(Property property) override {
        if (property == Property::Colors && window_ != nullptr) {
            const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE) & ~static_cast<LONG_PTR>(BS_TYPEMASK);
            SetWindowLongPtrW(window_, GWL_STYLE, style | (button_.Graphical() ? BS_OWNERDRAW : BS_PUSHBUTTON));
        }
        ControlView::Update(property);
    }
    // Graphical buttons are drawn by us, so their back colour shows.
    void Draw(const DRAWITEMSTRUCT& item) override {
        RECT rect = item.rcItem;
        const bool pressed = (item.itemState & ODS_SELECTED) != 0;
        HBRUSH brush = CreateSolidBrush(Back());
        FillRect(item.hDC, &rect, brush);
        DeleteObject(brush);
        DrawEdge(item.hDC, &rect, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
        // Read from the window and not from the model, so the drawn caption is the text
        // SetWidgetText last put there.
        const std::wstring caption = WindowTextOf(item.hwndItem);
        SetBkMode(item.hDC, TRANSPARENT);
        SetTextColor(item.hDC, (item.itemState & ODS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT) : Fore());
        RECT text = rect;
        // The text moves one pixel right and down while pressed, in line with the sunken edge.
        if (pressed) OffsetRect(&text, 1, 1);
        DrawTextW(item.hDC, caption.c_str(), static_cast<int>(caption.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (item.itemState & ODS_FOCUS) {
            RECT focus = rect;
            // The focus frame sits four pixels inside each edge: a button of 100 by 30 gets one of
            // 92 by 22. DrawFocusRect inverts pixels, so it relies on the background having been
            // filled afresh above.
            InflateRect(&focus, -4, -4);
            DrawFocusRect(item.hDC, &focus);
        }
    }

protected:
    HWND Make(HWND parent, HMENU id, DWORD child) override {
        return CreateWindowExW(0, WC_BUTTONW, WidePtr(button_.Caption()), child | WS_TABSTOP | (button_.Graphical() ? BS_OWNERDRAW : BS_PUSHBUTTON),
                               0, 0, 0, 0, parent, id, GetModuleHandleW(nullptr), nullptr);
    }
    void UpdateContent(Property property) override {
        if (property == Property::Caption) SetWidgetText(button_.Caption());
    }

private:
    CommandButton& button_;
};

// A frame is a window of our own class: it draws its edge and caption and
// passes its children's notifications to the form.
class FrameView final : public ControlView {
public:
    FrameView(FormWindow& form, Frame& frame) : ControlView(form, frame), frame_(frame) {}

    // Lets FrameWindowProc, which stands outside the class, ask about the form.
    bool Live() const { return form_.Live(); }
    // Does for a frame what Hook and Command do for native controls, since a frame has a window
    // procedure of ours and no subclass. The return value goes straight back to Windows.
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_COMMAND:
        case WM_NOTIFY:
        case WM_DRAWITEM:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLORLISTBOX:
            // The controls in a frame talk to the form, as if they sat on it.
            return form_.Handle(message, wParam, lParam);
        // Claims the background is erased already. Paint fills the whole client area itself, so
        // erasing here too would only make it flicker.
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            Paint();
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            frame_.DispatchMouseDown(MouseButton(message), MouseShiftMask(wParam), form_.Scale().ToTwipsX(GET_X_LPARAM(lParam)),
                                     form_.Scale().ToTwipsY(GET_Y_LPARAM(lParam)));
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
            frame_.DispatchMouseUp(MouseButton(message), MouseShiftMask(wParam), form_.Scale().ToTwipsX(GET_X_LPARAM(lParam)),
                                   form_.Scale().ToTwipsY(GET_Y_LPARAM(lParam)));
            // Nothing native raises a click for a frame, so it is made from the left release,
            // after MouseUp. The MouseUp handler may have ended the program, so Live is asked in
            // between.
            if (message == WM_LBUTTONUP && form_.Live() && ClicksOnRelease(frame_.Kind())) frame_.DispatchClick();
            return 0;
        default:
            break;
        }
        return DefWindowProcW(window_, message, wParam, lParam);
    }

protected:
    HWND Make(HWND parent, HMENU id, DWORD child) override {
        // WS_EX_CONTROLPARENT lets Tab navigation step into the controls inside the frame, and
        // WS_CLIPCHILDREN keeps Paint from drawing over them.
        HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, FormWindow::kFrameClassName, WidePtr(frame_.Caption()), child | WS_CLIPCHILDREN, 0, 0, 0,
                                      0, parent, id, GetModuleHandleW(nullptr), nullptr);
        // Set only once the window exists, so the messages sent during creation find no view and
        // get default handling in FrameWindowProc.
        if (window) SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        return window;
    }
    void UpdateContent(Property property) override {
        if (property != Property::Caption) return;
        SetWidgetText(frame_.Caption());
        // The caption is drawn by Paint, and a new window text alone does not repaint the client
        // area.
        InvalidateRect(window_, nullptr, TRUE);
    }
    // The frame's own procedure already reports the mouse; a hook on top would report each press
    // and release twice.
    bool Hooked() const override { return false; }

private:
    void Paint() {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window_, &ps);
        RECT client;
        GetClientRect(window_, &client);
        // Falls back to the system's button face while there is no brush. A system colour brush
        // belongs to Windows and must not be deleted.
        FillRect(dc, &client, Brush() ? Brush() : GetSysColorBrush(COLOR_BTNFACE));
        HFONT font = form_.FontFor(frame_.Font());
        HGDIOBJ oldFont = SelectObject(dc, font);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        RECT edge = client;
        // Lowers the top line to the middle of the caption: with text 16 pixels high the edge
        // starts at 8.
        edge.top += metrics.tmHeight / 2;
        DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
        const std::u16string& caption = frame_.Caption();
        if (!caption.empty()) {
            RECT text{8, 0, client.right - 8, metrics.tmHeight};
            SIZE size{};
            GetTextExtentPoint32W(dc, WidePtr(caption), static_cast<int>(caption.size()), &size);
            // The caption box takes the text width plus 4 pixels but stops 8 short of the right
            // side. In a frame 200 wide, a text of 60 ends at 72, while one of 300 is cut at 192.
            // The opaque background then hides the edge line behind the letters.
            text.right = std::min<LONG>(text.right, text.left + size.cx + 4);
            SetBkColor(dc, Back());
            SetTextColor(dc, Fore());
            SetBkMode(dc, OPAQUE);
            DrawTextW(dc, WidePtr(caption), static_cast<int>(caption.size()), &text, DT_SINGLELINE | DT_CENTER);
        }
        // The font belongs to the form, so it is taken out of the device context before that is
        // given back.
        SelectObject(dc, oldFont);
        EndPaint(window_, &ps);
    }

    Frame& frame_;
};

class StatusBarView final : public ControlView {
public:
    StatusBarView(FormWindow& form, StatusBar& bar) : ControlView(form, bar), bar_(bar) {}

    // The model's position and size are not used. WM_SIZE makes the bar measure its parent and
    // place itself, whatever the parameters say. The panels are set again because their pixel
    // widths depend on the form's scale.
    void ApplyBounds() override {
        if (window_ == nullptr) return;
        SendMessageW(window_, WM_SIZE, 0, 0);  // a status bar docks at the bottom by itself
        ApplyPanels();
    }
    // The panels need no update here: their edges count from the left, and the last one is set to
    // stretch.
    void FormResized() override {
        if (window_) SendMessageW(window_, WM_SIZE, 0, 0);
    }

protected:
    HWND Make(HWND parent, HMENU id, DWORD child) override {
        return CreateWindowExW(0, STATUSCLASSNAMEW, L"", child | SBARS_SIZEGRIP, 0, 0, 0, 0, parent, id, GetModuleHandleW(nullptr), nullptr);
    }
    void ApplyContent() override { ApplyPanels(); }
    void UpdateContent(Property property) override {
        if (property == Property::Panels) ApplyPanels();
    }

private:
    // Builds the parts from the visible panels only. Panels are numbered from 1 but parts from 0
    // in visible order. With widths of 100, 50 and 80 pixels and the second hidden, the edges are
    // 100 and 180, the last becomes -1, and part 1 shows panel 3.
    void ApplyPanels() {
        std::vector<int> edges;
        std::vector<std::u16string> texts;
        std::vector<Color> colors;
        int right = 0;
        for (int number = 1; number <= bar_.PanelCount(); ++number) {
            const StatusBar::Panel panel = bar_.PanelAt(number);
            if (!panel.visible) continue;  // a hidden panel takes no room
            right += form_.Scale().ToPixelsX(panel.width);
            edges.push_back(right);
            texts.push_back(panel.text);
            colors.push_back(panel.foreColor);
        }
        if (!edges.empty()) edges.back() = -1;  // the last panel takes the rest of the bar
        // With no visible panel the bar gets one blank part over its full width, which replaces
        // whatever it showed before.
        if (edges.empty()) {
            edges.push_back(-1);
            texts.emplace_back();
            colors.push_back(kSystemButtonText);
        }
        SendMessageW(window_, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
        // Stored before the texts are sent, since the loop reads them and Draw looks up an
        // owner-drawn part's text and colour here.
        texts_ = std::move(texts);
        colors_ = std::move(colors);
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            // A panel of its own colour is drawn by us (WM_DRAWITEM); the
            // others show their text as the bar draws it.
            if (colors_[i] != kSystemButtonText) {
                // The low byte of wParam is the part and the bits above it say how it is drawn.
                // For an owner-drawn part the bar keeps only the number passed, not a text.
                SendMessageW(window_, SB_SETTEXTW, i | SBT_OWNERDRAW, static_cast<LPARAM>(i));
            } else {
                SendMessageW(window_, SB_SETTEXTW, i, reinterpret_cast<LPARAM>(WidePtr(texts_[i])));
            }
        }
    }

public:
    // Called for parts marked SBT_OWNERDRAW, with itemID as the part's index. An index beyond the
    // current panels is ignored. The device context is the bar's, so its text mode and colour are
    // put back afterwards, and DT_NOPREFIX shows an & as it is.
    void Draw(const DRAWITEMSTRUCT& item) override {
        const std::size_t part = item.itemID;
        if (part >= texts_.size()) return;
        RECT area = item.rcItem;
        area.left += 2;
        const int oldMode = SetBkMode(item.hDC, TRANSPARENT);
        const COLORREF oldColor = SetTextColor(item.hDC, ResolveColor(colors_[part]));
        DrawTextW(item.hDC, WidePtr(texts_[part]), static_cast<int>(texts_[part].size()), &area,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        SetTextColor(item.hDC, oldColor);
        SetBkMode(item.hDC, oldMode);
    }

private:
    StatusBar& bar_;
    std::vector<std::u16string> texts_;  // of the visible panels, in the bar's order
    std::vector<Color> colors_;
};

class PictureBoxView final : public ControlView {
public:
    PictureBoxView(FormWindow& form, PictureBox& holder) : ControlView(form, holder), holder_(holder) {}
    // The bitmap handed to the static control stays this view's to delete.
    ~PictureBoxView() override {
        if (picture_) DeleteObject(picture_);
    }

protected:
    HWND Make(HWND parent, HMENU id, DWORD child) override {
        return CreateWindowExW(0, WC_STATICW, L"", child | SS_BITMAP, 0, 0, 0, 0, parent, id, GetModuleHandleW(nullptr), nullptr);
    }
    void ApplyContent() override { ApplyPicture(); }
    void UpdateContent(Property property) override {
        if (property == Property::Picture) ApplyPicture();
    }

private:
    // Builds a new bitmap from the model's pixels, swaps it in and only then deletes the old one,
    // so the control is never left pointing at a deleted bitmap. An absent or empty picture, or
    // one whose pixel count does not fit its size (4 by 3 needs exactly 12), gives a null bitmap,
    // which clears the image.
    void ApplyPicture() {
        HBITMAP bitmap = nullptr;
        if (const auto& picture = holder_.Picture(); picture && picture->width > 0 && picture->height > 0 &&
                                                     picture->pixels.size() == static_cast<std::size_t>(picture->width) * picture->height) {
            BITMAPINFO info{};
            info.bmiHeader.biSize = sizeof(info.bmiHeader);
            info.bmiHeader.biWidth = picture->width;
            info.bmiHeader.biHeight = -picture->height;  // top-down, as the picture holds its rows
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            info.bmiHeader.biCompression = BI_RGB;
            void* bits = nullptr;
            bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
            // At 32 bits a pixel the rows need no padding, so all pixels can be copied in one run.
            if (bitmap && bits) std::copy(picture->pixels.begin(), picture->pixels.end(), static_cast<std::uint32_t*>(bits));
        }
        SendMessageW(window_, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
        if (picture_) DeleteObject(picture_);
        picture_ = bitmap;
    }

    PictureBox& holder_;
    HBITMAP picture_ = nullptr;
};

// The grid draws itself (platform/win32/grid.h); this view places it and
// passes it the model's changes.
class GridControlView final : public ControlView {
public:
    GridControlView(FormWindow& form, platform::Grid& grid) : ControlView(form, grid), grid_(grid) {}

    GridView* Grid() override { return view_.get(); }
    // Window matters go to the base class first, and then the grid view hears of every property,
    // those included. Colours skip the base class, as the grid does its own painting and uses no
    // brush of this view.
    void Update(Property property) override {
        if (window_ == nullptr) return;
        switch (property) {
        case Property::Bounds:
        case Property::Visible:
        case Property::Enabled:
        case Property::Font:
        case Property::ToolTip:
        case Property::Focus: ControlView::Update(property); break;
        default: break;
        }
        view_->ModelChanged(property);
    }
    // Replaces WM_SETFONT with a direct call to the grid view. The repaint does not ask for the
    // background to be erased.
    void ApplyFont() override {
        if (window_ == nullptr) return;
        view_->SetFont(form_.FontFor(grid_.Font()));
        InvalidateRect(window_, nullptr, FALSE);
    }
    // A new scale is passed on as a layout change. The grid view exists only from Make on, so this
    // and Detach must not be called earlier.
    void DpiChanged() override { view_->ModelChanged(Property::Layout); }
    void Detach(bool) override { view_->Detach(); }

protected:
    // The id and style are not used, as GridView creates its own window. The callback captures
    // this, which works because the grid view is owned here and does not outlive it.
    HWND Make(HWND parent, HMENU, DWORD) override {
        view_ = std::make_unique<GridView>(grid_, parent);
        view_->SetLive([this] { return form_.Live(); });
        return view_->Window();
    }
    bool Hooked() const override { return false; }

private:
    platform::Grid& grid_;
    std::unique_ptr<GridView> view_;
};

class BrowserView final : public ControlView {
public:
    BrowserView(FormWindow& form, platform::Browser& browser) : ControlView(form, browser), browser_(browser) {}

    BrowserHost* Browser() override { return host_.get(); }
    void Update(Property property) override {
        // With an engine, focus has to go to the page inside the control, or keys would stop at
        // the hosting window. Without one, that window takes the focus itself.
        if (property == Property::Focus && window_ != nullptr) {
            if (browser_.Engine()) browser_.Engine()->Focus();
            else ::SetFocus(window_);
            return;
        }
        ControlView::Update(property);
    }
    void DpiChanged() override { host_->DpiChanged(); }
    void Detach(bool modelAlive) override { host_->Detach(modelAlive); }

protected:
    // Like the grid, the host makes its own window and takes neither id nor style. It asks the
    // form through the callback whether events may still reach the model.
    HWND Make(HWND parent, HMENU, DWORD) override {
        host_ = std::make_unique<BrowserHost>(browser_, parent);
        host_->SetLive([this] { return form_.Live(); });
        return host_->Window();
    }
    bool Hooked() const override { return false; }

private:
    platform::Browser& browser_;
    std::unique_ptr<BrowserHost> host_;
};

}  // namespace

// The casts are unchecked, so Kind() must match the control's real class. Timers and menu items
// have no child window and give nullptr, as does a kind not listed, so the caller has to allow for
// that. A new kind of control needs its case here.
std::unique_ptr<ControlView> MakeView(FormWindow& form, Control& control) {
    switch (control.Kind()) {
    case ControlKind::Label: return std::make_unique<LabelView>(form, static_cast<Label&>(control));
    case ControlKind::TextBox: return MakeTextBoxView(form, static_cast<TextBox&>(control));
    case ControlKind::ComboBox: return MakeComboBoxView(form, static_cast<ComboBox&>(control));
    case ControlKind::CheckBox: return std::make_unique<CheckBoxView>(form, static_cast<CheckBox&>(control));
    case ControlKind::OptionButton: return std::make_unique<OptionButtonView>(form, static_cast<OptionButton&>(control));
    case ControlKind::CommandButton: return std::make_unique<CommandButtonView>(form, static_cast<CommandButton&>(control));
    case ControlKind::Frame: return std::make_unique<FrameView>(form, static_cast<Frame&>(control));
    case ControlKind::StatusBar: return std::make_unique<StatusBarView>(form, static_cast<StatusBar&>(control));
    case ControlKind::PictureBox: return std::make_unique<PictureBoxView>(form, static_cast<PictureBox&>(control));
    case ControlKind::Grid: return std::make_unique<GridControlView>(form, static_cast<platform::Grid&>(control));
    case ControlKind::Browser: return std::make_unique<BrowserView>(form, static_cast<platform::Browser&>(control));
    case ControlKind::Timer:
    case ControlKind::MenuItem: break;
    }
    return nullptr;
}

// Window procedure of the frame class. The user data must be the FrameView pointer that Make
// stores. Until it is set, until Create has recorded the window in the view, and once the form is
// no longer live, messages get default handling only.
LRESULT CALLBACK FrameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* view = reinterpret_cast<FrameView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (view == nullptr || view->Window() != window || !view->Live()) return DefWindowProcW(window, message, wParam, lParam);
    return view->Handle(message, wParam, lParam);
}

}  // namespace platform::win32
