#pragma once

// The program's surroundings: its folder and command line, the
// single-instance test, and starting other programs, documents and help.

#include <string>
#include <string_view>

#include "platform/window_services.h"

namespace platform {

// Window state for a started program (the classic numbers).
enum class ProgramWindow { Hidden = 0, NormalFocus = 1, MinimizedFocus = 2, MaximizedFocus = 3, NormalNoFocus = 4, MinimizedNoFocus = 6 };

class Environment {
public:
    virtual ~Environment() = default;
    // The folder of the running executable, without a trailing separator.
    virtual std::u16string ProgramFolder() = 0;
    // The command-line text after the program name.
    virtual std::u16string CommandLine() = 0;
    // True when another instance of the program named `instanceName` already
    // runs; the first caller holds the name until it ends.
    virtual bool AnotherInstanceRunning(std::u16string_view instanceName) = 0;
    // Starts `executable` with the argument text. The executable is named
    // apart from the arguments, so a path with blanks is never guessed at.
    virtual bool StartProgram(std::u16string_view executable, std::u16string_view arguments, ProgramWindow window) = 0;
    // Opens a document with the shell's "open" verb (its associated program),
    // started in `workingFolder` (empty: ours), with `owner` as the window
    // that owns what the opening asks the user (0: none).
    virtual bool OpenDocument(std::u16string_view path, WindowHandle owner, std::u16string_view workingFolder) = 0;
    // Opens the help file at a context number.
    virtual bool OpenHelp(std::u16string_view helpFile, int context) = 0;
};

}  // namespace platform
