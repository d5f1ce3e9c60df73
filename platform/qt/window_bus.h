#pragma once

// The session bus as the window services use it: the names our programs
// and windows have on it, what the window's thread and the connection's
// thread share, and the connection that asks other programs. The bus
// object that answers for our windows lives in window_bus.cpp.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariant>

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/convert.h"
#include "platform/qt/window_services.h"

namespace platform::qt {

namespace window_bus {

inline const QString kServicePrefix = QStringLiteral("org.zelk.Windows.p");
inline const QString kRootPath = QStringLiteral("/org/zelk/Windows");
inline const QString kProgramInterface = QStringLiteral("org.zelk.Windows");
inline const QString kWindowInterface = QStringLiteral("org.zelk.Window");
inline const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
// Queries are answered by the peer's bus thread without waiting for its
// windows; the limit only matters for a program that is stopped.
inline constexpr int kQueryTimeoutMs = 1000;

std::int64_t MonotonicNow();
// A window's handle holds its program's process id, which names the
// program's service; the handle names the window's object.
inline quint32 ProcessOf(WindowHandle window) { return static_cast<quint32>(window >> 32); }
QString ServiceOf(quint32 process);
QString PathOf(WindowHandle window);
std::optional<WindowHandle> HandleOfPath(const QString& path);
// A program's version as the bus carries it ("1.2.3.4"; empty for none).
QString VersionText(const std::optional<FileVersion>& version);
std::optional<FileVersion> ParseVersion(const QString& text);

// What the bus shows of one of our windows.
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
inline QVariantList PlainArguments(const QDBusMessage& reply) { return reply.arguments(); }

class BusObject;

}  // namespace window_bus

// What the window's thread and the connection's thread share (under the mutex).
struct QtWindowServices::Shared {
    std::mutex mutex;
    std::condition_variable changed;
    std::map<WindowHandle, window_bus::Facts> windows;
    std::uint64_t nextSerial = 1;
    std::u16string className = u"ZelkForm";
    std::u16string executable;
    std::optional<FileVersion> version;
    quint32 process = 0;
    std::deque<window_bus::Incoming> incoming;
    std::function<void()> wakeGui;  // called on the bus thread: the GUI thread handles what came

    // Everything about one window as the bus shows it (mutex held).
    QVariantMap WindowProperties(const window_bus::Facts& facts) const {
        QVariantMap properties = ProgramProperties();
        properties[QStringLiteral("Class")] = ToQString(facts.className);
        properties[QStringLiteral("Title")] = ToQString(facts.title);
        properties[QStringLiteral("Minimized")] = facts.minimized;
        properties[QStringLiteral("TopMost")] = facts.topMost;
        return properties;
    }
    // Our windows in the order they were made (mutex held).
    std::vector<std::pair<WindowHandle, const window_bus::Facts*>> InOrder() const {
        std::vector<std::pair<WindowHandle, const window_bus::Facts*>> order;
        for (const auto& [handle, facts] : windows) order.emplace_back(handle, &facts);
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.second->serial < b.second->serial; });
        return order;
    }
    QVariantMap ProgramProperties() const {
        QVariantMap properties;
        properties[QStringLiteral("ProcessId")] = process;
        properties[QStringLiteral("ExecutablePath")] = ToQString(executable);
        properties[QStringLiteral("ProgramVersion")] = window_bus::VersionText(version);
        return properties;
    }
};

// The connection to the session bus. Every message it brings in is handled
// and released on the connection's own thread (see BusObject); the window's
// thread only waits for what was read out of them there.
class QtWindowServices::Bus {
public:
    explicit Bus(const std::shared_ptr<Shared>& shared);
    ~Bus();
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

    // Sends a call on the connection's thread; the answer fills in when it came.
    std::shared_ptr<window_bus::Answer> Start(const QDBusMessage& call, int timeoutMs,
                                              const window_bus::ReadReply& read = window_bus::PlainArguments);
    // Blocking queries of other programs (their bus threads answer at once)
    // or of the bus daemon, all sent at once.
    std::vector<window_bus::Answer> AskAll(const std::vector<QDBusMessage>& calls,
                                           const window_bus::ReadReply& read = window_bus::PlainArguments);
    window_bus::Answer Ask(const QDBusMessage& call, const window_bus::ReadReply& read = window_bus::PlainArguments);
    // Our window's answer to a call the connection's thread holds.
    void Reply(quint64 call, const QVariant& value);
    // A property of another program's window; nullopt when it did not answer.
    std::optional<QVariant> Property(WindowHandle window, const QString& name);
    // A method of another program's window that answers true or false.
    bool Call(WindowHandle window, const QString& member, const QVariantList& args = {});
    // A question to the bus daemon.
    window_bus::Answer AskDaemon(const QString& member, const QVariantList& args = {});
    // The other programs on the bus with windows of ours.
    QStringList Peers();

    QString name_;
    QDBusConnection connection;
    window_bus::BusObject* object = nullptr;
    bool ok = false;

private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace platform::qt
