#pragma once

// What the tests of programs that meet on the session bus share: a private
// bus for each test program, and real child processes started and ended by
// their process id.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bus_test {

// Call first in main(): re-runs this test program inside its own
// dbus-run-session (a private session bus that ends with it), so parallel
// tests never see each other's windows and no desktop bus is needed.
void RunInPrivateSessionBus(int argc, char** argv);

// A program started for one test, ended (SIGTERM, then SIGKILL) by the
// destructor unless it ended before.
class ChildProcess {
public:
    // Starts `program` with the arguments; its output goes to `outputFile`
    // when given (else it is inherited).
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments, const std::string& outputFile = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // Waits for the end; its exit code, nullopt when it did not end in time
    // (or ended by a signal).
    std::optional<int> WaitForExit(std::chrono::milliseconds limit);
    // SIGTERM, then SIGKILL after `grace`; the exit code when it ended by itself.
    std::optional<int> Terminate(std::chrono::milliseconds grace = std::chrono::seconds(5));

private:
    pid_t pid_ = -1;
    bool ended_ = false;
};

// The whole text of a file; empty when it cannot be read.
std::string ReadFile(const std::string& path);

}  // namespace bus_test
