#pragma once

// The work area of a screen from the panels' struts: the room that the top bar (our menu bar) and the
// bottom panel (our Dock) leave free. Everything here counts in the display's own pixels, y downward from
// the top-left corner of the whole display.

#include <QRect>
#include <QSize>
#include <cstdint>
#include <optional>
#include <vector>

namespace pelm {

// One panel's reservation at the display's edges, as a window manager reads it: how far in from each edge
// of the whole display, and along which stretch of that edge (first and last pixel).
struct Strut {
    std::int64_t left = 0, right = 0, top = 0, bottom = 0;
    std::int64_t leftStartY = 0, leftEndY = 0, rightStartY = 0, rightEndY = 0;
    std::int64_t topStartX = 0, topEndX = 0, bottomStartX = 0, bottomEndX = 0;

    // From the twelve numbers of a partial strut, or the four of a plain one, which spans whole edges.
    static std::optional<Strut> fromNumbers(const std::vector<std::uint32_t>& numbers, QSize display);
};

struct WorkArea {
    QRect visible;
    // Where a bottom panel's strut reaches into this screen, across the stretch it names.
    std::optional<QRect> bottomPanel;
};

// A strut that would leave a screen no room at all is not believed.
WorkArea workAreaOf(const QRect& screen, QSize display, const std::vector<Strut>& struts);

}  // namespace pelm
