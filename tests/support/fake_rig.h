#pragma once

// A rig daemon of the test's own on a loopback port, for the faults the real
// one does not make: it takes connections and reads their lines, and then
// never answers, answers every line with an error, or answers only once the
// test releases it, or drops a fresh connection unanswered (as the real one
// now and then does with connections that follow each other closely). Linux
// and Windows alike.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test_support {

class FakeRig {
public:
    enum class Manner {
        Silent,   // reads, never answers
        Refuses,  // "RPRT -1" to every line
        Holds,    // "RPRT 0" to every line, but only after Release()
        DropsFirst,  // closes its first connection at its first line, unanswered; "RPRT 0" on the others
    };
    explicit FakeRig(Manner manner);
    ~FakeRig();
    FakeRig(const FakeRig&) = delete;
    FakeRig& operator=(const FakeRig&) = delete;

    // 0 when no port could be had.
    int Port() const { return port_; }
    // The lines received so far, without their line ends.
    std::vector<std::string> Lines() const;
    // The connections taken so far.
    int Connections() const;
    // Waits until `count` lines have come; false when they did not within `limit`.
    bool AwaitLines(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    // A holding daemon answers what it holds and what comes later.
    void Release();

private:
    void Serve();

    Manner manner_;
    long long listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<std::string> lines_;
    int connections_ = 0;
    bool released_ = false;
    std::thread server_;
};

}  // namespace test_support
