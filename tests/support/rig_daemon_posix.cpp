/*
 * Starts a real rigctld as a child process, talks to it through rigctl runs, and stops, continues
 * or kills it by signals. The constructor looks for a free port, spawns the daemon there and keeps
 * its process id and port only once a connection succeeds. Rigctl() collects a child's output
 * through a pipe, and Frequency() and Mode() take the first line of it. The destructor ends and
 * reaps a daemon that is still held.
 */
#include "tests/support/rig_daemon.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

extern char** environ;

namespace test_support {
namespace {

// A loopback port nothing listens on just now.
int FreePort() {
    // Binding to port 0 makes the system choose. The socket is closed again before returning, so
    // the port is free for the daemon but not reserved.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    if (s >= 0) close(s);
    return port;
}

// Tells whether something listens on the port by making a real connection and closing it at once.
bool Accepts(int port) {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected = s >= 0 && connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (s >= 0) close(s);
    return connected;
}

// Starts a program found through PATH with this process's environment, and gives -1 on failure. A
// negative `outputFd` leaves the child's output where it is.
pid_t Spawn(const std::vector<std::string>& command, int outputFd) {
    std::vector<char*> argv;
    // The pointers lead into the strings of `command`, which must outlive the spawn call; the list
    // has to end in a null pointer.
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outputFd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, outputFd, STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, outputFd);
    }
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace

RigDaemon::RigDaemon() {
    // A port can be taken between the look and the start: then try another.
    for (int attempt = 0; attempt < 5 && port_ == 0; ++attempt) {
        const int port = FreePort();
        const pid_t pid = Spawn({"rigctld", "-m", "1", "-T", "127.0.0.1", "-t", std::to_string(port)}, -1);
        if (pid <= 0) return;
        // Up to 500 tries 20 ms apart, so about 10 seconds for the daemon to begin listening.
        for (int wait = 0; wait < 500; ++wait) {
            if (Accepts(port)) {
                pid_ = pid;
                port_ = port;
                break;
            }
            int status = 0;
            // A daemon that has already exited will never listen, so the wait ends early.
            if (waitpid(pid, &status, WNOHANG) == pid) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (port_ == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
}

RigDaemon::~RigDaemon() {
    if (pid_ <= 0) return;
    // A paused process would not act on SIGTERM until continued, so SIGCONT goes first.
    kill(static_cast<pid_t>(pid_), SIGCONT);
    kill(static_cast<pid_t>(pid_), SIGTERM);
    // Allows about 2 seconds (100 times 20 ms) for a normal exit before SIGKILL, which cannot be
    // ignored.
    for (int wait = 0; wait < 100; ++wait) {
        if (waitpid(static_cast<pid_t>(pid_), nullptr, WNOHANG) == pid_) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(static_cast<pid_t>(pid_), SIGKILL);
    waitpid(static_cast<pid_t>(pid_), nullptr, 0);
}

std::vector<std::string> RigDaemon::Rigctl(const std::vector<std::string>& arguments) const {
    int pipeFds[2];
    if (port_ == 0 || pipe(pipeFds) != 0) return {};
    std::vector<std::string> command{"rigctl", "-m", "2", "-r", "127.0.0.1:" + std::to_string(port_)};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const pid_t pid = Spawn(command, pipeFds[1]);
    // The parent must give up its own write end, or the read loop below would never see the end of
    // the output.
    close(pipeFds[1]);
    std::string output;
    char buffer[512];
    // Reading comes before waitpid: a child blocked on a full pipe would never exit.
    for (ssize_t got; (got = read(pipeFds[0], buffer, sizeof buffer)) > 0;) output.append(buffer, static_cast<std::size_t>(got));
    close(pipeFds[0]);
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        // Output without a final line end still gives its last line: "a\nb" becomes "a" and "b".
        if (end == std::string::npos) end = output.size();
        lines.push_back(output.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string RigDaemon::Frequency() const {
    const std::vector<std::string> lines = Rigctl({"f"});
    return lines.empty() ? std::string() : lines.front();
}

std::string RigDaemon::Mode() const {
    const std::vector<std::string> lines = Rigctl({"m"});
    return lines.empty() ? std::string() : lines.front();
}

bool RigDaemon::Connected() const {
    // Lines of /proc/net/tcp: "sl local rem st …", addresses as HEXIP:HEXPORT,
    // state 01 for an established connection.
    char remote[32];
    std::snprintf(remote, sizeof remote, "0100007F:%04X", port_);
    std::ifstream table("/proc/net/tcp");
    std::string line;
    while (std::getline(table, line)) {
        char local[64] = {}, far[64] = {}, state[8] = {};
        if (std::sscanf(line.c_str(), " %*s %63s %63s %7s", local, far, state) == 3 && std::string(far) == remote &&
            std::string(state) == "01") {
            return true;
        }
    }
    return false;
}

void RigDaemon::Pause() {
    if (pid_ > 0) kill(static_cast<pid_t>(pid_), SIGSTOP);
}

void RigDaemon::Resume() {
    if (pid_ > 0) kill(static_cast<pid_t>(pid_), SIGCONT);
}

void RigDaemon::Kill() {
    if (pid_ <= 0) return;
    kill(static_cast<pid_t>(pid_), SIGKILL);
    waitpid(static_cast<pid_t>(pid_), nullptr, 0);
    // With the id cleared, the destructor and later signals leave the reaped process alone; port_
    // keeps its value.
    pid_ = -1;
}

}  // namespace test_support
