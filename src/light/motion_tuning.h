#pragma once

// Which swing numbers move the light now, by swing preset, Click mode and Reduce Motion, with the
// design's own factors; and the lag a design gives its charm chain.

#include "designs/choices.h"
#include "designs/swing_physics.h"
#include "light/bulb_geometry.h"

namespace pelm {

struct Design;

enum class ReduceMotion { off, on };

// Click mode moves with the natural numbers unscaled, even under Reduce Motion; Reduce Motion moves with
// the stiff numbers; otherwise the preset's numbers, natural and loose scaled by the design's factors.
SwingPhysics motionTuning(const Design& design, ClickMode clickMode, ReduceMotion reduceMotion,
                          SwingPreset preset);

// How much the charm chain lags: the design's lag factor in force, 1 when it gives none.
double chainLagFactor(const Design& design);

}  // namespace pelm

namespace pelm {

// The two states of the system that calm the light: no lean under Reduce Motion, and no release swing
// and a lean without overshoot under either.
struct MotionConditions {
    ReduceMotion reduceMotion = ReduceMotion::off;
    bool savingPower = false;

    bool reducesMotion() const { return reduceMotion == ReduceMotion::on; }
    bool calm() const { return reducesMotion() || savingPower; }
};

}  // namespace pelm
