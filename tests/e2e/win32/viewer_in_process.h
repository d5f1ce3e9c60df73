#pragma once

// A program run inside a Wine test on the real Win32 facilities, with the
// program's folder and command line the test's own.

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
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

namespace e2e_win32 {

// The system's environment with the test's program folder and command line;
// the arguments of every program it starts are kept.
struct FolderEnvironment : platform::win32::Win32Environment {
    std::u16string folder;
    std::u16string commandLine;
    std::vector<std::u16string> startedArguments;
    std::u16string ProgramFolder() override { return folder; }
    std::u16string CommandLine() override { return commandLine; }
    bool StartProgram(std::u16string_view executable, std::u16string_view arguments, platform::ProgramWindow window) override {
        startedArguments.emplace_back(arguments);
        return Win32Environment::StartProgram(executable, arguments, window);
    }
};

// Every Win32 facility, the environment a FolderEnvironment.
struct Win32Facilities {
    explicit Win32Facilities(std::u16string_view windowClass) : shell(platform::win32::ToWide(windowClass)) {}
    platform::Platform Bundle() { return {shell, dialogs, environment, clipboard, windows, media, credentials, http, tcp, facts}; }

    platform::win32::Win32Shell shell;
    platform::win32::Win32Dialogs dialogs{shell};
    FolderEnvironment environment;
    platform::win32::Win32Clipboard clipboard{shell};
    platform::win32::Win32WindowServices windows;
    platform::win32::Win32MediaControl media;
    platform::win32::CredentialManagerStore credentials;
    platform::win32::WinHttpClient http;
    platform::win32::Win32SystemFacts facts;
    platform::win32::WinsockTcpConnector tcp;
};

// The test program's own folder, where the build puts the programs it starts.
inline std::wstring ThisFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L'\\'));
}

}  // namespace e2e_win32
