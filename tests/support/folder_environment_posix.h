#pragma once

// The system's environment, but with the program folder (and command line)
// of the test's own, so a whole program on the Qt shell reads and writes its
// settings in the test's folder.

#include <string>
#include <utility>

#include "platform/posix/environment.h"

namespace test_support {

class FolderEnvironment : public platform::posix::PosixEnvironment {
public:
    explicit FolderEnvironment(std::u16string folder, std::u16string commandLine = {})
        : PosixEnvironment(0, nullptr), folder_(std::move(folder)), commandLine_(std::move(commandLine)) {}
    std::u16string ProgramFolder() override { return folder_; }
    std::u16string CommandLine() override { return commandLine_; }

private:
    std::u16string folder_;
    std::u16string commandLine_;
};

}  // namespace test_support
