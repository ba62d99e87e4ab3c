// Design::configured: a copy of a loaded design with the user's size, cord style, glow, cord lengths, pull
// side, hidden pull cord and slot placement applied. Settings::configured (store/) reads the choices.

#include <algorithm>
#include <cmath>

#include "designs/design.h"

namespace pelm {

Design::ShownScale Design::shownScale(double percent) const {
    const double screenHeight = refreshPrimaryScreenHeight();
    ShownScale shown;
    shown.percent = clampNumber(percent, 50, 150);
    const double wanted = 0.66 * shown.percent / 100;
    double cap = 0.4 * screenHeight;
    if (size.height > 1) cap /= size.height;
    shown.capped = wanted > cap;
    // At least 0.01: the scale is divided by.
    shown.scale = std::max(std::floor(std::min(wanted, cap) * 100) / 100, 0.01);
    return shown;
}

Design Design::configured(const DesignChoices& choices) const {
    Design copy = *this;

    const ShownScale shown = shownScale(choices.sizePercent);
    const double scale = shown.scale;
    copy.sizePercent = shown.percent;
    copy.sizeCapped = shown.capped;
    copy.artScale = scale;

    copy.cordStyle = socketRegion ? choices.cordStyle : CordStyle::classic;
    copy.glowSize = choices.glowSize;
    copy.glowMargin = glowMarginAt(choices.glowSize) * scale;
    copy.topCord = clampNumber(choices.topCord.value_or(defaultTopCord), 0, 100);
    // The loaded value already carries the loader's largest-size scale: the object hang is scaled twice.
    copy.objectHang = objectHang * scale;

    if (pullType == PullType::object) {
        copy.bottomPad = artBottomGap * scale;
        copy.hangHeight = copy.objectHang;
    } else {
        const bool userLeft = choices.pullSideLeft.value_or(drawnPullSideIsLeft);
        if (pullSideChoice && userLeft != drawnPullSideIsLeft) {
            const double shift = size.width - 2 * copy.pullAnchor.x;
            copy.pullAnchor.x = size.width - copy.pullAnchor.x;
            if (copy.handleBox) copy.handleBox = copy.handleBox->offsetBy(shift, 0);
            if (copy.handleTop) copy.handleTop->x += shift;
            copy.pullSideIsLeft = userLeft;
        }
        if (copy.pullString && copy.handleBox && copy.handleTop) {
            copy.cord = clampNumber(choices.cord.value_or(defaultCord), 0, 100);
            const double cordLength = std::max(copy.cord / 100 * cordMaxPx * 0.5 * fitScale, 0.5);
            const double boxWidth = copy.handleBox->width();
            copy.handleScale = std::max(scale, boxWidth <= 0.1 ? 1.0 : std::min(5 / boxWidth, 1.0));
            copy.handleStringWidthScale =
                handleStringWidth > 0 ? std::max(scale, std::min(1 / handleStringWidth, 1.0)) : scale;
            copy.ringRadius = std::max(2.5 * scale, 1.5) / scale;

            const Point anchor = copy.pullAnchor;
            double ringX = anchor.x, top = anchor.y;
            if (!copy.sideClearance(anchor.x, anchor.y, 0)) {
                copy.ringCentre.reset();
                copy.stringHang.reset();
            } else {
                const double offset = std::max(1.5 * scale, 1.0) / scale + copy.ringRadius;
                ringX = anchor.x >= copy.cordAnchor.x ? anchor.x + offset : anchor.x - offset;
                copy.ringCentre = Point{ringX, anchor.y};
                copy.stringHang = Point{ringX, anchor.y - copy.ringRadius};
                top = anchor.y - copy.ringRadius;
            }
            const double handleY = std::min(top - 0.5, anchor.y - cordLength);
            copy.handleBox = copy.handleBox->offsetBy(ringX - copy.handleTop->x, handleY - copy.handleTop->y);
            copy.handleTop = Point{ringX, handleY};
            copy.pullString->restLength = (top - handleY) * scale;
            copy.hangHeight =
                std::max(copy.objectHang, copy.handleSize().height + (copy.cordAnchor.y - handleY) * scale);
            if (choices.pullCordHidden) {
                copy.pullCordHidden = true;
                copy.ringCentre.reset();
                copy.stringHang.reset();
                copy.hangHeight = copy.objectHang;
            }
        }
    }

    copy.slotInDock = slot.has_value() && choices.slotPlacement == SlotPlacement::dock;
    return copy;
}

}  // namespace pelm
