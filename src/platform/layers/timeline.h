#pragma once

// Inside the layer tree: the one animation timeline. It knows every layer with animations, removes the
// ones that are over (and runs their callbacks), asks the hosts for a frame on every display-link frame
// while an animation runs in a shown tree, and otherwise sleeps until the next begin or end. With no
// animations it holds no timer at all.

#include <limits>
#include <vector>

#include "platform/clock.h"
#include "platform/layers/display_link.h"

namespace pelm {
class Layer;

namespace detail {

class Timeline {
  public:
    static Timeline& shared();

    void watch(Layer* layer);
    void unwatch(Layer* layer);
    // Something about the animations or the trees changed: decide again when to wake.
    void reschedule();

    // True while it holds a frame link or a wake-up.
    bool isAwake() const { return frames_.isRunning() || wake_.pending(); }
    std::size_t watchedCount() const { return layers_.size(); }

  private:
    Timeline();
    void tick();

    std::vector<Layer*> layers_;
    DisplayLink frames_;
    WorkItem wake_;
    Seconds wakeAt_ = std::numeric_limits<Seconds>::infinity();
    Clock* wakeClock_ = nullptr;
    Seconds lastTick_ = -std::numeric_limits<Seconds>::infinity();
    bool ticking_ = false;
};

}  // namespace detail
}  // namespace pelm
