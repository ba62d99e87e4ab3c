#pragma once

// The light's pose as drawn: what the frame loop writes and the view shows, in content points and
// radians. All zero is the light hanging still.

#include "platform/geometry.h"

namespace pelm {

// The lag of the two charms of a chain design behind the cord, radians.
struct ChainLag {
    double chillies = 0;
    double lemon = 0;
    friend bool operator==(const ChainLag&, const ChainLag&) = default;
};

struct LightPose {
    double stretch = 0;     // how far the light has dipped below rest; negative above rest
    double angle = 0;       // the cord's lean
    Point handleOffset;     // the pull handle's offset from its rest place, y up
    double hoverDrift = 0;  // sideways drift under the pointer
    double swingAngle = 0;  // the pull string's swing about where it hangs
    ChainLag chainLag;
    double leverPull = 0;  // how far a slot machine's lever is pulled
    friend bool operator==(const LightPose&, const LightPose&) = default;
};

}  // namespace pelm
