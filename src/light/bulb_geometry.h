#pragma once

// The light's layout numbers for one design: how long the cord hangs, how deep the light may dip, and the
// room its window needs. Computed once per design and Click mode, and replaced, never changed.
//
// Lengths are content points: the view's points divided by its size scale, y upward.

#include <optional>

#include "designs/swing_physics.h"

namespace pelm {

struct Design;

// Whether a click on the light counts as a pull.
enum class ClickMode { off, on };

struct BulbGeometry {
    double restCordLength = 0;    // from the top of the view to the cord anchor, at rest
    double maxDip = 0;            // the deepest a pull dips the light
    double maxStringStretch = 0;  // how far the pull string may stretch; room kept below for it
    double hangHeight = 0;  // how far the light hangs below the cord end, with the knot's extra top cord
    bool isClickMode = false;
    double bottomPad = 0;                  // room below the light at full dip for its tilt and glow
    double sideNeed = 0;                   // room on each side of the cord at the largest tilt
    double ownCordLength = 0;              // the cord length this record was computed with
    double shortestCordLength = 0;         // the shortest the cord may become when the light flies above rest
    std::optional<double> cordPullTravel;  // designs whose hand pulls a pull string

    friend bool operator==(const BulbGeometry&, const BulbGeometry&) = default;

    // Reads the swing preset in force, which sets how far the light may tilt.
    static BulbGeometry of(const Design& design, ClickMode clickMode);
};

// The scale of the cord's lengths: the art's scale when the cord follows the size, else 0.66.
double cordScale(const Design& design);

// The extra top cord of a charm on a chain, in content points; 0 without a knot.
double knotTopExtra(const Design& design);

// How far a slot machine's lever reaches, in content points; 0 for any other design.
double leverReach(const Design& design);

// Whether Click mode hides the design's pull string, so that the light hangs as an object: it hangs
// too tall for the string to show.
bool clickModeHidesPullString(const Design& design);

// The swing factors in force for a design: its natural ones under natural swing when it has them, else
// the ones for every preset.
const std::optional<designfile::SwingScale>& swingFactors(const Design& design);

// The swing record the geometry and the view's lean limit use: the preset in force, scaled by the
// design's factors, whatever the preset.
SwingPhysics geometrySwing(const Design& design);

// A swing record whose every number is finite and not negative and whose lean limit is at most a right
// angle. A design's factors can make anything of the table's numbers; the motion must still come to rest.
SwingPhysics saneSwing(SwingPhysics physics);

}  // namespace pelm
