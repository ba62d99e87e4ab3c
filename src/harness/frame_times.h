#pragma once

// A measurement's timing of the light's frames. From start() to stop() the frame loop never comes to rest
// by itself, each frame's time is kept here, and the credit caption, should it show, prints how long it
// held the main thread.

#include <memory>
#include <vector>

#include "platform/clock.h"

namespace pelm {
class PullController;
}

namespace pelm::harness {

class FrameTimes {
  public:
    explicit FrameTimes(PullController& pull) : pull_(pull) {}

    // Begins afresh: the times kept so far go.
    void start();
    // Ends the timing; the times stay.
    void stop();
    const std::vector<Seconds>& times() const { return *times_; }

  private:
    PullController& pull_;
    std::shared_ptr<std::vector<Seconds>> times_ = std::make_shared<std::vector<Seconds>>();
};

}  // namespace pelm::harness
