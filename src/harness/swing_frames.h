#pragma once

// Frames of a swing taken at fixed times after the light was let go: each runs on the main thread at
// its time after the release (at once when the time has passed), one pending at a time, while the frame
// loop moves the light in between.

#include <functional>
#include <memory>
#include <vector>

#include "platform/clock.h"

namespace pelm::harness {

class SwingFrames {
  public:
    // `capture` gets the frame's index and the seconds since the release; `done` runs after the last.
    // Starts counting now.
    static void start(std::vector<Seconds> times, std::function<void(int index, Seconds elapsed)> capture,
                      std::function<void()> done);

  private:
    SwingFrames(std::vector<Seconds> times, std::function<void(int, Seconds)> capture,
                std::function<void()> done);
    static void next(const std::shared_ptr<SwingFrames>& self);

    std::vector<Seconds> times_;
    std::function<void(int, Seconds)> capture_;
    std::function<void()> done_;
    Seconds releasedAt_;
    std::size_t index_ = 0;
};

}  // namespace pelm::harness
