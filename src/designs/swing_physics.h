#pragma once

// The motion constants of one swing preset, from one column of the swing table, and the same constants
// with a design's swing factors applied. The pull engine and the light's geometry use them.

#include <optional>

#include "designs/choices.h"
#include "designs/design_file.h"

namespace pelm {

struct SwingPhysics {
    double dipShare = 0;                  // share of the softened pull that becomes the cord's stretch
    double stretchSpring = 0;             // 1/s², designs with a pull feel or pull travel
    double stretchDamping = 0;            // 1/s, designs with pull travel
    double dipSpring = 0;                 // 1/s², designs with neither
    double dipDamping = 0;                // 1/s
    double minSwing = 0;                  // rad, after a release that barely lifted the handle
    double maxSwing = 0;                  // rad, after a release with a full lift
    double swingSpeed = 0;                // rad/s
    double swingDamping = 0;              // ratio
    double leanShare = 0;                 // share of the sideways pull that leans the cord
    double maxLean = 0;                   // rad, soft limit of the lean
    double leanSpeed = 0;                 // rad/s
    double leanDamping = 0;               // ratio
    std::optional<double> handleSpring;   // 1/s²; the design's own when absent
    std::optional<double> handleDamping;  // 1/s; the design's own when absent
    std::optional<double> riseShare;      // share of maxDip; a rise limit of 6 points when absent

    friend bool operator==(const SwingPhysics&, const SwingPhysics&) = default;

    // The preset's column of the swing table, unscaled.
    static SwingPhysics of(SwingPreset preset);

    // The record with a design's swing factors applied: dipSpring, dipDamping, leanShare, leanSpeed and
    // leanDamping multiplied, maxLean multiplied and capped at maxLeanDegrees (90 degrees when absent),
    // riseShare replaced when given; lag is not used. With no factors the record comes back unchanged.
    SwingPhysics scaled(const std::optional<designfile::SwingScale>& factors) const;
};

}  // namespace pelm
