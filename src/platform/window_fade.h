#pragma once

// Fades a floating window's alpha over a time, on the frame clock. A new fade replaces the one running;
// a cancelled or replaced fade never calls its completion.

#include <functional>
#include <memory>

#include "platform/clock.h"
#include "platform/layers/display_link.h"
#include "platform/layers/timing_function.h"

namespace pelm {

class FloatingWindow;

class WindowFade {
  public:
    explicit WindowFade(FloatingWindow& window);

    void run(double to, Seconds duration, TimingFunction timing = TimingFunction::easeDefault(),
             std::function<void()> done = {});
    void cancel();
    bool running() const { return link_.isRunning(); }

  private:
    void frame(Seconds now);
    void finish();

    FloatingWindow& window_;
    DisplayLink link_;
    double from_ = 0;
    double to_ = 0;
    Seconds start_ = 0;
    Seconds duration_ = 0;
    TimingFunction timing_;
    std::function<void()> done_;
    // Bumped by every run and cancel, so that a completion still on its way knows it was replaced.
    std::shared_ptr<int> generation_ = std::make_shared<int>(0);
};

}  // namespace pelm
