/*
 * Turns a design and the Click mode into one BulbGeometry record: cord length, dip, string
 * stretch, and room for tilt and glow. BulbGeometry::of works in a single pass whose order
 * matters: the hang and the cord length come first, then the dip, and last the padding, which is
 * built from all of these. The swing numbers are those of the preset in force at the call, scaled
 * by the design's factors and then bounded by saneSwing, so a record made before a change of
 * preset keeps the old tilt.
 */
#include "light/bulb_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "designs/design.h"

namespace pelm {
namespace {

// The most that any of a swing record's numbers may be. A spring of that stiffness is still stepped
// safely (see Spring); nothing the table holds comes near it.
constexpr double largestSwingNumber = 1e6;

// NaN and both infinities become 0, not the upper bound; finite numbers are clamped, so -3 gives 0
// and 2e6 gives 1e6.
double saneNumber(double value, double high = largestSwingNumber) {
    return std::isfinite(value) ? clampNumber(value, 0, high) : 0;
}

// An absent number stays absent instead of turning into 0.
std::optional<double> saneNumber(std::optional<double> value) {
    if (!value) return value;
    return saneNumber(*value);
}

}  // namespace

double cordScale(const Design& design) {
    return design.cordFollowsSize ? design.artScale : 0.66;
}

double knotTopExtra(const Design& design) {
    if (!design.knot) return 0;
    // The knob works as a percentage about its default: topCord 75, default 25 and an extra of 80
    // give 0.5 * 80 * 0.5 = 20 before scaling. Settings below the default give 0.
    const double extra = (design.topCord - design.defaultTopCord) / 100 * design.topCordMaxExtraPx * 0.5;
    return clampNumber(extra, 0, design.topCordMaxExtraPx * 0.5) * cordScale(design);
}

double leverReach(const Design& design) {
    if (!design.slot) return 0;
    return SlotMachine::leverTravel(*design.slot) * 0.5 * design.fitScale * design.artScale;
}

bool clickModeHidesPullString(const Design& design) {
    // The tallest hang, in unscaled points, at which a pull string still shows in Click mode.
    constexpr double tallestClickString = 149;
    return design.pullType != Design::PullType::object && design.pullString &&
           design.unscaledHang > tallestClickString;
}

// The result refers into the design and must not outlive it. Natural factors replace the general
// ones; the two are not combined.
const std::optional<designfile::SwingScale>& swingFactors(const Design& design) {
    if (currentSwingPreset() == SwingPreset::natural && design.swingNatural) return design.swingNatural;
    return design.swingAll;
}

SwingPhysics saneSwing(SwingPhysics p) {
    for (double* value :
         {&p.dipShare, &p.stretchSpring, &p.stretchDamping, &p.dipSpring, &p.dipDamping, &p.minSwing,
          &p.maxSwing, &p.swingSpeed, &p.swingDamping, &p.leanShare, &p.leanSpeed, &p.leanDamping}) {
        *value = saneNumber(*value);
    }
    // Up to a right angle both sine and cosine stay non-negative, which the room sums in
    // BulbGeometry::of rely on.
    p.maxLean = saneNumber(p.maxLean, std::numbers::pi / 2);
    p.handleSpring = saneNumber(p.handleSpring);
    p.handleDamping = saneNumber(p.handleDamping);
    p.riseShare = saneNumber(p.riseShare);
    return p;
}

SwingPhysics geometrySwing(const Design& design) {
    // Scaling comes before the bounds, since a factor can push a good number out of range.
    return saneSwing(SwingPhysics::of(currentSwingPreset()).scaled(swingFactors(design)));
}

BulbGeometry BulbGeometry::of(const Design& d, ClickMode clickMode) {
    const bool click = clickMode == ClickMode::on;
    const bool object = d.pullType == Design::PullType::object;
    const bool docked = d.slot && d.slotInDock;
    const double k = d.artScale;
    const double E = knotTopExtra(d);
    BulbGeometry g;
    g.isClickMode = click;

    const bool tallClickString = click && clickModeHidesPullString(d);
    const double hang = tallClickString ? d.objectHang : d.hangHeight;
    g.hangHeight = E + hang;

    // The top cord: no adjustment limit of its own, only the sum is kept at 20 before scaling.
    double topCordLength = 0;
    // With a knot the length stays 0 here, as the extra cord is already in the hang through E.
    // Otherwise a base of 190 and a hang of 150 leave a gap of 40; an adjustment of -30 makes 10,
    // which is raised to 20.
    if (!d.knot) {
        const double base = object ? 159 : 190;
        const double gap = std::max(base - d.unscaledHang, 20.0);
        const double adjustment = (d.topCord - d.defaultTopCord) / 100 * d.topCordMaxExtraPx * 0.5;
        topCordLength = std::max(gap + adjustment, 20.0) * cordScale(d);
    }

    double m = topCordLength;
    if (docked) {
        // Puts the art's top edge one art unit below the view's top: height 200, anchor at 190 and
        // scale 0.5 give 5.5.
        m = (d.artSize.height - d.cordAnchor.y + 1) * k;
    } else if (d.slot) {
        const SlotMachine::Layout& layout = d.slot->layout;
        m = cordScale(d) * d.fitScale * 0.5 *
            (layout.ringHole.y + layout.shortestChain + d.topCord / 100 * d.topCordMaxExtraPx);
    }
    g.restCordLength = g.ownCordLength = m;

    const bool handPullsString = !object && !click && d.pullString;
    g.maxStringStretch = handPullsString && !d.pullCordHidden ? d.pullString->maxStretch : 0;
    // Set even when the pull cord is hidden, because the dip below is worked out from this travel.
    // It stays empty for designs without a hand on a string.
    if (handPullsString) g.cordPullTravel = 0.7 * d.pullString->maxStretch;

    const SwingPhysics swing = geometrySwing(d);
    double e = 12;
    if (!click) {
        e = std::max(d.maxDip, std::ceil(g.cordPullTravel.value_or(0) * swing.dipShare));
        if (g.cordPullTravel && d.pullCordHidden)
            e = std::max(e, std::ceil(*g.cordPullTravel * swing.dipShare + 2));
        if (d.knot) e = std::max(e, std::ceil(d.chainTopOffset() + 2));
    }
    // A slot machine's dip replaces the one found above, in Click mode too: 7.3 points give 10,
    // and no dip gives 2.
    if (d.slot) {
        const auto dip = d.pullDipPoints();
        e = dip ? std::max(2.0, std::ceil(*dip + 2)) : 2;
    }
    g.maxDip = e;

    // The art's corners about the cord anchor, tilted by the largest lean, set the room below and beside.
    const double tilt = click || docked ? 0 : swing.maxLean;
    const double s = std::sin(tilt), c = std::cos(tilt);
    const double ax = d.cordAnchor.x, ay = d.cordAnchor.y;
    const double left = std::abs(ax) * k, right = std::abs(d.artSize.width - ax) * k;
    const double bottomDepth = m + E + e + ay * k;
    const double topDepth = m + E + e + (ay - d.artSize.height) * k;
    double X = 0, S = std::max(ax, d.size.width - ax) * k + 10;
    // Each corner turns about the cord's top. At depth 200, reach 60 and a lean of 0.5 it sinks to
    // 175.5 + 28.8 = 204.3, so X needs 4.3, and it swings out to 148.5 for S.
    for (const double reach : {left, right}) {
        for (const double depth : {bottomDepth, topDepth}) {
            X = std::max(X, c * depth + s * reach - depth);
            S = std::max(S, c * reach + s * depth);
        }
    }
    if (const auto glow = d.glowRect(d.glowSize)) {
        // The hypot terms are the half height and half width of the glow's ellipse once tilted;
        // the rest moves its centre.
        const double Rx = glow->radii.width, Ry = glow->radii.height;
        const double across = std::abs(glow->centre.x - ax) * k;
        const double Yc = (ay - glow->centre.y) * k + m + E + e;
        X = std::max(X, std::hypot(c * k * Ry, s * k * Rx) + s * across + c * Yc - (k * Ry + Yc));
        S = std::max(S, std::hypot(s * k * Ry, c * k * Rx) + s * Yc + c * across + 2);
    }
    // Counts just what the glow needs beyond the space already under the art: a glow of 50, a hang
    // of 80 and an art depth of 60 leave 50 - 22 = 28.
    const double glowRoom = d.glowBelowArt() * k - (E + hang + g.maxStringStretch - ay * k + 2);
    g.bottomPad = std::ceil(std::max(0.0, X) + 2 + std::max(d.bottomPad, glowRoom));
    g.sideNeed = S;
    g.shortestCordLength = 20 * cordScale(d);
    return g;
}

}  // namespace pelm
