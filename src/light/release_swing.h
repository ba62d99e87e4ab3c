#pragma once

// What a release gives the light: the pull string's first swing, and how strongly the design's moving
// pieces sway.

#include "light/drag_targets.h"

namespace pelm {

// The swing velocity, radians per second, with which a released pull string reaches its first peak at
// the amplitude the lift earns; 0 when it must not swing. `knob` is the handle's offset from rest.
double releaseSwingVelocity(const LightPose& pose, Point knob, const DragSetting& setting);

// The strength, 0 to 1, of the moving pieces' sway after a release.
double pieceSwingStrength(const LightPose& pose, Point knob, double pulledDown, const ViewGeometry& view);

}  // namespace pelm
