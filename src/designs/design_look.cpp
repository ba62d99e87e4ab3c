#include "designs/design_look.h"

#include <algorithm>

namespace pelm::designlook {

void scaleTo(Design& design, const DesignChoices& choices) {
    const Design::ShownScale shown = design.shownScale(choices.sizePercent);
    const double scale = shown.scale;
    design.sizePercent = shown.percent;
    design.sizeCapped = shown.capped;
    design.artScale = scale;
    design.cordStyle = design.socketRegion ? choices.cordStyle : CordStyle::classic;
    design.glowSize = choices.glowSize;
    design.glowMargin = design.glowMarginAt(choices.glowSize) * scale;
    design.topCord = clampNumber(choices.topCord.value_or(design.defaultTopCord), 0, 100);
    // A loaded record's object hang already carries the loader's largest-size scale: a configured copy's
    // is scaled twice.
    design.objectHang = design.objectHang * scale;
}

void hangHandle(Design& design, double cordLength) {
    const double scale = design.artScale;
    // However small the light, the handle shows at least 5 points wide (or as wide as it is drawn) and its
    // string at least 1, so that neither fades away.
    const double boxWidth = design.handleBox->width();
    design.handleScale = std::max(scale, boxWidth <= 0.1 ? 1.0 : std::min(5 / boxWidth, 1.0));
    design.handleStringWidthScale =
        design.handleStringWidth > 0 ? std::max(scale, std::min(1 / design.handleStringWidth, 1.0)) : scale;
    design.ringRadius = std::max(2.5 * scale, 1.5) / scale;

    // The string hangs straight from the pull anchor, or, where it would cross the art below, from a ring
    // beside the anchor on the side away from the cord.
    const Point anchor = design.pullAnchor;
    Point hangsFrom = anchor;
    if (!design.sideClearance(anchor.x, anchor.y, 0)) {
        design.ringCentre.reset();
        design.stringHang.reset();
    } else {
        const double offset = std::max(1.5 * scale, 1.0) / scale + design.ringRadius;
        const double ringX = anchor.x >= design.cordAnchor.x ? anchor.x + offset : anchor.x - offset;
        design.ringCentre = Point{ringX, anchor.y};
        design.stringHang = Point{ringX, anchor.y - design.ringRadius};
        hangsFrom = *design.stringHang;
    }

    const Point top{hangsFrom.x, std::min(hangsFrom.y - 0.5, anchor.y - std::max(cordLength, 0.5))};
    design.handleBox = design.handleBox->offsetBy(top.x - design.handleTop->x, top.y - design.handleTop->y);
    design.handleTop = top;
    design.pullString->restLength = (hangsFrom.y - top.y) * scale;
    design.hangHeight =
        std::max(design.objectHang, design.handleSize().height + (design.cordAnchor.y - top.y) * scale);
}

}  // namespace pelm::designlook
