#pragma once

// The program's environment on Windows: its folder and command line, the
// single-instance mutexes, starting programs and opening documents.

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.h"

namespace platform::win32 {

class Win32Environment : public Environment {
public:
    Win32Environment() = default;
    ~Win32Environment() override;
    Win32Environment(const Win32Environment&) = delete;
    Win32Environment& operator=(const Win32Environment&) = delete;

    std::u16string ProgramFolder() override;
    std::u16string CommandLine() override;
    bool AnotherInstanceRunning(std::u16string_view instanceName) override;
    bool StartProgram(std::u16string_view executable, std::u16string_view arguments, ProgramWindow window) override;
    bool OpenDocument(std::u16string_view path, WindowHandle owner, std::u16string_view workingFolder) override;
    bool OpenHelp(std::u16string_view helpFile, int context) override;

private:
    std::vector<HANDLE> instanceMutexes_;
};

// The argument text of a command line: what follows the program name
// (quoted or not) and the blanks after it.
std::u16string ArgumentsOf(std::u16string_view commandLine);
// The command line CreateProcessW gets: the quoted program, a blank, the arguments.
std::u16string ProcessCommandLine(std::u16string_view executable, std::u16string_view arguments);

}  // namespace platform::win32
