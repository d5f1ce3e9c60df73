/*
 * Restarts a test program under a private bus, and starts, awaits and ends child processes. The
 * restart replaces the process, and an environment variable that survives it lets the second pass
 * through main go on to the tests. For children, pid_ and ended_ guard each signal and wait: once
 * a child has been reaped its id may be given to another process.
 */
#include "session_bus.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace bus_test {

void RunInPrivateSessionBus(int argc, char** argv) {
    // The marker says this process already runs on the bus made for it.
    if (std::getenv("ZELK_TEST_PRIVATE_BUS") != nullptr) return;
    setenv("ZELK_TEST_PRIVATE_BUS", "1", 1);
    std::vector<char*> command = {const_cast<char*>("dbus-run-session"), const_cast<char*>("--")};
    for (int i = 0; i < argc; ++i) command.push_back(argv[i]);
    command.push_back(nullptr);
    // On success this does not return, so the lines below run only when the program could not be
    // started.
    execvp(command[0], command.data());
    std::perror("dbus-run-session (package dbus) could not be started");
    std::_Exit(127);
}

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments, const std::string& outputFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Standard error is duplicated after standard output has been opened, so both share one
        // file position and do not overwrite each other.
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    }
    // A test program may block signals (its test framework's threads); the child starts with none blocked.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    std::vector<std::string> args = {program};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // These pointers reach into args, which must not change until the spawn is done.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // posix_spawn does not search PATH. On failure pid_ is -1, which turns later waits and
    // Terminate into no-ops.
    if (posix_spawn(&pid_, program.c_str(), &actions, &attributes, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
}

ChildProcess::~ChildProcess() { Terminate(); }

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds limit) {
    if (pid_ <= 0 || ended_) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The child is polled at least once, even with a limit of zero.
    do {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            ended_ = true;
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

std::optional<int> ChildProcess::Terminate(std::chrono::milliseconds grace) {
    if (pid_ <= 0 || ended_) return std::nullopt;
    kill(pid_, SIGTERM);
    std::optional<int> code = WaitForExit(grace);
    // SIGKILL cannot be caught, so the blocking wait ends and leaves no zombie; code stays empty.
    if (!ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        ended_ = true;
    }
    return code;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace bus_test
