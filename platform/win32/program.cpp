/*
 * Creates the Windows facilities as locals, bundles them into a Platform and hands that to the
 * program with a function that runs the message loop. The shell is created first because the
 * dialogs, clipboard and window services are built on it; being first, it is also destroyed last.
 */
#include "platform/program.h"

#include "platform/win32/clipboard.h"
#include "platform/win32/credential_store.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/environment.h"
#include "platform/win32/http_client.h"
#include "platform/win32/media_control.h"
#include "platform/win32/shell.h"
#include "platform/win32/system_facts.h"
#include "platform/win32/tcp_stream.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_services.h"

namespace platform {

int RunProgram(ProgramArguments, const ProgramIdentity& identity, const Program& program) {
    // The command line comes from the system (UTF-16), not from argv.
    win32::Win32Shell shell(win32::ToWide(identity.windowClass));
    win32::Win32Dialogs dialogs(shell);
    win32::Win32Environment environment;
    win32::Win32Clipboard clipboard(shell);
    win32::Win32WindowServices windows(shell);
    win32::Win32MediaControl media;
    win32::CredentialManagerStore credentials;
    win32::WinHttpClient http;
    win32::Win32SystemFacts facts;
    win32::WinsockTcpConnector tcp;
    const Platform facilities{shell, dialogs, environment, clipboard, windows, media, credentials, http, tcp, facts};
    // The program decides when the loop runs, and its result, not the loop's, is what RunProgram
    // returns.
    return program(facilities, [&shell] { return shell.Run(); });
}

}  // namespace platform
