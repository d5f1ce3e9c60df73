/*
 * Gives the tests their one QApplication and runs its event loop in bounded steps.
 */
#include "qt_test_support.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

#include "platform/qt/shell.h"

namespace qt_test {

bool HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}

void EnsureApplication() {
    if (QApplication::instance() != nullptr) return;
    // Qt reads this variable while QApplication is constructed, so it is set first. Without a
    // display, offscreen replaces any value; with one, an existing choice is kept.
    if (!HasDisplay()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    else if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "xcb", 1);
    platform::qt::QtShell::PrepareEnvironment();
    // QApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "qt_shell_test";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);  // lives as long as the process
}

bool WaitUntil(const std::function<bool()>& done, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    QTimer wake;
    wake.start(20);  // the loop wakes to look again even when nothing happens
    while (!done()) {
        if (clock.elapsed() > timeoutMs) return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void Settle() {
    // Several rounds let events posted by the handlers of one round run in the next.
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QAction* ActionTitled(QWidget* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

}  // namespace qt_test
