// Design::configured: a copy of a loaded design with the user's size, cord style, glow, cord lengths, pull
// side, hidden pull cord and slot placement applied. Settings::configured (store/) reads the choices.

#include <algorithm>
#include <cmath>

#include "designs/design.h"
#include "designs/design_look.h"

namespace pelm {
namespace {

// Moves the pull point, with the handle, to the side the user chose, where the design lets the side
// change and the choice is not the side the pictures draw.
void choosePullSide(Design& copy, const DesignChoices& choices) {
    const bool userLeft = choices.pullSideLeft.value_or(copy.drawnPullSideIsLeft);
    if (!copy.pullSideChoice || userLeft == copy.drawnPullSideIsLeft) return;
    const double shift = copy.size.width - 2 * copy.pullAnchor.x;
    copy.pullAnchor.x = copy.size.width - copy.pullAnchor.x;
    if (copy.handleBox) copy.handleBox = copy.handleBox->offsetBy(shift, 0);
    if (copy.handleTop) copy.handleTop->x += shift;
    copy.pullSideIsLeft = userLeft;
}

// Without its separate pull cord the light has no ring and hangs by its art alone.
void hidePullCord(Design& copy) {
    copy.pullCordHidden = true;
    copy.ringCentre.reset();
    copy.stringHang.reset();
    copy.hangHeight = copy.objectHang;
}

}  // namespace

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
    designlook::scaleTo(copy, choices);
    if (pullType == PullType::object) {
        copy.bottomPad = artBottomGap * copy.artScale;
        copy.hangHeight = copy.objectHang;
    } else {
        choosePullSide(copy, choices);
        if (copy.pullString && copy.handleBox && copy.handleTop) {
            copy.cord = clampNumber(choices.cord.value_or(defaultCord), 0, 100);
            designlook::hangHandle(copy, copy.cord / 100 * cordMaxPx * 0.5 * fitScale);
            if (choices.pullCordHidden) hidePullCord(copy);
        }
    }
    copy.slotInDock = slot.has_value() && choices.slotPlacement == SlotPlacement::dock;
    return copy;
}

}  // namespace pelm
