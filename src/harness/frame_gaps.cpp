/*
 * Turns a log of frame times into the gaps between neighbours, picks out the longest, and words
 * durations in milliseconds for the reports.
 */
#include "harness/frame_gaps.h"

#include <algorithm>

namespace pelm::harness {

std::vector<FrameGap> frameGaps(const std::vector<double>& frames) {
    std::vector<FrameGap> gaps;
    // Starting at 1 gives one gap fewer than frames, and none for an empty or single-entry log.
    // Frames at 1.00, 1.02 and 1.07 give 0.02 from 1.00 and 0.05 from 1.02.
    for (std::size_t i = 1; i < frames.size(); ++i)
        gaps.push_back({frames[i] - frames[i - 1], frames[i - 1]});
    return gaps;
}

double longestGap(const std::vector<FrameGap>& gaps) {
    double longest = 0;
    for (const FrameGap& gap : gaps) longest = std::max(longest, gap.length);
    return longest;
}

std::vector<FrameGap> longestGaps(std::vector<FrameGap> gaps, std::size_t count) {
    std::stable_sort(gaps.begin(), gaps.end(),
                     [](const FrameGap& a, const FrameGap& b) { return a.length > b.length; });
    // Cuts but does not pad: with fewer gaps than `count`, all of them come back.
    if (gaps.size() > count) gaps.resize(count);
    return gaps;
}

QString milliseconds(double seconds) {
    return QString::number(seconds * 1000, 'f', 0);
}

QString millisecondRange(const std::vector<double>& seconds) {
    double shortest = 0, longest = 0;
    if (!seconds.empty()) {
        const auto [low, high] = std::minmax_element(seconds.begin(), seconds.end());
        shortest = *low;
        longest = *high;
    }
    return QString::number(shortest * 1000, 'f', 1) + QChar(0x2013) + QString::number(longest * 1000, 'f', 1);
}

}  // namespace pelm::harness
