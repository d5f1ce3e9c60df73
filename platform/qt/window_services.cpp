/*
 * Lets a program find, message, close, activate and type into top-level windows, its own directly
 * and those of other programs over the session bus. The GUI thread keeps widgets_ and hooks_ to
 * itself, while the facts other programs may ask about and the queue of incoming messages sit in
 * Shared under its mutex. What the bus brings in is queued there, wakeGui posts a call to the GUI
 * thread, and HandleIncoming takes the items out and acts on them. A call that needs an answer
 * goes through CallAndWait, which handles incoming sends while it waits. AddWindow has to run
 * before a window counts as ours.
 */
#include "platform/qt/window_services.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>

#include "platform/forms.h"
#include "platform/qt/convert.h"
#include "platform/qt/http_client_wait.h"
#include "platform/qt/shell.h"
#include "platform/qt/window_bus.h"

namespace platform::qt {

using namespace window_bus;

namespace {

// Reads the link without throwing. An empty result means the path is unknown, for instance because
// the process has ended or may not be inspected, and callers test for that.
std::u16string ExecutableOf(const std::string& procLink) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(procLink, error);
    if (error) return {};
    return target.u16string();
}

// Compares after resolving symbolic links and dot segments, so "/opt/a/../b" equals "/opt/b". The
// weak form also accepts paths whose last parts do not exist. If either path cannot be resolved,
// the plain text decides.
bool SamePath(std::u16string_view a, std::u16string_view b) {
    std::error_code error;
    const auto left = std::filesystem::weakly_canonical(std::filesystem::path(a), error);
    if (error) return a == b;
    const auto right = std::filesystem::weakly_canonical(std::filesystem::path(b), error);
    if (error) return a == b;
    return left == right;
}

// The character a key gives without Ctrl or Alt (letters, digits, blank, Enter).
QString KeyText(int code, int shift) {
    if (shift & (kCtrlMask | kAltMask)) return {};
    // Key codes for letters are the capitals, so without Shift 'C' (67) becomes 67 - 65 + 97 = 99,
    // which is 'c'.
    if (code >= 'A' && code <= 'Z') return QString(QChar((shift & kShiftMask) ? code : code - 'A' + 'a'));
    if ((code >= '0' && code <= '9') || code == keys::kSpace) return QString(QChar(code));
    if (code == keys::kReturn) return QStringLiteral("\r");
    return {};
}

// Sees a window's activation and state changes for the bus.
class WindowWatch : public QObject {
public:
    // The watch is a child of the window, so it is deleted with it and the window reference stays
    // valid for the watch's life. The facts are looked up by handle at each change, because
    // RemoveWindow may have erased them while the widget still exists.
    WindowWatch(QWidget& window, WindowHandle handle, std::shared_ptr<QtWindowServices::Shared> shared)
        : QObject(&window), window_(window), handle_(handle), shared_(std::move(shared)) {
        window.installEventFilter(this);
        QObject::connect(&window, &QWidget::windowTitleChanged, this, [this](const QString& title) {
            std::lock_guard lock(shared_->mutex);
            if (const auto it = shared_->windows.find(handle_); it != shared_->windows.end()) it->second.title = FromQString(title);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ && (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowStateChange)) {
            std::lock_guard lock(shared_->mutex);
            if (const auto it = shared_->windows.find(handle_); it != shared_->windows.end()) {
                // SendKeys compares this stamp with those of other programs to decide which window
                // is in front.
                if (event->type() == QEvent::WindowActivate) it->second.activatedAt = MonotonicNow();
                it->second.minimized = window_.isMinimized();
            }
        }
        // The filter just observes; returning true would keep the event from the window.
        return false;
    }

private:
    QWidget& window_;
    WindowHandle handle_;
    std::shared_ptr<QtWindowServices::Shared> shared_;
};

}  // namespace

WindowHandle BusHandleOf(const QWidget& window) {
    // Qt makes a window's native window anew when the window's kind of
    // surface changes (the page engine's first show does), and the window
    // must stay the one others know: it keeps its first handle.
    constexpr const char* kHandleProperty = "zelkBusHandle";
    if (const QVariant kept = window.property(kHandleProperty); kept.isValid()) return kept.toULongLong();
    // The process id is narrowed to 32 unsigned bits before the shift, so no sign bits spill over.
    // Process 0x1234 with native id 0x2A00007 gives 0x0000123402A00007. Calling winId() creates
    // the native window if there is none yet.
    const WindowHandle handle = (static_cast<WindowHandle>(static_cast<quint32>(getpid())) << 32) |
                                (static_cast<WindowHandle>(window.winId()) & 0xFFFFFFFFu);
    // Storing the handle is what makes later calls return the same value, so the constness of the
    // parameter is cast away for this one property.
    const_cast<QWidget&>(window).setProperty(kHandleProperty, QVariant::fromValue<qulonglong>(handle));
    return handle;
}

struct QtWindowServices::Listed {
    WindowHandle handle = 0;
    std::u16string className;
    std::u16string title;
    std::int64_t activatedAt = 0;
};

// The process id, executable and wake-up are filled in before the Bus is made, because the Bus
// receives the shared state and can use it from its own thread at once.
QtWindowServices::QtWindowServices() : shared_(std::make_shared<Shared>()), context_(std::make_unique<QObject>()) {
    shared_->process = static_cast<quint32>(getpid());
    shared_->executable = ExecutableOf("/proc/self/exe");
    QObject* context = context_.get();
    // The bus is stopped before the context goes, so no wake-up outlives it.
    shared_->wakeGui = [this, context] { QMetaObject::invokeMethod(context, [this] { HandleIncoming(false); }, Qt::QueuedConnection); };
    bus_ = std::make_unique<Bus>(shared_);
}

// Reset by hand because members are destroyed in reverse order of declaration, which would take
// hooks_ and widgets_ away while the bus was still running.
QtWindowServices::~QtWindowServices() {
    bus_.reset();
    context_.reset();
}

bool QtWindowServices::OnBus() const { return bus_ && bus_->ok; }

void QtWindowServices::Attach(QtShell& shell) {
    // Kept so that CallAndWait can open its nested loop on this shell and keep its windows
    // painted.
    shell_ = &shell;
    shell.SetWindowListener([this](QWidget& window, bool added) {
        if (added) {
            AddWindow(window);
        } else {
            RemoveWindow(window);
        }
    });
    shell.SetMessageSink([this](WindowHandle window, const WindowMessage& message) { return Deliver(window, message); });
}

// Windows already listed are renamed here; later ones copy the shared class name in AddWindow.
void QtWindowServices::SetWindowClass(std::u16string className) {
    std::lock_guard lock(shared_->mutex);
    shared_->className = std::move(className);
    for (auto& [handle, facts] : shared_->windows) facts.className = shared_->className;
}

// Enters the window in both widgets_ and the shared facts. Other methods test IsOurs and then use
// at() on either map, so the two must hold the same handles.
void QtWindowServices::AddWindow(QWidget& window) {
    const WindowHandle handle = BusHandleOf(window);
    widgets_[handle] = &window;
    {
        std::lock_guard lock(shared_->mutex);
        Facts facts;
        facts.className = shared_->className;
        facts.title = FromQString(window.windowTitle());
        facts.minimized = window.isMinimized();
        // The serial records the order in which windows were added.
        facts.serial = shared_->nextSerial++;
        shared_->windows[handle] = std::move(facts);
    }
    // Owned by the window through its QObject parent, so nothing here deletes it.
    new WindowWatch(window, handle, shared_);
}

// Finds the entries by the stored handle, not by the current native id. Messages still queued for
// the window stay in the queue; HandleIncoming then finds no widget and answers copy-data with 0
// and keys with false.
void QtWindowServices::RemoveWindow(QWidget& window) {
    const WindowHandle handle = BusHandleOf(window);
    widgets_.erase(handle);
    hooks_.erase(handle);
    std::lock_guard lock(shared_->mutex);
    shared_->windows.erase(handle);
}

bool QtWindowServices::IsOurs(WindowHandle window) const { return widgets_.count(window) != 0; }

// Runs the window's hook in the caller's stack. No hook, an empty hook and a hook that declines
// all give nullopt, which callers take as "do the default".
std::optional<std::int64_t> QtWindowServices::Deliver(WindowHandle window, const WindowMessage& message) {
    const auto it = hooks_.find(window);
    if (it == hooks_.end() || !it->second) return std::nullopt;
    const MessageHook hook = it->second;  // the hook may remove itself while it runs
    return hook(message);
}

void QtWindowServices::HandleIncoming(bool sentOnly) {
    // Inside a send's wait only what is sent to us is handled, as on Windows.
    if (holdingPosted_ > 0) sentOnly = true;
    // One item is taken out per round, and it is handled with the mutex released, since hooks and
    // ActivateOwn may need that mutex or start a wait of their own. The search begins at the front
    // again each time because the queue can change meanwhile.
    for (;;) {
        Incoming item;
        {
            std::lock_guard lock(shared_->mutex);
            // With sentOnly, posted items are stepped over but stay in place. From a queue of
            // Close, CopyData the copy-data is handled and the Close is left for a later,
            // unrestricted run.
            auto it = shared_->incoming.begin();
            while (it != shared_->incoming.end() && sentOnly && !it->Sent()) ++it;
            if (it == shared_->incoming.end()) return;
            item = std::move(*it);
            shared_->incoming.erase(it);
        }
        const auto widget = widgets_.find(item.to);
        // A QPointer, because a hook or key handler may delete the widget; it then turns null and
        // the later tests notice.
        QPointer<QWidget> window = widget != widgets_.end() ? widget->second : nullptr;
        switch (item.kind) {
        case Incoming::Kind::CopyData: {
            WindowMessage message;
            message.kind = WindowMessage::Kind::CopyData;
            message.copyData = item.copyData;
            // A window that does not handle the message answers 0, as the default handling does.
            const std::int64_t result = window ? Deliver(item.to, message).value_or(0) : 0;
            // Answered even when the window is unknown, so the sender does not have to wait for
            // its timeout.
            if (bus_) bus_->Reply(item.call, QVariant::fromValue<qlonglong>(result));
            break;
        }
        case Incoming::Kind::Keys:
            if (window) TypeInto(item.to, item.keys);
            // Tested after the typing, so a window that was destroyed by one of its keys is
            // reported as false.
            if (bus_) bus_->Reply(item.call, !window.isNull());
            break;
        case Incoming::Kind::Close: {
            // The window is tested again after the hook has run, because the hook may already have
            // destroyed it.
            WindowMessage close;
            close.kind = WindowMessage::Kind::Close;
            // Passed on: the window's own close handling (the form's unload).
            if (window && !Deliver(item.to, close) && window) window->close();
            break;
        }
        case Incoming::Kind::Activate:
            if (window) ActivateOwn(item.to);
            break;
        case Incoming::Kind::Minimize:
            if (window) window->showMinimized();
            break;
        case Incoming::Kind::TopMost:
            if (window) {
                const bool visible = window->isVisible();
                window->setWindowFlag(Qt::WindowStaysOnTopHint, item.flag);
                if (visible) window->show();  // changing the flags hides the window
            }
            break;
        }
    }
}

// Our own windows come first, copied under the lock; the lock is released before the bus is asked,
// so it is not held during that wait.
std::vector<QtWindowServices::Listed> QtWindowServices::ListWindows() {
    std::vector<Listed> listed;
    {
        std::lock_guard lock(shared_->mutex);
        for (const auto& [handle, facts] : shared_->InOrder()) {
            listed.push_back(Listed{handle, facts->className, facts->title, facts->activatedAt});
        }
    }
    if (!OnBus()) return listed;
    // Every program at once; each answers from its bus thread.
    std::vector<QDBusMessage> calls;
    for (const QString& peer : bus_->Peers()) {
        calls.push_back(QDBusMessage::createMethodCall(peer, kRootPath, kProgramInterface, QStringLiteral("List")));
    }
    // Turns the reply into plain values: handles, classes, titles and activation stamps, in that
    // order. A reply of another shape becomes an empty list, which the size test below drops.
    const std::vector<Answer> answers = bus_->AskAll(calls, [](const QDBusMessage& reply) -> QVariantList {
        const QVariantList args = reply.arguments();
        if (args.size() != 4) return {};
        return {QVariant::fromValue(qdbus_cast<QList<qulonglong>>(args[0])), qdbus_cast<QStringList>(args[1]),
                qdbus_cast<QStringList>(args[2]), QVariant::fromValue(qdbus_cast<QList<qlonglong>>(args[3]))};
    });
    for (const Answer& answer : answers) {
        if (!answer.replied || answer.values.size() != 4) continue;
        const auto handles = answer.values[0].value<QList<qulonglong>>();
        const auto classes = answer.values[1].toStringList();
        const auto titles = answer.values[2].toStringList();
        const auto activated = answer.values[3].value<QList<qlonglong>>();
        // The four lists are read by a common index, so unequal lengths, such as 3 handles with 2
        // titles, make the whole program's answer unusable and it is skipped.
        if (classes.size() != handles.size() || titles.size() != handles.size() || activated.size() != handles.size()) continue;
        for (qsizetype i = 0; i < handles.size(); ++i) {
            listed.push_back(Listed{handles[i], FromQString(classes[i]), FromQString(titles[i]), activated[i]});
        }
    }
    return listed;
}

// Exact comparison, first match wins, and ours are listed first. 0 means that no window matched.
WindowHandle QtWindowServices::FindWindowByClass(std::u16string_view className) {
    for (const Listed& window : ListWindows()) {
        if (window.className == className) return window.handle;
    }
    return 0;
}

WindowHandle QtWindowServices::FindWindowByTitle(std::u16string_view title) {
    for (const Listed& window : ListWindows()) {
        if (window.title == title) return window.handle;
    }
    return 0;
}

// For our own windows the title comes from the facts that WindowWatch keeps current. nullopt means
// the title could not be had, which differs from an empty title.
std::optional<std::u16string> QtWindowServices::WindowTitle(WindowHandle window) {
    if (IsOurs(window)) {
        std::lock_guard lock(shared_->mutex);
        return shared_->windows.at(window).title;
    }
    if (window == 0 || !OnBus()) return std::nullopt;
    const std::optional<QVariant> title = bus_->Property(window, QStringLiteral("Title"));
    if (!title) return std::nullopt;
    return FromQString(title->toString());
}

// An unknown or unreachable window also gives false, so false does not show that the window
// exists.
bool QtWindowServices::IsMinimized(WindowHandle window) {
    if (IsOurs(window)) return widgets_.at(window)->isMinimized();
    if (window == 0 || !OnBus()) return false;
    const std::optional<QVariant> minimized = bus_->Property(window, QStringLiteral("Minimized"));
    return minimized && minimized->toBool();
}

bool QtWindowServices::Minimize(WindowHandle window) {
    if (IsOurs(window)) {
        // The shared facts need no update here: the state change reaches WindowWatch, which
        // records it.
        widgets_.at(window)->showMinimized();
        return true;
    }
    return window != 0 && OnBus() && bus_->Call(window, QStringLiteral("Minimize"));
}

std::optional<std::int64_t> QtWindowServices::CallAndWait(const QDBusMessage& call, bool runOwnEvents) {
    // Set first, so that the return without a bus already reports a reason.
    failure_ = WindowFailure::NoWindow;
    if (!OnBus()) return std::nullopt;
    // The call goes out and its answer comes in on the connection's thread;
    // this thread waits, taking in the messages sent to our windows meanwhile.
    const std::shared_ptr<Answer> waiting = bus_->Start(call, kSendTimeoutMs);
    // One second longer than the timeout given to the bus, which leaves room for the bus's own
    // timeout error to arrive and be read as the answer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSendTimeoutMs + 1000);
    // One step of the wait: what others sent to our windows is handled at
    // once, nested; true once the answer is in or the time is up.
    const auto settled = [&] {
        std::unique_lock lock(shared_->mutex);
        for (;;) {
            if (waiting->done || std::chrono::steady_clock::now() > deadline) return true;
            if (std::any_of(shared_->incoming.begin(), shared_->incoming.end(), [](const Incoming& i) { return i.Sent(); })) {
                // HandleIncoming takes the same mutex and may run hooks, so the lock must be let
                // go here. After it is retaken, the loop checks the answer and the deadline
                // afresh.
                lock.unlock();
                HandleIncoming(true);
                lock.lock();
                continue;
            }
            // Sleeps at most 10 ms, then returns to the outer loop even without an answer, so that
            // painting or event handling gets its turn.
            shared_->changed.wait_for(lock, std::chrono::milliseconds(10));
            return waiting->done;
        }
    };
    if (runOwnEvents) {
        std::optional<QtShell::NestedLoop> nested;
        if (shell_ != nullptr) nested.emplace(*shell_);
        while (!settled()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    } else {
        // The window repaints meanwhile and nothing else of ours runs: input,
        // the forms' timers and what others posted to our windows wait.
        ++holdingPosted_;
        QtWindowWait(shell_).WaitPainting(settled, [] {});
        // A counter, not a flag, because a hook run during the wait may send as well. With two
        // nested sends it goes 2, 1, 0, and the outermost one alone releases the posted messages.
        if (--holdingPosted_ == 0) {
            std::lock_guard lock(shared_->mutex);
            // Wake-ups that came during the wait left posted items in the queue, so a new one is
            // needed. It is a queued call, so HandleIncoming does not run while this lock is held.
            if (!shared_->incoming.empty()) shared_->wakeGui();
        }
    }
    std::unique_lock lock(shared_->mutex);
    if (!waiting->done) {
        failure_ = WindowFailure::NoAnswer;
        return std::nullopt;
    }
    // Copied under the lock, so the rest can read it without holding up the connection's thread.
    const Answer answer = *waiting;
    lock.unlock();
    if (!answer.replied) {
        // A peer that is gone or has no such window, or one that did not answer in time.
        const bool gone = answer.error == QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown") ||
                          answer.error == QStringLiteral("org.freedesktop.DBus.Error.UnknownObject") ||
                          answer.error == QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner");
        failure_ = gone ? WindowFailure::NoWindow : WindowFailure::NoAnswer;
        return std::nullopt;
    }
    if (answer.values.isEmpty()) {
        failure_ = WindowFailure::NoAnswer;
        return std::nullopt;
    }
    failure_ = WindowFailure::None;
    // A boolean answer converts too: true becomes 1 and false 0, which SendKeysTo relies on.
    return answer.values.at(0).toLongLong();
}

// For our own window the hook runs directly, before this returns, and a missing or declining hook
// counts as the answer 0. For another program's window nullopt means no answer came, with the
// reason in failure_.
std::optional<std::int64_t> QtWindowServices::SendCopyData(WindowHandle to, const CopyDataMessage& message) {
    if (IsOurs(to)) {
        WindowMessage wrapped;
        wrapped.kind = WindowMessage::Kind::CopyData;
        wrapped.copyData = message;
        failure_ = WindowFailure::None;
        return Deliver(to, wrapped).value_or(0);
    }
    if (to == 0) {
        failure_ = WindowFailure::NoWindow;
        return std::nullopt;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(ServiceOf(ProcessOf(to)), PathOf(to), kWindowInterface, QStringLiteral("CopyData"));
    // The argument order is sender, tag, bytes. QByteArray makes its own copy of the bytes, so the
    // call does not depend on the message's buffer.
    call << QVariant::fromValue<qulonglong>(message.from) << QVariant::fromValue<qulonglong>(message.tag)
         << QByteArray(message.bytes.data(), static_cast<qsizetype>(message.bytes.size()));
    return CallAndWait(call, false);
}

// Our own window is closed through the queue as well, so the caller returns before any close
// handling starts. True means that the request was passed on, not that the window has closed.
bool QtWindowServices::PostClose(WindowHandle window) {
    if (IsOurs(window)) {
        Incoming close;
        close.kind = Incoming::Kind::Close;
        close.to = window;
        {
            std::lock_guard lock(shared_->mutex);
            shared_->incoming.push_back(std::move(close));
        }
        shared_->wakeGui();
        return true;
    }
    return window != 0 && OnBus() && bus_->Call(window, QStringLiteral("Close"));
}

// Needs a handle that IsOurs accepts, as at() throws for others. The stamp is set here without
// waiting for the activation event, so a SendKeys right after this already sees the window as the
// latest.
void QtWindowServices::ActivateOwn(WindowHandle window) {
    {
        std::lock_guard lock(shared_->mutex);
        Facts& facts = shared_->windows.at(window);
        facts.activatedAt = MonotonicNow();
        facts.minimized = false;
    }
    QWidget* widget = widgets_.at(window);
    // The lock is released by now because restoring the window can send a state change straight to
    // WindowWatch, which locks the same mutex.
    if (widget->isMinimized()) widget->showNormal();
    widget->raise();
    widget->activateWindow();
}

// A title that matches nothing gives handle 0, which ends as false with NoWindow.
bool QtWindowServices::BringToFront(std::u16string_view title) { return BringWindowToFront(FindWindowByTitle(title)); }

bool QtWindowServices::BringWindowToFront(WindowHandle window) {
    failure_ = WindowFailure::NoWindow;
    if (window == 0) return false;
    if (IsOurs(window)) {
        ActivateOwn(window);
        failure_ = WindowFailure::None;
        return true;
    }
    if (!OnBus() || !bus_->Call(window, QStringLiteral("Activate"))) return false;
    failure_ = WindowFailure::None;
    return true;
}

void QtWindowServices::TypeInto(WindowHandle window, const std::vector<KeyStroke>& keys) {
    for (const KeyStroke& stroke : keys) {
        // Window and focus are looked up anew for each stroke: one key may close the window, and a
        // Tab moves the focus so that the next letter belongs to another field.
        const auto it = widgets_.find(window);
        if (it == widgets_.end()) return;
        // The keys go where the window's keyboard focus is, through the shell's key chain.
        QPointer<QWidget> target = it->second->focusWidget() != nullptr ? it->second->focusWidget() : it->second;
        const int key = ToQtKey(stroke.keyCode);
        // A code without a Qt counterpart is skipped and the remaining strokes still go out.
        if (key == 0) continue;
        Qt::KeyboardModifiers modifiers;
        if (stroke.shift & kShiftMask) modifiers |= Qt::ShiftModifier;
        if (stroke.shift & kCtrlMask) modifiers |= Qt::ControlModifier;
        if (stroke.shift & kAltMask) modifiers |= Qt::AltModifier;
        const QString text = KeyText(stroke.keyCode, stroke.shift);
        // Qt itself sends the shortcut override first, as for typed keys.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(target, &press);
        // If the press destroyed the widget, its release and all remaining strokes are dropped.
        if (!target) return;
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(target, &release);
    }
}

bool QtWindowServices::SendKeys(const std::vector<KeyStroke>& keys) {
    // The window in front is the one activated last, on the whole bus.
    const std::vector<Listed> windows = ListWindows();
    failure_ = WindowFailure::NoWindow;
    if (windows.empty()) return false;
    const Listed* front = &windows.front();
    for (const Listed& window : windows) {
        // The strict comparison keeps the earlier entry on a tie: stamps 5, 9, 9 pick the second
        // window.
        if (window.activatedAt > front->activatedAt) front = &window;
    }
    return SendKeysTo(front->handle, keys);
}

bool QtWindowServices::SendKeysTo(WindowHandle window, const std::vector<KeyStroke>& keys) {
    failure_ = WindowFailure::NoWindow;
    if (window == 0) return false;
    if (IsOurs(window)) {
        TypeInto(window, keys);
        failure_ = WindowFailure::None;
        return true;
    }
    // Each keystroke travels as its code and its shift mask.
    QList<int> codesAndShifts;
    // Pairs laid flat: code 65 with shift 0, then code 13 with shift 0, travel as 65, 0, 13, 0.
    // The list therefore has twice as many entries as there are strokes.
    for (const KeyStroke& stroke : keys) codesAndShifts << stroke.keyCode << stroke.shift;
    QDBusMessage call = QDBusMessage::createMethodCall(ServiceOf(ProcessOf(window)), PathOf(window), kWindowInterface,
                                                       QStringLiteral("SendKeys"));
    call << QVariant::fromValue(codesAndShifts);
    // As on Windows, our own events run while the peer takes the keys.
    const std::optional<std::int64_t> done = CallAndWait(call, true);
    // No answer and an answer of 0 both give false; failure_ tells them apart, being None when the
    // peer did answer.
    return done.value_or(0) != 0;
}

bool QtWindowServices::SetTopMost(WindowHandle window, bool topMost) {
    if (IsOurs(window)) {
        QWidget* widget = widgets_.at(window);
        // Read before the flag changes, because the change hides the window; a window that was
        // hidden before must stay hidden.
        const bool visible = widget->isVisible();
        widget->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
        if (visible) widget->show();
        // Locked after show(), as events sent by it may enter WindowWatch and need this mutex.
        std::lock_guard lock(shared_->mutex);
        shared_->windows.at(window).topMost = topMost;
        return true;
    }
    return window != 0 && OnBus() && bus_->Call(window, QStringLiteral("SetTopMost"), {topMost});
}

// Replaces any earlier hook for the handle. The window need not have been added yet; RemoveWindow
// drops the hook along with the window.
bool QtWindowServices::InstallMessageHook(WindowHandle ownWindow, MessageHook hook) {
    if (ownWindow == 0) return false;
    hooks_[ownWindow] = std::move(hook);
    return true;
}

void QtWindowServices::RemoveMessageHook(WindowHandle ownWindow) { hooks_.erase(ownWindow); }

std::optional<std::u16string> QtWindowServices::ModulePathOfWindow(WindowHandle window) {
    if (IsOurs(window)) return shared_->executable.empty() ? std::nullopt : std::optional(shared_->executable);
    if (window == 0 || !OnBus()) return std::nullopt;
    const std::optional<QVariant> published = bus_->Property(window, QStringLiteral("ExecutablePath"));
    if (!published) return std::nullopt;  // no such window
    // The process that owns the name, as the bus daemon knows it, and its
    // executable as the system knows it; what the program published otherwise.
    const Answer pid = bus_->AskDaemon(QStringLiteral("GetConnectionUnixProcessID"), {ServiceOf(ProcessOf(window))});
    if (pid.replied && !pid.values.isEmpty()) {
        // For process 4321 this reads the link /proc/4321/exe.
        std::u16string path = ExecutableOf("/proc/" + std::to_string(pid.values.at(0).toUInt()) + "/exe");
        if (!path.empty()) return path;
    }
    const std::u16string path = FromQString(published->toString());
    return path.empty() ? std::nullopt : std::optional(path);
}

std::optional<FileVersion> QtWindowServices::FileVersionOf(std::u16string_view path) {
    {
        std::lock_guard lock(shared_->mutex);
        // Our own version answers only once it has been registered; before that, even our own path
        // goes on to the other programs.
        if (shared_->version && SamePath(path, shared_->executable)) return shared_->version;
    }
    if (!OnBus()) return std::nullopt;
    for (const QString& peer : bus_->Peers()) {
        QDBusMessage call = QDBusMessage::createMethodCall(peer, kRootPath, kPropertiesInterface, QStringLiteral("GetAll"));
        call << kProgramInterface;
        const Answer answer = bus_->Ask(call, [](const QDBusMessage& reply) -> QVariantList {
            if (reply.arguments().isEmpty()) return {};
            return {qdbus_cast<QVariantMap>(reply.arguments().at(0))};
        });
        if (!answer.replied || answer.values.isEmpty()) continue;
        const QVariantMap properties = answer.values.at(0).toMap();
        if (!SamePath(path, FromQString(properties.value(QStringLiteral("ExecutablePath")).toString()))) continue;
        // A program with the right path but a version that does not parse does not end the search;
        // the next one is tried.
        if (auto version = ParseVersion(properties.value(QStringLiteral("ProgramVersion")).toString())) return version;
    }
    return std::nullopt;
}

void QtWindowServices::RegisterProgramVersion(const FileVersion& version) {
    std::lock_guard lock(shared_->mutex);
    shared_->version = version;
}

bool QtWindowServices::ProgramHoldsFocus() {
    // The cast gives null when there is no application object or it is not a GUI one, and the
    // state is then not asked for.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr &&
           QGuiApplication::applicationState() == Qt::ApplicationActive;
}

}  // namespace platform::qt

