#pragma once

// The program's surroundings on Linux: the executable's folder, the command
// line, a single-instance lock in the user's runtime folder, and starting
// programs and documents without a shell in between.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.h"

namespace platform::posix {

// Splits an argument text the way a Windows program's start-up code does:
// blanks separate, double quotes group, a backslash before a quote makes it
// literal. Callers build one text for both systems.
std::vector<std::string> SplitArguments(std::u16string_view arguments);

// The folder that holds the lock files: $XDG_RUNTIME_DIR, or /tmp/zelk-UID
// (created 0700). Empty when neither is a private directory of this user.
std::string RuntimeFolder();

class PosixEnvironment : public Environment {
public:
    // `argv[0]` is the program; the rest make the command-line text.
    PosixEnvironment(int argc, char** argv);
    ~PosixEnvironment() override;
    PosixEnvironment(const PosixEnvironment&) = delete;
    PosixEnvironment& operator=(const PosixEnvironment&) = delete;

    std::u16string ProgramFolder() override;
    std::u16string CommandLine() override;
    bool AnotherInstanceRunning(std::u16string_view instanceName) override;
    bool StartProgram(std::u16string_view executable, std::u16string_view arguments, ProgramWindow window) override;
    bool OpenDocument(std::u16string_view path, WindowHandle owner, std::u16string_view workingFolder) override;
    bool OpenHelp(std::u16string_view helpFile, int context) override;

private:
    // `workingFolder` empty: the child works where we do.
    bool Spawn(const std::vector<std::string>& argv, const std::string& workingFolder = {});
    void ReapChildren();

    std::u16string commandLine_;
    std::map<std::string, int> locks_;  // instance name -> open, locked file
    std::vector<int> children_;         // started programs not yet reaped
};

}  // namespace platform::posix
