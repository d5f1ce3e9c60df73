#pragma once

// The programs' way to the rig daemon without ever holding up a window: each
// exchange runs on a worker thread of the link's own (with one session, so
// the connection stays from one exchange to the next), and its outcome comes
// back on the window's thread, from a timer of that window that ticks only
// while an exchange is under way. One exchange runs at a time; a tune asked
// for while another waits to start takes its place (the radio goes where the
// user clicked last).

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>

#include "peers/rig/rig_session.h"
#include "platform/forms.h"
#include "platform/tcp_stream.h"

namespace peers::rig {

// How often the window's timer looks for a finished exchange.
inline constexpr int kDeliveryIntervalMs = 50;

class RigLink {
public:
    using TuneDone = std::function<void(const std::optional<Failure>&)>;
    using ReadDone = std::function<void(const std::variant<Reading, Failure>&)>;

    // `delivery` is a timer of the window the outcomes go to; the link takes
    // its tick handler and runs it only while it has work.
    RigLink(platform::TcpConnector& tcp, platform::Timer& delivery);
    // Ends the exchange under way early and waits for the worker.
    ~RigLink();
    RigLink(const RigLink&) = delete;
    RigLink& operator=(const RigLink&) = delete;

    // Called on the window's thread, like the handlers they run.
    // Sets the frequency (and the mode, when given); `done` runs on the
    // window's thread with the failure, or nullopt when the radio is set.
    void Tune(const Endpoint& endpoint, long long hz, std::optional<std::string> mode, TuneDone done);
    // Reads the frequency and the mode.
    void Read(const Endpoint& endpoint, ReadDone done);

    // True while an exchange waits, runs, or has an outcome not yet handed over.
    bool Busy() const;
    // Hands over the outcomes of finished exchanges (the timer's tick).
    void DeliverFinished();

private:
    struct Job {
        bool tune = false;
        Endpoint endpoint;
        long long hz = 0;
        std::optional<std::string> mode;
        TuneDone tuneDone;
        ReadDone readDone;
    };
    struct Outcome {
        Job job;
        std::optional<Failure> tuned;
        std::variant<Reading, Failure> read;
    };
    void Submit(Job job);
    void Work();

    RigSession session_;  // the worker's own
    platform::Timer& delivery_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> waiting_;
    bool running_ = false;
    std::deque<Outcome> finished_;
    std::atomic<bool> stop_{false};
    std::thread worker_;
};

}  // namespace peers::rig
