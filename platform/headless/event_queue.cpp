/*
 * Drains the queue from the front, one task at a time.
 */
#include "platform/headless/event_queue.h"

namespace platform::headless {

std::size_t EventQueue::RunPending(std::size_t limit) {
    std::size_t ran = 0;
    while (!tasks_.empty() && ran < limit) {
        // Moved out and popped first, so the task can post or clear while it runs.
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        ++ran;
        task();
    }
    return ran;
}

}  // namespace platform::headless
