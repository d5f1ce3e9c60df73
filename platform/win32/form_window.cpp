#include "platform/win32/form_window.h"

// Before <windowsx.h>, whose macros would rename members.
#include "platform/win32/facilities.h"

#include <commctrl.h>
#include <imm.h>
#include <ole2.h>
#include <windowsx.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/win32/wide_text.h"
#include "platform/win32/shell.h"

namespace platform::win32 {

namespace {

constexpr UINT kFirstMenuId = 100;
constexpr UINT kFirstControlId = 2000;
constexpr UINT_PTR kSubclassId = 1;
// The list part of a combo box below its edit line.
constexpr int kComboDropRows = 12;

std::u16string DisplayedText(const TextBox& box) { return box.Text(); }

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

int CALLBACK FaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool FaceInstalled(const std::wstring& face) {
    static std::map<std::wstring, bool> known;
    if (auto it = known.find(face); it != known.end()) return it->second;
    LOGFONTW query{};
    query.lfCharSet = DEFAULT_CHARSET;
    const std::wstring name = face.substr(0, LF_FACESIZE - 1);
    std::copy(name.begin(), name.end(), query.lfFaceName);
    bool found = false;
    if (HDC screen = GetDC(nullptr)) {
        EnumFontFamiliesExW(screen, &query, &FaceFound, reinterpret_cast<LPARAM>(&found), 0);
        ReleaseDC(nullptr, screen);
    }
    known[face] = found;
    return found;
}

// The designed face when the system has it, else a Japanese face it has, so
// the texts never show as empty boxes.
std::wstring AvailableFace(const std::wstring& wanted) {
    if (FaceInstalled(wanted)) return wanted;
    for (const wchar_t* face : {L"MS PGothic", L"MS UI Gothic", L"Meiryo UI", L"Yu Gothic UI", L"IPAPGothic", L"IPAGothic", L"Noto Sans CJK JP",
                                L"VL PGothic", L"TakaoPGothic"}) {
        if (FaceInstalled(face)) return face;
    }
    return wanted;
}

void BorderStyles(FormBorder border, DWORD& style, DWORD& extended) {
    switch (border) {
    case FormBorder::None: style = WS_POPUP; extended = 0; break;
    case FormBorder::FixedSingle: style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX; extended = 0; break;
    case FormBorder::Sizable: style = WS_OVERLAPPEDWINDOW; extended = 0; break;
    case FormBorder::FixedDialog: style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU; extended = WS_EX_DLGMODALFRAME; break;
    case FormBorder::FixedToolWindow: style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU; extended = WS_EX_TOOLWINDOW; break;
    case FormBorder::SizableToolWindow: style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME; extended = WS_EX_TOOLWINDOW; break;
    }
}

}  // namespace

// COM interfaces have no virtual destructor by design: objects go through Release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"

// Something dragged over the form's window is told to the model (the
// viewer then makes its window topmost); nothing is ever dropped.
class FormDropTarget final : public IDropTarget {
public:
    explicit FormDropTarget(FormWindow& owner) : owner_(&owner) {}
    virtual ~FormDropTarget() = default;
    void Forget() { owner_ = nullptr; }

    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IDropTarget)) return E_NOINTERFACE;
        *out = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    STDMETHODIMP DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override { return Over(effect); }
    STDMETHODIMP DragOver(DWORD, POINTL, DWORD* effect) override { return Over(effect); }
    STDMETHODIMP DragLeave() override { return S_OK; }
    STDMETHODIMP Drop(IDataObject*, DWORD, POINTL, DWORD* effect) override {
        if (effect) *effect = DROPEFFECT_NONE;
        return S_OK;
    }

private:
    HRESULT Over(DWORD* effect) {
        if (effect) *effect = DROPEFFECT_NONE;
        if (owner_ != nullptr && owner_->Live()) owner_->form_.DispatchDragOver();
        return S_OK;
    }
    FormWindow* owner_;
    ULONG references_ = 1;
};

#pragma GCC diagnostic pop

// Each program registers its own form class once (a process may hold
// shells of several classes, as the tests do); the frame class is shared.
void FormWindow::RegisterFormClasses(const std::wstring& formClassName) {
    static std::set<std::wstring> registered;
    if (!registered.insert(formClassName).second) return;
    WNDCLASSEXW formClass{};
    formClass.cbSize = sizeof(formClass);
    formClass.style = CS_DBLCLKS;
    formClass.lpfnWndProc = &FormWindow::FormProc;
    formClass.hInstance = GetModuleHandleW(nullptr);
    formClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    formClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    formClass.lpszClassName = formClassName.c_str();
    RegisterClassExW(&formClass);
    static const bool frameRegistered = [&formClass] {
        WNDCLASSEXW frameClass = formClass;
        frameClass.hIcon = nullptr;
        frameClass.lpfnWndProc = &FormWindow::FrameProc;
        frameClass.lpszClassName = kFrameClassName;
        return RegisterClassExW(&frameClass) != 0;
    }();
    (void)frameRegistered;
}

FormWindow::FormWindow(Win32Shell& shell, Form& form) : shell_(shell), form_(form) {
    RegisterFormClasses(shell.FormClassName());
    dpi_ = ScreenDpi();
    DWORD style = 0, extended = 0;
    BorderStyles(form.BorderStyle(), style, extended);
    // The size follows the window's own monitor once it is known (ApplyFormBounds below).
    const RECT place = PlacementToPixels(TwipsRect{form.Left(), form.Top(), form.Width(), form.Height()}, ScreenDpi(), dpi_);
    window_ = CreateWindowExW(extended, shell.FormClassName().c_str(), WidePtr(form.Caption()), style | WS_CLIPCHILDREN, place.left, place.top,
                              place.right - place.left, place.bottom - place.top, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (window_ == nullptr) return;
    dpi_ = DpiOfWindow(window_);
    // A viewer started with more rights than the logbook still hears its answers.
    AllowCopyDataFromLowerRights(window_);
    // Not owned by the form: an owned topmost popup keeps the form itself
    // from becoming topmost on some systems (Wine among them).
    toolTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    for (Control* control : form_.Controls()) {
        if (control->Kind() == ControlKind::MenuItem) menuItems_.push_back(static_cast<MenuItem*>(control));
    }
    for (Control* control : form_.Controls()) CreateView(control);
    RebuildMenu();
    ApplyFormBounds();
    dropTarget_ = new FormDropTarget(*this);
    if (FAILED(RegisterDragDrop(window_, dropTarget_))) {  // without OLE the window takes no drags
        dropTarget_->Forget();
        dropTarget_->Release();
        dropTarget_ = nullptr;
    }
    form_.SetObserver([this](FormProperty property) { FormChanged(property); });
}

FormWindow::~FormWindow() {
    Destroy(false);
    // The C++ side of the widgets goes only now, after the dispatch that
    // unloaded the form has left their window procedures.
    for (auto it = views_.rbegin(); it != views_.rend(); ++it) {
        View& view = **it;
        view.browser.reset();
        view.grid.reset();
        if (view.brush) DeleteObject(view.brush);
        if (view.picture) DeleteObject(view.picture);
    }
    views_.clear();
    if (menu_ != nullptr) DestroyMenu(menu_);
    if (formBrush_) DeleteObject(formBrush_);
    for (auto& [key, font] : fonts_) DeleteObject(font);
}

bool FormWindow::ShellEnded() const { return shell_.Ended(); }

void FormWindow::Destroy(bool modelAlive) {
    if (destroying_) return;
    destroying_ = true;
    if (modelAlive) {
        form_.SetObserver(nullptr);
        for (auto& view : views_) view->control->SetObserver(nullptr);
    }
    for (auto& view : views_) {
        if (view->grid) view->grid->Detach();
        if (view->browser) view->browser->Detach(modelAlive);
    }
    if (toolTip_ != nullptr) DestroyWindow(toolTip_);
    toolTip_ = nullptr;
    if (dropTarget_ != nullptr) {
        RevokeDragDrop(window_);
        dropTarget_->Forget();
        dropTarget_->Release();
        dropTarget_ = nullptr;
    }
    if (window_ != nullptr) {
        HWND window = window_;
        window_ = nullptr;  // from here on the window procedure does only the default
        SetMenu(window, nullptr);
        DestroyWindow(window);  // the controls go with it
    }
    for (auto& view : views_) view->window = nullptr;
}

// ---- Views

FormWindow::View* FormWindow::ViewOf(const Control* control) {
    for (auto& view : views_) {
        if (view->control == control) return view.get();
    }
    return nullptr;
}

const FormWindow::View* FormWindow::ViewOf(const Control* control) const {
    for (const auto& view : views_) {
        if (view->control == control) return view.get();
    }
    return nullptr;
}

FormWindow::View* FormWindow::ViewOfWindow(HWND window) {
    if (window == nullptr) return nullptr;
    for (auto& view : views_) {
        if (view->window == window) return view.get();
    }
    return nullptr;
}

Control* FormWindow::ControlOf(HWND window) const {
    for (HWND w = window; w != nullptr && w != window_; w = GetParent(w)) {
        for (const auto& view : views_) {
            if (view->window == w) return view->control;
        }
    }
    return nullptr;
}

HWND FormWindow::NativeControl(const Control* control) const {
    const View* view = ViewOf(control);
    return view ? view->window : nullptr;
}

GridView* FormWindow::GridOf(const Control* control) const {
    const View* view = ViewOf(control);
    return view ? view->grid.get() : nullptr;
}

BrowserHost* FormWindow::BrowserOf(const Control* control) const {
    const View* view = ViewOf(control);
    return view ? view->browser.get() : nullptr;
}

void FormWindow::CreateView(Control* control) {
    if (ViewOf(control) != nullptr) return;
    if (control->Kind() == ControlKind::Timer || control->Kind() == ControlKind::MenuItem) {
        // No window of their own: timers count in the shell, menu items live in the menu bar.
        auto view = std::make_unique<View>();
        view->control = control;
        views_.push_back(std::move(view));
        if (control->Kind() == ControlKind::MenuItem) {
            auto* item = static_cast<MenuItem*>(control);
            control->SetObserver([this, item](Property property) {
                if (destroying_) return;
                // A tick or a grey changes in place, so a menu the user has open stays open.
                if ((property == Property::Enabled || property == Property::Checked) && UpdateMenuItem(*item)) return;
                RebuildMenu();
            });
        }
        return;
    }
    HWND parent = window_;
    if (Control* container = control->Container()) {
        CreateView(container);  // the frame first, so the control can sit in it
        if (HWND frame = NativeControl(container)) parent = frame;
    }
    auto owned = std::make_unique<View>();
    View& view = *owned;
    view.control = control;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const auto id = reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kFirstControlId + views_.size()));
    const DWORD child = WS_CHILD | WS_CLIPSIBLINGS;
    switch (control->Kind()) {
    case ControlKind::Label: {
        auto* label = static_cast<Label*>(control);
        view.window = CreateWindowExW(0, WC_STATICW, WidePtr(label->Caption()), child | SS_NOTIFY | LabelStyle(label->Alignment()), 0, 0,
                                      0, 0, parent, id, instance, nullptr);
        break;
    }
    case ControlKind::TextBox: {
        auto* box = static_cast<TextBox*>(control);
        DWORD style = child | WS_TABSTOP | EditAlignment(box->Alignment());
        style |= box->MultiLine() ? (ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL) : ES_AUTOHSCROLL;
        if (box->Locked()) style |= ES_READONLY;
        view.window = CreateWindowExW(WS_EX_CLIENTEDGE, WC_EDITW, WidePtr(box->Text()), style, 0, 0, 0, 0, parent, id, instance, nullptr);
        if (view.window) {
            SendMessageW(view.window, EM_SETLIMITTEXT, box->MaxLength(), 0);
            if (box->PasswordChar() != 0) SendMessageW(view.window, EM_SETPASSWORDCHAR, box->PasswordChar(), 0);
        }
        break;
    }
    case ControlKind::ComboBox: {
        auto* combo = static_cast<ComboBox*>(control);
        const DWORD style = child | WS_TABSTOP | WS_VSCROLL |
                            (combo->ComboStyle() == ComboBox::Style::DropDownList ? CBS_DROPDOWNLIST : (CBS_DROPDOWN | CBS_AUTOHSCROLL));
        view.window = CreateWindowExW(0, WC_COMBOBOXW, L"", style, 0, 0, 0, 0, parent, id, instance, nullptr);
        break;
    }
    case ControlKind::CheckBox:
        view.window = CreateWindowExW(0, WC_BUTTONW, WidePtr(static_cast<CheckBox*>(control)->Caption()), child | WS_TABSTOP | BS_3STATE,
                                      0, 0, 0, 0, parent, id, instance, nullptr);
        break;
    case ControlKind::OptionButton:
        view.window = CreateWindowExW(0, WC_BUTTONW, WidePtr(static_cast<OptionButton*>(control)->Caption()),
                                      child | WS_TABSTOP | BS_RADIOBUTTON, 0, 0, 0, 0, parent, id, instance, nullptr);
        break;
    case ControlKind::CommandButton: {
        auto* button = static_cast<CommandButton*>(control);
        // Graphical buttons are drawn by us, so their back colour shows.
        view.window = CreateWindowExW(0, WC_BUTTONW, WidePtr(button->Caption()),
                                      child | WS_TABSTOP | (button->Graphical() ? BS_OWNERDRAW : BS_PUSHBUTTON), 0, 0, 0, 0, parent, id,
                                      instance, nullptr);
        break;
    }
    case ControlKind::Frame:
        view.window = CreateWindowExW(WS_EX_CONTROLPARENT, kFrameClassName, WidePtr(static_cast<Frame*>(control)->Caption()),
                                      child | WS_CLIPCHILDREN, 0, 0, 0, 0, parent, id, instance, nullptr);
        if (view.window) SetWindowLongPtrW(view.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        break;
    case ControlKind::StatusBar:
        view.window = CreateWindowExW(0, STATUSCLASSNAMEW, L"", child | SBARS_SIZEGRIP, 0, 0, 0, 0, parent, id, instance, nullptr);
        break;
    case ControlKind::PictureBox:
        view.window = CreateWindowExW(0, WC_STATICW, L"", child | SS_BITMAP, 0, 0, 0, 0, parent, id, instance, nullptr);
        break;
    case ControlKind::Grid:
        view.grid = std::make_unique<GridView>(*static_cast<Grid*>(control), parent);
        view.grid->SetLive([this] { return Live(); });
        view.window = view.grid->Window();
        break;
    case ControlKind::Browser:
        view.browser = std::make_unique<BrowserHost>(*static_cast<Browser*>(control), parent);
        view.browser->SetLive([this] { return Live(); });
        view.window = view.browser->Window();
        break;
    case ControlKind::Timer:
    case ControlKind::MenuItem:
        break;
    }
    views_.push_back(std::move(owned));
    if (view.window == nullptr) return;  // this control stays without a widget; the rest of the form works
    if (!view.grid && !view.browser && control->Kind() != ControlKind::Frame) {
        SetWindowSubclass(view.window, &FormWindow::ControlSubclass, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    }
    ApplyFont(view);
    ApplyColors(view);
    ApplyBounds(view);
    ApplyToolTip(view);
    switch (control->Kind()) {
    case ControlKind::ComboBox: ApplyItems(view); break;
    case ControlKind::CheckBox: SendMessageW(view.window, BM_SETCHECK, static_cast<CheckBox*>(control)->Value(), 0); break;
    case ControlKind::OptionButton:
        SendMessageW(view.window, BM_SETCHECK, static_cast<OptionButton*>(control)->Value() ? BST_CHECKED : BST_UNCHECKED, 0);
        break;
    case ControlKind::StatusBar: ApplyPanels(view); break;
    case ControlKind::PictureBox: ApplyPicture(view); break;
    case ControlKind::TextBox: {
        auto* box = static_cast<TextBox*>(control);
        SendMessageW(view.window, EM_SETSEL, box->SelStart(), box->SelStart() + box->SelLength());
        break;
    }
    default: break;
    }
    EnableWindow(view.window, control->Enabled());
    ShowWindow(view.window, control->Visible() ? SW_SHOWNA : SW_HIDE);
    View* stable = &view;
    control->SetObserver([this, stable](Property property) {
        if (!destroying_) ControlChanged(*stable, property);
    });
}

// ---- Model to widget

void FormWindow::SetWidgetText(View& view, const std::u16string& text) {
    view.updating = true;
    SetWindowTextW(view.window, WidePtr(text));
    view.updating = false;
}

void FormWindow::ControlChanged(View& view, Property property) {
    Control* control = view.control;
    if (view.window == nullptr) return;
    if (view.grid) {
        switch (property) {
        case Property::Bounds: ApplyBounds(view); break;
        case Property::Visible: ShowWindow(view.window, control->Visible() ? SW_SHOWNA : SW_HIDE); break;
        case Property::Enabled: EnableWindow(view.window, control->Enabled()); break;
        case Property::Font: ApplyFont(view); break;
        case Property::ToolTip: ApplyToolTip(view); break;
        case Property::Focus: SetFocus(view.window); break;
        default: break;
        }
        view.grid->ModelChanged(property);
        return;
    }
    switch (property) {
    case Property::Visible:
        ShowWindow(view.window, control->Visible() ? SW_SHOWNA : SW_HIDE);
        break;
    case Property::Enabled:
        EnableWindow(view.window, control->Enabled());
        break;
    case Property::ToolTip:
        ApplyToolTip(view);
        break;
    case Property::Colors:
        if (control->Kind() == ControlKind::CommandButton) {
            const bool graphical = static_cast<CommandButton*>(control)->Graphical();
            LONG_PTR style = GetWindowLongPtrW(view.window, GWL_STYLE) & ~static_cast<LONG_PTR>(BS_TYPEMASK);
            SetWindowLongPtrW(view.window, GWL_STYLE, style | (graphical ? BS_OWNERDRAW : BS_PUSHBUTTON));
        }
        ApplyColors(view);
        break;
    case Property::Font:
        ApplyFont(view);
        break;
    case Property::Bounds:
        ApplyBounds(view);
        break;
    case Property::Caption:
        switch (control->Kind()) {
        case ControlKind::Label: SetWidgetText(view, static_cast<Label*>(control)->Caption()); break;
        case ControlKind::CheckBox: SetWidgetText(view, static_cast<CheckBox*>(control)->Caption()); break;
        case ControlKind::OptionButton: SetWidgetText(view, static_cast<OptionButton*>(control)->Caption()); break;
        case ControlKind::CommandButton: SetWidgetText(view, static_cast<CommandButton*>(control)->Caption()); break;
        case ControlKind::Frame:
            SetWidgetText(view, static_cast<Frame*>(control)->Caption());
            InvalidateRect(view.window, nullptr, TRUE);
            break;
        default: break;
        }
        break;
    case Property::Text:
        if (control->Kind() == ControlKind::TextBox) SetWidgetText(view, DisplayedText(*static_cast<TextBox*>(control)));
        if (control->Kind() == ControlKind::ComboBox) SetWidgetText(view, static_cast<ComboBox*>(control)->Text());
        break;
    case Property::Selection:
        if (control->Kind() == ControlKind::TextBox) {
            auto* box = static_cast<TextBox*>(control);
            view.updating = true;
            SendMessageW(view.window, EM_SETSEL, box->SelStart(), box->SelStart() + box->SelLength());
            SendMessageW(view.window, EM_SCROLLCARET, 0, 0);
            view.updating = false;
        }
        break;
    case Property::Locked:
        SendMessageW(view.window, EM_SETREADONLY, static_cast<TextBox*>(control)->Locked(), 0);
        break;
    case Property::MaxLength:
        SendMessageW(view.window, EM_SETLIMITTEXT, static_cast<TextBox*>(control)->MaxLength(), 0);
        break;
    case Property::PasswordChar:
        SendMessageW(view.window, EM_SETPASSWORDCHAR, static_cast<TextBox*>(control)->PasswordChar(), 0);
        InvalidateRect(view.window, nullptr, TRUE);
        break;
    case Property::Alignment: {
        LONG_PTR style = GetWindowLongPtrW(view.window, GWL_STYLE);
        if (control->Kind() == ControlKind::Label) {
            style = (style & ~static_cast<LONG_PTR>(SS_TYPEMASK)) | LabelStyle(static_cast<Label*>(control)->Alignment());
        } else if (control->Kind() == ControlKind::TextBox) {
            style = (style & ~static_cast<LONG_PTR>(ES_LEFT | ES_CENTER | ES_RIGHT)) | EditAlignment(static_cast<TextBox*>(control)->Alignment());
        }
        SetWindowLongPtrW(view.window, GWL_STYLE, style);
        InvalidateRect(view.window, nullptr, TRUE);
        break;
    }
    case Property::Items:
    case Property::ListIndex:
        ApplyItems(view);
        break;
    case Property::Value:
        if (control->Kind() == ControlKind::CheckBox) {
            const int value = static_cast<CheckBox*>(control)->Value();
            SendMessageW(view.window, BM_SETCHECK, value == 2 ? BST_INDETERMINATE : (value == 1 ? BST_CHECKED : BST_UNCHECKED), 0);
        } else if (control->Kind() == ControlKind::OptionButton) {
            SendMessageW(view.window, BM_SETCHECK, static_cast<OptionButton*>(control)->Value() ? BST_CHECKED : BST_UNCHECKED, 0);
        }
        break;
    case Property::Panels:
        ApplyPanels(view);
        break;
    case Property::Picture:
        ApplyPicture(view);
        break;
    case Property::Focus:
        if (view.browser) {
            if (Browser* browser = static_cast<Browser*>(control); browser->Engine()) browser->Engine()->Focus();
            else SetFocus(view.window);
        } else {
            SetFocus(view.window);
        }
        break;
    default:
        break;
    }
}

void FormWindow::ApplyBounds(View& view) {
    if (view.window == nullptr) return;
    Control* control = view.control;
    if (control->Kind() == ControlKind::StatusBar) {
        SendMessageW(view.window, WM_SIZE, 0, 0);  // a status bar docks at the bottom by itself
        ApplyPanels(view);
        return;
    }
    int height = dpi_.ToPixelsY(control->Height());
    if (control->Kind() == ControlKind::ComboBox) height += kComboDropRows * std::max(1, dpi_.ToPixelsY(240));
    MoveWindow(view.window, dpi_.ToPixelsX(control->Left()), dpi_.ToPixelsY(control->Top()), dpi_.ToPixelsX(control->Width()), height, TRUE);
}

void FormWindow::ApplyColors(View& view) {
    if (view.brush) DeleteObject(view.brush);
    view.back = ResolveColor(view.control->BackColor());
    view.fore = ResolveColor(view.control->ForeColor());
    view.brush = CreateSolidBrush(view.back);
    if (view.window) InvalidateRect(view.window, nullptr, TRUE);
}

HFONT FormWindow::FontFor(const platform::Font& font) {
    const int height = -MulDiv(static_cast<int>(font.size * 10 + 0.5), dpi_.y, 720);
    const auto key = std::make_tuple(font.name, height, font.bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    LOGFONTW logFont{};
    logFont.lfHeight = height;
    logFont.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfQuality = DEFAULT_QUALITY;
    const std::wstring face = AvailableFace(ToWide(font.name)).substr(0, LF_FACESIZE - 1);
    std::copy(face.begin(), face.end(), logFont.lfFaceName);
    HFONT handle = CreateFontIndirectW(&logFont);
    if (handle == nullptr) handle = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    else fonts_[key] = handle;
    return handle;
}

void FormWindow::ApplyFont(View& view) {
    if (view.window == nullptr) return;
    HFONT font = FontFor(view.control->Font());
    if (view.grid) {
        view.grid->SetFont(font);
        InvalidateRect(view.window, nullptr, FALSE);
        return;
    }
    SendMessageW(view.window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

void FormWindow::ApplyToolTip(View& view) {
    if (toolTip_ == nullptr || view.window == nullptr) return;
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = window_;
    info.uId = reinterpret_cast<UINT_PTR>(view.window);
    SendMessageW(toolTip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    const std::u16string& text = view.control->ToolTipText();
    if (text.empty()) return;
    std::wstring wide = ToWide(text);
    info.lpszText = wide.data();
    SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    SendMessageW(toolTip_, TTM_SETMAXTIPWIDTH, 0, 600);
}

void FormWindow::ApplyPanels(View& view) {
    auto* bar = static_cast<StatusBar*>(view.control);
    std::vector<int> edges;
    std::vector<std::u16string> texts;
    int right = 0;
    for (int number = 1; number <= bar->PanelCount(); ++number) {
        const StatusBar::Panel panel = bar->PanelAt(number);
        if (!panel.visible) continue;  // a hidden panel takes no room
        right += dpi_.ToPixelsX(panel.width);
        edges.push_back(right);
        texts.push_back(panel.text);
    }
    if (!edges.empty()) edges.back() = -1;  // the last panel takes the rest of the bar
    if (edges.empty()) {
        edges.push_back(-1);
        texts.emplace_back();
    }
    SendMessageW(view.window, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SendMessageW(view.window, SB_SETTEXTW, i, reinterpret_cast<LPARAM>(WidePtr(texts[i])));
    }
}

void FormWindow::ApplyItems(View& view) {
    auto* combo = static_cast<ComboBox*>(view.control);
    view.updating = true;
    SendMessageW(view.window, CB_RESETCONTENT, 0, 0);
    for (const std::u16string& item : combo->Items()) SendMessageW(view.window, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WidePtr(item)));
    SendMessageW(view.window, CB_SETCURSEL, static_cast<WPARAM>(combo->ListIndex()), 0);
    if (combo->ComboStyle() == ComboBox::Style::DropDownCombo) SetWindowTextW(view.window, WidePtr(combo->Text()));
    view.updating = false;
}

void FormWindow::ApplyPicture(View& view) {
    auto* holder = static_cast<PictureBox*>(view.control);
    HBITMAP bitmap = nullptr;
    if (const auto& picture = holder->Picture(); picture && picture->width > 0 && picture->height > 0 &&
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
    SendMessageW(view.window, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
    if (view.picture) DeleteObject(view.picture);
    view.picture = bitmap;
}

// ---- Menus

HMENU FormWindow::BuildMenu(const MenuItem* parent, bool bar) {
    HMENU menu = bar ? CreateMenu() : CreatePopupMenu();
    for (MenuItem* item : form_.MenuChildren(parent)) {
        if (!item->Visible()) continue;  // hidden items are left out of the native menu
        if (item->IsSeparator()) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        UINT flags = MF_STRING | (item->Enabled() ? MF_ENABLED : MF_GRAYED) | (item->Checked() ? MF_CHECKED : MF_UNCHECKED);
        if (!form_.MenuChildren(item).empty()) {
            HMENU popup = BuildMenu(item, false);
            AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(popup), WidePtr(item->Caption()));
            continue;
        }
        const auto index = static_cast<UINT>(std::find(menuItems_.begin(), menuItems_.end(), item) - menuItems_.begin());
        AppendMenuW(menu, flags, kFirstMenuId + index, WidePtr(item->Caption()));
    }
    return menu;
}

bool FormWindow::UpdateMenuItem(const MenuItem& item) {
    if (menu_ == nullptr || !form_.MenuChildren(&item).empty()) return false;  // a submenu's title: rebuild
    const auto found = std::find(menuItems_.begin(), menuItems_.end(), &item);
    if (found == menuItems_.end()) return false;
    const UINT id = kFirstMenuId + static_cast<UINT>(found - menuItems_.begin());
    if (GetMenuState(menu_, id, MF_BYCOMMAND) == static_cast<UINT>(-1)) return true;  // not shown: the next build takes it
    EnableMenuItem(menu_, id, MF_BYCOMMAND | (item.Enabled() ? MF_ENABLED : MF_GRAYED));
    CheckMenuItem(menu_, id, MF_BYCOMMAND | (item.Checked() ? MF_CHECKED : MF_UNCHECKED));
    if (item.ParentMenu() == nullptr) DrawMenuBar(window_);
    return true;
}

void FormWindow::RebuildMenu() {
    if (window_ == nullptr) return;
    HMENU old = menu_;
    menu_ = menuItems_.empty() ? nullptr : BuildMenu(nullptr, true);
    const bool hadMenu = old != nullptr;
    SetMenu(window_, menu_);
    if (old != nullptr) DestroyMenu(old);
    if (hadMenu || menu_ != nullptr) DrawMenuBar(window_);
}

// ---- Form

void FormWindow::FormChanged(FormProperty property) {
    if (destroying_ || window_ == nullptr) return;
    switch (property) {
    case FormProperty::Caption:
        SetWindowTextW(window_, WidePtr(form_.Caption()));
        break;
    case FormProperty::Bounds:
        ApplyFormBounds();
        break;
    case FormProperty::WindowState:
        if (IsWindowVisible(window_)) {
            const WindowState state = form_.WindowState();
            ShowWindow(window_, state == WindowState::Minimized ? SW_MINIMIZE : state == WindowState::Maximized ? SW_MAXIMIZE : SW_RESTORE);
        }
        break;
    case FormProperty::TopMost:
        SetWindowPos(window_, form_.TopMost() ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        break;
    case FormProperty::Colors:
        if (formBrush_) DeleteObject(formBrush_);
        formBrush_ = nullptr;
        InvalidateRect(window_, nullptr, TRUE);
        break;
    case FormProperty::Menu:
        RebuildMenu();
        break;
    case FormProperty::Border: {
        DWORD style = 0, extended = 0;
        BorderStyles(form_.BorderStyle(), style, extended);
        const LONG_PTR keep = GetWindowLongPtrW(window_, GWL_STYLE) & (WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE);
        SetWindowLongPtrW(window_, GWL_STYLE, static_cast<LONG_PTR>(style | WS_CLIPCHILDREN) | keep);
        SetWindowLongPtrW(window_, GWL_EXSTYLE, static_cast<LONG_PTR>(extended));
        SetWindowPos(window_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        ReportBounds();
        break;
    }
    case FormProperty::Visible:
        break;  // ShowForm and HideForm do it
    }
}

void FormWindow::ApplyFormBounds() {
    if (window_ == nullptr) return;
    applyingBounds_ = true;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof(placement);
    GetWindowPlacement(window_, &placement);
    const RECT place = PlacementToPixels(TwipsRect{form_.Left(), form_.Top(), form_.Width(), form_.Height()}, ScreenDpi(), dpi_);
    if (placement.showCmd == SW_SHOWMINIMIZED || placement.showCmd == SW_SHOWMAXIMIZED) {
        // Moving a minimised or maximised window sets where it is restored to.
        placement.rcNormalPosition = place;
        SetWindowPlacement(window_, &placement);
    } else {
        SetWindowPos(window_, nullptr, place.left, place.top, place.right - place.left, place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    applyingBounds_ = false;
    ReportBounds();
}

void FormWindow::ReportBounds() {
    if (window_ == nullptr || destroying_) return;
    RECT outer{}, client{};
    GetWindowRect(window_, &outer);
    GetClientRect(window_, &client);
    const TwipsRect twips = PlacementToTwips(outer, ScreenDpi(), dpi_);
    if (IsIconic(window_)) {
        // The model keeps its restored client size while the window is an icon.
        form_.DispatchBounds(twips.left, twips.top, form_.Width(), form_.Height(), form_.ScaleWidth(), form_.ScaleHeight());
        return;
    }
    form_.DispatchBounds(twips.left, twips.top, twips.width, twips.height, dpi_.ToTwipsX(client.right), dpi_.ToTwipsY(client.bottom));
}

void FormWindow::DpiChanged() {
    dpi_ = DpiOfWindow(window_);
    for (auto& [key, font] : fonts_) DeleteObject(font);
    fonts_.clear();
    for (auto& view : views_) {
        if (view->window == nullptr) continue;
        ApplyFont(*view);
        ApplyBounds(*view);
        if (view->grid) view->grid->ModelChanged(Property::Layout);
        if (view->browser) view->browser->DpiChanged();
    }
}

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

void FormWindow::ApplyImeMode(View& view) {
    const ImeMode mode = static_cast<TextBox*>(view.control)->ImeMode();
    if (mode == ImeMode::NoControl) return;
    if (mode == ImeMode::Disable) {
        ImmAssociateContextEx(view.window, nullptr, 0);  // no input method in this box
        return;
    }
    ImmAssociateContextEx(view.window, nullptr, IACE_DEFAULT);
    HIMC context = ImmGetContext(view.window);
    if (context == nullptr) return;
    DWORD conversion = 0, sentence = 0;
    ImmGetConversionStatus(context, &conversion, &sentence);
    const ImeSetting setting = ImeSettingFor(mode, conversion);
    ImmSetOpenStatus(context, setting.open);
    if (setting.setConversion) ImmSetConversionStatus(context, setting.conversion, sentence);
    ImmReleaseContext(view.window, context);
}

void FormWindow::Show(ShowMode, Form* owner) {
    if (window_ == nullptr) return;
    if (owner != nullptr) {
        if (HWND ownerWindow = shell_.NativeWindowOf(*owner)) SetWindowLongPtrW(window_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(ownerWindow));
    }
    const WindowState state = form_.WindowState();
    ShowWindow(window_, state == WindowState::Minimized ? SW_SHOWMINIMIZED : state == WindowState::Maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    if (form_.TopMost()) SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    UpdateWindow(window_);
    // The focus goes where the model has it, else to the first control in tab order.
    Control* focus = form_.ActiveControl();
    if (focus == nullptr) {
        focus = form_.NextInTabOrder(nullptr, false, [this](const Control& control) { return NativeControl(&control) != nullptr; });
        if (focus != nullptr) focus->SetFocus();
    } else if (HWND native = NativeControl(focus)) {
        SetFocus(native);
    }
    ReportBounds();
}

void FormWindow::Hide() {
    if (window_ != nullptr) ShowWindow(window_, SW_HIDE);
}

void FormWindow::SyncSelection(Control* control) {
    if (control == nullptr || control->Kind() != ControlKind::TextBox) return;
    View* view = ViewOf(control);
    if (view == nullptr || view->window == nullptr) return;
    DWORD start = 0, end = 0;
    SendMessageW(view->window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    static_cast<TextBox*>(control)->UserSelect(start, end >= start ? end - start : 0);
}

void FormWindow::FocusNext(Control* from, bool backwards) {
    Control* next = form_.NextInTabOrder(from, backwards, [this](const Control& control) { return NativeControl(&control) != nullptr; });
    if (next != nullptr) next->SetFocus();
}

void FormWindow::FlushGridPaints() {
    for (auto& view : views_) {
        if (view->grid) static_cast<Grid*>(view->control)->FlushPaint();
    }
}

// ---- Native to model

void FormWindow::HandleCommand(WPARAM wParam, LPARAM lParam) {
    const UINT code = HIWORD(wParam);
    if (lParam == 0) {
        const UINT id = LOWORD(wParam);
        if (code == 0 && id >= kFirstMenuId && id < kFirstMenuId + menuItems_.size()) menuItems_[id - kFirstMenuId]->DispatchClick();
        return;
    }
    View* view = ViewOfWindow(reinterpret_cast<HWND>(lParam));
    if (view == nullptr || view->updating) return;
    Control* control = view->control;
    switch (control->Kind()) {
    case ControlKind::CommandButton:
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
        if (code == BN_CLICKED) control->DispatchClick();
        break;
    case ControlKind::Label:
        if (code == STN_CLICKED) control->DispatchClick();
        if (code == STN_DBLCLK) control->DispatchDblClick();
        break;
    case ControlKind::TextBox:
        if (code == EN_CHANGE) {
            // An edit the widget made itself (paste, cut, input method).
            const std::wstring text = WindowTextOf(view->window);
            DWORD start = 0, end = 0;
            SendMessageW(view->window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            static_cast<TextBox*>(control)->UserEdit(FromWide(text), start, end >= start ? end - start : 0);
        }
        break;
    case ControlKind::ComboBox: {
        auto* combo = static_cast<ComboBox*>(control);
        if (code == CBN_SELCHANGE) {
            const auto selected = static_cast<int>(SendMessageW(view->window, CB_GETCURSEL, 0, 0));
            if (selected >= 0) combo->UserSelectItem(selected);
        } else if (code == CBN_EDITCHANGE) {
            const std::wstring text = WindowTextOf(view->window);
            view->updating = true;  // the model takes the text without writing it back
            combo->SetText(FromWide(text));
            view->updating = false;
        } else if (code == CBN_SETFOCUS) {
            form_.DispatchFocus(control);
        }
        break;
    }
    default:
        break;
    }
}

LRESULT FormWindow::ColorOf(HDC dc, HWND control) {
    View* view = ViewOfWindow(control);
    if (view == nullptr) {
        // The edit line inside a combo box takes the combo's colours.
        view = ViewOfWindow(GetParent(control));
    }
    if (view == nullptr || view->brush == nullptr) return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    SetTextColor(dc, view->fore);
    SetBkColor(dc, view->back);
    return reinterpret_cast<LRESULT>(view->brush);
}

void FormWindow::DrawButton(const DRAWITEMSTRUCT& item) {
    View* view = ViewOfWindow(item.hwndItem);
    if (view == nullptr) return;
    RECT rect = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    HBRUSH brush = CreateSolidBrush(view->back);
    FillRect(item.hDC, &rect, brush);
    DeleteObject(brush);
    DrawEdge(item.hDC, &rect, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    const std::wstring caption = WindowTextOf(item.hwndItem);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, (item.itemState & ODS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT) : view->fore);
    RECT text = rect;
    if (pressed) OffsetRect(&text, 1, 1);
    DrawTextW(item.hDC, caption.c_str(), static_cast<int>(caption.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (item.itemState & ODS_FOCUS) {
        RECT focus = rect;
        InflateRect(&focus, -4, -4);
        DrawFocusRect(item.hDC, &focus);
    }
}

LRESULT CALLBACK FormWindow::FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr || self->window_ != window) return DefWindowProcW(window, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
}

LRESULT FormWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = window_;
    if (!Live()) {
        if (message == WM_CLOSE) return 0;  // the model decides about closing, and it is gone
        return DefWindowProcW(window, message, wParam, lParam);
    }
    switch (message) {
    case WM_COMMAND:
        HandleCommand(wParam, lParam);
        return 0;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item->CtlType == ODT_BUTTON) {
            DrawButton(*item);
            return TRUE;
        }
        break;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
        return ColorOf(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_ERASEBKGND: {
        if (formBrush_ == nullptr) formBrush_ = CreateSolidBrush(ResolveColor(form_.BackColor()));
        RECT client;
        GetClientRect(window, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, formBrush_);
        return 1;
    }
    case WM_SIZE:
        for (auto& view : views_) {
            if (view->control->Kind() == ControlKind::StatusBar && view->window) SendMessageW(view->window, WM_SIZE, 0, 0);
        }
        if (!applyingBounds_) {
            form_.DispatchWindowState(wParam == SIZE_MINIMIZED ? WindowState::Minimized
                                      : wParam == SIZE_MAXIMIZED ? WindowState::Maximized
                                                                 : WindowState::Normal);
            if (Live()) ReportBounds();
        }
        return 0;
    case WM_MOVE:
        if (!applyingBounds_) ReportBounds();
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            form_.DispatchActivate();
            if (!Live()) return 0;
            if (Control* active = form_.ActiveControl(); active != nullptr && !HIWORD(wParam)) {
                if (HWND native = NativeControl(active)) {
                    SetFocus(native);
                    return 0;
                }
            }
        }
        break;
    case WM_CLOSE:
        form_.DispatchClose(UnloadReason::CloseBox);
        return 0;  // an unloaded form's window is gone already; a cancelled one stays
    case WM_QUERYENDSESSION:
        // Only asked here: another program may still refuse, and the session go on.
        return form_.DispatchQueryEndSession() ? TRUE : FALSE;
    case WM_ENDSESSION:
        if (wParam != FALSE) form_.DispatchEndSession();
        return 0;
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        applyingBounds_ = true;
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        applyingBounds_ = false;
        DpiChanged();
        ReportBounds();
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK FormWindow::FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr || !self->Live()) return DefWindowProcW(window, message, wParam, lParam);
    View* view = self->ViewOfWindow(window);
    if (view == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    return self->HandleFrame(*view, message, wParam, lParam);
}

LRESULT FormWindow::HandleFrame(View& view, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = view.window;
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_DRAWITEM:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORLISTBOX:
        // The controls in a frame talk to the form, as if they sat on it.
        return Handle(message, wParam, lParam);
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT client;
        GetClientRect(window, &client);
        FillRect(dc, &client, view.brush ? view.brush : GetSysColorBrush(COLOR_BTNFACE));
        HFONT font = FontFor(view.control->Font());
        HGDIOBJ oldFont = SelectObject(dc, font);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        RECT edge = client;
        edge.top += metrics.tmHeight / 2;
        DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
        const std::u16string& caption = static_cast<Frame*>(view.control)->Caption();
        if (!caption.empty()) {
            RECT text{8, 0, client.right - 8, metrics.tmHeight};
            SIZE size{};
            GetTextExtentPoint32W(dc, WidePtr(caption), static_cast<int>(caption.size()), &size);
            text.right = std::min<LONG>(text.right, text.left + size.cx + 4);
            SetBkColor(dc, view.back);
            SetTextColor(dc, view.fore);
            SetBkMode(dc, OPAQUE);
            DrawTextW(dc, WidePtr(caption), static_cast<int>(caption.size()), &text, DT_SINGLELINE | DT_CENTER);
        }
        SelectObject(dc, oldFont);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        view.control->DispatchMouseDown(message == WM_LBUTTONDOWN ? kLeftButton : kRightButton, MouseShiftMask(wParam),
                                        dpi_.ToTwipsX(GET_X_LPARAM(lParam)), dpi_.ToTwipsY(GET_Y_LPARAM(lParam)));
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        view.control->DispatchMouseUp(message == WM_LBUTTONUP ? kLeftButton : kRightButton, MouseShiftMask(wParam),
                                      dpi_.ToTwipsX(GET_X_LPARAM(lParam)), dpi_.ToTwipsY(GET_Y_LPARAM(lParam)));
        if (message == WM_LBUTTONUP && Live() && ClicksOnRelease(view.control->Kind())) view.control->DispatchClick();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK FormWindow::ControlSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<FormWindow*>(data);
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, &FormWindow::ControlSubclass, kSubclassId);
        return DefSubclassProc(window, message, wParam, lParam);
    }
    if (self == nullptr || !self->Live()) return DefSubclassProc(window, message, wParam, lParam);
    View* view = self->ViewOfWindow(window);
    if (view == nullptr) return DefSubclassProc(window, message, wParam, lParam);
    Control* control = view->control;
    switch (message) {
    case WM_SETFOCUS:
        if (control->Kind() == ControlKind::TextBox) self->ApplyImeMode(*view);
        self->form_.DispatchFocus(control);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        control->DispatchMouseDown(message == WM_LBUTTONDOWN ? kLeftButton : kRightButton, MouseShiftMask(wParam),
                                   self->dpi_.ToTwipsX(GET_X_LPARAM(lParam)), self->dpi_.ToTwipsY(GET_Y_LPARAM(lParam)));
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        if (!self->Live()) return result;
        if (control->Kind() == ControlKind::TextBox) self->SyncSelection(control);
        control->DispatchMouseUp(message == WM_LBUTTONUP ? kLeftButton : kRightButton, MouseShiftMask(wParam),
                                 self->dpi_.ToTwipsX(GET_X_LPARAM(lParam)), self->dpi_.ToTwipsY(GET_Y_LPARAM(lParam)));
        return result;
    }
    case WM_LBUTTONDBLCLK:
        if (control->Kind() == ControlKind::TextBox) {
            const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
            if (self->Live()) control->DispatchDblClick();
            return result;
        }
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace platform::win32
