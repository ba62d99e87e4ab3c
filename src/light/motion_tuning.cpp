/*
 * Picks the swing numbers in a fixed order of precedence, Click mode before Reduce Motion before
 * the preset, and reads the chain's lag from the same design factors.
 */
#include "light/motion_tuning.h"

#include "designs/design.h"

namespace pelm {

SwingPhysics motionTuning(const Design& design, ClickMode clickMode, ReduceMotion reduceMotion,
                          SwingPreset preset) {
    if (clickMode == ClickMode::on) {
        SwingPhysics natural = SwingPhysics::of(SwingPreset::natural);
        natural.handleSpring.reset();
        natural.handleDamping.reset();
        natural.riseShare.reset();
        return natural;
    }
    // Decided before any scaling, so a design's factors never reach the stiff numbers.
    if (reduceMotion == ReduceMotion::on || preset == SwingPreset::stiff)
        return SwingPhysics::of(SwingPreset::stiff);
    return saneSwing(SwingPhysics::of(preset).scaled(swingFactors(design)));
}

double chainLagFactor(const Design& design) {
    const auto& factors = swingFactors(design);
    if (!factors || !factors->lag) return 1;
    return *factors->lag;
}

}  // namespace pelm
