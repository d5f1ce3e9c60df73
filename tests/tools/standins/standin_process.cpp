/*
 * Runs a server program as a child process with its standard output on a pipe, and takes the first
 * line it prints as its base address. The constructor does the start and waits for that line; a
 * failure on the way throws nothing and leaves the address empty. Terminate ends the child,
 * collects its exit status and closes the pipe. The destructor calls it as well, so a test calls
 * it itself only when it wants the status.
 */
#include "standin_process.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace standin_test {
namespace {

// Guards against a server that never answers; far longer than any start.
constexpr int kStartLimitMs = 20000;
constexpr int kStopLimitMs = 20000;

}  // namespace

StandinProcess::StandinProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);

  std::vector<std::string> args = {ORVANE_STANDIN_PATH};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    // Inherited entries with this prefix (15 characters) are dropped, so the server sees only
    // those the test passes in.
    if (std::strncmp(*e, "ORVANE_STANDIN_", 15) != 0) env.emplace_back(*e);
  }
  env.insert(env.end(), environment.begin(), environment.end());
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);

  const int spawned = posix_spawn(&pid_, args[0].c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // While the parent held a write end, read would not report end of file for a child that exits
  // without a line.
  close(pipeEnds[1]);
  output_ = pipeEnds[0];
  if (spawned != 0) {
    pid_ = -1;
    return;
  }

  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartLimitMs);
  while (line.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd p{output_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) return;
    char buffer[256];
    const ssize_t n = read(output_, buffer, sizeof buffer);
    if (n <= 0) return;
    line.append(buffer, static_cast<std::size_t>(n));
  }
  base_ = line.substr(0, line.find('\n'));
}

int StandinProcess::Port() const {
  // The last colon counts, because a scheme such as "http:" has one too.
  const std::size_t colon = base_.rfind(':');
  return colon == std::string::npos ? 0 : std::atoi(base_.c_str() + colon + 1);
}

std::optional<int> StandinProcess::Terminate() {
  if (pid_ <= 0) return std::nullopt;
  kill(pid_, SIGTERM);
  std::optional<int> result;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStopLimitMs);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // An end by a signal gives -1; the result stays empty only when SIGKILL below was needed.
      if (WIFEXITED(status)) result = WEXITSTATUS(status);
      else result = -1;
      // Once reaped, the pid may be reused, so a later call must not signal it.
      pid_ = -1;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  if (output_ >= 0) {
    close(output_);
    output_ = -1;
  }
  return result;
}

StandinProcess::~StandinProcess() { Terminate(); }

}  // namespace standin_test
