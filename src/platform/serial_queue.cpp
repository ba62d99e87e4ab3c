/*
 * Runs tasks in order on one worker thread, which takes each from the list under the lock and runs
 * it with the lock released, so a task may queue others.
 */
#include "platform/serial_queue.h"

#include <pthread.h>

namespace pelm {

SerialQueue::SerialQueue(std::string name) : name_(std::move(name)) {
    worker_ = std::thread([this] { run(); });
    // The kernel keeps 15 characters of a thread's name.
    pthread_setname_np(worker_.native_handle(), name_.substr(0, 15).c_str());
}

SerialQueue::~SerialQueue() {
    {
        const std::lock_guard guard(lock_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

void SerialQueue::async(std::function<void()> task) {
    {
        const std::lock_guard guard(lock_);
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
}

// Must not be called from a task of this queue: busy_ stays true until that task returns.
void SerialQueue::waitUntilIdle() {
    std::unique_lock guard(lock_);
    idle_.wait(guard, [this] { return tasks_.empty() && !busy_; });
}

void SerialQueue::run() {
    std::unique_lock guard(lock_);
    for (;;) {
        wake_.wait(guard, [this] { return stopping_ || !tasks_.empty(); });
        if (tasks_.empty()) break;  // stopping, and nothing is left
        auto task = std::move(tasks_.front());
        tasks_.pop_front();
        // Set before unlocking, so an empty list is not taken for idle while the last task runs.
        busy_ = true;
        guard.unlock();
        task();
        guard.lock();
        busy_ = false;
        if (tasks_.empty()) idle_.notify_all();
    }
    idle_.notify_all();
}

}  // namespace pelm
