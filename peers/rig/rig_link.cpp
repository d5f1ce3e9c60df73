/*
 * Carries radio exchanges from the window's thread to one worker thread and their outcomes back. A
 * job goes through waiting_ to Work, which runs it on session_ without holding the lock, and its
 * outcome goes through finished_ to DeliverFinished on the timer's tick. mutex_ guards both queues
 * and running_, while stop_ is atomic because an exchange under way polls it without the lock.
 */
#include "peers/rig/rig_link.h"

#include <algorithm>

namespace peers::rig {

RigLink::RigLink(platform::TcpConnector& tcp, platform::Timer& delivery) : session_(tcp), delivery_(delivery) {
    delivery_.onTimer = [this] { DeliverFinished(); };
}

RigLink::~RigLink() {
    {
        // Under the lock, so that the worker cannot miss the wake-up between testing stop_ and
        // going to sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
        waiting_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    // The handler captures this, so it must not outlive the link.
    delivery_.onTimer = nullptr;
    delivery_.SetInterval(0);
}

void RigLink::Tune(const Endpoint& endpoint, long long hz, std::optional<std::string> mode, TuneDone done) {
    Submit(Job{true, endpoint, hz, std::move(mode), std::move(done), nullptr});
}

void RigLink::Read(const Endpoint& endpoint, ReadDone done) { Submit(Job{false, endpoint, 0, std::nullopt, nullptr, std::move(done)}); }

// A waiting tune that is replaced goes together with its handler, which then never runs. Reads
// keep their place in the queue.
void RigLink::Submit(Job job) {
    {
        std::lock_guard lock(mutex_);
        // The newest tune wins over one that has not started yet.
        if (job.tune) std::erase_if(waiting_, [](const Job& queued) { return queued.tune; });
        waiting_.push_back(std::move(job));
        if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    }
    wake_.notify_one();
    if (delivery_.Interval() != kDeliveryIntervalMs) delivery_.SetInterval(kDeliveryIntervalMs);
}

bool RigLink::Busy() const {
    std::lock_guard lock(mutex_);
    return running_ || !waiting_.empty() || !finished_.empty();
}

void RigLink::DeliverFinished() {
    std::deque<Outcome> outcomes;
    bool idle = false;
    {
        std::lock_guard lock(mutex_);
        outcomes.swap(finished_);
        idle = !running_ && waiting_.empty();
    }
    // Stopped before the handlers run: one that submits a new job starts the timer again, and
    // stopping it afterwards would leave that job's outcome undelivered.
    if (idle) delivery_.SetInterval(0);
    // Without the lock: a handler may ask for the next exchange.
    for (Outcome& outcome : outcomes) {
        if (outcome.job.tune) {
            if (outcome.job.tuneDone) outcome.job.tuneDone(outcome.tuned);
        } else if (outcome.job.readDone) {
            outcome.job.readDone(outcome.read);
        }
    }
}

void RigLink::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !waiting_.empty(); });
        if (stop_) return;
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        running_ = true;
        lock.unlock();
        // The Failure is only a placeholder; job.tune decides which of the two results is handed
        // over.
        Outcome outcome{std::move(job), std::nullopt, Failure{}};
        if (outcome.job.tune) {
            outcome.tuned = session_.Tune(outcome.job.endpoint, outcome.job.hz, outcome.job.mode, &stop_);
        } else {
            outcome.read = session_.Read(outcome.job.endpoint, &stop_);
        }
        lock.lock();
        // Changed under the same lock as finished_, so Busy sees no gap between running and
        // finished.
        running_ = false;
        finished_.push_back(std::move(outcome));
    }
}

}  // namespace peers::rig
