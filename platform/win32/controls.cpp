#include "platform/win32/controls.h"

// Before <windowsx.h>, whose macros would rename members.

#include <commctrl.h>
#include <imm.h>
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

constexpr UINT_PTR kHookId = 1;
// The list part of a combo box below its edit line.
constexpr int kComboDropRows = 12;

DWORD LabelStyle(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Right: return SS_RIGHT;
    case TextAlignment::Center: return SS_CENTER;
    case TextAlignment::Left: break;
    }
    return SS_LEFT;
}

DWORD EditAlignment(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Right: return ES_RIGHT;
    case TextAlignment::Center: return ES_CENTER;
    case TextAlignment::Left: break;
    }
    return ES_LEFT;
}

int MouseButton(UINT message) { return message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ? kLeftButton : kRightButton; }

}  // namespace

ImeSetting ImeSettingFor(ImeMode mode, DWORD conversion) {
    constexpr DWORD kana = IME_CMODE_NATIVE | IME_CMODE_KATAKANA;
    ImeSetting setting{conversion, true, true};
    switch (mode) {
    case ImeMode::On: setting.setConversion = false; break;
    case ImeMode::Off: setting.open = false; setting.setConversion = false; break;
    case ImeMode::Hiragana: setting.conversion = (conversion & ~IME_CMODE_KATAKANA) | IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE; break;
    case ImeMode::KatakanaFull: setting.conversion = conversion | kana | IME_CMODE_FULLSHAPE; break;
    case ImeMode::KatakanaHalf: setting.conversion = (conversion & ~IME_CMODE_FULLSHAPE) | kana; break;
    case ImeMode::AlphaFull: setting.conversion = (conversion & ~kana) | IME_CMODE_FULLSHAPE; break;
    case ImeMode::Alpha:
        setting.conversion = conversion & ~(kana | IME_CMODE_FULLSHAPE);
        setting.open = false;
        break;
    case ImeMode::NoControl:
    case ImeMode::Disable: setting.setConversion = false; break;
    }
    return setting;
}

// ---- ControlView

ControlView::~ControlView() {
    if (brush_) DeleteObject(brush_);
}

void ControlView::Create(HWND parent, HMENU id) { window_ = Make(parent, id, WS_CHILD | WS_CLIPSIBLINGS); }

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

void ControlView::ApplyBounds() {
    if (window_ == nullptr) return;
    const Dpi& dpi = form_.Scale();
    MoveWindow(window_, dpi.ToPixelsX(control_.Left()), dpi.ToPixelsY(control_.Top()), dpi.ToPixelsX(control_.Width()), PixelHeight(), TRUE);
}

void ControlView::ApplyFont() {
    if (window_ == nullptr) return;
    SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(form_.FontFor(control_.Font())), TRUE);
}

void ControlView::ApplyColors() {
    if (brush_) DeleteObject(brush_);
    back_ = ResolveColor(control_.BackColor());
    fore_ = ResolveColor(control_.ForeColor());
    brush_ = CreateSolidBrush(back_);
    if (window_) InvalidateRect(window_, nullptr, TRUE);
}

void ControlView::SetWidgetText(const std::u16string& text) {
    updating_ = true;
    SetWindowTextW(window_, WidePtr(text));
    updating_ = false;
}

LRESULT CALLBACK ControlView::Hook(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* view = reinterpret_cast<ControlView*>(data);
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, &ControlView::Hook, kHookId);
        return DefSubclassProc(window, message, wParam, lParam);
    }
    if (view == nullptr || !view->form_.Live() || view->window_ != window) return DefSubclassProc(window, message, wParam, lParam);
    Control& control = view->control_;
    const Dpi& dpi = view->form_.Scale();
    switch (message) {
    case WM_SETFOCUS:
        view->Focused();
        view->form_.Model().DispatchFocus(&control);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        control.DispatchMouseDown(MouseButton(message), MouseShiftMask(wParam), dpi.ToTwipsX(GET_X_LPARAM(lParam)), dpi.ToTwipsY(GET_Y_LPARAM(lParam)));
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        if (!view->form_.Live()) return result;
        view->Released();
        control.DispatchMouseUp(MouseButton(message), MouseShiftMask(wParam), dpi.ToTwipsX(GET_X_LPARAM(lParam)), dpi.ToTwipsY(GET_Y_LPARAM(lParam)));
        return result;
    }
    case WM_LBUTTONDBLCLK:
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

// ---- One view per kind

class LabelView final : public ControlView {
public:
    LabelView(FormWindow& form, Label& label) : ControlView(form, label), label_(label) {}

    void Command(UINT code) override {
        if (code == STN_CLICKED) label_.DispatchClick();
        if (code == STN_DBLCLK) label_.DispatchDblClick();
    }

protected:
    HWND Make(HWND parent, HMENU id, DWORD child) override {
        return CreateWindowExW(0, WC_STATICW, WidePtr(label_.Caption()),
                               child | SS_NOTIFY | LabelStyle(label_.Alignment()) | (label_.SingleBorder() ? SS_SUNKEN : 0), 0, 0, 0, 0,
                               parent, id, GetModuleHandleW(nullptr), nullptr);
    }
    void UpdateContent(Property property) override {
        if (property == Property::Caption) SetWidgetText(label_.Caption());
        if (property == Property::Alignment) {
            const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
            SetWindowLongPtrW(window_, GWL_STYLE, (style & ~static_cast<LONG_PTR>(SS_TYPEMASK)) | LabelStyle(label_.Alignment()));
            InvalidateRect(window_, nullptr, TRUE);
        }
        if (property == Property::Border) {
            const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
            SetWindowLongPtrW(window_, GWL_STYLE, label_.SingleBorder() ? style | SS_SUNKEN : style & ~static_cast<LONG_PTR>(SS_SUNKEN));
            SetWindowPos(window_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        }
    }

private:
    Label& label_;
};

class TextBoxView final : public ControlView {
public:
    TextBoxView(FormWindow& form, TextBox& box) : ControlView(form, box), box_(box) {}

    void Command(UINT code) override {
        if (code != EN_CHANGE) return;
        // An edit the widget made itself (paste, cut, input method).
        const std::wstring text = WindowTextOf(window_);
        DWORD start = 0, end = 0;
        SendMessageW(window_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        box_.UserEdit(FromWide(text), start, end >= start ? end - start : 0);
    }
    void SyncSelection() override {
        if (window_ == nullptr) return;
        DWORD start = 0, end = 0;
        SendMessageW(window_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        box_.UserSelect(start, end >= start ? end - start : 0);
    }

protected:
    HWND Make(HWND parent, HMENU id, DWORD child) override {
        DWORD style = child | WS_TABSTOP | EditAlignment(box_.Alignment());
        style |= box_.MultiLine() ? (ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL) : ES_AUTOHSCROLL;
        if (box_.Locked()) style |= ES_READONLY;
        HWND window = CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, WidePtr(box_.Text()), style, 0, 0, 0, 0, parent, id, GetModuleHandleW(nullptr),
                                      nullptr);
        if (window) {
            SendMessageW(window, EM_SETLIMITTEXT, box_.MaxLength(), 0);
            if (box_.PasswordChar() != 0) SendMessageW(window, EM_SETPASSWORDCHAR, box_.PasswordChar(), 0);
        }
        return window;
    }
    void ApplyContent() override { SendMessageW(window_, EM_SETSEL, box_.SelStart(), box_.SelStart() + box_.SelLength()); }
    void UpdateContent(Property property) override {
        switch (property) {
        case Property::Text: SetWidgetText(box_.Text()); break;
        case Property::Selection:
            updating_ = true;
            SendMessageW(window_, EM_SETSEL, box_.SelStart(), box_.SelStart() + box_.SelLength());
            SendMessageW(window_, EM_SCROLLCARET, 0, 0);
            updating_ = false;
            break;
        case Property::Locked: SendMessageW(window_, EM_SETREADONLY, box_.Locked(), 0); break;
        case Property::MaxLength: SendMessageW(window_, EM_SETLIMITTEXT, box_.MaxLength(), 0); break;
        case Property::PasswordChar:
            SendMessageW(window_, EM_SETPASSWORDCHAR, box_.PasswordChar(), 0);
            InvalidateRect(window_, nullptr, TRUE);
            break;
        case Property::Alignment: {
            const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
            SetWindowLongPtrW(window_, GWL_STYLE, (style & ~static_cast<LONG_PTR>(ES_LEFT | ES_CENTER | ES_RIGHT)) | EditAlignment(box_.Alignment()));
            InvalidateRect(window_, nullptr, TRUE);
            break;
        }
        default: break;
        }
    }
    void Focused() override { ApplyImeMode(); }
    void Released() override { SyncSelection(); }
    bool ReportsDoubleClick() const override { return true; }

private:
    void ApplyImeMode() {
        const ImeMode mode = box_.ImeMode();
        if (mode == ImeMode::NoControl) return;
        if (mode == ImeMode::Disable) {
            ImmAssociateContextEx(window_, nullptr, 0);  // no input method in this box
            return;
        }
        ImmAssociateContextEx(window_, nullptr, IACE_DEFAULT);
        HIMC context = ImmGetContext(window_);
        if (context == nullptr) return;
        DWORD conversion = 0, sentence = 0;
        ImmGetConversionStatus(context, &conversion, &sentence);
        const ImeSetting setting = ImeSettingFor(mode, conversion);
        ImmSetOpenStatus(context, setting.open);
        if (setting.setConversion) ImmSetConversionStatus(context, setting.conversion, sentence);
        ImmReleaseContext(window_, context);
    }

    TextBox& box_;
};

class ComboBoxView final : public ControlView {
public:
    ComboBoxView(FormWindow& form, ComboBox& combo) : ControlView(form, combo), combo_(combo) {}

    void Command(UINT code) override {
        if (code == CBN_SELCHANGE) {
            const auto selected = static_cast<int>(SendMessageW(window_, CB_GETCURSEL, 0, 0));
            if (selected >= 0) combo_.UserSelectItem(selected);
        } else if (code == CBN_EDITCHANGE) {
            const std::wstring text = WindowTextOf(window_);
            updating_ = true;  // the model takes the text without writing it back
            combo_.SetText(FromWide(text));
            updating_ = false;
        } else if (code == CBN_SETFOCUS) {
            form_.Model().DispatchFocus(&combo_);
        }
    }

protected:
    HWND Make(HWND parent, HMENU id, DWORD child) override {
        const DWORD style = child | WS_TABSTOP | WS_VSCROLL |
                            (combo_.ComboStyle() == ComboBox::Style::DropDownList ? CBS_DROPDOWNLIST : (CBS_DROPDOWN | CBS_AUTOHSCROLL));
        return CreateWindowExW(0, WC_COMBOBOXW, L"", style, 0, 0, 0, 0, parent, id, GetModuleHandleW(nullptr), nullptr);
    }
    void ApplyContent() override { ApplyItems(); }
    void UpdateContent(Property property) override {
        if (property == Property::Text) SetWidgetText(combo_.Text());
        if (property == Property::Items || property == Property::ListIndex) ApplyItems();
    }
    int PixelHeight() const override {
        return ControlView::PixelHeight() + kComboDropRows * std::max(1, form_.Scale().ToPixelsY(240));
    }

private:
    void ApplyItems() {
        updating_ = true;
        SendMessageW(window_, CB_RESETCONTENT, 0, 0);
        for (const std::u16string& item : combo_.Items()) SendMessageW(window_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WidePtr(item)));
        SendMessageW(window_, CB_SETCURSEL, static_cast<WPARAM>(combo_.ListIndex()), 0);
        if (combo_.ComboStyle() == ComboBox::Style::DropDownCombo) SetWindowTextW(window_, WidePtr(combo_.Text()));
        updating_ = false;
    }

    ComboBox& combo_;
};

class CheckBoxView final : public ControlView {
public:
    CheckBoxView(FormWindow& form, CheckBox& check) : ControlView(form, check), check_(check) {}

    void Command(UINT code) override {
        if (code == BN_CLICKED) check_.DispatchClick();
    }

protected:
    HWND Make(HWND parent, HMENU id, DWORD child) override {
        return CreateWindowExW(0, WC_BUTTONW, WidePtr(check_.Caption()), child | WS_TABSTOP | BS_3STATE, 0, 0, 0, 0, parent, id,
                               GetModuleHandleW(nullptr), nullptr);
    }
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
        const std::wstring caption = WindowTextOf(item.hwndItem);
        SetBkMode(item.hDC, TRANSPARENT);
        SetTextColor(item.hDC, (item.itemState & ODS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT) : Fore());
        RECT text = rect;
        if (pressed) OffsetRect(&text, 1, 1);
        DrawTextW(item.hDC, caption.c_str(), static_cast<int>(caption.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        if (item.itemState & ODS_FOCUS) {
            RECT focus = rect;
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

    bool Live() const { return form_.Live(); }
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
            if (message == WM_LBUTTONUP && form_.Live() && ClicksOnRelease(frame_.Kind())) frame_.DispatchClick();
            return 0;
        default:
            break;
        }
        return DefWindowProcW(window_, message, wParam, lParam);
    }

protected:
    HWND Make(HWND parent, HMENU id, DWORD child) override {
        HWND window = CreateWindowExW(WS_EX_CONTROLPARENT, FormWindow::kFrameClassName, WidePtr(frame_.Caption()), child | WS_CLIPCHILDREN, 0, 0, 0,
                                      0, parent, id, GetModuleHandleW(nullptr), nullptr);
        if (window) SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        return window;
    }
    void UpdateContent(Property property) override {
        if (property != Property::Caption) return;
        SetWidgetText(frame_.Caption());
        InvalidateRect(window_, nullptr, TRUE);
    }
    bool Hooked() const override { return false; }

private:
    void Paint() {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window_, &ps);
        RECT client;
        GetClientRect(window_, &client);
        FillRect(dc, &client, Brush() ? Brush() : GetSysColorBrush(COLOR_BTNFACE));
        HFONT font = form_.FontFor(frame_.Font());
        HGDIOBJ oldFont = SelectObject(dc, font);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        RECT edge = client;
        edge.top += metrics.tmHeight / 2;
        DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
        const std::u16string& caption = frame_.Caption();
        if (!caption.empty()) {
            RECT text{8, 0, client.right - 8, metrics.tmHeight};
            SIZE size{};
            GetTextExtentPoint32W(dc, WidePtr(caption), static_cast<int>(caption.size()), &size);
            text.right = std::min<LONG>(text.right, text.left + size.cx + 4);
            SetBkColor(dc, Back());
            SetTextColor(dc, Fore());
            SetBkMode(dc, OPAQUE);
            DrawTextW(dc, WidePtr(caption), static_cast<int>(caption.size()), &text, DT_SINGLELINE | DT_CENTER);
        }
        SelectObject(dc, oldFont);
        EndPaint(window_, &ps);
    }

    Frame& frame_;
};

class StatusBarView final : public ControlView {
public:
    StatusBarView(FormWindow& form, StatusBar& bar) : ControlView(form, bar), bar_(bar) {}

    void ApplyBounds() override {
        if (window_ == nullptr) return;
        SendMessageW(window_, WM_SIZE, 0, 0);  // a status bar docks at the bottom by itself
        ApplyPanels();
    }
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
        if (edges.empty()) {
            edges.push_back(-1);
            texts.emplace_back();
            colors.push_back(kSystemButtonText);
        }
        SendMessageW(window_, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
        texts_ = std::move(texts);
        colors_ = std::move(colors);
        for (std::size_t i = 0; i < texts_.size(); ++i) {
            // A panel of its own colour is drawn by us (WM_DRAWITEM); the
            // others show their text as the bar draws it.
            if (colors_[i] != kSystemButtonText) {
                SendMessageW(window_, SB_SETTEXTW, i | SBT_OWNERDRAW, static_cast<LPARAM>(i));
            } else {
                SendMessageW(window_, SB_SETTEXTW, i, reinterpret_cast<LPARAM>(WidePtr(texts_[i])));
            }
        }
    }

public:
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
    void ApplyFont() override {
        if (window_ == nullptr) return;
        view_->SetFont(form_.FontFor(grid_.Font()));
        InvalidateRect(window_, nullptr, FALSE);
    }
    void DpiChanged() override { view_->ModelChanged(Property::Layout); }
    void Detach(bool) override { view_->Detach(); }

protected:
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

std::unique_ptr<ControlView> MakeView(FormWindow& form, Control& control) {
    switch (control.Kind()) {
    case ControlKind::Label: return std::make_unique<LabelView>(form, static_cast<Label&>(control));
    case ControlKind::TextBox: return std::make_unique<TextBoxView>(form, static_cast<TextBox&>(control));
    case ControlKind::ComboBox: return std::make_unique<ComboBoxView>(form, static_cast<ComboBox&>(control));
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

LRESULT CALLBACK FrameWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* view = reinterpret_cast<FrameView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (view == nullptr || view->Window() != window || !view->Live()) return DefWindowProcW(window, message, wParam, lParam);
    return view->Handle(message, wParam, lParam);
}

}  // namespace platform::win32
