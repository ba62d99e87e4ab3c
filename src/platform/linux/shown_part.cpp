/*
 * Works out which rectangle of a window is really placed, as a chain from the session kind to a
 * clipped box.
 */
#include "platform/linux/shown_part.h"

#include <cmath>

namespace pelm::linux_desktop {

InputRegions inputRegionsOn(const DesktopSession& session) {
    return session.isWayland() ? InputRegions::passedOver : InputRegions::honoured;
}

QRect shownPart(QSize whole, const std::optional<Rect>& restingBox, InputRegions regions, bool ignoresMouse) {
    const QRect all(QPoint(0, 0), whole);
    if (regions != InputRegions::passedOver || !ignoresMouse || !restingBox) return all;
    const Rect& box = *restingBox;
    // QRect's corner is inclusive, hence the -1: x from 10.2 to 50.5 gives columns 10 to 50.
    const QRect part = QRect(QPoint(static_cast<int>(std::floor(box.minX())),
                                    static_cast<int>(std::floor(whole.height() - box.maxY()))),
                             QPoint(static_cast<int>(std::ceil(box.maxX())) - 1,
                                    static_cast<int>(std::ceil(whole.height() - box.minY())) - 1))
                           .intersected(all);
    // A box wholly outside the window leaves an empty intersection.
    return part.isEmpty() ? QRect(0, 0, 1, 1) : part;
}

}  // namespace pelm::linux_desktop
