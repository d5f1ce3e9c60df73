// A hostile program on the session bus, written against the bus's wire
// protocol with nothing of our window services: it finds the window with a
// given title, sends it a burst of copy-data calls without waiting for any
// answer, and then asks it ordinary (or oversized) texts one at a time,
// recording each answer.
//   copy_data_flood --title T --record FILE [--burst N --size BYTES]
//                   [--go FILE] [--ask BYTES]...
// The record's lines: "found", "flooded N" once the bus has taken the whole
// burst, then "answer BYTES RESULT" (or "answer BYTES none" when no answer
// came within the send time-out) for each --ask. With --go it waits for that
// file to exist between the burst and the questions.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QStringList>
#include <QThread>

#include <fstream>
#include <string>

#include "platform/window_services.h"

namespace {

const QString kServicePrefix = QStringLiteral("org.zelk.Windows.p");
const QString kRootPath = QStringLiteral("/org/zelk/Windows");
const QString kWindowInterface = QStringLiteral("org.zelk.Window");

void Record(const std::string& path, const std::string& line) {
    std::ofstream file(path, std::ios::app | std::ios::binary);
    file << line << "\n";
}

struct Target {
    QString service;
    QString path;
};

// The program and object path of the window with this title; empty when none.
Target FindWindow(QDBusConnection& bus, const QString& title) {
    const QStringList names = bus.interface()->registeredServiceNames().value();
    for (const QString& name : names) {
        if (!name.startsWith(kServicePrefix)) continue;
        const QDBusMessage reply =
            bus.call(QDBusMessage::createMethodCall(name, kRootPath, QStringLiteral("org.zelk.Windows"), QStringLiteral("List")));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 4) continue;
        const auto handles = qdbus_cast<QList<qulonglong>>(reply.arguments()[0]);
        const auto titles = qdbus_cast<QStringList>(reply.arguments()[2]);
        for (qsizetype i = 0; i < handles.size() && i < titles.size(); ++i) {
            if (titles[i] == title) return {name, kRootPath + QStringLiteral("/w") + QString::number(handles[i], 16)};
        }
    }
    return {};
}

QDBusMessage CopyData(const Target& target, qulonglong tag, qsizetype size) {
    QDBusMessage call = QDBusMessage::createMethodCall(target.service, target.path, kWindowInterface, QStringLiteral("CopyData"));
    call << QVariant::fromValue<qulonglong>(0) << QVariant::fromValue<qulonglong>(tag) << QByteArray(size, 'Z');
    return call;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString title;
    std::string record;
    int burst = 0;
    qsizetype size = 0;
    QString go;
    QList<qsizetype> asks;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == "--title") title = args[i + 1];
        else if (args[i] == "--record") record = args[i + 1].toStdString();
        else if (args[i] == "--burst") burst = args[i + 1].toInt();
        else if (args[i] == "--size") size = args[i + 1].toLongLong();
        else if (args[i] == "--go") go = args[i + 1];
        else if (args[i] == "--ask") asks << args[i + 1].toLongLong();
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    Target target;
    for (int tries = 0; tries < 200 && target.service.isEmpty(); ++tries) {
        target = FindWindow(bus, title);
        if (target.service.isEmpty()) QThread::msleep(50);
    }
    if (target.service.isEmpty()) return 1;
    Record(record, "found");
    if (burst > 0) {
        // No answer is waited for: the calls are on the wire as fast as the bus takes them.
        for (int i = 0; i < burst; ++i) bus.send(CopyData(target, 7, size));
        // The bus daemon answers in order, so once it answers this it holds the whole burst.
        bus.interface()->isServiceRegistered(target.service);
        Record(record, "flooded " + std::to_string(burst));
    }
    if (!go.isEmpty()) {
        while (!QFile::exists(go)) QThread::msleep(20);
    }
    for (qsizetype bytes : asks) {
        const QDBusMessage reply = bus.call(CopyData(target, 8, bytes), QDBus::Block, platform::kSendTimeoutMs);
        const bool answered = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
        Record(record, "answer " + std::to_string(bytes) + " " +
                           (answered ? std::to_string(reply.arguments().at(0).toLongLong()) : std::string("none")));
    }
    return 0;
}
