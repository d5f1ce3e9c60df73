/*
 * Answers a program's questions about its own process (folder, arguments, whether another instance
 * runs) and starts programs, documents and help through Win32. Texts are turned into wide strings
 * on the way to the system, and a refusal by the system comes back as false or as an empty text.
 * The methods do not depend on each other; the state they keep is the list of instance mutexes,
 * filled by AnotherInstanceRunning and closed by the destructor.
 */
#include <windows.h>
#include <shellapi.h>

#include <string>

#include "platform/win32/environment.h"
#include "platform/win32/wide_text.h"

namespace platform::win32 {

namespace {

int ShowCommand(ProgramWindow window) {
    switch (window) {
    case ProgramWindow::Hidden: return SW_HIDE;
    case ProgramWindow::NormalFocus: return SW_SHOWNORMAL;
    case ProgramWindow::MinimizedFocus: return SW_SHOWMINIMIZED;
    case ProgramWindow::MaximizedFocus: return SW_SHOWMAXIMIZED;
    case ProgramWindow::NormalNoFocus: return SW_SHOWNOACTIVATE;
    case ProgramWindow::MinimizedNoFocus: return SW_SHOWMINNOACTIVE;
    }
    return SW_SHOWNORMAL;
}

// GetModuleFileNameW cuts a path that does not fit and returns the buffer size, so a length equal
// to the size means asking again: 260 characters, then 520, then 1040. Zero is a failure and gives
// an empty path.
std::wstring ModulePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);  // a long path: ask again with more room
    }
}

}  // namespace

// A quoted program name ends at the next quote, an unquoted one at the first blank or tab: "C:\My
// App\a.exe" /x 1 gives /x 1. An opening quote without a partner makes the whole line the program
// name, so the arguments are empty.
std::u16string ArgumentsOf(std::u16string_view commandLine) {
    std::size_t at = 0;
    if (!commandLine.empty() && commandLine[0] == u'"') {
        const std::size_t close = commandLine.find(u'"', 1);
        at = close == std::u16string_view::npos ? commandLine.size() : close + 1;
    } else {
        while (at < commandLine.size() && commandLine[at] != u' ' && commandLine[at] != u'\t') ++at;
    }
    while (at < commandLine.size() && (commandLine[at] == u' ' || commandLine[at] == u'\t')) ++at;
    return std::u16string(commandLine.substr(at));
}

std::u16string ProcessCommandLine(std::u16string_view executable, std::u16string_view arguments) {
    std::u16string line = u"\"";
    line += executable;
    line += u"\"";
    if (!arguments.empty()) {
        line += u" ";
        line += arguments;
    }
    return line;
}

Win32Environment::~Win32Environment() {
    for (HANDLE mutex : instanceMutexes_) CloseHandle(mutex);
}

// The folder comes without its closing backslash: C:\Apps\a.exe gives C:\Apps. It is empty when
// the path could not be read.
std::u16string Win32Environment::ProgramFolder() {
    const std::wstring path = ModulePath();
    const std::size_t slash = path.find_last_of(L"\\/");
    return FromWide(slash == std::wstring::npos ? std::wstring_view() : std::wstring_view(path).substr(0, slash));
}

std::u16string Win32Environment::CommandLine() { return ArgumentsOf(FromWide(GetCommandLineW())); }

bool Win32Environment::AnotherInstanceRunning(std::u16string_view instanceName) {
    // One name per user session; a backslash would name a namespace.
    std::wstring name = L"Local\\ZelkInstance_";
    for (char16_t ch : instanceName) name.push_back(ch == u'\\' ? L'_' : static_cast<wchar_t>(ch));
    // The mutex is not acquired; that its name exists is the whole signal. CreateMutexW also
    // succeeds for an existing name, so the last error has to be read before any other call can
    // change it.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    if (mutex == nullptr) return false;  // cannot tell: let this one run
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        // Keeping this handle would hold the name alive after the first instance has ended.
        CloseHandle(mutex);
        return true;
    }
    instanceMutexes_.push_back(mutex);  // held until the program ends
    return false;
}

bool Win32Environment::StartProgram(std::u16string_view executable, std::u16string_view arguments, ProgramWindow window) {
    if (executable.empty()) return false;
    const std::wstring application = ToWide(executable);
    // CreateProcessW may write into the command line, so it gets a buffer of its own that can be
    // changed.
    std::wstring commandLine = ToWide(ProcessCommandLine(executable, arguments));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(ShowCommand(window));
    PROCESS_INFORMATION process{};
    // The executable is named on its own, so a path with blanks is never split up.
    if (!CreateProcessW(application.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return false;
    }
    // The started program runs on without these handles. True means it was started, not that it
    // has finished.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool Win32Environment::OpenDocument(std::u16string_view path, WindowHandle owner, std::u16string_view workingFolder) {
    if (path.empty()) return false;
    const std::wstring file = ToWide(path);
    const std::wstring folder = ToWide(workingFolder);
    HWND ownerWindow = reinterpret_cast<HWND>(static_cast<UINT_PTR>(owner));
    const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(ownerWindow, L"open", file.c_str(), nullptr,
                                                                folder.empty() ? nullptr : folder.c_str(), SW_SHOWNORMAL));
    // ShellExecuteW reports success as a value above 32; the values up to 32 are error codes.
    return result > 32;
}

bool Win32Environment::OpenHelp(std::u16string_view helpFile, int context) {
    // The help viewer is not on every system: without it, nothing opens.
    using WinHelpFn = BOOL(WINAPI*)(HWND, LPCWSTR, UINT, ULONG_PTR);
    const auto winHelp = reinterpret_cast<WinHelpFn>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "WinHelpW")));
    if (winHelp == nullptr) return false;
    const std::wstring file = ToWide(helpFile);
    return winHelp(GetActiveWindow(), file.c_str(), HELP_CONTEXT, static_cast<ULONG_PTR>(context)) != FALSE;
}

}  // namespace platform::win32
