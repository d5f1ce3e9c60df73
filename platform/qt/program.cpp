/*
 * Builds the Qt and POSIX facilities as locals, then hands them to the program together with a
 * callback that runs the event loop. The program's return value is passed back. The locals die in
 * reverse order on return, so nothing may use them afterwards.
 */
#include "platform/program.h"

#include <QApplication>

#include "platform/posix/credential_store.h"
#include "platform/posix/environment.h"
#include "platform/posix/http_client.h"
#include "platform/posix/media_control.h"
#include "platform/posix/system_facts.h"
#include "platform/posix/tcp_stream.h"
#include "platform/qt/clipboard.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/http_client_wait.h"
#include "platform/qt/shell.h"
#include "platform/qt/window_services.h"

namespace platform {

int RunProgram(ProgramArguments arguments, const ProgramIdentity& identity, const Program& program) {
    // Must precede QApplication, which reads the shared-context attribute and GL variable as it is
    // constructed.
    qt::QtShell::PrepareEnvironment();
    QApplication application(arguments.argc, arguments.argv);
    // Removes the GL variable if it was set above, so programs started later do not inherit it.
    qt::QtShell::ApplicationMade();
    // Before the shell, which tells it about its windows until the end.
    qt::QtWindowServices windows;
    windows.SetWindowClass(std::u16string(identity.windowClass));
    qt::QtShell shell;
    shell.CloseOnTerminationSignals();
    qt::QtDialogs dialogs(shell);
    qt::QtClipboard clipboard;
    // After QApplication, which takes its own switches out of argv.
    posix::PosixEnvironment environment(arguments.argc, arguments.argv);
    posix::SecretServiceStore credentials;
    windows.Attach(shell);
    posix::PosixMediaControl media(posix::PosixMediaControl::OptionsFromEnvironment());
    qt::QtWindowWait httpWait(shell);
    posix::CurlHttpClient http(httpWait);
    posix::PosixSystemFacts facts;
    posix::PosixTcpConnector tcp;
    const Platform facilities{shell, dialogs, environment, clipboard, windows, media, credentials, http, tcp, facts};
    // Run returns 0 at once while no form exists, so the program must create one first.
    return program(facilities, [&shell] { return shell.Run(); });
}

}  // namespace platform
