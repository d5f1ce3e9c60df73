/*
 * Publishes the program's windows as objects on the session bus and sends calls to the windows of
 * other programs. An incoming call arrives on the connection's thread, where it is answered from
 * the shared facts or turned into a queue entry for the window's thread. Calls that need the
 * window's own result are kept under a number until that thread passes the result back. Outgoing
 * calls take the opposite way: they are posted to the connection's thread, and the caller sleeps
 * on the shared condition until the answers are filled in. The shared mutex guards the facts, the
 * queue and the answers, while the held calls belong to the connection's thread alone.
 */
#include "platform/qt/window_bus.h"

#include <QDBusConnectionInterface>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QThread>

#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/qt/convert.h"

namespace platform::qt {

namespace window_bus {

// Nanoseconds on a clock that setting the system time does not move; 5 s and 20 ns give
// 5000000020. On Linux the clock is the same for every process of the machine, so activation times
// from different programs can be compared.
std::int64_t MonotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Process 4321 owns the name org.zelk.Windows.p4321.
QString ServiceOf(quint32 process) { return kServicePrefix + QString::number(process); }
// The handle is written in hexadecimal: 0x10e100000001, a window of process 4321 (0x10e1), lies at
// /org/zelk/Windows/w10e100000001. HandleOfPath must read the same base.
QString PathOf(WindowHandle window) { return kRootPath + QStringLiteral("/w") + QString::number(window, 16); }

// Reverses PathOf. A path with another prefix, with text that is not a hexadecimal number, or with
// the number 0 gives nullopt, so 0 never names a window.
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

// Accepts exactly four non-negative numbers. "1.2.3" has three parts and fails; the empty text
// VersionText writes for no version splits into one part and comes back as nullopt, so both
// directions agree.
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

namespace {

// The four arrays are parallel: entry i of each describes the same window. The signatures must
// stay in step with what BusObject::List puts into its reply.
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

// Describes what handleMessage accepts, so a change to a member or its arguments belongs in both
// places. The integers of SendKeys come in pairs, a code followed by its shifts.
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

// Gives each Bus a connection name of its own (zelk-windows-1, then 2). The bus library shares
// connections by name, so with one common name disconnecting one Bus would cut off another.
std::atomic<int> connectionCount{0};

}  // namespace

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
        // The number may be unknown by now, because Release has dropped the held calls; a late
        // answer is then ignored.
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
        // The watcher is made here so that its finished signal, and with it the reading of the
        // reply, stays on the connection's thread.
        auto* watcher = new QDBusPendingCallWatcher(connection_.asyncCall(call, timeoutMs));
        // The callback holds the shared state, not the BusObject, so a reply that comes after the
        // object is gone still has a valid mutex and answer to write to.
        std::shared_ptr<QtWindowServices::Shared> shared = shared_;
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [shared, watcher, read, answer] {
            const QDBusMessage reply = watcher->reply();
            Answer got;
            // Set for errors and time-outs as well, since the waiting thread watches only this
            // flag; the replied flag tells success apart.
            got.done = true;
            got.replied = reply.type() == QDBusMessage::ReplyMessage;
            if (got.replied) got.values = read(reply);
            else got.error = reply.errorName();
            {
                std::lock_guard lock(shared->mutex);
                *answer = std::move(got);
            }
            shared->changed.notify_all();
            // Deleted later because this code still runs inside the watcher's own signal.
            watcher->deleteLater();
        });
    }

    // The root lists one child node per current window, named as PathOf names it, so bus browsers
    // can walk down to them. Any other path gets the window description, whether or not such a
    // window exists.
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

    // Runs on the connection's thread. True means the message was dealt with here, an error reply
    // included; false leaves it to the bus library, as for an unknown member or a wrong number of
    // arguments.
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
            // Held until the entry is queued, so the window cannot vanish between the lookup and
            // the push, and the changed facts and the queued order appear together to the other
            // thread.
            std::lock_guard lock(shared_->mutex);
            const auto it = shared_->windows.find(*handle);
            if (it == shared_->windows.end()) {
                connection.send(message.createErrorReply(QDBusError::UnknownObject, QStringLiteral("no such window")));
                return true;
            }
            if (member == QStringLiteral("CopyData") && args.size() == 3) {
                const QByteArray bytes = args[2].toByteArray();
                // Oversized data is answered with 0 at once and never reaches the window.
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
                // An integer array arrives still packed in the message, so it is unpacked here on
                // the connection's thread and only plain numbers travel on.
                const QList<int> words = qdbus_cast<QList<int>>(args[0]);
                // Takes the words two at a time; of five words the first four make two strokes and
                // the last, having no partner, is dropped.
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
                // The fact changes before the window itself does, so a query that follows already
                // reads the new state. The activation time stays as it was.
                it->second.minimized = true;
            } else if (member == QStringLiteral("SetTopMost") && args.size() == 1) {
                item.kind = Incoming::Kind::TopMost;
                item.flag = args[0].toBool();
                it->second.topMost = item.flag;
            } else {
                return false;
            }
            // The call is stored before its entry becomes visible in the queue, so the window's
            // answer always finds it. waiting_ needs no lock because this method, Reply and
            // Release all run on the connection's thread.
            if (!answerNow) {
                item.call = nextCall_++;
                waiting_.emplace(item.call, message);
            }
            shared_->incoming.push_back(std::move(item));
        }
        // AskAll sleeps on the same condition; it checks its own answers again on waking, so a
        // wake-up meant for the queue does it no harm.
        shared_->changed.notify_all();
        // True here says the request was queued, not that the window has carried it out.
        if (answerNow) connection.send(message.createReply(true));
        // Called after the mutex is released, so the callback may take it itself.
        if (shared_->wakeGui) shared_->wakeGui();
        return true;
    }

private:
    QVariantList List() const {
        QList<qulonglong> handles;
        QStringList classes;
        QStringList titles;
        QList<qlonglong> activated;
        // InOrder returns pointers into the shared map, so the lock must last until the last fact
        // is copied.
        std::lock_guard lock(shared_->mutex);
        for (const auto& [handle, facts] : shared_->InOrder()) {
            handles << handle;
            classes << ToQString(facts->className);
            titles << ToQString(facts->title);
            activated << facts->activatedAt;
        }
        // The number lists are wrapped with their exact element types, which makes them go out as
        // the declared arrays of 64-bit integers.
        return {QVariant::fromValue(handles), classes, titles, QVariant::fromValue(activated)};
    }

    // Answers the standard property calls for the root and the windows alike. The values are
    // copied under the mutex and the property reply is sent after it is released.
    bool Properties(const QDBusMessage& message, const QDBusConnection& connection) {
        const QVariantList args = message.arguments();
        QVariantMap properties;
        {
            std::lock_guard lock(shared_->mutex);
            if (message.path() == kRootPath) {
                properties = shared_->ProgramProperties();
            } else {
                const std::optional<WindowHandle> handle = HandleOfPath(message.path());
                // A path that holds no handle ends up at the same "no such window" error as a
                // handle that is not registered.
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
        // The standard Get call carries the interface first and the property name second, and
        // expects the value inside a variant, hence the QDBusVariant.
        if (message.member() == QStringLiteral("Get") && args.size() == 2 && properties.contains(args[1].toString())) {
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(properties.value(args[1].toString())))));
            return true;
        }
        // Also the answer to Set: the properties are read-only.
        connection.send(message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("no such property")));
        return true;
    }

    std::shared_ptr<QtWindowServices::Shared> shared_;
    QDBusConnection connection_;
    std::map<quint64, QDBusMessage> waiting_;  // the calls our windows have not answered yet
    // Starts at 1 because 0 marks an entry nobody waits for; Bus::Reply ignores that number.
    quint64 nextCall_ = 1;
};

// Whether connecting to the session bus can succeed: its address is in the
// environment, the session's bus socket is in the runtime folder, or the bus
// library can start a bus of its own through dbus-launch (looked for where
// the library looks: its own folder, then the program path). Without any of
// them the attempt only costs a failed launch for every folder of the path.
bool SessionBusReachable() {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) return true;
    struct stat info {};
    // A set but empty variable is skipped, as it would lead to /bus in the root folder.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
        if (stat((std::string(runtime) + "/bus").c_str(), &info) == 0) return true;
    }
    std::string folders = "/usr/bin";
    if (const char* path = std::getenv("PATH")) folders += std::string(":") + path;
    // Walks the colon-separated list; an empty entry means the current folder. With PATH
    // "/bin::/opt" it tries /usr/bin, /bin, "." and /opt. The <= lets an empty entry at the very
    // end count too.
    for (std::size_t from = 0; from <= folders.size();) {
        std::size_t end = folders.find(':', from);
        if (end == std::string::npos) end = folders.size();
        const std::string folder = end > from ? folders.substr(from, end - from) : ".";
        if (access((folder + "/dbus-launch").c_str(), X_OK) == 0) return true;
        from = end + 1;
    }
    return false;
}

}  // namespace window_bus

using namespace window_bus;

// name_ has to be declared before connection, whose initializer uses it. When no bus can be
// reached, a connection object that is not connected stands in.
QtWindowServices::Bus::Bus(const std::shared_ptr<Shared>& shared)
    : name_(QStringLiteral("zelk-windows-%1").arg(++connectionCount)),
      connection(SessionBusReachable() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, name_) : QDBusConnection(name_)),
      shared_(shared) {
    // The bus daemon's interface object is made on the connection's thread.
    QDBusConnectionInterface* daemon = connection.isConnected() ? connection.interface() : nullptr;
    // Without a connection, object stays null and ok stays false; users of the Bus can tell from
    // ok.
    if (daemon == nullptr) return;
    object = new BusObject(shared, connection);
    // Registered first: the bus makes helpers of the object in this thread,
    // which then move with it to the thread that answers the calls.
    ok = connection.registerVirtualObject(kRootPath, object, QDBusConnection::SubPath);
    // The daemon's interface object serves as the way to find the connection's thread. From here
    // on the object must not be called directly from this thread, only through queued calls.
    object->moveToThread(daemon->thread());
    // The name is claimed last and only if the object was registered, so a program that finds the
    // name also finds something that answers.
    ok = ok && connection.registerService(ServiceOf(shared->process));
}

QtWindowServices::Bus::~Bus() {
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
        // A blocking queued call to the thread it is made from would deadlock, so it is skipped
        // when the object already lives here.
        if (daemon != nullptr && gone->thread() != here) {
            QMetaObject::invokeMethod(
                daemon,
                [gone, here] {
                    gone->Release();
                    // Qt lets an object be moved only by the thread it currently lives in, so the
                    // step back happens inside the posted call.
                    gone->moveToThread(here);
                },
                Qt::BlockingQueuedConnection);
        }
        connection.unregisterService(ServiceOf(static_cast<quint32>(getpid())));
        delete gone;
    }
    QDBusConnection::disconnectFromBus(name_);
}

// Returns at once with an answer that is not done yet; read it only under the shared mutex. Caller
// and callback both own it, so a caller that stops waiting leaves no dangling pointer for a late
// reply. The arguments are copied because the posted call outlives this one.
std::shared_ptr<Answer> QtWindowServices::Bus::Start(const QDBusMessage& call, int timeoutMs, const ReadReply& read) {
    auto answer = std::make_shared<Answer>();
    BusObject* asker = object;
    QMetaObject::invokeMethod(
        asker, [asker, call, timeoutMs, read, answer] { asker->Ask(call, timeoutMs, read, answer); }, Qt::QueuedConnection);
    return answer;
}

// Answers come back in the order of the calls. All calls run side by side under one deadline, 1000
// + 1000 = 2000 ms, so ten silent programs cost no more time than one. A call without an answer by
// then has done and replied false. Must not run on the connection's thread, which has to be free
// to fill the answers in.
std::vector<Answer> QtWindowServices::Bus::AskAll(const std::vector<QDBusMessage>& calls, const ReadReply& read) {
    std::vector<std::shared_ptr<Answer>> pending;
    for (const QDBusMessage& call : calls) pending.push_back(Start(call, kQueryTimeoutMs, read));
    // The bus ends every call by its time-out; the margin only guards against a lost one.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kQueryTimeoutMs + 1000);
    std::unique_lock lock(shared_->mutex);
    // The wait lets go of the mutex while it sleeps, so the callbacks can store their answers.
    // With no calls the condition holds at once.
    shared_->changed.wait_until(lock, deadline, [&] {
        return std::all_of(pending.begin(), pending.end(), [](const std::shared_ptr<Answer>& a) { return a->done; });
    });
    std::vector<Answer> answers;
    // Copied while the lock is held again, since a late reply could still write to the shared
    // answer.
    for (const std::shared_ptr<Answer>& answer : pending) answers.push_back(*answer);
    return answers;
}

// One call in gives exactly one answer out, so front() is valid even after a time-out.
Answer QtWindowServices::Bus::Ask(const QDBusMessage& call, const ReadReply& read) { return AskAll({call}, read).front(); }
void QtWindowServices::Bus::Reply(quint64 call, const QVariant& value) {
    // Entries without a waiting caller carry 0, so the window's thread can pass on the number
    // without checking.
    if (call == 0) return;
    BusObject* holder = object;
    QMetaObject::invokeMethod(holder, [holder, call, value] { holder->Reply(call, value); }, Qt::QueuedConnection);
}

// The handle alone gives the address: its upper 32 bits name the service, the whole of it the
// object. An error, a time-out and an empty reply all give nullopt.
std::optional<QVariant> QtWindowServices::Bus::Property(WindowHandle window, const QString& name) {
    QDBusMessage call = QDBusMessage::createMethodCall(ServiceOf(ProcessOf(window)), PathOf(window), kPropertiesInterface,
                                                       QStringLiteral("Get"));
    call << kWindowInterface << name;
    const Answer answer = Ask(call, [](const QDBusMessage& reply) -> QVariantList {
        if (reply.arguments().isEmpty()) return {};
        // The value comes wrapped in a variant; it is unwrapped inside the reader, which runs on
        // the connection's thread while the reply still exists.
        return {qdbus_cast<QDBusVariant>(reply.arguments().at(0)).variant()};
    });
    if (!answer.replied || answer.values.isEmpty()) return std::nullopt;
    return answer.values.at(0);
}

// False covers a refusal, an error, a time-out and an empty reply alike, so it does not prove that
// the window is gone.
bool QtWindowServices::Bus::Call(WindowHandle window, const QString& member, const QVariantList& args) {
    QDBusMessage call = QDBusMessage::createMethodCall(ServiceOf(ProcessOf(window)), PathOf(window), kWindowInterface, member);
    call.setArguments(args);
    const Answer answer = Ask(call);
    return answer.replied && !answer.values.isEmpty() && answer.values.at(0).toBool();
}

Answer QtWindowServices::Bus::AskDaemon(const QString& member, const QVariantList& args) {
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                       QStringLiteral("org.freedesktop.DBus"), member);
    call.setArguments(args);
    return Ask(call, [](const QDBusMessage& reply) -> QVariantList {
        if (reply.arguments().isEmpty()) return {};
        const QVariant first = reply.arguments().at(0);
        // A value still packed in the message is taken to be a list of strings, as in a reply of
        // names; plain values pass through unchanged.
        if (first.canConvert<QDBusArgument>()) return {qdbus_cast<QStringList>(first)};
        return {first};
    });
}

// Finds programs by the prefix of their service names, which leaves out the other services on the
// bus. The list is empty when the daemon does not answer.
QStringList QtWindowServices::Bus::Peers() {
    QStringList peers;
    const Answer names = AskDaemon(QStringLiteral("ListNames"));
    if (!names.replied || names.values.isEmpty()) return peers;
    const QString own = ServiceOf(static_cast<quint32>(getpid()));
    for (const QString& name : names.values.at(0).toStringList()) {
        if (name.startsWith(kServicePrefix) && name != own) peers << name;
    }
    // Sorted as text for a repeatable order, not by number: p10 comes before p9.
    peers.sort();
    return peers;
}

}  // namespace platform::qt
