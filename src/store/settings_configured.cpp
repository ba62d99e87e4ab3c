// Settings::configured: reads the stored choices for a design and applies them to a copy of it.

#include "designs/design.h"
#include "store/settings.h"

namespace pelm {

Design Settings::configured(const Design& design) const {
    DesignChoices choices;
    choices.cord = cordLength(design.id);
    choices.topCord = topCordLength(design.id);
    choices.pullSideLeft = pullSideLeft();
    choices.glowSize = glowSize();
    choices.sizePercent = sizePercent();
    choices.cordStyle = cordStyle();
    choices.pullCordHidden = hiddenPullCords().contains(design.id);
    choices.slotPlacement = slotPlacement();
    return design.configured(choices);
}

}  // namespace pelm
