#pragma once

// The gaps between the frames a measurement logged: the longest, and the longest few in order, so that a
// report can say where the main thread held the light up.

#include <QString>
#include <cstddef>
#include <vector>

namespace pelm::harness {

struct FrameGap {
    double length = 0;  // seconds
    double start = 0;   // the time of the frame before it
};

// Between neighbouring entries of `frames`, in log order.
std::vector<FrameGap> frameGaps(const std::vector<double>& frames);
// The longest gap, 0 without any.
double longestGap(const std::vector<FrameGap>& gaps);
// The `count` longest, longest first; equal lengths keep their time order.
std::vector<FrameGap> longestGaps(std::vector<FrameGap> gaps, std::size_t count);

// Seconds as whole milliseconds.
QString milliseconds(double seconds);
// The shortest and longest of `seconds` as "%.1f–%.1f" milliseconds, "0.0–0.0" for none.
QString millisecondRange(const std::vector<double>& seconds);

}  // namespace pelm::harness
