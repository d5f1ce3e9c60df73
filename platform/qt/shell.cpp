#include "platform/qt/shell.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QEventLoop>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScreen>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "platform/grid.h"
#include "platform/qt/form_window.h"
#include "platform/qt/window_services.h"

namespace platform::qt {

namespace {

// The characters a key press gives the KeyPress step (none while Alt is held,
// as the menu keys of the original toolkit give none).
std::u16string KeyCharacters(const QKeyEvent& event) {
    if (event.modifiers() & Qt::AltModifier) return {};
    switch (event.key()) {
    case Qt::Key_Backspace: return u"\b";
    case Qt::Key_Return:
    case Qt::Key_Enter: return u"\r";
    case Qt::Key_Escape: return u"\x1b";
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return {};
    default: return FromQString(event.text());
    }
}

bool IsStrictAncestor(const QObject* ancestor, const QObject* object) {
    for (const QObject* o = object != nullptr ? object->parent() : nullptr; o != nullptr; o = o->parent()) {
        if (o == ancestor) return true;
    }
    return false;
}

// Whether the toolkit's GL was switched off here, for this process only.
bool glIntegrationSetHere = false;

// The write end of the pipe a termination signal writes to (the handler may
// do nothing else safely).
int terminationPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(terminationPipe[1], &byte, 1);
}

void AppendFlag(const char* name, const char* flag) {
    std::string value = std::getenv(name) != nullptr ? std::getenv(name) : "";
    if (value.find(flag) != std::string::npos) return;
    if (!value.empty()) value += ' ';
    value += flag;
    setenv(name, value.c_str(), 1);
}

}  // namespace

// Native input of every form window, on its way to the widgets: keys go
// through the model's key chain first, wheel turns to the window's hook.
class QtShell::InputFilter : public QObject {
public:
    explicit InputFilter(QtShell& shell) : shell_(shell) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ShortcutOverride: return ShortcutOverride(watched, static_cast<QKeyEvent*>(event));
        case QEvent::KeyPress: return KeyPress(watched, static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease: return KeyRelease(watched, static_cast<QKeyEvent*>(event));
        case QEvent::InputMethod: return InputMethod(watched, static_cast<QInputMethodEvent*>(event));
        case QEvent::Wheel: return Wheel(watched, static_cast<QWheelEvent*>(event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: return Mouse(watched, static_cast<QMouseEvent*>(event));
        case QEvent::Quit:
            // The session manager's quit (and a platform's termination
            // request) reach the application as this event.
            if (watched != QCoreApplication::instance()) return false;
            shell_.EndSession();
            return true;
        case QEvent::DragEnter: {
            Control* control = nullptr;
            if (FormWindow* window = shell_.Locate(watched, &control); window != nullptr && !Seen(event, 0)) {
                window->Model().DispatchDragOver();
            }
            return false;
        }
        default: return false;
        }
    }

private:
    struct PendingKey {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        int left = 0;  // the key code the KeyDown step left
        bool valid = false;
    };

    // A key event reaches the focus widget first and then, when ignored, its
    // parents; only the first delivery is input. The focus is the window's
    // own, so keystrokes another program types into a window that is not
    // active yet count once too.
    bool Propagated(QObject* watched) const {
        auto* widget = qobject_cast<QWidget*>(watched);
        QWidget* focus = widget != nullptr ? widget->window()->focusWidget() : QApplication::focusWidget();
        return focus != nullptr && IsStrictAncestor(watched, focus);
    }

    bool Seen(const QEvent* event, unsigned long timestamp) {
        if (event == lastEvent_ && event->type() == lastType_ && timestamp == lastTimestamp_) return true;
        lastEvent_ = event;
        lastType_ = event->type();
        lastTimestamp_ = timestamp;
        return false;
    }

    // The form window and control of a key event's first delivery; no window
    // for a propagated copy, a foreign window or an ended program.
    FormWindow* KeyTarget(QObject* watched, Control** control) const {
        *control = nullptr;
        if (shell_.ended_ || Propagated(watched)) return nullptr;
        return shell_.Locate(watched, control);
    }

    // A key that may be a shortcut (an access key) meets the KeyDown step
    // first; the handlers cannot swallow the access-key share of it, so the
    // shortcut still runs.
    bool ShortcutOverride(QObject* watched, QKeyEvent* event) {
        // A copy handed on to a parent keeps the first delivery's KeyDown.
        if (Propagated(watched)) return false;
        pending_.valid = false;
        Control* control = nullptr;
        FormWindow* window = KeyTarget(watched, &control);
        const int code = ToKeyCode(*event);
        if (window == nullptr || code == 0 || code == keys::kTab) return false;
        Form& form = window->Model();
        const int left = form.DispatchKeyDown(form.ActiveControl(), code, ToShiftMask(event->modifiers()));
        pending_ = PendingKey{event->key(), event->modifiers(), left, true};
        return false;
    }

    bool KeyPress(QObject* watched, QKeyEvent* event) {
        Control* control = nullptr;
        FormWindow* window = KeyTarget(watched, &control);
        if (window == nullptr) return false;
        Form& form = window->Model();
        const int code = ToKeyCode(*event);
        if (code == keys::kTab) {
            pending_.valid = false;
            if ((event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0) return false;
            // Inside the page Tab goes from link to link and field to field;
            // past the last one the page hands it to the window's focusNextPrevChild.
            if (control != nullptr && control->Kind() == ControlKind::Browser) return false;
            const bool backwards = event->key() == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier) != 0;
            window->FocusNext(control != nullptr ? control : form.ActiveControl(), backwards);
            return true;
        }
        int left = code;
        if (pending_.valid && pending_.key == event->key() && pending_.modifiers == event->modifiers()) {
            left = pending_.left;
        } else if (code != 0) {
            left = form.DispatchKeyDown(form.ActiveControl(), code, ToShiftMask(event->modifiers()));
        }
        pending_.valid = false;
        if (shell_.ended_ || window->Detached()) return true;
        // A handler may have moved the focus; the character goes where it is now.
        Control* target = form.ActiveControl();
        bool applied = false;    // the model used a character itself
        bool dropped = false;    // a handler dropped a character
        for (char16_t ch : KeyCharacters(*event)) {
            const char16_t kept = form.DispatchKeyPress(target, ch);
            if (shell_.ended_ || window->Detached()) return true;
            if (kept == 0) dropped = true;
            if (TextBoxTakesCharacter(ch)) applied = true;
        }
        if (target != control) return true;  // the widget that got the key has no say any more
        if (target != nullptr && target->Kind() == ControlKind::TextBox) {
            // The text box model edits the text on these keys (or a handler
            // kept them from it); the widget only moves its caret or runs its
            // own commands (copy, paste) on the rest.
            const QString text = event->text();
            const bool printable = !text.isEmpty() && text.at(0).isPrint();
            if (applied || printable || code == keys::kDelete || code == keys::kBack || code == keys::kReturn) return true;
        }
        return left == 0 || dropped;
    }

    bool KeyRelease(QObject* watched, QKeyEvent* event) {
        Control* control = nullptr;
        FormWindow* window = KeyTarget(watched, &control);
        const int code = ToKeyCode(*event);
        if (window == nullptr || code == 0 || code == keys::kTab) return false;
        Form& form = window->Model();
        return form.DispatchKeyUp(form.ActiveControl(), code, ToShiftMask(event->modifiers())) == 0;
    }

    // Input-method commits are typed characters: each goes through KeyPress.
    bool InputMethod(QObject* watched, QInputMethodEvent* event) {
        if (shell_.ended_ || event->commitString().isEmpty()) return false;
        Control* target = nullptr;
        FormWindow* window = shell_.Locate(watched, &target);
        if (window == nullptr || target == nullptr || target->Kind() != ControlKind::TextBox) return false;
        const std::u16string text = FromQString(event->commitString());
        for (char16_t ch : text) {
            window->Model().DispatchKeyPress(target, ch);
            if (shell_.ended_ || window->Detached()) return true;
        }
        QInputMethodEvent rest(event->preeditString(), event->attributes());
        QCoreApplication::sendEvent(watched, &rest);
        return true;
    }

    // Each wheel turn over a window reaches the window's hook; the grid has
    // no wheel of its own, the hook scrolls it.
    bool Wheel(QObject* watched, QWheelEvent* event) {
        if (shell_.ended_ || Seen(event, event->timestamp())) return false;
        Control* control = nullptr;
        FormWindow* window = shell_.Locate(watched, &control);
        if (window == nullptr || !shell_.sink_) return false;
        WindowMessage message;
        message.kind = WindowMessage::Kind::MouseWheel;
        message.wheelDelta = event->angleDelta().y();
        if (message.wheelDelta == 0) return false;
        shell_.sink_(shell_.WindowOf(window->Model()), message);
        return control != nullptr && control->Kind() == ControlKind::Grid;
    }

    // Mouse buttons on plain controls; the grid reads its own cells and the
    // page engine keeps its mouse.
    bool Mouse(QObject* watched, QMouseEvent* event) {
        if (shell_.ended_ || Seen(event, event->timestamp())) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr) return false;
        Control* control = nullptr;
        FormWindow* window = shell_.Locate(watched, &control);
        if (window == nullptr || control == nullptr) return false;
        if (control->Kind() == ControlKind::Grid || control->Kind() == ControlKind::Browser) return false;
        Renderer* renderer = window->RendererOf(*control);
        if (renderer == nullptr) return false;
        const QPoint at = widget->mapTo(renderer->Widget(), event->position().toPoint());
        const int button = ToModelButton(event->button());
        const int shift = ToShiftMask(event->modifiers());
        const int x = renderer->TwipsX(at.x());
        const int y = renderer->TwipsY(at.y());
        const bool clickable = ClicksOnRelease(control->Kind());
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            control->DispatchMouseDown(button, shift, x, y);
            break;
        case QEvent::MouseButtonRelease:
            control->DispatchMouseUp(button, shift, x, y);
            // Labels and frames have no click of their own in Qt.
            if (clickable && button == kLeftButton && !window->Detached()) control->DispatchClick();
            break;
        default:
            if (clickable) control->DispatchDblClick();
            break;
        }
        return false;
    }

    QtShell& shell_;
    PendingKey pending_;
    const QEvent* lastEvent_ = nullptr;
    QEvent::Type lastType_ = QEvent::None;
    unsigned long lastTimestamp_ = 0;
};

void QtShell::PrepareEnvironment() {
    // The page engine's sandbox cannot run as root; only then is it switched off.
    if (geteuid() == 0) setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    // Virtual displays have no GPU; software drawing is what works everywhere.
    AppendFlag("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The engine draws its pages in software; the page view then puts them
    // on the screen in software too, where the default would run a software
    // OpenGL rasteriser beside the page's own process. A scene graph back
    // end the user chose in the environment is kept. Set here, in this
    // process, so the programs it starts keep their own.
    if (std::getenv("QT_QUICK_BACKEND") == nullptr && std::getenv("QSG_RHI_BACKEND") == nullptr) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // Nothing then draws with OpenGL, and the display's GL (a software
        // rasteriser on a virtual display) would still be loaded and its
        // shared context made at start, which takes longer than the rest
        // of a small program's start. A GL integration the user chose
        // is kept.
        if (std::getenv("QT_XCB_GL_INTEGRATION") == nullptr) {
            setenv("QT_XCB_GL_INTEGRATION", "none", 1);
            glIntegrationSetHere = true;
        }
    }
}

void QtShell::ApplicationMade() {
    if (std::exchange(glIntegrationSetHere, false)) unsetenv("QT_XCB_GL_INTEGRATION");
}

QtShell::QtShell() : context_(std::make_unique<QObject>()), filter_(std::make_unique<InputFilter>(*this)) {
    qApp->installEventFilter(filter_.get());
    // The program ends with its last form or at the end of the session, never
    // because no window happens to be visible (a start-up message box closed
    // before the first window shows).
    QGuiApplication::setQuitOnLastWindowClosed(false);
    focusConnection_ = QObject::connect(qApp, &QApplication::focusChanged, qApp, [this](QWidget*, QWidget* now) {
        if (ended_ || now == nullptr) return;
        Control* control = nullptr;
        FormWindow* window = Locate(now, &control);
        if (window == nullptr || control == nullptr) return;
        window->Model().DispatchFocus(control);
    });
    // A paint that waits for the event loop is made when the loop goes idle.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(qApp->thread())) {
        idleConnection_ = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, qApp, [this] { FlushPaints(); });
    }
}

QtShell::~QtShell() {
    delete terminationNotifier_;
    QObject::disconnect(focusConnection_);
    QObject::disconnect(idleConnection_);
    qApp->removeEventFilter(filter_.get());
    for (auto& [form, window] : windows_) {
        FormWindow* raw = window.release();
        if (listener_) listener_(*raw->Window(), false);
        raw->Detach();
        // The renderers go as the window starts to go, before its widgets.
        QObject::connect(raw->Window(), &QObject::destroyed, [raw] { delete raw; });
        delete raw->Window();
    }
    windows_.clear();
    // Unloaded forms' windows that the event loop did not get to, the page
    // engine's among them, go while the application still runs.
    for (QPointer<QWidget>& window : std::exchange(leaving_, {})) delete window.data();
    timers_.clear();
}

QtShell::NestedLoop::NestedLoop(QtShell& shell) : shell_(shell) { ++shell_.nestedLoops_; }

QtShell::NestedLoop::~NestedLoop() {
    if (--shell_.nestedLoops_ == 0) shell_.ReleaseLeavingSoon();
}

FormWindow* QtShell::WindowFor(const Form& form) const {
    const auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second.get();
}

FormWindow* QtShell::Locate(QObject* object, Control** control) const {
    *control = nullptr;
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) return nullptr;
    QWidget* top = widget->window();
    for (const auto& [form, window] : windows_) {
        if (window->Window() != top) continue;
        for (QWidget* w = widget; w != nullptr && w != top; w = w->parentWidget()) {
            if (Control* found = window->ControlOf(w)) {
                *control = found;
                break;
            }
        }
        return window.get();
    }
    return nullptr;
}

void QtShell::CreateForm(Form& form) {
    if (WindowFor(form) != nullptr) return;
    windows_[&form] = std::make_unique<FormWindow>(*this, form);
    if (listener_) listener_(*windows_[&form]->Window(), true);
}

void QtShell::ShowForm(Form& form, ShowMode mode, Form* owner) {
    FormWindow* window = WindowFor(form);
    if (window == nullptr || ended_) return;
    NativeWindow* native = window->Window();
    if (mode == ShowMode::Modal) native->setWindowModality(Qt::ApplicationModal);
    if (owner != nullptr) {
        if (FormWindow* ownerWindow = WindowFor(*owner)) native->setProperty("zelkOwner", QVariant::fromValue<QObject*>(ownerWindow->Window()));
    }
    switch (form.WindowState()) {
    case WindowState::Minimized: native->showMinimized(); break;
    case WindowState::Maximized: native->showMaximized(); break;
    case WindowState::Normal: native->show(); break;
    }
    window->LayoutDocked();
    window->ReportBounds();
    // The control first in tab order that can take the focus gets it, as in
    // the other shells (Qt alone would pick the first widget made).
    if (form.ActiveControl() == nullptr) window->FocusNext(nullptr, false);
    if (mode != ShowMode::Modal) return;
    // Modal: the toolkit runs until the form is hidden or unloaded.
    QEventLoop loop;
    modalLoops_[&form] = &loop;
    NestedLoop nested(*this);
    loop.exec();
    modalLoops_.erase(&form);
}

void QtShell::HideForm(Form& form) {
    if (FormWindow* window = WindowFor(form)) {
        window->Window()->hide();
        window->Window()->setWindowModality(Qt::NonModal);
    }
    if (const auto loop = modalLoops_.find(&form); loop != modalLoops_.end()) loop->second->quit();
}

void QtShell::DestroyForm(Form& form) {
    HideForm(form);
    auto node = windows_.extract(&form);
    if (node.empty()) return;
    FormWindow* window = node.mapped().release();
    if (listener_) listener_(*window->Window(), false);
    window->Detach();
    NativeWindow* native = window->Window();
    // The window may be in the middle of its own event (the close box), or
    // of one that a nested loop runs inside (a page's load-finished report
    // under a message box): it goes once the stack is back at the event loop.
    QObject::connect(native, &QObject::destroyed, [window] { delete window; });
    leaving_.emplace_back(native);
    ReleaseLeavingSoon();
    // The program ends with its last form, as the original toolkit's did.
    if (windows_.empty() && !ended_ && running_) QCoreApplication::exit(0);
}

void QtShell::TimerChanged(Timer& timer) {
    auto& native = timers_[&timer];
    if (!native) {
        native = std::make_unique<QTimer>();
        Timer* model = &timer;
        QObject::connect(native.get(), &QTimer::timeout, [this, model] {
            if (!ended_) model->DispatchTimer();
        });
    }
    if (timer.Running()) {
        native->start(timer.Interval());  // restarts the countdown
    } else {
        native->stop();
    }
}

void QtShell::TimerRemoved(Timer& timer) { timers_.erase(&timer); }

void QtShell::ReleaseLeavingSoon() {
    if (leaving_.empty() || releaseQueued_) return;
    releaseQueued_ = true;
    QMetaObject::invokeMethod(
        context_.get(),
        [this] {
            releaseQueued_ = false;
            ReleaseLeaving();
        },
        Qt::QueuedConnection);
}

void QtShell::ReleaseLeaving() {
    // The end of the outermost nested loop asks again.
    if (nestedLoops_ > 0) return;
    // A loop the toolkit runs by itself (a popup's): look again shortly.
    if (QThread::currentThread()->loopLevel() > 1) {
        QTimer::singleShot(100, context_.get(), [this] { ReleaseLeaving(); });
        return;
    }
    for (QPointer<QWidget>& window : std::exchange(leaving_, {})) {
        if (window) window->deleteLater();
    }
}

void QtShell::DoEvents() {
    if (ended_) return;
    NestedLoop nested(*this);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    FlushPaints();
}

void QtShell::FlushPaints() {
    if (ended_) return;
    std::vector<Grid*> grids;
    for (const auto& [form, window] : windows_) {
        for (Control* control : form->Controls()) {
            if (control->Kind() == ControlKind::Grid) grids.push_back(static_cast<Grid*>(control));
        }
    }
    for (Grid* grid : grids) grid->FlushPaint();
}

ScreenInfo QtShell::Screen() const {
    ScreenInfo info;
    const Units units = ScreenUnits();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        info.width = units.ToTwipsX(screen->geometry().width());
        info.height = units.ToTwipsY(screen->geometry().height());
    }
    info.twipsPerPixelX = std::max(1, units.ToTwipsX(1));
    info.twipsPerPixelY = std::max(1, units.ToTwipsY(1));
    return info;
}

WindowHandle QtShell::WindowOf(const Form& form) const {
    FormWindow* window = WindowFor(form);
    if (window == nullptr) return 0;
    return BusHandleOf(*window->Window());
}

void QtShell::EndProgram() {
    if (ended_) return;
    ended_ = true;
    for (auto& [form, window] : windows_) window->Window()->hide();
    for (auto& [timer, native] : timers_) native->stop();
    for (auto& [form, loop] : modalLoops_) loop->quit();
    if (running_) QCoreApplication::exit(0);
}

void QtShell::CloseOnTerminationSignals() {
    if (terminationNotifier_ != nullptr) return;
    if (terminationPipe[0] < 0 && pipe2(terminationPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    terminationNotifier_ = new QSocketNotifier(terminationPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(terminationNotifier_, &QSocketNotifier::activated, qApp, [this] {
        char bytes[16];
        while (read(terminationPipe[0], bytes, sizeof bytes) > 0) {
        }
        EndSession();
    });
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

void QtShell::EndSession() {
    if (ended_) return;
    std::vector<Form*> forms;
    for (const auto& [form, window] : windows_) forms.push_back(const_cast<Form*>(form));
    for (Form* form : forms) {
        if (!ended_ && WindowFor(*form) != nullptr) form->DispatchClose(UnloadReason::SystemShutdown);
    }
    // Also with a message box open inside an event: its loop ends, and
    // nothing more is shown or run on the way out.
    EndProgram();
}

int QtShell::Run() {
    if (ended_ || windows_.empty()) return 0;
    running_ = true;
    const int code = QApplication::exec();
    running_ = false;
    return code;
}

QWidget* QtShell::WindowWidget(const Form& form) const {
    FormWindow* window = WindowFor(form);
    return window == nullptr ? nullptr : window->Window();
}

QWidget* QtShell::ControlWidget(const Control& control) const {
    FormWindow* window = WindowFor(control.Parent());
    if (window == nullptr) return nullptr;
    Renderer* renderer = window->RendererOf(control);
    return renderer == nullptr ? nullptr : renderer->Widget();
}

}  // namespace platform::qt
