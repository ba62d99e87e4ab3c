#pragma once

// Where a window notices the pointer: the whole window, nowhere, or a few rectangles of it. Rectangles count
// in the window's own points, y upward from its bottom-left corner.

#include <QRect>
#include <cstdint>
#include <vector>

#include "platform/geometry.h"

namespace pelm {

class InputRegion {
  public:
    static InputRegion whole() { return InputRegion(true, {}); }
    static InputRegion none() { return InputRegion(false, {}); }
    static InputRegion of(std::vector<Rect> rects);
    // The cells that are on (not 0) of a grid `columns` wide and `rows` high, cells of one point, row after
    // row from the bottom, its bottom-left corner at `origin`: each row's runs of cells, and a run that
    // repeats one of the row below grows that rectangle upward.
    static InputRegion ofCells(const std::vector<std::uint8_t>& cells, int columns, int rows, Point origin);

    bool isWhole() const { return whole_; }
    bool isEmpty() const { return !whole_ && rects_.empty(); }
    const std::vector<Rect>& rects() const { return rects_; }
    bool contains(Point point, Size windowSize) const;
    // The box round the rectangles; empty for the whole window and for none.
    Rect bounds() const;

    // The rectangles in device pixels of a window `windowSize` points big at `scale` pixels a point, y
    // downward from its top-left corner as the display counts them. Grown outward to whole pixels, so a
    // hover never starts later at one scale than at another.
    std::vector<QRect> devicePixels(Size windowSize, double scale) const;

    friend bool operator==(const InputRegion&, const InputRegion&) = default;

  private:
    InputRegion(bool whole, std::vector<Rect> rects) : whole_(whole), rects_(std::move(rects)) {}
    bool whole_ = false;
    std::vector<Rect> rects_;
};

}  // namespace pelm
