/*
 * Fills a link record with the addresses of the object's own published values and callbacks, plus
 * lambdas that capture this. Whoever holds the link therefore sees later changes, but only while
 * the object stays alive at the same address.
 */
#include "settings_panel/panel_model.h"

#include <algorithm>

namespace pelm {

PanelModelValues::PanelModelValues() {
    link_.menuScale = &menuScale;
    link_.shownScale = &shownScale;
    link_.keyboardUsed = &keyboardUsed;
    link_.menuLeftOfBulb = &menuLeftOfBulb;
    link_.menuTab = &menuTab;
    link_.tourStep = &tourStep;
    link_.isMoved = &isMoved;
    link_.resetNote = &resetNote;
    link_.setMenuScale = [this](bool, double value) {
        const double clamped = std::clamp(value, 0.8, 1.15);
        // A value of 1.3 becomes 1.15; if the scale is already 1.15, nothing is set and no resize
        // is asked for.
        if (std::abs(clamped - menuScale.value()) > 0.0005) {
            menuScale.set(clamped);
            onMenuSizeChange();
        }
    };
    link_.reload = [] {};
    link_.panelDidClose = [] {};
    link_.selectTab = [this](MenuTab tab) { menuTab.set(tab); };
    link_.stepTab = [this](int offset) {
        const auto& order = menuTabOrder();
        const auto at = std::find(order.begin(), order.end(), menuTab.value()) - order.begin();
        // From the first tab an offset of -1 gives -1, clamped to 0, so the selection stops
        // instead of wrapping.
        menuTab.set(order[std::size_t(std::clamp<std::ptrdiff_t>(at + offset, 0, 4))]);
    };
    link_.resetPosition = [this] { isMoved.set(false); };
    link_.close = &close;
    link_.holdOpen = &holdOpen;
    link_.onLayoutChange = &onLayoutChange;
    link_.onMenuSizeChange = &onMenuSizeChange;
    link_.gripDragged = &gripDragged;
}

}  // namespace pelm
