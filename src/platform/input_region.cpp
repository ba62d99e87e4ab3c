/*
 * Builds a pointer region from rectangles or from a grid of cells, then answers hit tests in
 * points and converts the region to device pixels. The grid is reduced to few rectangles by
 * merging equal runs of neighbouring rows. Hit tests and pixel conversion both confine the region
 * to the window size they are given, so the stored rectangles may reach outside it.
 */
#include "platform/input_region.h"

#include <algorithm>
#include <cmath>

namespace pelm {
namespace {

// A pixel edge from outside: NaN and huge values would be undefined as integers.
int pixelEdge(double value) {
    return static_cast<int>(clampNumber(value, -1e6, 1e6));
}

}  // namespace

InputRegion InputRegion::of(std::vector<Rect> rects) {
    // Without empty rectangles in the list, an empty list is enough for isEmpty to tell that
    // nothing can be hit.
    std::erase_if(rects, [](const Rect& r) { return r.isEmpty(); });
    return InputRegion(false, std::move(rects));
}

InputRegion InputRegion::ofCells(const std::vector<std::uint8_t>& cells, int columns, int rows,
                                 Point origin) {
    if (columns <= 0 || rows <= 0 ||
        cells.size() < static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows)) {
        return none();
    }
    // Columns from `from` up to but not including `to`. The rectangle is kept as an index because
    // push_back may move the vector's elements.
    struct Run {
        int from, to;
        std::size_t rect;
    };
    std::vector<Rect> rects;
    std::vector<Run> below, here;
    for (int y = 0; y < rows; ++y) {
        const std::uint8_t* row =
            cells.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(columns);
        here.clear();
        // The runs of the row below come in the same order, left to right: one pass finds a repeat.
        std::size_t next = 0;
        for (int x = 0; x < columns;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < columns && row[x]) ++x;
            while (next < below.size() && below[next].from < from) ++next;
            // Both ends must match. Cells 110 below 110 make one rectangle 2 wide and 2 high; 110
            // below 111 make two, each 1 high.
            if (next < below.size() && below[next].from == from && below[next].to == x) {
                Rect& r = rects[below[next].rect];
                r = Rect::of(r.minX(), r.minY(), r.width(), r.height() + 1);
                here.push_back({from, x, below[next].rect});
            } else {
                rects.push_back(Rect::of(origin.x + from, origin.y + y, x - from, 1));
                here.push_back({from, x, rects.size() - 1});
            }
        }
        // This row's runs become the ones to match next. A row with no cells on leaves none, so
        // rectangles never grow across a gap.
        below.swap(here);
    }
    return InputRegion(false, std::move(rects));
}

bool InputRegion::contains(Point point, Size windowSize) const {
    const Rect bounds{{0, 0}, windowSize};
    if (!bounds.contains(point)) return false;
    if (whole_) return true;
    return std::any_of(rects_.begin(), rects_.end(), [&](const Rect& r) { return r.contains(point); });
}

std::vector<QRect> InputRegion::devicePixels(Size windowSize, double scale) const {
    // Zero, negative and NaN scales all count as 1.
    if (!(scale > 0)) scale = 1;
    const int width = pixelEdge(std::ceil(windowSize.width * scale));
    const int height = pixelEdge(std::ceil(windowSize.height * scale));
    const QRect bounds(0, 0, std::max(0, width), std::max(0, height));
    if (whole_) return {bounds};
    std::vector<QRect> pixels;
    for (const Rect& r : rects_) {
        const int left = pixelEdge(std::floor(r.minX() * scale));
        const int right = pixelEdge(std::ceil(r.maxX() * scale));
        // y upward in points, downward in pixels: the top edge in pixels comes from maxY.
        const int top = pixelEdge(std::floor((windowSize.height - r.maxY()) * scale));
        const int bottom = pixelEdge(std::ceil((windowSize.height - r.minY()) * scale));
        // QRect includes its bottom-right corner, hence the minus 1. In a window 100 points high
        // at scale 1.5, y from 10 to 20.5 gives top 119 and bottom 135, so pixel rows 119 to 134.
        const QRect pixel = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(bounds);
        if (!pixel.isEmpty()) pixels.push_back(pixel);
    }
    return pixels;
}

Rect InputRegion::bounds() const {
    Rect all;
    // united ignores an empty side, so the empty start value does not pull the box towards the
    // origin.
    for (const Rect& r : rects_) all = all.united(r);
    return all;
}

}  // namespace pelm
