// The views of the controls that take typed text: text boxes, with their
// input-method modes, and combo boxes.
#include "platform/win32/controls.h"

#include <commctrl.h>
#include <imm.h>

#include <algorithm>

#include "platform/win32/form_window.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {

namespace {

// The list part of a combo box below its edit line.
constexpr int kComboDropRows = 12;

DWORD EditAlignment(TextAlignment alignment) {
    switch (alignment) {
    case TextAlignment::Right: return ES_RIGHT;
    case TextAlignment::Center: return ES_CENTER;
    case TextAlignment::Left: break;
    }
    return ES_LEFT;
}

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

namespace {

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

}  // namespace

std::unique_ptr<ControlView> MakeTextBoxView(FormWindow& form, TextBox& box) { return std::make_unique<TextBoxView>(form, box); }

std::unique_ptr<ControlView> MakeComboBoxView(FormWindow& form, ComboBox& combo) {
    return std::make_unique<ComboBoxView>(form, combo);
}

}  // namespace platform::win32
