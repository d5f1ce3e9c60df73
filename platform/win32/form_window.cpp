/*
 * Keeps one native window in step with one form model. The constructor builds the window, tooltip,
 * control views, menu and drop target, and then listens to the model. Changes of the model arrive
 * through observers and are written out by FormChanged and the views; messages of the window
 * arrive through FormProc and Handle and reach the model as Dispatch calls. Two flags stop the
 * directions from feeding each other: applyingBounds_ during our own moves, destroying_ during the
 * teardown. A Dispatch call can unload the form, so Handle checks Live before it goes on with the
 * model. Destroy ends the windows, and the destructor frees the remaining objects later.
 */
#include "platform/win32/form_window.h"

#include <commctrl.h>
#include <ole2.h>

#include <algorithm>
#include <set>
#include <string>

#include "platform/win32/com_object.h"
#include "platform/win32/window_services.h"
#include "platform/win32/shell.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {

namespace {

// A menu id is 100 plus the item's index in menuItems_, and control ids start at 2000, so the two
// ranges stay apart for up to 1900 menu items.
constexpr UINT kFirstMenuId = 100;
constexpr UINT kFirstControlId = 2000;

// Called for a face that matches the query; returning 0 ends the enumeration, since one match is
// enough.
int CALLBACK FaceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// The answer is kept for the life of the process, so a font installed meanwhile goes unnoticed.
// The name is cut to 31 characters, and the zeroed LOGFONTW supplies the closing null.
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
    // None of the faces is installed: the wanted name goes through, and the font mapper of GDI
    // chooses a substitute.
    return wanted;
}

// Fills both outputs for each border; the callers add WS_CLIPCHILDREN. FixedSingle has a minimise
// box but no maximise box, and the dialog and tool borders have neither.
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
class FormDropTarget final : public ComObject<FormDropTarget, IDropTarget> {
public:
    explicit FormDropTarget(FormWindow& owner) : owner_(&owner) {}
    virtual ~FormDropTarget() = default;
    // OLE can hold a reference longer than the window lives. With the owner cleared, a late call
    // finds nobody to tell.
    void Forget() { owner_ = nullptr; }

    // By the rules of COM the output is null on a refusal, and a pointer handed out carries a
    // reference that the caller releases.
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (out == nullptr) return E_POINTER;
        *out = nullptr;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IDropTarget)) return E_NOINTERFACE;
        *out = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override { return Over(effect); }
    STDMETHODIMP DragOver(DWORD, POINTL, DWORD* effect) override { return Over(effect); }
    STDMETHODIMP DragLeave() override { return S_OK; }
    STDMETHODIMP Drop(IDataObject*, DWORD, POINTL, DWORD* effect) override {
        if (effect) *effect = DROPEFFECT_NONE;
        return S_OK;
    }

private:
    // OLE calls DragOver again and again while the drag stays over the window, so the model hears
    // DispatchDragOver many times for one drag. The effect none shows the user that nothing can be
    // dropped.
    HRESULT Over(DWORD* effect) {
        if (effect) *effect = DROPEFFECT_NONE;
        if (owner_ != nullptr && owner_->Live()) owner_->form_.DispatchDragOver();
        return S_OK;
    }
    FormWindow* owner_;
};

#pragma GCC diagnostic pop

// Each program registers its own form class once (a process may hold
// shells of several classes, as the tests do); the frame class is shared.
void FormWindow::RegisterFormClasses(const std::wstring& formClassName) {
    // A window class lasts as long as the process, and registering its name a second time fails.
    // The set lets the first form of a class register it and the later ones return at once.
    static std::set<std::wstring> registered;
    if (!registered.insert(formClassName).second) return;
    WNDCLASSEXW formClass{};
    formClass.cbSize = sizeof(formClass);
    // Without this style the window would get no double-click messages.
    formClass.style = CS_DBLCLKS;
    formClass.lpfnWndProc = &FormWindow::FormProc;
    formClass.hInstance = GetModuleHandleW(nullptr);
    formClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    formClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    formClass.lpszClassName = formClassName.c_str();
    RegisterClassExW(&formClass);
    // The frame class is a copy of the form class with its own procedure and no icon. The static
    // initialiser runs once, so a second form class name does not register it again.
    static const bool frameRegistered = [&formClass] {
        WNDCLASSEXW frameClass = formClass;
        frameClass.hIcon = nullptr;
        frameClass.lpfnWndProc = &FrameWindowProc;
        frameClass.lpszClassName = kFrameClassName;
        return RegisterClassExW(&frameClass) != 0;
    }();
    (void)frameRegistered;
}

// The order of the steps counts. The menu items are gathered before the menu is built, because
// their index gives their command id, and the form's observer comes last, so that building the
// window does not run FormChanged. When the system refuses the window, the rest is skipped and no
// observer is set.
FormWindow::FormWindow(Win32Shell& shell, Form& form) : shell_(shell), form_(form) {
    RegisterFormClasses(shell.FormClassName());
    dpi_ = ScreenDpi();
    DWORD style = 0, extended = 0;
    BorderStyles(form.BorderStyle(), style, extended);
    // The size follows the window's own monitor once it is known (ApplyFormBounds below).
    const RECT place = PlacementToPixels(TwipsRect{form.Left(), form.Top(), form.Width(), form.Height()}, ScreenDpi(), dpi_);
    // The last argument brings this object to FormProc. window_ is still null while
    // CreateWindowExW sends its first messages, so they get the default handling and do not reach
    // a form that has no views yet.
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
    // Does nothing when Destroy ran before. Otherwise the model counts as gone, and its controls
    // are not touched.
    Destroy(false);
    // The C++ side of the widgets goes only now, after the dispatch that
    // unloaded the form has left their window procedures.
    while (!views_.empty()) views_.pop_back();
    if (menu_ != nullptr) DestroyMenu(menu_);
    if (formBrush_) DeleteObject(formBrush_);
    for (auto& [key, font] : fonts_) DeleteObject(font);
}

bool FormWindow::ShellEnded() const { return shell_.Ended(); }

// Takes the native side down but leaves the view objects, fonts and brush to the destructor. The
// observers go first, so that no change of the model reaches a widget that is being destroyed;
// with modelAlive false the controls may be gone already and are left alone.
void FormWindow::Destroy(bool modelAlive) {
    if (destroying_) return;
    // Set before anything else: destroying windows sends messages that can lead back here, and the
    // observers test this flag too.
    destroying_ = true;
    if (modelAlive) {
        form_.SetObserver(nullptr);
        for (Control* control : form_.Controls()) control->SetObserver(nullptr);
    }
    for (auto& view : views_) view->Detach(modelAlive);
    // The tooltip window has no owner, so it would not go with the form's window.
    if (toolTip_ != nullptr) DestroyWindow(toolTip_);
    toolTip_ = nullptr;
    if (dropTarget_ != nullptr) {
        // Revoking needs the window's handle, so it comes before window_ is cleared.
        RevokeDragDrop(window_);
        dropTarget_->Forget();
        dropTarget_->Release();
        dropTarget_ = nullptr;
    }
    if (window_ != nullptr) {
        HWND window = window_;
        window_ = nullptr;  // from here on the window procedure does only the default
        // A menu still attached would be destroyed along with the window, and the destructor
        // destroys menu_ itself.
        SetMenu(window, nullptr);
        DestroyWindow(window);  // the controls go with it
    }
    for (auto& view : views_) view->Forget();
}

ControlView* FormWindow::ViewOf(const Control* control) const {
    for (const auto& view : views_) {
        if (&view->Model() == control) return view.get();
    }
    return nullptr;
}

ControlView* FormWindow::ViewOfWindow(HWND window) const {
    if (window == nullptr) return nullptr;
    for (const auto& view : views_) {
        if (view->Window() == window) return view.get();
    }
    return nullptr;
}

// Climbs from a window to its parents until one belongs to a view, so the edit line inside a combo
// box leads to the combo. The form's own window, or one outside the form, gives null.
Control* FormWindow::ControlOf(HWND window) const {
    for (HWND w = window; w != nullptr && w != window_; w = GetParent(w)) {
        if (const ControlView* view = ViewOfWindow(w)) return &view->Model();
    }
    return nullptr;
}

HWND FormWindow::NativeControl(const Control* control) const {
    const ControlView* view = ViewOf(control);
    return view ? view->Window() : nullptr;
}

GridView* FormWindow::GridOf(const Control* control) const {
    ControlView* view = ViewOf(control);
    return view ? view->Grid() : nullptr;
}

BrowserHost* FormWindow::BrowserOf(const Control* control) const {
    ControlView* view = ViewOf(control);
    return view ? view->Browser() : nullptr;
}

// A container may be made ahead of its turn because a control inside it came first, so a control
// that already has a view is left as it is. Containers therefore stand before their contents in
// views_, and the destructor, which removes from the back, frees the contents first.
void FormWindow::CreateView(Control* control) {
    if (ViewOf(control) != nullptr) return;
    std::unique_ptr<ControlView> owned = MakeView(*this, *control);
    if (!owned) {
        ++controlIds_;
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
    // The view itself stays in place when its owning pointer moves into views_ and when that list
    // grows, so this reference and the observer's copy of it remain valid.
    ControlView& view = *owned;
    // The id is taken after the container has been made: for a frame and a button in it as the
    // first controls, the frame gets 2000 and the button 2001.
    view.Create(parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kFirstControlId + controlIds_++)));
    views_.push_back(std::move(owned));
    if (view.Window() == nullptr) return;  // this control stays without a widget; the rest of the form works
    // The page lies under the form's other controls, as the forms are
    // designed (the viewer's Last-N frame over the browser's lower part);
    // Windows puts each new child window under the ones made before it.
    for (const auto& other : views_) {
        if (other->Model().Kind() == ControlKind::Browser && other->Window() != nullptr && GetParent(other->Window()) == parent) {
            SetWindowPos(other->Window(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
    view.ApplyAll();
    // Set after ApplyAll, so the first filling of the widget is not repeated as single updates.
    control->SetObserver([this, &view](Property property) {
        if (!destroying_) view.Update(property);
    });
}

// Points become pixels through tenths of a point: size 9 at 96 dots per inch is 90 * 96 / 720 =
// 12, at 144 it is 18. The minus sign asks for the height of the characters rather than of the
// whole line cell. The key holds the pixel height, so sizes that round to the same height share
// one font.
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
    // The stock font is not put into fonts_, because the handles in there are deleted later and
    // this one belongs to the system.
    if (handle == nullptr) handle = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    else fonts_[key] = handle;
    return handle;
}

void FormWindow::ApplyToolTip(const ControlView& view) {
    if (toolTip_ == nullptr || view.Window() == nullptr) return;
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    // The tool is named by its widget's handle, and the tooltip watches that widget's mouse
    // messages by itself, so nothing has to be relayed to it.
    info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    info.hwnd = window_;
    info.uId = reinterpret_cast<UINT_PTR>(view.Window());
    // Removing the old entry first serves a new, a changed and an emptied text alike; an emptied
    // one ends here without a tip.
    SendMessageW(toolTip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    const std::u16string& text = view.Model().ToolTipText();
    if (text.empty()) return;
    std::wstring wide = ToWide(text);
    info.lpszText = wide.data();
    SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    // With a maximum width set, a text longer than 600 pixels wraps instead of running on in one
    // line.
    SendMessageW(toolTip_, TTM_SETMAXTIPWIDTH, 0, 600);
}

// Builds one level and calls itself for each item that has children; a null parent means the top
// level. A popup belongs to the menu it is appended to, so destroying the bar destroys the whole
// tree.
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
        // The index counts all menu items of the form, hidden ones included, so an id stays the
        // same when items are shown or hidden: the third item is 102 in each build. HandleCommand
        // turns it back into the item.
        const auto index = static_cast<UINT>(std::find(menuItems_.begin(), menuItems_.end(), item) - menuItems_.begin());
        AppendMenuW(menu, flags, kFirstMenuId + index, WidePtr(item->Caption()));
    }
    return menu;
}

// True means that nothing more is to be done, false that the caller has to rebuild the menu.
bool FormWindow::UpdateMenuItem(const MenuItem& item) {
    if (menu_ == nullptr || !form_.MenuChildren(&item).empty()) return false;  // a submenu's title: rebuild
    const auto found = std::find(menuItems_.begin(), menuItems_.end(), &item);
    if (found == menuItems_.end()) return false;
    const UINT id = kFirstMenuId + static_cast<UINT>(found - menuItems_.begin());
    if (GetMenuState(menu_, id, MF_BYCOMMAND) == static_cast<UINT>(-1)) return true;  // not shown: the next build takes it
    EnableMenuItem(menu_, id, MF_BYCOMMAND | (item.Enabled() ? MF_ENABLED : MF_GRAYED));
    CheckMenuItem(menu_, id, MF_BYCOMMAND | (item.Checked() ? MF_CHECKED : MF_UNCHECKED));
    // Windows does not redraw the bar when one of its own items changes; items in a popup are
    // drawn when it opens.
    if (item.ParentMenu() == nullptr) DrawMenuBar(window_);
    return true;
}

void FormWindow::RebuildMenu() {
    if (window_ == nullptr) return;
    HMENU old = menu_;
    menu_ = menuItems_.empty() ? nullptr : BuildMenu(nullptr, true);
    const bool hadMenu = old != nullptr;
    // The new menu is attached before the old one is destroyed, so the window does not point to a
    // dead menu in between. SetMenu leaves the replaced menu to us.
    SetMenu(window_, menu_);
    if (old != nullptr) DestroyMenu(old);
    if (hadMenu || menu_ != nullptr) DrawMenuBar(window_);
}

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
        // ShowWindow would make a hidden form appear, so its state waits in the model until Show
        // reads it.
        if (IsWindowVisible(window_)) {
            const WindowState state = form_.WindowState();
            ShowWindow(window_, state == WindowState::Minimized ? SW_MINIMIZE : state == WindowState::Maximized ? SW_MAXIMIZE : SW_RESTORE);
        }
        break;
    case FormProperty::TopMost:
        SetWindowPos(window_, form_.TopMost() ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        break;
    case FormProperty::Colors:
        // The next WM_ERASEBKGND makes the brush again in the new colour, and the repaint asked
        // for below brings that message.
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
        // These bits are the window's present state, not its border; without them a visible window
        // would lose its visible mark and a maximised one its maximised mark.
        const LONG_PTR keep = GetWindowLongPtrW(window_, GWL_STYLE) & (WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE);
        SetWindowLongPtrW(window_, GWL_STYLE, static_cast<LONG_PTR>(style | WS_CLIPCHILDREN) | keep);
        SetWindowLongPtrW(window_, GWL_EXSTYLE, static_cast<LONG_PTR>(extended));
        // Windows keeps using the old frame measures until SWP_FRAMECHANGED makes it work them out
        // again. The outer size stays, so the client area changes, which is why the bounds are
        // reported next.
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
    // The calls below send WM_MOVE and WM_SIZE before they return. The flag keeps those from
    // reporting steps on the way, and the model gets one report at the end.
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
    // The fonts are made for a pixel height, so a new resolution leaves the cached ones at the
    // wrong size.
    for (auto& [key, font] : fonts_) DeleteObject(font);
    fonts_.clear();
    for (auto& view : views_) {
        if (view->Window() == nullptr) continue;
        view->ApplyFont();
        view->ApplyBounds();
        view->DpiChanged();
    }
}

void FormWindow::Show(ShowMode, Form* owner) {
    if (window_ == nullptr) return;
    if (owner != nullptr) {
        // For a top-level window this sets the owner, not a parent: the form then stays above the
        // owner and is hidden when the owner is minimised. An owner without a native window is
        // passed over.
        if (HWND ownerWindow = shell_.NativeWindowOf(*owner)) SetWindowLongPtrW(window_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(ownerWindow));
    }
    const WindowState state = form_.WindowState();
    ShowWindow(window_, state == WindowState::Minimized ? SW_SHOWMINIMIZED : state == WindowState::Maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    if (form_.TopMost()) SetWindowPos(window_, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    UpdateWindow(window_);
    // The focus goes where the model has it, else to the first control in tab order.
    Control* focus = form_.ActiveControl();
    if (focus == nullptr) {
        FocusNext(nullptr, false);
    } else if (HWND native = NativeControl(focus)) {
        SetFocus(native);
    }
    ReportBounds();
}

void FormWindow::Hide() {
    if (window_ != nullptr) ShowWindow(window_, SW_HIDE);
}

void FormWindow::SyncSelection(Control* control) {
    if (control == nullptr) return;
    if (ControlView* view = ViewOf(control)) view->SyncSelection();
}

void FormWindow::FocusNext(Control* from, bool backwards) {
    // Controls without a widget, such as timers or one the system refused, are stepped over. The
    // focus is then asked of the model and not set on the widget here.
    Control* next = form_.NextInTabOrder(from, backwards, [this](const Control& control) { return NativeControl(&control) != nullptr; });
    if (next != nullptr) next->SetFocus();
}

void FormWindow::FlushGridPaints() {
    for (auto& view : views_) {
        // A view that returns a grid stands for a Grid control, which makes this cast valid.
        if (view->Grid()) static_cast<Grid&>(view->Model()).FlushPaint();
    }
}

// A menu choice or a control's notification, handed to its model.
void FormWindow::HandleCommand(WPARAM wParam, LPARAM lParam) {
    const UINT code = HIWORD(wParam);
    if (lParam == 0) {
        const UINT id = LOWORD(wParam);
        // Code 0 marks a menu choice, and the range check keeps a foreign id from reaching past
        // the list: with three items the ids 100 to 102 pass, and 102 is menuItems_[2].
        if (code == 0 && id >= kFirstMenuId && id < kFirstMenuId + menuItems_.size()) menuItems_[id - kFirstMenuId]->DispatchClick();
        return;
    }
    ControlView* view = ViewOfWindow(reinterpret_cast<HWND>(lParam));
    // While the shell writes a widget, its notifications only echo that writing; passed on, they
    // would look like the user's input.
    if (view == nullptr || view->Updating()) return;
    view->Command(code);
}

LRESULT FormWindow::ColorOf(HDC dc, HWND control) {
    const ControlView* view = ViewOfWindow(control);
    if (view == nullptr) {
        // The edit line inside a combo box takes the combo's colours.
        view = ViewOfWindow(GetParent(control));
    }
    // Windows paints with the returned brush but does not free it, so the view keeps its own and
    // the fallback is a system brush that nobody deletes.
    if (view == nullptr || view->Brush() == nullptr) return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    SetTextColor(dc, view->Fore());
    SetBkColor(dc, view->Back());
    return reinterpret_cast<LRESULT>(view->Brush());
}

LRESULT CALLBACK FormWindow::FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE brings the pointer given to CreateWindowExW. It is stored with the window so
    // that later messages find their FormWindow.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Holds for messages before WM_NCCREATE, for those sent during creation and for those after
    // Destroy has cleared window_.
    if (self == nullptr || self->window_ != window) return DefWindowProcW(window, message, wParam, lParam);
    return self->Handle(message, wParam, lParam);
}

LRESULT FormWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    // Kept as a copy, because a handler below may unload the form and clear window_ before the
    // default procedure is called.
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
        // Our owner-drawn buttons and status-bar panels draw themselves.
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (ControlView* view = ViewOfWindow(item->hwndItem)) {
            view->Draw(*item);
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
        // The form class has no background brush, so the form fills its client area here;
        // returning 1 tells Windows that the erasing is done.
        FillRect(reinterpret_cast<HDC>(wParam), &client, formBrush_);
        return 1;
    }
    case WM_SIZE:
        // The views hear of a new size even during our own moves, while the model's state and
        // bounds are held back then.
        for (auto& view : views_) view->FormResized();
        if (!applyingBounds_) {
            form_.DispatchWindowState(wParam == SIZE_MINIMIZED ? WindowState::Minimized
                                      : wParam == SIZE_MAXIMIZED ? WindowState::Maximized
                                                                 : WindowState::Normal);
            // The model's answer to the new state may have unloaded the form.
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
            // A nonzero high word means that the window is minimised, and then no control is given
            // the focus.
            if (Control* active = form_.ActiveControl(); active != nullptr && !HIWORD(wParam)) {
                if (HWND native = NativeControl(active)) {
                    SetFocus(native);
                    // The default handling would move the focus to the form's window itself, away
                    // from the control just chosen.
                    return 0;
                }
            }
        }
        break;
    case WM_CLOSE:
        // The default procedure would destroy the window at once, so it is not called; the model
        // decides whether the form goes.
        form_.DispatchClose(UnloadReason::CloseBox);
        return 0;  // an unloaded form's window is gone already; a cancelled one stays
    case WM_QUERYENDSESSION:
        // Only asked here: another program may still refuse, and the session go on.
        return form_.DispatchQueryEndSession() ? TRUE : FALSE;
    case WM_ENDSESSION:
        // The first of our windows told ends the program; the session ends
        // once every window has been told.
        if (wParam != FALSE) shell_.EndSession();
        return 0;
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        // The move sends WM_SIZE while dpi_ still holds the old resolution, and a report at that
        // moment would convert the new pixels with the old scale. So the window moves first, then
        // fonts and widgets follow, and the bounds are reported last.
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

}  // namespace platform::win32
