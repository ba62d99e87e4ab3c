#pragma once

// The two charms of a chain design (and a hanging slot machine's chain): they hang one below the other
// from the cord's lean and follow it with a lag.

#include "light/light_pose.h"
#include "light/spring.h"

namespace pelm {

class CharmChain {
  public:
    // Picks the chain up where the pose shows it, at rest relative to the cord.
    void seed(double angle, ChainLag shown, double lagFactor);

    struct Step {
        ChainLag lag;  // what to show
        bool settled = false;
    };
    // One frame toward the cord's lean; a still chain hangs straight with the cord.
    enum class Moves { freely, still };
    Step step(double angle, Seconds dt, Moves moves, double lagFactor);

  private:
    double top_ = 0;  // the cord's lean in the last frame
    SpringState chillies_;
    SpringState lemon_;
};

}  // namespace pelm
