/*
 * Runs a program on Qt with five facilities and returns its exit code, with window messages
 * passing from the shell to the local window services.
 */
#include "platform/qt/qt_program.h"

#include <QApplication>

#include "platform/posix/local_window_services.h"
#include "platform/posix/posix_environment.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_shell.h"

namespace platform::qt {

int RunOnQtShell(int argc, char** argv, const Program& program) {
    QtShell::PrepareEnvironment();
    QApplication application(argc, argv);
    QtShell shell;
    shell.CloseOnTerminationSignals();
    QtDialogs dialogs(shell);
    QtClipboard clipboard;
    // After QApplication, which takes its own switches out of argv.
    posix::PosixEnvironment environment(argc, argv);
    posix::LocalWindowServices windows;
    // The shell drops wheel turns while it has no sink; with one, each goes out as the form's
    // window handle and a message holding the delta, usually 120 for one notch.
    shell.SetMessageSink([&windows](WindowHandle window, const WindowMessage& message) { return windows.Deliver(window, message); });
    const Platform facilities{shell, dialogs, environment, clipboard, windows};
    return program(facilities, [&shell] { return shell.Run(); });
}

}  // namespace platform::qt
