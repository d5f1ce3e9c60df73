#include "platform/qt/window_services.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/forms.h"
#include "platform/qt/convert.h"
#include "platform/qt/http_client_wait.h"
#include "platform/qt/shell.h"

namespace platform::qt {

namespace {

const QString kServicePrefix = QStringLiteral("org.zelk.Windows.p");
const QString kRootPath = QStringLiteral("/org/zelk/Windows");
const QString kProgramInterface = QStringLiteral("org.zelk.Windows");
const QString kWindowInterface = QStringLiteral("org.zelk.Window");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// Queries are answered by the peer's bus thread without waiting for its
// windows; the limit only matters for a program that is stopped.
constexpr int kQueryTimeoutMs = 1000;

std::int64_t MonotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

quint32 ProcessOf(WindowHandle window) { return static_cast<quint32>(window >> 32); }
QString ServiceOf(quint32 process) { return kServicePrefix + QString::number(process); }
QString PathOf(WindowHandle window) { return kRootPath + QStringLiteral("/w") + QString::number(window, 16); }

std::optional<WindowHandle> HandleOfPath(const QString& path) {
    const QString prefix = kRootPath + QStringLiteral("/w");
    if (!path.startsWith(prefix)) return std::nullopt;
    bool ok = false;
    const WindowHandle handle = path.mid(prefix.size()).toULongLong(&ok, 16);
    if (!ok || handle == 0) return std::nullopt;
    return handle;
}

QString VersionText(const std::optional<FileVersion>& version) {
    if (!version) return {};
    return QStringLiteral("%1.%2.%3.%4").arg(version->major).arg(version->minor).arg(version->build).arg(version->revision);
}

std::optional<FileVersion> ParseVersion(const QString& text) {
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4) return std::nullopt;
    int values[4] = {};
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        values[i] = parts[i].toInt(&ok);
        if (!ok || values[i] < 0) return std::nullopt;
    }
    return FileVersion{values[0], values[1], values[2], values[3]};
}

std::u16string ExecutableOf(const std::string& procLink) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::read_symlink(procLink, error);
    if (error) return {};
    return target.u16string();
}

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
    if (code >= 'A' && code <= 'Z') return QString(QChar((shift & kShiftMask) ? code : code - 'A' + 'a'));
    if ((code >= '0' && code <= '9') || code == keys::kSpace) return QString(QChar(code));
    if (code == keys::kReturn) return QStringLiteral("\r");
    return {};
}

struct Facts {
    std::u16string className;
    std::u16string title;
    bool minimized = false;
    bool topMost = false;
    std::int64_t activatedAt = 0;  // monotonic time of the last activation
    std::uint64_t serial = 0;      // registration order
};

// A message another program (or we ourselves) addressed to one of our windows.
struct Incoming {
    enum class Kind { CopyData, Keys, Close, Activate, Minimize, TopMost };
    Kind kind = Kind::CopyData;
    WindowHandle to = 0;
    CopyDataMessage copyData;
    std::vector<KeyStroke> keys;
    bool flag = false;
    quint64 call = 0;  // copy data and keys: the call that waits for the answer (see BusObject)
    bool Sent() const { return kind == Kind::CopyData || kind == Kind::Keys; }
};

// What a call to another program (or to the bus daemon) came to, read out of
// its reply on the connection's thread.
struct Answer {
    bool done = false;     // answered, refused or timed out
    bool replied = false;  // a reply, not an error
    QString error;         // the error's name when not replied
    QVariantList values;   // the reply's arguments, in plain types
};
// Reads a reply's arguments into plain types (a QDBusArgument still reads
// from the message it came in).
using ReadReply = std::function<QVariantList(const QDBusMessage&)>;
QVariantList PlainArguments(const QDBusMessage& reply) { return reply.arguments(); }

const char* kProgramIntrospection =
    "  <interface name=\"org.zelk.Windows\">\n"
    "    <method name=\"List\">\n"
    "      <arg name=\"handles\" type=\"at\" direction=\"out\"/>\n"
    "      <arg name=\"classes\" type=\"as\" direction=\"out\"/>\n"
    "      <arg name=\"titles\" type=\"as\" direction=\"out\"/>\n"
    "      <arg name=\"activated\" type=\"ax\" direction=\"out\"/>\n"
    "    </method>\n"
    "    <property name=\"ProcessId\" type=\"u\" access=\"read\"/>\n"
    "    <property name=\"ExecutablePath\" type=\"s\" access=\"read\"/>\n"
    "    <property name=\"ProgramVersion\" type=\"s\" access=\"read\"/>\n"
    "  </interface>\n";

const char* kWindowIntrospection =
    "  <interface name=\"org.zelk.Window\">\n"
    "    <method name=\"CopyData\">\n"
    "      <arg name=\"from\" type=\"t\" direction=\"in\"/>\n"
    "      <arg name=\"tag\" type=\"t\" direction=\"in\"/>\n"
    "      <arg name=\"data\" type=\"ay\" direction=\"in\"/>\n"
    "      <arg name=\"result\" type=\"x\" direction=\"out\"/>\n"
    "    </method>\n"
    "    <method name=\"SendKeys\">\n"
    "      <arg name=\"codesAndShifts\" type=\"ai\" direction=\"in\"/>\n"
    "      <arg name=\"done\" type=\"b\" direction=\"out\"/>\n"
    "    </method>\n"
    "    <method name=\"Close\"><arg type=\"b\" direction=\"out\"/></method>\n"
    "    <method name=\"Activate\"><arg type=\"b\" direction=\"out\"/></method>\n"
    "    <method name=\"Minimize\"><arg type=\"b\" direction=\"out\"/></method>\n"
    "    <method name=\"SetTopMost\">\n"
    "      <arg name=\"topMost\" type=\"b\" direction=\"in\"/>\n"
    "      <arg type=\"b\" direction=\"out\"/>\n"
    "    </method>\n"
    "    <property name=\"Class\" type=\"s\" access=\"read\"/>\n"
    "    <property name=\"Title\" type=\"s\" access=\"read\"/>\n"
    "    <property name=\"ProcessId\" type=\"u\" access=\"read\"/>\n"
    "    <property name=\"ExecutablePath\" type=\"s\" access=\"read\"/>\n"
    "    <property name=\"ProgramVersion\" type=\"s\" access=\"read\"/>\n"
    "    <property name=\"Minimized\" type=\"b\" access=\"read\"/>\n"
    "    <property name=\"TopMost\" type=\"b\" access=\"read\"/>\n"
    "  </interface>\n";

std::atomic<int> connectionCount{0};

}  // namespace

WindowHandle BusHandleOf(const QWidget& window) {
    // Qt makes a window's native window anew when the window's kind of
    // surface changes (the page engine's first show does), and the window
    // must stay the one others know: it keeps its first handle.
    constexpr const char* kHandleProperty = "zelkBusHandle";
    if (const QVariant kept = window.property(kHandleProperty); kept.isValid()) return kept.toULongLong();
    const WindowHandle handle = (static_cast<WindowHandle>(static_cast<quint32>(getpid())) << 32) |
                                (static_cast<WindowHandle>(window.winId()) & 0xFFFFFFFFu);
    const_cast<QWidget&>(window).setProperty(kHandleProperty, QVariant::fromValue<qulonglong>(handle));
    return handle;
}

struct QtWindowServices::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<WindowHandle, Facts> windows;
    std::uint64_t nextSerial = 1;
    std::u16string className = u"ZelkForm";
    std::u16string executable;
    std::optional<FileVersion> version;
    quint32 process = 0;
    std::deque<Incoming> incoming;
    std::function<void()> wakeGui;  // called on the bus thread: the GUI thread handles what came

    // Everything about one window as the bus shows it (mutex held).
    QVariantMap WindowProperties(const Facts& facts) const {
        QVariantMap properties = ProgramProperties();
        properties[QStringLiteral("Class")] = ToQString(facts.className);
        properties[QStringLiteral("Title")] = ToQString(facts.title);
        properties[QStringLiteral("Minimized")] = facts.minimized;
        properties[QStringLiteral("TopMost")] = facts.topMost;
        return properties;
    }
    // Our windows in the order they were made (mutex held).
    std::vector<std::pair<WindowHandle, const Facts*>> InOrder() const {
        std::vector<std::pair<WindowHandle, const Facts*>> order;
        for (const auto& [handle, facts] : windows) order.emplace_back(handle, &facts);
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second->serial < b.second->serial; });
        return order;
    }
    QVariantMap ProgramProperties() const {
        QVariantMap properties;
        properties[QStringLiteral("ProcessId")] = process;
        properties[QStringLiteral("ExecutablePath")] = ToQString(executable);
        properties[QStringLiteral("ProgramVersion")] = VersionText(version);
        return properties;
    }
};

struct QtWindowServices::Listed {
    WindowHandle handle = 0;
    std::u16string className;
    std::u16string title;
    std::int64_t activatedAt = 0;
};

namespace {

// Our program's objects on the bus. It lives on the bus connection's own
// thread, and every message the bus brings in is read and released there:
// the bus library counts the memory of messages not yet released, stops
// reading when they pass its limit and starts again from whichever thread
// releases the one that brings them below it, which only works on the
// connection's thread. So a call that waits for our window's answer is
// held here, and the window's thread hands back only the answer.
class BusObject : public QDBusVirtualObject {
public:
    BusObject(std::shared_ptr<QtWindowServices::Shared> shared, QDBusConnection connection)
        : shared_(std::move(shared)), connection_(std::move(connection)) {}

    // The window's answer to a held call (connection's thread).
    void Reply(quint64 call, const QVariant& value) {
        const auto it = waiting_.find(call);
        if (it == waiting_.end()) return;
        connection_.send(it->second.createReply(value));
        waiting_.erase(it);
    }
    // The program ends: the calls still waiting learn at once that the
    // window is gone (connection's thread).
    void Release() {
        for (const auto& [id, call] : waiting_) {
            connection_.send(call.createErrorReply(QDBusError::UnknownObject, QStringLiteral("no such window")));
        }
        waiting_.clear();
    }
    // Sends a call to another program; `read` takes what `answer` keeps out
    // of the reply (connection's thread).
    void Ask(const QDBusMessage& call, int timeoutMs, const ReadReply& read, const std::shared_ptr<Answer>& answer) {
        auto* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(call, timeoutMs));
        std::shared_ptr<QtWindowServices::Shared> shared = shared_;
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [shared, watcher, read, answer] {
            const QDBusMessage reply = watcher->reply();
            Answer got;
            got.done = true;
            got.replied = reply.type() == QDBusMessage::ReplyMessage;
            if (got.replied) got.values = read(reply);
            else got.error = reply.errorName();
            {
                std::lock_guard lock(shared->mutex);
                *answer = std::move(got);
            }
            shared->changed.notify_all();
            watcher->deleteLater();
        });
    }

    QString introspect(const QString& path) const override {
        if (path == kRootPath) {
            QString xml = QString::fromLatin1(kProgramIntrospection);
            std::lock_guard lock(shared_->mutex);
            for (const auto& [handle, facts] : shared_->windows) {
                xml += QStringLiteral("  <node name=\"w%1\"/>\n").arg(QString::number(handle, 16));
            }
            return xml;
        }
        return QString::fromLatin1(kWindowIntrospection);
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString path = message.path();
        if (message.interface() == kPropertiesInterface) return Properties(message, connection);
        if (path == kRootPath) {
            if (message.member() != QStringLiteral("List")) return false;
            connection.send(message.createReply(List()));
            return true;
        }
        const std::optional<WindowHandle> handle = HandleOfPath(path);
        if (!handle) return false;
        Incoming item;
        item.to = *handle;
        const QString member = message.member();
        const QVariantList args = message.arguments();
        bool answerNow = true;
        {
            std::lock_guard lock(shared_->mutex);
            const auto it = shared_->windows.find(*handle);
            if (it == shared_->windows.end()) {
                connection.send(message.createErrorReply(QDBusError::UnknownObject, QStringLiteral("no such window")));
                return true;
            }
            if (member == QStringLiteral("CopyData") && args.size() == 3) {
                const QByteArray bytes = args[2].toByteArray();
                if (static_cast<std::size_t>(bytes.size()) > kMaxCopyDataBytes) {
                    connection.send(message.createReply(QVariant::fromValue<qlonglong>(0)));
                    return true;
                }
                item.kind = Incoming::Kind::CopyData;
                item.copyData.from = args[0].toULongLong();
                item.copyData.tag = args[1].toULongLong();
                item.copyData.bytes = bytes.toStdString();
                answerNow = false;
            } else if (member == QStringLiteral("SendKeys") && args.size() == 1) {
                item.kind = Incoming::Kind::Keys;
                const QList<int> words = qdbus_cast<QList<int>>(args[0]);
                for (qsizetype i = 0; i + 1 < words.size(); i += 2) item.keys.push_back(KeyStroke{words[i], words[i + 1]});
                answerNow = false;
            } else if (member == QStringLiteral("Close")) {
                item.kind = Incoming::Kind::Close;
            } else if (member == QStringLiteral("Activate")) {
                // The front window is decided now, so keystrokes sent next find it.
                item.kind = Incoming::Kind::Activate;
                it->second.activatedAt = MonotonicNow();
                it->second.minimized = false;
            } else if (member == QStringLiteral("Minimize")) {
                item.kind = Incoming::Kind::Minimize;
                it->second.minimized = true;
            } else if (member == QStringLiteral("SetTopMost") && args.size() == 1) {
                item.kind = Incoming::Kind::TopMost;
                item.flag = args[0].toBool();
                it->second.topMost = item.flag;
            } else {
                return false;
            }
            if (!answerNow) {
                item.call = nextCall_++;
                waiting_.emplace(item.call, message);
            }
            shared_->incoming.push_back(std::move(item));
        }
        shared_->changed.notify_all();
        if (answerNow) connection.send(message.createReply(true));
        if (shared_->wakeGui) shared_->wakeGui();
        return true;
    }

private:
    QVariantList List() const {
        QList<qulonglong> handles;
        QStringList classes;
        QStringList titles;
        QList<qlonglong> activated;
        std::lock_guard lock(shared_->mutex);
        for (const auto& [handle, facts] : shared_->InOrder()) {
            handles << handle;
            classes << ToQString(facts->className);
            titles << ToQString(facts->title);
            activated << facts->activatedAt;
        }
        return {QVariant::fromValue(handles), classes, titles, QVariant::fromValue(activated)};
    }

    bool Properties(const QDBusMessage& message, const QDBusConnection& connection) {
        const QVariantList args = message.arguments();
        QVariantMap properties;
        {
            std::lock_guard lock(shared_->mutex);
            if (message.path() == kRootPath) {
                properties = shared_->ProgramProperties();
            } else {
                const std::optional<WindowHandle> handle = HandleOfPath(message.path());
                const auto it = handle ? shared_->windows.find(*handle) : shared_->windows.end();
                if (it == shared_->windows.end()) {
                    connection.send(message.createErrorReply(QDBusError::UnknownObject, QStringLiteral("no such window")));
                    return true;
                }
                properties = shared_->WindowProperties(it->second);
            }
        }
        if (message.member() == QStringLiteral("GetAll")) {
            connection.send(message.createReply(QVariant::fromValue(properties)));
            return true;
        }
        if (message.member() == QStringLiteral("Get") && args.size() == 2 && properties.contains(args[1].toString())) {
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(properties.value(args[1].toString())))));
            return true;
        }
        connection.send(message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("no such property")));
        return true;
    }

    std::shared_ptr<QtWindowServices::Shared> shared_;
    QDBusConnection connection_;
    std::map<quint64, QDBusMessage> waiting_;  // the calls our windows have not answered yet
    quint64 nextCall_ = 1;
};

// Sees a window's activation and state changes for the bus.
class WindowWatch : public QObject {
public:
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
                if (event->type() == QEvent::WindowActivate) it->second.activatedAt = MonotonicNow();
                it->second.minimized = window_.isMinimized();
            }
        }
        return false;
    }

private:
    QWidget& window_;
    WindowHandle handle_;
    std::shared_ptr<QtWindowServices::Shared> shared_;
};

}  // namespace

// The connection to the session bus. Every message it brings in is handled
// and released on the connection's own thread (see BusObject); the window's
// thread only waits for what was read out of them there.
class QtWindowServices::Bus {
public:
    explicit Bus(const std::shared_ptr<Shared>& shared)
        : name_(QStringLiteral("zelk-windows-%1").arg(++connectionCount)),
          connection(QDBusConnection::connectToBus(QDBusConnection::SessionBus, name_)),
          shared_(shared) {
        // The bus daemon's interface object is made on the connection's thread.
        QDBusConnectionInterface* daemon = connection.isConnected() ? connection.interface() : nullptr;
        if (daemon == nullptr) return;
        object = new BusObject(shared, connection);
        // Registered first: the bus makes helpers of the object in this thread,
        // which then move with it to the thread that answers the calls.
        ok = connection.registerVirtualObject(kRootPath, object, QDBusConnection::SubPath);
        object->moveToThread(daemon->thread());
        ok = ok && connection.registerService(ServiceOf(shared->process));
    }
    ~Bus() {
        if (object != nullptr) {
            // No call reaches the object from here on (nor wakes our window).
            connection.unregisterObject(kRootPath, QDBusConnection::UnregisterTree);
            // The calls it still holds are released on the connection's
            // thread first: while they hold the bus's limit the connection
            // reads nothing, not even the answer to the name's release. The
            // object then comes back to be deleted here (the bus waits for
            // the connection's thread to forget it).
            BusObject* gone = object;
            QThread* here = QThread::currentThread();
            QObject* daemon = connection.interface();
            if (daemon != nullptr && gone->thread() != here) {
                QMetaObject::invokeMethod(
                    daemon,
                    [gone, here] {
                        gone->Release();
                        gone->moveToThread(here);
                    },
                    Qt::BlockingQueuedConnection);
            }
            connection.unregisterService(ServiceOf(static_cast<quint32>(getpid())));
            delete gone;
        }
        QDBusConnection::disconnectFromBus(name_);
    }
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

    // Sends a call on the connection's thread; the answer fills in when it came.
    std::shared_ptr<Answer> Start(const QDBusMessage& call, int timeoutMs, const ReadReply& read = PlainArguments) {
        auto answer = std::make_shared<Answer>();
        BusObject* asker = object;
        QMetaObject::invokeMethod(
            asker, [asker, call, timeoutMs, read, answer] { asker->Ask(call, timeoutMs, read, answer); }, Qt::QueuedConnection);
        return answer;
    }
    // Blocking queries of other programs (their bus threads answer at once)
    // or of the bus daemon, all sent at once.
    std::vector<Answer> AskAll(const std::vector<QDBusMessage>& calls, const ReadReply& read = PlainArguments) {
        std::vector<std::shared_ptr<Answer>> pending;
        for (const QDBusMessage& call : calls) pending.push_back(Start(call, kQueryTimeoutMs, read));
        // The bus ends every call by its time-out; the margin only guards against a lost one.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kQueryTimeoutMs + 1000);
        std::unique_lock lock(shared_->mutex);
        shared_->changed.wait_until(lock, deadline, [&] {
            return std::all_of(pending.begin(), pending.end(), [](const std::shared_ptr<Answer>& a) { return a->done; });
        });
        std::vector<Answer> answers;
        for (const std::shared_ptr<Answer>& answer : pending) answers.push_back(*answer);
        return answers;
    }
    Answer Ask(const QDBusMessage& call, const ReadReply& read = PlainArguments) { return AskAll({call}, read).front(); }
    // Our window's answer to a call the connection's thread holds.
    void Reply(quint64 call, const QVariant& value) {
        if (call == 0) return;
        BusObject* holder = object;
        QMetaObject::invokeMethod(holder, [holder, call, value] { holder->Reply(call, value); }, Qt::QueuedConnection);
    }

    std::optional<QVariant> Property(WindowHandle window, const QString& name) {
        QDBusMessage call = QDBusMessage::createMethodCall(ServiceOf(ProcessOf(window)), PathOf(window), kPropertiesInterface,
                                                           QStringLiteral("Get"));
        call << kWindowInterface << name;
        const Answer answer = Ask(call, [](const QDBusMessage& reply) -> QVariantList {
            if (reply.arguments().isEmpty()) return {};
            return {qdbus_cast<QDBusVariant>(reply.arguments().at(0)).variant()};
        });
        if (!answer.replied || answer.values.isEmpty()) return std::nullopt;
        return answer.values.at(0);
    }
    bool Call(WindowHandle window, const QString& member, const QVariantList& args = {}) {
        QDBusMessage call = QDBusMessage::createMethodCall(ServiceOf(ProcessOf(window)), PathOf(window), kWindowInterface, member);
        call.setArguments(args);
        const Answer answer = Ask(call);
        return answer.replied && !answer.values.isEmpty() && answer.values.at(0).toBool();
    }
    // A question to the bus daemon.
    Answer AskDaemon(const QString& member, const QVariantList& args = {}) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                           QStringLiteral("org.freedesktop.DBus"), member);
        call.setArguments(args);
        return Ask(call, [](const QDBusMessage& reply) -> QVariantList {
            if (reply.arguments().isEmpty()) return {};
            const QVariant first = reply.arguments().at(0);
            if (first.canConvert<QDBusArgument>()) return {qdbus_cast<QStringList>(first)};
            return {first};
        });
    }
    // The other programs on the bus with windows of ours.
    QStringList Peers() {
        QStringList peers;
        const Answer names = AskDaemon(QStringLiteral("ListNames"));
        if (!names.replied || names.values.isEmpty()) return peers;
        const QString own = ServiceOf(static_cast<quint32>(getpid()));
        for (const QString& name : names.values.at(0).toStringList()) {
            if (name.startsWith(kServicePrefix) && name != own) peers << name;
        }
        peers.sort();
        return peers;
    }

    QString name_;
    QDBusConnection connection;
    BusObject* object = nullptr;
    bool ok = false;

private:
    std::shared_ptr<Shared> shared_;
};

QtWindowServices::QtWindowServices() : shared_(std::make_shared<Shared>()), context_(std::make_unique<QObject>()) {
    shared_->process = static_cast<quint32>(getpid());
    shared_->executable = ExecutableOf("/proc/self/exe");
    QObject* context = context_.get();
    // The bus is stopped before the context goes, so no wake-up outlives it.
    shared_->wakeGui = [this, context] { QMetaObject::invokeMethod(context, [this] { HandleIncoming(false); }, Qt::QueuedConnection); };
    bus_ = std::make_unique<Bus>(shared_);
}

QtWindowServices::~QtWindowServices() {
    bus_.reset();
    context_.reset();
}

bool QtWindowServices::OnBus() const { return bus_ && bus_->ok; }

void QtWindowServices::Attach(QtShell& shell) {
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

void QtWindowServices::SetWindowClass(std::u16string className) {
    std::lock_guard lock(shared_->mutex);
    shared_->className = std::move(className);
    for (auto& [handle, facts] : shared_->windows) facts.className = shared_->className;
}

void QtWindowServices::AddWindow(QWidget& window) {
    const WindowHandle handle = BusHandleOf(window);
    widgets_[handle] = &window;
    {
        std::lock_guard lock(shared_->mutex);
        Facts facts;
        facts.className = shared_->className;
        facts.title = FromQString(window.windowTitle());
        facts.minimized = window.isMinimized();
        facts.serial = shared_->nextSerial++;
        shared_->windows[handle] = std::move(facts);
    }
    new WindowWatch(window, handle, shared_);
}

void QtWindowServices::RemoveWindow(QWidget& window) {
    const WindowHandle handle = BusHandleOf(window);
    widgets_.erase(handle);
    hooks_.erase(handle);
    std::lock_guard lock(shared_->mutex);
    shared_->windows.erase(handle);
}

bool QtWindowServices::IsOurs(WindowHandle window) const { return widgets_.count(window) != 0; }

std::optional<std::int64_t> QtWindowServices::Deliver(WindowHandle window, const WindowMessage& message) {
    const auto it = hooks_.find(window);
    if (it == hooks_.end() || !it->second) return std::nullopt;
    const MessageHook hook = it->second;  // the hook may remove itself while it runs
    return hook(message);
}

void QtWindowServices::HandleIncoming(bool sentOnly) {
    // Inside a send's wait only what is sent to us is handled, as on Windows.
    if (holdingPosted_ > 0) sentOnly = true;
    for (;;) {
        Incoming item;
        {
            std::lock_guard lock(shared_->mutex);
            auto it = shared_->incoming.begin();
            while (it != shared_->incoming.end() && sentOnly && !it->Sent()) ++it;
            if (it == shared_->incoming.end()) return;
            item = std::move(*it);
            shared_->incoming.erase(it);
        }
        const auto widget = widgets_.find(item.to);
        QPointer<QWidget> window = widget != widgets_.end() ? widget->second : nullptr;
        switch (item.kind) {
        case Incoming::Kind::CopyData: {
            WindowMessage message;
            message.kind = WindowMessage::Kind::CopyData;
            message.copyData = item.copyData;
            // A window that does not handle the message answers 0, as the default handling does.
            const std::int64_t result = window ? Deliver(item.to, message).value_or(0) : 0;
            if (bus_) bus_->Reply(item.call, QVariant::fromValue<qlonglong>(result));
            break;
        }
        case Incoming::Kind::Keys:
            if (window) TypeInto(item.to, item.keys);
            if (bus_) bus_->Reply(item.call, !window.isNull());
            break;
        case Incoming::Kind::Close: {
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
        if (classes.size() != handles.size() || titles.size() != handles.size() || activated.size() != handles.size()) continue;
        for (qsizetype i = 0; i < handles.size(); ++i) {
            listed.push_back(Listed{handles[i], FromQString(classes[i]), FromQString(titles[i]), activated[i]});
        }
    }
    return listed;
}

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

bool QtWindowServices::IsMinimized(WindowHandle window) {
    if (IsOurs(window)) return widgets_.at(window)->isMinimized();
    if (window == 0 || !OnBus()) return false;
    const std::optional<QVariant> minimized = bus_->Property(window, QStringLiteral("Minimized"));
    return minimized && minimized->toBool();
}

bool QtWindowServices::Minimize(WindowHandle window) {
    if (IsOurs(window)) {
        widgets_.at(window)->showMinimized();
        return true;
    }
    return window != 0 && OnBus() && bus_->Call(window, QStringLiteral("Minimize"));
}

std::optional<std::int64_t> QtWindowServices::CallAndWait(WindowHandle to, const char* method, const std::vector<std::int64_t>& words,
                                                          const std::string& bytes, bool runOwnEvents) {
    failure_ = WindowFailure::NoWindow;
    if (!OnBus()) return std::nullopt;
    QDBusMessage call = QDBusMessage::createMethodCall(ServiceOf(ProcessOf(to)), PathOf(to), kWindowInterface, QString::fromLatin1(method));
    if (std::string_view(method) == "CopyData") {
        call << QVariant::fromValue<qulonglong>(static_cast<qulonglong>(words.at(0)))
             << QVariant::fromValue<qulonglong>(static_cast<qulonglong>(words.at(1)))
             << QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    } else {
        QList<int> list;
        for (std::int64_t word : words) list << static_cast<int>(word);
        call << QVariant::fromValue(list);
    }
    // The call goes out and its answer comes in on the connection's thread;
    // this thread waits, taking in the messages sent to our windows meanwhile.
    const std::shared_ptr<Answer> waiting = bus_->Start(call, kSendTimeoutMs);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSendTimeoutMs + 1000);
    // One step of the wait: what others sent to our windows is handled at
    // once, nested; true once the answer is in or the time is up.
    const auto settled = [&] {
        std::unique_lock lock(shared_->mutex);
        for (;;) {
            if (waiting->done || std::chrono::steady_clock::now() > deadline) return true;
            if (std::any_of(shared_->incoming.begin(), shared_->incoming.end(), [](const Incoming& i) { return i.Sent(); })) {
                lock.unlock();
                HandleIncoming(true);
                lock.lock();
                continue;
            }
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
        if (--holdingPosted_ == 0) {
            std::lock_guard lock(shared_->mutex);
            if (!shared_->incoming.empty()) shared_->wakeGui();
        }
    }
    std::unique_lock lock(shared_->mutex);
    if (!waiting->done) {
        failure_ = WindowFailure::NoAnswer;
        return std::nullopt;
    }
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
    return answer.values.at(0).toLongLong();
}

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
    return CallAndWait(to, "CopyData", {static_cast<std::int64_t>(message.from), static_cast<std::int64_t>(message.tag)}, message.bytes,
                       false);
}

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

void QtWindowServices::ActivateOwn(WindowHandle window) {
    {
        std::lock_guard lock(shared_->mutex);
        Facts& facts = shared_->windows.at(window);
        facts.activatedAt = MonotonicNow();
        facts.minimized = false;
    }
    QWidget* widget = widgets_.at(window);
    if (widget->isMinimized()) widget->showNormal();
    widget->raise();
    widget->activateWindow();
}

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
        const auto it = widgets_.find(window);
        if (it == widgets_.end()) return;
        // The keys go where the window's keyboard focus is, through the shell's key chain.
        QPointer<QWidget> target = it->second->focusWidget() != nullptr ? it->second->focusWidget() : it->second;
        const int key = ToQtKey(stroke.keyCode);
        if (key == 0) continue;
        Qt::KeyboardModifiers modifiers;
        if (stroke.shift & kShiftMask) modifiers |= Qt::ShiftModifier;
        if (stroke.shift & kCtrlMask) modifiers |= Qt::ControlModifier;
        if (stroke.shift & kAltMask) modifiers |= Qt::AltModifier;
        const QString text = KeyText(stroke.keyCode, stroke.shift);
        // Qt itself sends the shortcut override first, as for typed keys.
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(target, &press);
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
    std::vector<std::int64_t> words;
    for (const KeyStroke& stroke : keys) {
        words.push_back(stroke.keyCode);
        words.push_back(stroke.shift);
    }
    // As on Windows, our own events run while the peer takes the keys.
    const std::optional<std::int64_t> done = CallAndWait(window, "SendKeys", words, {}, true);
    return done.value_or(0) != 0;
}

bool QtWindowServices::SetTopMost(WindowHandle window, bool topMost) {
    if (IsOurs(window)) {
        QWidget* widget = widgets_.at(window);
        const bool visible = widget->isVisible();
        widget->setWindowFlag(Qt::WindowStaysOnTopHint, topMost);
        if (visible) widget->show();
        std::lock_guard lock(shared_->mutex);
        shared_->windows.at(window).topMost = topMost;
        return true;
    }
    return window != 0 && OnBus() && bus_->Call(window, QStringLiteral("SetTopMost"), {topMost});
}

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
        std::u16string path = ExecutableOf("/proc/" + std::to_string(pid.values.at(0).toUInt()) + "/exe");
        if (!path.empty()) return path;
    }
    const std::u16string path = FromQString(published->toString());
    return path.empty() ? std::nullopt : std::optional(path);
}

std::optional<FileVersion> QtWindowServices::FileVersionOf(std::u16string_view path) {
    {
        std::lock_guard lock(shared_->mutex);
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
        if (auto version = ParseVersion(properties.value(QStringLiteral("ProgramVersion")).toString())) return version;
    }
    return std::nullopt;
}

void QtWindowServices::RegisterProgramVersion(const FileVersion& version) {
    std::lock_guard lock(shared_->mutex);
    shared_->version = version;
}

bool QtWindowServices::ProgramHoldsFocus() {
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr &&
           QGuiApplication::applicationState() == Qt::ApplicationActive;
}

}  // namespace platform::qt
