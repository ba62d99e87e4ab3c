#pragma once

// A serial queue: one worker thread that runs its tasks one after another, in the order given.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace pelm {

class SerialQueue {
  public:
    explicit SerialQueue(std::string name);
    // Runs what is queued, then ends the thread.
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const std::string& name() const { return name_; }
    void async(std::function<void()> task);
    // Blocks until every task queued so far has run.
    void waitUntilIdle();

  private:
    void run();

    std::string name_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> tasks_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace pelm
