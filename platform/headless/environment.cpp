/*
 * Takes the place of the operating system's launcher: accepted requests are stored in lists, in
 * the order they came, and nothing is really started. startSucceeds gates programs and documents
 * but not help, and a refused request leaves no record.
 */
#include "platform/headless/environment.h"

namespace platform::headless {

bool HeadlessEnvironment::AnotherInstanceRunning(std::u16string_view instanceName) {
    if (runningInstances.count(instanceName) != 0) return true;
    runningInstances.emplace(instanceName);  // held by this instance from now on
    return false;
}

bool HeadlessEnvironment::StartProgram(std::u16string_view executable, std::u16string_view arguments, ProgramWindow window) {
    if (!startSucceeds) return false;
    const StartedProgram program{std::u16string(executable), std::u16string(arguments), window};
    // Stored before the callback, so onStart already finds it in Started(). The callback gets the
    // local copy, which stays valid if it starts another program and the vector grows.
    started_.push_back(program);
    if (onStart) onStart(program);
    return true;
}

bool HeadlessEnvironment::OpenDocument(std::u16string_view path, WindowHandle owner, std::u16string_view workingFolder) {
    if (!startSucceeds) return false;
    documents_.push_back(OpenedDocument{std::u16string(path), owner, std::u16string(workingFolder)});
    return true;
}

bool HeadlessEnvironment::OpenHelp(std::u16string_view helpFile, int context) {
    helps_.push_back(HelpRequest{std::u16string(helpFile), context});
    return true;
}

}  // namespace platform::headless
