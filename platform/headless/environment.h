#pragma once

// The program environment in memory: a test sets the folder, command line
// and other running instances, and reads which programs, documents and help
// files were started.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/environment.h"

namespace platform::headless {

class HeadlessEnvironment : public Environment {
public:
    struct StartedProgram {
        std::u16string executable;
        std::u16string arguments;
        ProgramWindow window = ProgramWindow::NormalFocus;
    };
    struct OpenedDocument {
        std::u16string path;
        WindowHandle owner = 0;
        std::u16string workingFolder;
    };
    struct HelpRequest {
        std::u16string file;
        int context = 0;
    };

    std::u16string programFolder;
    std::u16string commandLine;
    // Instance names held on this machine: set by a test for another
    // process, and taken by the first AnotherInstanceRunning call.
    std::set<std::u16string, std::less<>> runningInstances;
    // False: starting programs and opening documents fail.
    bool startSucceeds = true;
    // Runs when a program starts, so a test can bring up its window.
    std::function<void(const StartedProgram&)> onStart;

    const std::vector<StartedProgram>& Started() const { return started_; }
    const std::vector<OpenedDocument>& OpenedDocuments() const { return documents_; }
    const std::vector<HelpRequest>& HelpRequests() const { return helps_; }

    std::u16string ProgramFolder() override { return programFolder; }
    std::u16string CommandLine() override { return commandLine; }
    bool AnotherInstanceRunning(std::u16string_view instanceName) override;
    bool StartProgram(std::u16string_view executable, std::u16string_view arguments, ProgramWindow window) override;
    bool OpenDocument(std::u16string_view path, WindowHandle owner, std::u16string_view workingFolder) override;
    bool OpenHelp(std::u16string_view helpFile, int context) override;

private:
    std::vector<StartedProgram> started_;
    std::vector<OpenedDocument> documents_;
    std::vector<HelpRequest> helps_;
};

}  // namespace platform::headless
