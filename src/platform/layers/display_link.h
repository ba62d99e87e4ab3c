#pragma once

// A display link: a callback once per frame while it runs, and nothing at all while it does not. Every
// link rides one frame clock (on Clock::shared(), so a test that advances a ManualClock drives it), which
// ticks only while some link runs: the pull engine's frame loop and the layer animations then share each
// frame, and a light at rest makes no wake-ups.

#include <functional>

#include "platform/clock.h"

namespace pelm {

class DisplayLink {
  public:
    using Frame = std::function<void(Seconds timestamp)>;

    explicit DisplayLink(Frame onFrame);
    ~DisplayLink();
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    // The first frame comes one frame interval after the start. Starting a running link does nothing.
    void start();
    void stop();
    void setRunning(bool running) { running ? start() : stop(); }
    bool isRunning() const { return running_; }

  private:
    friend class FrameClock;
    Frame onFrame_;
    bool running_ = false;
};

}  // namespace pelm
