#pragma once

// The headless event loop: work that a real toolkit would deliver later
// (page loads, posted messages, typed-in keystrokes) waits here until the
// shell lets pending events run.

#include <cstddef>
#include <deque>
#include <functional>

namespace platform::headless {

class EventQueue {
public:
    void Post(std::function<void()> task) { tasks_.push_back(std::move(task)); }
    // Runs the tasks in order, also those they post, until none is left or
    // `limit` have run (a task that posts itself for ever cannot hang a
    // test); returns how many ran.
    std::size_t RunPending(std::size_t limit = 10000);
    bool Empty() const { return tasks_.empty(); }
    std::size_t Size() const { return tasks_.size(); }
    void Clear() { tasks_.clear(); }

private:
    std::deque<std::function<void()>> tasks_;
};

}  // namespace platform::headless
