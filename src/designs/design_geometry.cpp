// The small read-only questions about a design record, and the reader of design.json's colours.

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "designs/design.h"

namespace pelm {
namespace {

// The natural preset uses pullNatural only where the design has one, and otherwise falls back to
// pullAll, which may be empty too. The preset is asked anew at each call. The result refers into d
// and must not outlive it.
const std::optional<Design::PullFeel>& feelInForce(const Design& d) {
    if (currentSwingPreset() == SwingPreset::natural && d.pullNatural) return d.pullNatural;
    return d.pullAll;
}

// A coordinate far beyond any mask is never solid, and it must not be turned into an integer.
constexpr double farthestCell = 1e7;

// Beyond this a drawn coordinate can only be nonsense; nothing is handed to the painter past it.
constexpr double farthestDrawn = 1e6;

// A comparison with NaN is false, so NaN is refused along with infinity.
bool drawablePoint(QPointF p) {
    return std::abs(p.x()) <= farthestDrawn && std::abs(p.y()) <= farthestDrawn;
}

}  // namespace

double glowScale(GlowSize size) {
    switch (size) {
        case GlowSize::small:
            return 0.33;
        case GlowSize::medium:
            return 0.66;
        case GlowSize::large:
            return 1.0;
    }
    // Reached only by a value outside the enumeration, which then counts as large.
    return 1.0;
}

// A knot takes precedence over any pull feel, and without chain joints it dips by 0. None means
// that no feel is in force; in the dock a feel without dockDipPx gives 0 instead. With dipPx 20
// and both scales 1 the dip is 10.
std::optional<double> Design::pullDipPoints() const {
    if (knot) return chainJoints ? chainTopOffset() : 0.0;
    const auto& feel = feelInForce(*this);
    if (!feel) return std::nullopt;
    const double dip = slotInDock ? feel->dockDipPx.value_or(0) : feel->dipPx;
    return dip * 0.5 * fitScale * artScale;
}

// Unlike the dip, a missing feel or angle is simply 0 here, and in the dock there is no tilt at
// all. 45 degrees give about 0.785.
double Design::pullTiltRadians() const {
    const auto& feel = feelInForce(*this);
    if (slotInDock || !feel || !feel->tiltDegrees) return 0;
    return *feel->tiltDegrees * std::numbers::pi / 180;
}

// Only a cord longer than the default adds to the offset, up to half of topCordMaxExtraPx. With
// that at 40 and topCord 50 above the default, extra is 10 and the cap 20; with knot and lemon 100
// apart, artScale 1 and cordFollowsSize set, the result is (100 + 10) * 0.12 = 13.2.
double Design::chainTopOffset() const {
    if (!knot || !chainJoints) return 0;
    const double extra = (topCord - defaultTopCord) / 100 * topCordMaxExtraPx * 0.5;
    const double cap = topCordMaxExtraPx * 0.5;
    const double e = extra > 0 ? std::min(cap, extra) : 0;
    const double cordScale = cordFollowsSize ? artScale : 0.66;
    return ((knot->y - chainJoints->lemon) * artScale + cordScale * e) * 0.12;
}

// k moves each radius from its inner value to its full one: gx 40 and rx 100 at medium give 40 +
// 60 * 0.66 = 79.6, then 39.8 at a fitScale of 1. The centre is subtracted from the height because
// the result's y runs upwards.
std::optional<Design::GlowEllipse> Design::glowRect(GlowSize glow) const {
    if (!glowShape) return std::nullopt;
    const double s = 0.5 * fitScale, k = glowScale(glow);
    const GlowShape& g = *glowShape;
    return GlowEllipse{{g.centre.x * s, artSize.height - g.centre.y * s},
                       {(g.gx + (g.rx - g.gx) * k) * s, (g.gy + (g.ry - g.gy) * k) * s}};
}

// Compares the farther reach of the glow from the cord with the farther edge of the design. With
// the cord at 50 in a width of 100, a centre at 50 and a reach of 80, the margin is 80 - 50 = 30;
// a reach of 40 gives -10, raised to 2.
double Design::glowMarginAt(GlowSize glow) const {
    if (!glowShape) return glowMargin;
    const double s = 0.5 * fitScale, k = glowScale(glow);
    const GlowShape& g = *glowShape;
    const double c = cordAnchor.x;
    const double reach = (g.gx + (g.rx - g.gx) * k) * s;
    const double middle = g.centre.x * s;
    const double margin = std::max(c - (middle - reach), middle + reach - c) - std::max(c, size.width - c);
    // Written as >= so that NaN also ends as 2.
    return margin >= 2 ? margin : 2;
}

double Design::glowBelowArt() const {
    if (!glowShape) return 0;
    const double s = 0.5 * fitScale, k = glowScale(glowSize);
    const GlowShape& g = *glowShape;
    double below = 0;
    // A glow without width shows nothing, so its height must not count.
    if (g.gx + (g.rx - g.gx) * k > 0)
        below = (g.gy + (g.ry - g.gy) * k) * s - (artSize.height - g.centre.y * s);
    // A bottom edge caps how far the glow hangs down. With s 0.5, height 100, centre.y 140 and ry
    // 90 at large, below is 45 - 30 = 15; bottom 180 and fade 10 allow (180 + 30) * 0.5 - 100 = 5,
    // so 5 remains.
    if (g.bottom) {
        const double limit =
            (*g.bottom + std::max(g.fade, 0.6 * (g.centre.y + g.ry - *g.bottom))) * s - artSize.height;
        below = std::min(below, limit);
    }
    return std::max(below, 0.0);
}

namespace {

// The cell of a point in design points, none for a point too far to be near any cell.
std::optional<std::pair<int, int>> cellOf(Point point, double fitScale) {
    // trunc rounds towards zero, so points just left of or above the mask share cell 0 with those
    // just inside. A fitScale of 0 gives infinity or NaN, refused below.
    const double x = std::trunc(point.x / fitScale), y = std::trunc(point.y / fitScale);
    // Has to precede the casts, because converting a double that int cannot hold is undefined. The
    // limit also leaves room to add solidLook.
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > farthestCell || std::abs(y) > farthestCell) {
        return std::nullopt;
    }
    return std::pair{static_cast<int>(x), static_cast<int>(y)};
}

// How many cells round a point isSolid looks at on each side.
constexpr int solidLook = 3;

}  // namespace

// Searches a square of 7 by 7 cells cut off at the mask's edges: cell (1, 10) looks at columns 0
// to 4 and rows 7 to 13. solid is read row by row with solidWidth entries each; an empty mask runs
// no loop.
bool Design::isSolid(Point point) const {
    const auto cell = cellOf(point, fitScale);
    if (!cell) return false;
    const auto [cx, cy] = *cell;
    for (int row = std::max(cy - solidLook, 0); row <= std::min(cy + solidLook, solidHeight - 1); ++row) {
        for (int column = std::max(cx - solidLook, 0); column <= std::min(cx + solidLook, solidWidth - 1);
             ++column) {
            if (solid[static_cast<std::size_t>(column) +
                      static_cast<std::size_t>(row) * static_cast<std::size_t>(solidWidth)]) {
                return true;
            }
        }
    }
    return false;
}

// Does isSolid's search in advance, so that contains needs a single lookup. The grid is solidLook
// cells larger on each side, and its index 0 stands for mask cell -3. Without a complete mask it
// returns with only fitScale set.
Design::SolidReach Design::solidReach() const {
    SolidReach reach;
    reach.fitScale = fitScale;
    const int w = std::max(solidWidth, 0), h = std::max(solidHeight, 0);
    if (w == 0 || h == 0 || solid.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h))
        return reach;
    reach.width = w + 2 * solidLook;
    reach.height = h + 2 * solidLook;
    auto at = [](std::vector<std::uint8_t>& cells, int width, int x, int y) -> std::uint8_t& {
        return cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)];
    };
    // Grown across, then up and down: a square of solidLook cells round each solid one.
    std::vector<std::uint8_t> across(static_cast<std::size_t>(reach.width) * static_cast<std::size_t>(h), 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!solid[static_cast<std::size_t>(x) +
                       static_cast<std::size_t>(y) * static_cast<std::size_t>(w)])
                continue;
            // The shift is built in: mask column 0 marks grid columns 0 to 6, which stand for mask
            // columns -3 to 3.
            for (int k = 0; k <= 2 * solidLook; ++k) at(across, reach.width, x + k, y) = 1;
        }
    }
    reach.cells.assign(static_cast<std::size_t>(reach.width) * static_cast<std::size_t>(reach.height), 0);
    // Spreading the widened rows downwards completes the square with two runs of 7 writes instead
    // of 49 for each solid cell.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < reach.width; ++x) {
            if (!at(across, reach.width, x, y)) continue;
            for (int k = 0; k <= 2 * solidLook; ++k) at(reach.cells, reach.width, x, y + k) = 1;
        }
    }
    return reach;
}

bool Design::SolidReach::contains(Point point) const {
    const auto cell = cellOf(point, fitScale);
    if (!cell) return false;
    // The same shift as in solidReach: cell -3 becomes index 0 and can still match, cell -4
    // becomes -1 and is outside.
    const int x = cell->first + solidLook, y = cell->second + solidLook;
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    return cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

// Finds the x that clears the solid outline by margin, moving away from the cord. With the cord at
// 50, x 60, margin 4, fitScale 1 and the last solid column 69, it is 60 + (70 + 4 - 60) = 74. None
// means that nothing stands in the way.
std::optional<double> Design::sideClearance(double x, double y, double margin) const {
    const double below = std::min(y, clearBelowY) + 0.001;
    const bool awayRight = x >= cordAnchor.x;
    std::optional<double> largest;
    // Only rows that end at or above the lower limit count; the 0.001 keeps rounding from dropping
    // the last one.
    for (int row = 0; row < solidHeight && (row + 1) * fitScale <= below; ++row) {
        const std::size_t start = static_cast<std::size_t>(row) * static_cast<std::size_t>(solidWidth);
        std::optional<double> h;
        if (awayRight) {
            for (int column = solidWidth - 1; column >= 0; --column) {
                if (solid[start + static_cast<std::size_t>(column)]) {
                    h = (column + 1) * fitScale + margin - x;
                    break;
                }
            }
        } else {
            for (int column = 0; column < solidWidth; ++column) {
                if (solid[start + static_cast<std::size_t>(column)]) {
                    h = x - column * fitScale + margin;
                    break;
                }
            }
        }
        // A row already cleared gives zero or less and is skipped; the row that sticks out most
        // decides.
        if (h && *h > 0 && (!largest || *h > *largest)) largest = h;
    }
    if (!largest) return std::nullopt;
    return awayRight ? x + *largest : x - *largest;
}

// The string part grows with artScale and the rest with handleScale: drop 100, string 30,
// handleScale 0.5 and artScale 1 give a height of 35 + 30 = 65. A drop under 1 counts as 1, so the
// string never exceeds it.
Size Design::handleSize() const {
    if (!handleBox || !handleTop) return {8 * artScale, 13 * artScale};
    double drop = handleTop->y - handleBox->minY();
    double string = handleStringHeight;
    if (drop >= 1) {
        string = std::min(string, drop);
    } else {
        string = std::min(string, 1.0);
        drop = 1;
    }
    return {handleBox->width() * handleScale, (drop - string) * handleScale + string * artScale};
}

// The string is drawn first, so the picture covers its end. Without an image, box or top nothing
// is drawn, not even the string.
void Design::drawHandle(QPainter& painter, double scale, double offsetX, double offsetY) const {
    if (!handleImage || !handleBox || !handleTop) return;
    const auto at = [&](Point p) { return QPointF(p.x * scale + offsetX, p.y * scale + offsetY); };
    QPainterPath path;
    const auto segment = [&](Point from, Point to) {
        const QPointF a = at(from), b = at(to);
        if (!drawablePoint(a) || !drawablePoint(b)) return;
        path.moveTo(a);
        path.lineTo(b);
    };
    // With a ring the string has two parts, and the stretch between ringCentre and stringHang is
    // left open.
    if (ringCentre && stringHang) {
        segment(pullAnchor, *ringCentre);
        segment(*stringHang, *handleTop);
    } else {
        segment(pullAnchor, *handleTop);
    }
    QPen pen(stringColor);
    const double lineWidth = stringWidth * scale;
    // The finite test is needed because clamp would hand a NaN straight back.
    pen.setWidthF(std::isfinite(lineWidth) ? std::clamp(lineWidth, 0.5, farthestDrawn) : 0.5);
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();

    // The painter's y runs upwards; the picture is drawn upright by flipping back about its own box.
    const QPointF bottomLeft = at({handleBox->minX(), handleBox->minY()});
    const QPointF topRight = at({handleBox->maxX(), handleBox->maxY()});
    if (!drawablePoint(bottomLeft) || !drawablePoint(topRight)) return;
    const QRectF box(bottomLeft, topRight);
    // The negated form turns away NaN as well as empty and negative sizes.
    if (!(box.width() > 0) || !(box.height() > 0)) return;
    painter.save();
    // Together with the scale this maps y to top + bottom - y, so the box lands on itself: with
    // edges 10 and 30, 10 becomes 30.
    painter.translate(0, box.top() + box.bottom());
    painter.scale(1, -1);
    painter.drawImage(box, *handleImage);
    painter.restore();
}

// Takes exactly six hex digits of either case, with an optional # and blanks around the whole;
// short forms and forms with alpha give none. "#FF8000" becomes red 1, green about 0.502 and blue
// 0.
std::optional<QColor> Design::colour(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    QStringView rest(*text);
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (!rest.isEmpty() && blank(rest.front())) rest = rest.sliced(1);
    while (!rest.isEmpty() && blank(rest.back())) rest.chop(1);
    if (rest.startsWith(QLatin1Char('#'))) rest = rest.sliced(1);
    if (rest.size() != 6) return std::nullopt;
    unsigned value = 0;
    for (const QChar c : rest) {
        const char16_t u = c.unicode();
        const int digit = u >= '0' && u <= '9'   ? u - '0'
                          : u >= 'a' && u <= 'f' ? u - 'a' + 10
                          : u >= 'A' && u <= 'F' ? u - 'A' + 10
                                                 : -1;
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return QColor::fromRgbF(static_cast<float>(((value >> 16) & 0xff) / 255.0),
                            static_cast<float>(((value >> 8) & 0xff) / 255.0),
                            static_cast<float>((value & 0xff) / 255.0), 1.0f);
}

}  // namespace pelm
