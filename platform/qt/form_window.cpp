/*
 * Shows a form and its controls as a Qt main window and keeps the two in step. Changes in the
 * model arrive through observers and are copied to the widgets by the Update methods; what the
 * user does to the window arrives through NativeWindow's callbacks and is dispatched to the form.
 * Positions are twips in the model and pixels in Qt, converted with the window's units. After
 * Detach the detached_ flag stops the callbacks and observers from reaching the form, which may
 * live longer than the window.
 */
#include "platform/qt/form_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

#include "platform/browser.h"
#include "platform/qt/shell.h"

namespace platform::qt {

namespace {

// FormBorder::None and the sizable borders are left out, so those windows get no size limits.
bool IsFixedBorder(FormBorder border) {
    return border == FormBorder::FixedSingle || border == FormBorder::FixedDialog || border == FormBorder::FixedToolWindow;
}

}  // namespace

Renderer::Renderer(Control& control, QWidget* widget, FormWindow& window)
    : control_(control), widget_(widget), window_(window), context_(std::make_unique<QObject>()) {
    window_.MapWidget(widget_, control_);
}

bool Renderer::Live() const { return !window_.Detached(); }

int Renderer::TwipsX(int pixels) const { return window_.Scale().ToTwipsX(pixels); }
int Renderer::TwipsY(int pixels) const { return window_.Scale().ToTwipsY(pixels); }

// Brings a new widget fully up to date. Bounds and Visible go last, so the widget has its place
// before it can show, and they go through Update, which raises and clears syncing_ itself.
void Renderer::ApplyAll() {
    syncing_ = true;
    widget_->setFont(ToQFont(control_.Font()));
    widget_->setToolTip(ToQString(control_.ToolTipText()));
    widget_->setEnabled(control_.Enabled());
    ApplyColors();
    ApplyContent();
    syncing_ = false;
    Update(Property::Bounds);
    Update(Property::Visible);
}

// Copies one property from the model to the widget, with syncing_ true for just that time. The
// flag is a plain bool and not a count: a nested Update would clear it before the outer one is
// done.
void Renderer::Update(Property property) {
    const Units& units = window_.Scale();
    syncing_ = true;
    switch (property) {
    case Property::Visible:
        widget_->setVisible(control_.Visible());
        break;
    case Property::Enabled:
        widget_->setEnabled(control_.Enabled());
        break;
    case Property::ToolTip:
        widget_->setToolTip(ToQString(control_.ToolTipText()));
        break;
    case Property::Colors:
        ApplyColors();
        break;
    case Property::Font:
        widget_->setFont(ToQFont(control_.Font()));
        break;
    case Property::Bounds:
        // The model's position is relative to its container, as Qt's is to the parent widget, so
        // no offset is added. At 96 DPI, 1440 twips make 96 pixels.
        widget_->setGeometry(units.ToPixelsX(control_.Left()), units.ToPixelsY(control_.Top()), units.ToPixelsX(control_.Width()),
                             units.ToPixelsY(control_.Height()));
        break;
    case Property::TabIndex:
        break;  // the model's tab order is read when Tab is pressed
    case Property::Focus:
        widget_->setFocus(Qt::OtherFocusReason);
        break;
    // A property without a case of its own counts as content, so a new one reaches ApplyContent
    // unless it is listed above.
    default:
        ApplyContent();
        break;
    }
    syncing_ = false;
}

void Renderer::ApplyColors() {
    QPalette palette = widget_->palette();
    const QColor back = ToQColor(control_.BackColor());
    const QColor fore = ToQColor(control_.ForeColor());
    // Widget kinds paint from different roles: text fields use Base, push buttons Button and plain
    // areas Window. Setting all three gives each kind the model's one background colour, and the
    // text roles below work the same way.
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button}) palette.setColor(role, back);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) palette.setColor(role, fore);
    widget_->setPalette(palette);
}

// The returned value tells Qt whether the Tab key was dealt with; true keeps Qt from moving the
// focus along its own chain.
bool NativeWindow::focusNextPrevChild(bool next) {
    return onFocusNext ? onFocusNext(next) : QMainWindow::focusNextPrevChild(next);
}

void NativeWindow::closeEvent(QCloseEvent* event) {
    // The model decides: its unload hides and destroys this window.
    event->ignore();
    if (onClose) onClose();
}

void NativeWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    if (onMoveOrResize) onMoveOrResize();
}

void NativeWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (onMoveOrResize) onMoveOrResize();
}

void NativeWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && onStateChange) onStateChange();
    // ActivationChange comes on losing the activation as well as on gaining it; isActiveWindow()
    // lets only the gain through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && onActivate) onActivate();
}

// The order matters: all renderers are made, then moved to their parents, then filled and
// observed. Menus follow, and the form's own properties come last.
FormWindow::FormWindow(QtShell& shell, Form& form)
    : shell_(shell), form_(&form), window_(new NativeWindow), client_(new QWidget), units_(ScreenUnits()),
      context_(std::make_unique<QObject>()) {
    window_->setCentralWidget(client_);
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    client_->setAutoFillBackground(true);
    window_->onClose = [this] {
        if (!detached_) form_->DispatchClose(UnloadReason::CloseBox);
    };
    window_->onMoveOrResize = [this] {
        if (detached_) return;
        // Docked bars are placed first, so they already fit when the form hears of its new size.
        LayoutDocked();
        ReportBounds();
    };
    window_->onStateChange = [this] {
        if (detached_) return;
        const Qt::WindowStates state = window_->windowState();
        WindowState model = WindowState::Normal;
        // Qt keeps the maximized bit on a maximized window that is then minimized, so the
        // minimized bit is tested first.
        if (state & Qt::WindowMinimized) model = WindowState::Minimized;
        else if (state & Qt::WindowMaximized) model = WindowState::Maximized;
        form_->DispatchWindowState(model);
    };
    window_->onActivate = [this] {
        if (!detached_) form_->DispatchActivate();
    };
    // Tab follows the model's order. The answer is true even when no control can take the focus,
    // so Qt's own chain is never used.
    window_->onFocusNext = [this](bool next) {
        if (!detached_) FocusNext(form_->ActiveControl(), !next);
        return true;
    };
    window_->setAcceptDrops(true);

    std::vector<Renderer*> made;
    for (Control* control : form.Controls()) {
        if (control->Kind() == ControlKind::MenuItem || control->Kind() == ControlKind::Timer) continue;
        auto renderer = MakeRenderer(*control, client_, *this);
        // A control without a renderer gets no entry in renderers_; RendererOf then gives nullptr,
        // and the tab order passes it over.
        if (!renderer) continue;
        made.push_back(renderer.get());
        renderers_[control] = std::move(renderer);
    }
    // Controls inside frames move into the frame's widget, keeping their order.
    for (Renderer* renderer : made) {
        // Needs its own pass: a frame may come after its contents in the list, and its widget must
        // exist before it can be a parent.
        QWidget* parent = ParentWidgetFor(renderer->Model());
        if (parent != client_) renderer->Widget()->setParent(parent);
    }
    for (Renderer* renderer : made) {
        // Has to follow the move, because setParent hides a widget and the bounds are relative to
        // the new parent.
        renderer->ApplyAll();
        Renderer* raw = renderer;
        renderer->Model().SetObserver([this, raw](Property property) {
            if (!detached_) raw->Update(property);
        });
    }
    for (Control* control : form.Controls()) {
        if (control->Kind() != ControlKind::MenuItem) continue;
        auto* item = static_cast<MenuItem*>(control);
        item->SetObserver([this, item](Property property) {
            if (!detached_) UpdateMenuItem(*item, property);
        });
    }
    BuildMenus();
    form.SetObserver([this](FormProperty property) {
        if (!detached_) Update(property);
    });
    Update(FormProperty::Caption);
    Update(FormProperty::Colors);
    Update(FormProperty::TopMost);
    // Sizable is what a new window already looks like, so its flags can stay as they are.
    if (form.BorderStyle() != FormBorder::Sizable) Update(FormProperty::Border);
    // Last, because the border decides both the frame's thickness and whether the size is fixed.
    Update(FormProperty::Bounds);
}

FormWindow::~FormWindow() {
    // The renderers go first: their connections and event filters end with them.
    renderers_.clear();
}

// Climbs the containers to the nearest one that has a widget, skipping those without; a control
// outside any such container sits directly on the client area.
QWidget* FormWindow::ParentWidgetFor(const Control& control) const {
    for (Control* container = control.Container(); container != nullptr; container = container->Container()) {
        if (Renderer* renderer = RendererOf(*container)) return renderer->Widget();
    }
    return client_;
}

Renderer* FormWindow::RendererOf(const Control& control) const {
    const auto it = renderers_.find(&control);
    return it == renderers_.end() ? nullptr : it->second.get();
}

// Looks up this very widget without trying its parents; nullptr when it was never mapped.
Control* FormWindow::ControlOf(const QWidget* widget) const {
    const auto it = widgetControls_.find(widget);
    return it == widgetControls_.end() ? nullptr : it->second;
}

void FormWindow::Update(FormProperty property) {
    switch (property) {
    case FormProperty::Caption:
        window_->setWindowTitle(ToQString(form_->Caption()));
        break;
    case FormProperty::Bounds: {
        // move and resize can call back into ReportBounds at once, when the position is new but
        // the size still old. The flag holds those reports back, and the single call below sends
        // the finished bounds.
        applyingBounds_ = true;
        // The model's width and height include the frame, while Qt's resize takes the inside. With
        // a frame 16 pixels wide at 96 DPI, 6000 twips are 400 pixels outside and 384 inside. The
        // lower limit of 1 covers a form smaller than its frame.
        const QSize frame = window_->frameGeometry().size() - window_->geometry().size();
        window_->move(units_.ToPixelsX(form_->Left()), units_.ToPixelsY(form_->Top()));
        const QSize size(std::max(1, units_.ToPixelsX(form_->Width()) - frame.width()),
                         std::max(1, units_.ToPixelsY(form_->Height()) - frame.height()));
        // A fixed border keeps the size the model gives; the user cannot drag it.
        if (IsFixedBorder(form_->BorderStyle())) {
            window_->setFixedSize(size);
        } else {
            // Lifts the limits an earlier setFixedSize left behind; with them the resize would
            // have no effect.
            window_->setMinimumSize(0, 0);
            window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            window_->resize(size);
        }
        // Gives client_ its new size now instead of at the next layout event, since LayoutDocked
        // and ReportBounds read it just below.
        if (window_->layout() != nullptr) window_->layout()->activate();
        applyingBounds_ = false;
        LayoutDocked();
        ReportBounds();
        break;
    }
    case FormProperty::WindowState: {
        Qt::WindowStates state = Qt::WindowNoState;
        if (form_->WindowState() == WindowState::Minimized) state = Qt::WindowMinimized;
        if (form_->WindowState() == WindowState::Maximized) state = Qt::WindowMaximized;
        window_->setWindowState(state);
        break;
    }
    case FormProperty::TopMost: {
        const bool wasVisible = window_->isVisible();
        // Leaving early when the flag is already right spares a visible window from being hidden
        // and shown again.
        if (window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == form_->TopMost()) break;
        window_->setWindowFlag(Qt::WindowStaysOnTopHint, form_->TopMost());
        if (wasVisible) window_->show();  // a flag change hides the window
        break;
    }
    case FormProperty::Colors: {
        QPalette palette = client_->palette();
        palette.setColor(QPalette::Window, ToQColor(form_->BackColor()));
        client_->setPalette(palette);
        break;
    }
    case FormProperty::Menu:
        BuildMenus();
        break;
    case FormProperty::Border: {
        const FormBorder border = form_->BorderStyle();
        // Read before the first flag changes, as each change may hide the window; it is shown
        // again once, after the last.
        const bool wasVisible = window_->isVisible();
        const bool tool = border == FormBorder::FixedToolWindow || border == FormBorder::SizableToolWindow;
        window_->setWindowFlag(Qt::Tool, tool);
        window_->setWindowFlag(Qt::FramelessWindowHint, border == FormBorder::None);
        // Tool windows and dialogs have a caption and a close box only.
        const bool closeBoxOnly = tool || border == FormBorder::FixedDialog;
        // CustomizeWindowHint turns off the default title bar buttons, leaving those set here. A
        // FixedDialog ends up with only the close box; a FixedSingle window has minimize and close
        // but no maximize.
        window_->setWindowFlag(Qt::CustomizeWindowHint, closeBoxOnly);
        window_->setWindowFlag(Qt::WindowTitleHint, true);
        window_->setWindowFlag(Qt::WindowCloseButtonHint, true);
        window_->setWindowFlag(Qt::WindowMinimizeButtonHint, !closeBoxOnly && border != FormBorder::None);
        window_->setWindowFlag(Qt::WindowMaximizeButtonHint, border == FormBorder::Sizable);
        if (wasVisible) window_->show();
        break;
    }
    case FormProperty::Visible:
        break;  // the shell shows and hides
    }
}

void FormWindow::ReportBounds() {
    if (detached_) return;
    const QRect outer = window_->frameGeometry();
    const int scaleWidth = units_.ToTwipsX(client_->width());
    const int scaleHeight = units_.ToTwipsY(client_->height());
    if (applyingBounds_) return;
    // While the model placed the window itself, its own outer numbers stand
    // (pixels would round them); only the client area is news.
    const bool fromModel = units_.ToPixelsX(form_->Left()) == outer.x() && units_.ToPixelsY(form_->Top()) == outer.y() &&
                           units_.ToPixelsX(form_->Width()) == outer.width() && units_.ToPixelsY(form_->Height()) == outer.height();
    // At 96 DPI a pixel is 15 twips, so a Left of 1000 has no exact pixel and would come back as a
    // multiple of 15. Sending such numbers would shift the form a little with each placement. All
    // four values must match; one changed by the user makes the pixels count for all.
    if (fromModel) {
        form_->DispatchBounds(form_->Left(), form_->Top(), form_->Width(), form_->Height(), scaleWidth, scaleHeight);
    } else {
        form_->DispatchBounds(units_.ToTwipsX(outer.x()), units_.ToTwipsY(outer.y()), units_.ToTwipsX(outer.width()),
                              units_.ToTwipsY(outer.height()), scaleWidth, scaleHeight);
    }
}

// Puts status bars along the bottom at full width, ignoring the model's left, top and width. In a
// client area 300 pixels high at 96 DPI, a height of 300 twips gives 20 pixels and a top of 280. A
// height of zero or less takes the widget's own hint.
void FormWindow::LayoutDocked() {
    for (auto& [control, renderer] : renderers_) {
        if (control->Kind() != ControlKind::StatusBar) continue;
        QWidget* bar = renderer->Widget();
        const int height = control->Height() > 0 ? units_.ToPixelsY(control->Height()) : bar->sizeHint().height();
        bar->setGeometry(0, client_->height() - height, client_->width(), height);
    }
}

// Builds the whole tree anew. The maps are emptied first because their pointers belong to the
// menus about to be cleared. menuBar() creates a bar when there is none, so it is called only when
// the form has top-level items.
void FormWindow::BuildMenus() {
    actions_.clear();
    menus_.clear();
    const std::vector<MenuItem*> top = form_->MenuChildren(nullptr);
    if (top.empty()) return;
    QMenuBar* bar = window_->menuBar();
    bar->clear();
    AddMenuItems(bar, nullptr);
}

void FormWindow::AddMenuItems(QWidget* menu, const MenuItem* parent) {
    // Just one of the two is set: the bar for the top level, the popup for the submenus this
    // method calls itself with.
    auto* bar = qobject_cast<QMenuBar*>(menu);
    auto* popup = qobject_cast<QMenu*>(menu);
    for (MenuItem* item : form_->MenuChildren(parent)) {
        QAction* action = nullptr;
        if (!form_->MenuChildren(item).empty()) {
            QMenu* sub = bar != nullptr ? bar->addMenu(ToQString(item->Caption())) : popup->addMenu(ToQString(item->Caption()));
            menus_[item] = sub;
            // A submenu's own action goes into actions_ like a plain item's, so Visible and
            // Enabled work alike for both.
            action = sub->menuAction();
            // A menu title's Click comes as it drops down, so handlers can tick items first.
            QObject::connect(sub, &QMenu::aboutToShow, context_.get(), [this, item] {
                if (!detached_) item->DispatchClick();
            });
            AddMenuItems(sub, item);
        } else if (item->IsSeparator()) {
            action = bar != nullptr ? bar->addSeparator() : popup->addSeparator();
        } else {
            action = bar != nullptr ? bar->addAction(ToQString(item->Caption())) : popup->addAction(ToQString(item->Caption()));
            QObject::connect(action, &QAction::triggered, context_.get(), [this, item] {
                if (detached_) return;
                item->DispatchClick();
                // The click handler may have detached the window, hence the second test.
                if (!detached_) UpdateMenuItem(*item, Property::Checked);  // the model's tick, not Qt's toggle
            });
        }
        // Must come before the updates: for an item missing from actions_, the Visible update
        // would start BuildMenus again from inside the build.
        actions_[item] = action;
        UpdateMenuItem(*item, Property::Checked);
        UpdateMenuItem(*item, Property::Visible);
        UpdateMenuItem(*item, Property::Enabled);
    }
}

void FormWindow::UpdateMenuItem(MenuItem& item, Property property) {
    const auto it = actions_.find(&item);
    if (it == actions_.end()) {
        // An item that joined later, or a first child: build the tree again.
        if (property == Property::Caption || property == Property::Visible) BuildMenus();
        return;
    }
    QAction* action = it->second;
    switch (property) {
    case Property::Caption:
        // A separator and a normal item are different kinds of action, so a caption that changes
        // one into the other needs a rebuild. That replaces the action held here, which must not
        // be used afterwards.
        if (item.IsSeparator() != action->isSeparator()) {
            BuildMenus();
        } else if (const auto menu = menus_.find(&item); menu != menus_.end()) {
            menu->second->setTitle(ToQString(item.Caption()));
        } else {
            action->setText(ToQString(item.Caption()));
        }
        break;
    case Property::Checked:
        // Checkable only while ticked, so an unticked item is a plain entry without Qt's toggling.
        action->setCheckable(item.Checked());
        action->setChecked(item.Checked());
        break;
    case Property::Visible:
        action->setVisible(item.Visible());
        break;
    case Property::Enabled:
        action->setEnabled(item.Enabled());
        break;
    default:
        break;
    }
}

// Only controls with a renderer are candidates. The focus is set on the model; the widget follows
// when Property::Focus reaches Renderer::Update. With no candidate the focus stays where it is.
void FormWindow::FocusNext(Control* from, bool backwards) {
    Control* next = form_->NextInTabOrder(from, backwards, [this](const Control& control) { return RendererOf(control) != nullptr; });
    if (next != nullptr) next->SetFocus();
}

// Cuts the ties from the model to this window, and must run while the form is still alive, as it
// walks the form's controls. The flag is set first, so whatever the calls below set off is already
// ignored. Later calls do nothing. The destructor does not do this itself.
void FormWindow::Detach() {
    if (detached_) return;
    detached_ = true;
    // The model may outlive this window and must not call into it.
    for (Control* control : form_->Controls()) control->SetObserver(nullptr);
    form_->SetObserver(nullptr);
    // Browser controls hold an engine besides the observer, so that link is cut separately.
    for (Control* control : form_->Controls()) {
        if (control->Kind() == ControlKind::Browser) static_cast<Browser*>(control)->AttachEngine(nullptr);
    }
}

}  // namespace platform::qt
