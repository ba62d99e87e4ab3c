/*
 * Turns panel reservations into the free rectangle of one screen. `Strut::fromNumbers` clamps the
 * raw numbers to the display, and `workAreaOf` then cuts each strut's four edge bands to the
 * screen and moves the matching sides inward. Where struts overlap, the deepest one on a side
 * wins.
 */
#include "platform/work_area.h"

#include <algorithm>

namespace pelm {
namespace {

// Numbers from another program's property: kept to the display so that sums cannot overflow.
std::int64_t within(std::int64_t value, std::int64_t limit) {
    // The inner max keeps the upper bound from falling below 0, which `std::clamp` requires; an
    // empty display passes a limit of -1.
    return std::clamp<std::int64_t>(value, 0, std::max<std::int64_t>(0, limit));
}

QRect band(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) {
    // A stretch whose end lies before its start gives a width or height of 0 or less, and so
    // reserves nothing.
    if (width <= 0 || height <= 0) return {};
    return QRect(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width), static_cast<int>(height));
}

}  // namespace

std::optional<Strut> Strut::fromNumbers(const std::vector<std::uint32_t>& n, QSize display) {
    const std::int64_t w = display.width(), h = display.height();
    Strut s;
    if (n.size() >= 12) {
        s = {n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8], n[9], n[10], n[11]};
    } else if (n.size() >= 4) {
        // Ends are inclusive, so a display 1920 wide spans 0 to 1919. Lists of 5 to 11 numbers
        // also land here, and the extra ones are ignored.
        s = {n[0], n[1], n[2], n[3], 0, h - 1, 0, h - 1, 0, w - 1, 0, w - 1};
    } else {
        return std::nullopt;
    }
    s.left = within(s.left, w);
    s.right = within(s.right, w);
    s.top = within(s.top, h);
    s.bottom = within(s.bottom, h);
    for (auto* y : {&s.leftStartY, &s.leftEndY, &s.rightStartY, &s.rightEndY}) *y = within(*y, h - 1);
    for (auto* x : {&s.topStartX, &s.topEndX, &s.bottomStartX, &s.bottomEndX}) *x = within(*x, w - 1);
    return s;
}

WorkArea workAreaOf(const QRect& screen, QSize display, const std::vector<Strut>& struts) {
    const std::int64_t w = display.width(), h = display.height();
    int top = screen.top(), bottom = screen.bottom(), left = screen.left(), right = screen.right();
    QRect panel;
    for (const Strut& s : struts) {
        const QRect topBand = band(s.topStartX, 0, s.topEndX - s.topStartX + 1, s.top).intersected(screen);
        if (!topBand.isEmpty()) top = std::max(top, topBand.bottom() + 1);
        // Measured from the display's bottom, not the screen's: with a display 1440 high and a
        // screen covering rows 0 to 1079, a strut of 400 starts at row 1040 and lowers `bottom` to
        // 1039, while one of 40 misses the screen.
        const QRect bottomBand =
            band(s.bottomStartX, h - s.bottom, s.bottomEndX - s.bottomStartX + 1, s.bottom)
                .intersected(screen);
        if (!bottomBand.isEmpty()) {
            bottom = std::min(bottom, bottomBand.top() - 1);
            // The tallest band is kept as the panel; on a tie the earlier strut stays.
            if (bottomBand.height() > panel.height()) panel = bottomBand;
        }
        const QRect leftBand =
            band(0, s.leftStartY, s.left, s.leftEndY - s.leftStartY + 1).intersected(screen);
        if (!leftBand.isEmpty()) left = std::max(left, leftBand.right() + 1);
        const QRect rightBand =
            band(w - s.right, s.rightStartY, s.right, s.rightEndY - s.rightStartY + 1).intersected(screen);
        if (!rightBand.isEmpty()) right = std::min(right, rightBand.left() - 1);
    }
    // Drops every strut, not just the one at fault, and reports no panel.
    if (left > right || top > bottom) return {screen, std::nullopt};
    WorkArea area{QRect(QPoint(left, top), QPoint(right, bottom)), std::nullopt};
    if (!panel.isEmpty()) area.bottomPanel = panel;
    return area;
}

}  // namespace pelm
