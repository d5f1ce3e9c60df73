#pragma once

// The real rig daemon of the radio library's utilities, `rigctld -m 1` (its
// dummy radio remembers what it is set to and answers reads), read back and
// preset with `rigctl -m 2` as a user would. On Linux each test starts its
// own on a free loopback port and ends it by its process id; under Wine the
// CTest fixture tests/peers/rig/rig-daemon-fixture starts one Linux daemon
// for the test program (its port in the file RIG_DAEMON_PORT_FILE names),
// and rigctl runs as the Linux program it is.

#include <string>
#include <vector>

namespace test_support {

class RigDaemon {
public:
    RigDaemon();
    ~RigDaemon();
    RigDaemon(const RigDaemon&) = delete;
    RigDaemon& operator=(const RigDaemon&) = delete;

    // 0 when the daemon could not be started (rigctld missing).
    int Port() const { return port_; }

    // What `rigctl -m 2 -r 127.0.0.1:PORT` prints for these arguments, one
    // entry a line; empty when it failed.
    std::vector<std::string> Rigctl(const std::vector<std::string>& arguments) const;
    // The radio's frequency in Hz as text ("f"), and its mode ("m", first line).
    std::string Frequency() const;
    std::string Mode() const;

#ifndef _WIN32
    // SIGSTOP: the system still completes connections to its port, and
    // nothing answers them.
    void Pause();
    // SIGCONT: it answers again.
    void Resume();
    // SIGKILL, waited for: its connections are reset.
    void Kill();
    // True once a connection to the daemon's port stands (its client side
    // in the system's table of connections).
    bool Connected() const;
#endif

private:
    long pid_ = -1;
    int port_ = 0;
};

}  // namespace test_support
