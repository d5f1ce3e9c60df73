#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace standin_test {

// The real orvane-standin, started as its own process for one test and ended
// with SIGTERM by the destructor.
class StandinProcess {
 public:
  // Starts the server with the arguments and extra "NAME=value" environment
  // entries, and reads the base address from its first line of output.
  StandinProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment);
  ~StandinProcess();
  StandinProcess(const StandinProcess&) = delete;
  StandinProcess& operator=(const StandinProcess&) = delete;

  // Empty when the server did not start or printed no address.
  const std::string& BaseAddress() const { return base_; }
  // The port of the base address; 0 when there is none.
  int Port() const;

  // Sends SIGTERM and waits; the exit status, or nothing when the process did
  // not end by itself (it is then killed).
  std::optional<int> Terminate();

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  std::string base_;
};

}  // namespace standin_test
