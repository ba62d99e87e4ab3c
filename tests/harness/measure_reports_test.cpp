// What the measurements make of what they saw: frame gaps, the lines they print, the pull script, and
// the per-pull statistics, each from values chosen by hand.

#include <gtest/gtest.h>

#include "harness/design_measures.h"
#include "harness/frame_gaps.h"
#include "harness/measured_pull.h"
#include "harness/panel_measure.h"
#include "harness/scripted_pulls.h"
#include "harness/self_test.h"

using namespace pelm::harness;

namespace {

// Turns offsets in milliseconds into times in seconds: with t0 = 100, -250 becomes 99.75 and 10
// becomes 100.01.
std::vector<double> msFrom(double t0, std::initializer_list<double> milliseconds) {
    std::vector<double> times;
    for (const double ms : milliseconds) times.push_back(t0 + ms / 1000);
    return times;
}

}  // namespace

TEST(MeasuredPull, ReportsTheGapsAroundTheRelease) {
    const double t0 = 100;
    // Frames outside the window (0.3 s before to 1.5 s after) do not count.
    const auto frames = msFrom(t0, {-400, -250, 10, 30, 80, 1600});
    // The window keeps -250, 10, 30 and 80, which gives gaps of 260, 20 and 50 ms, listed longest
    // first. Had the outer frames counted, the step from 80 to 1600 would have been the longest at
    // 1520 ms. The switch call's 0.0123 s prints as 12 ms.
    const QString line = measuredPullLine("first pull after launch", frames, t0, 0.0123);
    EXPECT_EQ(line.toStdString(),
              "Pelmlight measure: first pull after launch: switch call on the animation thread 12 ms; first "
              "frame after release 10 ms; longest gap between frames 260 ms (4 frames); longest while the "
              "cord moves (first 0.9 s) 260 ms. Biggest gaps: 260 ms starting -250 ms after release; 50 ms "
              "starting 30 ms after release; 20 ms starting 10 ms after release");

    // A single frame, before the release, makes no gap, and with no frame after the release the
    // line says -1 ms. The list of biggest gaps stays empty.
    const QString none = measuredPullLine("pull back", msFrom(t0, {-10}), t0, 0);
    EXPECT_TRUE(none.contains("first frame after release -1 ms; longest gap between frames 0 ms (1 frames)"));
    EXPECT_TRUE(none.endsWith("Biggest gaps: "));
}

TEST(FrameGaps, EqualLengthsKeepTheirTimeOrder) {
    // The gaps are 1, 1, 0.5 and 1 s long. The three equal ones must come out as they happened,
    // starting at 0, 1 and 2.5, and the short one falls away. These values are exact in binary, so
    // the ties are real ties.
    const auto gaps = longestGaps(frameGaps({0, 1, 2, 2.5, 3.5}), 3);
    ASSERT_EQ(gaps.size(), 3u);
    EXPECT_EQ(gaps[0].start, 0);
    EXPECT_EQ(gaps[1].start, 1);
    EXPECT_EQ(gaps[2].start, 2.5);
    EXPECT_EQ(millisecondRange({}).toStdString(), "0.0\u20130.0");
}

TEST(DesignSwitches, SummaryShowsTheRangeAndTheDistinctCounts) {
    SwitchesSummary summary;
    summary.count = 3;
    summary.seconds = 0.4;
    // The gaps are 16 and 84 ms, so the line reports 84 ms over three frames.
    summary.frames = {0, 0.016, 0.1};
    // Out of order on purpose of the range: the shortest and longest, 1.2 and 3.1 ms, are neither
    // first and last nor sorted.
    summary.durations = {0.0031, 0.0012, 0.0025};
    // The repeated 1 is listed once, so the line shows 1,2.
    summary.artCounts = {1, 2, 1};
    summary.lean = -0.01234;
    EXPECT_EQ(
        switchesLine(summary).toStdString(),
        "Pelmlight measure: 3 switches while pulling in 0.4 s; longest gap between frames 84 ms (3 frames); "
        "each switch took 1.2\u20133.1 ms; designs on screen after each switch: 1,2; swing after the last "
        "switch -0.012 rad");
    // One switch still prints as a range, with both ends the same.
    summary.durations = {0.002};
    summary.artCounts = {1};
    EXPECT_TRUE(
        switchesLine(summary).contains("took 2.0\u20132.0 ms; designs on screen after each switch: 1;"));
}

TEST(ScriptedPulls, ReadsTheScript) {
    struct Case {
        const char* spec;
        std::vector<ScriptedPull> pulls;
    };
    // The fields are sideways, down, hold and wait; hold and wait fall back to 0.6 and 3.5 only
    // when left out. In the third case the hold is given but does not read as a number, so it
    // becomes 0 and not 0.6. A lone "5" is malformed yet keeps its place in the list, a fifth
    // number is ignored, and empty pieces make no pull.
    const Case cases[] = {
        {"0,120", {{0, 120, 0.6, 3.5, false}}},
        {"30,100,1,2;-30,100", {{30, 100, 1, 2, false}, {-30, 100, 0.6, 3.5, false}}},
        {"x,120, 5;;", {{0, 120, 0, 3.5, false}}},  // not numbers count as 0
        {"5;0,80,0,1,9", {{0, 0, 0.6, 3.5, true}, {0, 80, 0, 1, false}}},
        {";,;,,", {}},  // separators alone: an empty script
        {"", {}},
    };
    for (const Case& c : cases) {
        const auto pulls = parseScript(c.spec);
        // Stops the test on a wrong count, since the loop below uses one index for both lists.
        ASSERT_EQ(pulls.size(), c.pulls.size()) << c.spec;
        for (std::size_t i = 0; i < pulls.size(); ++i) {
            EXPECT_EQ(pulls[i].malformed, c.pulls[i].malformed) << c.spec;
            // For a malformed pull only the flag is compared; the numbers beside it in the table
            // mean nothing.
            if (pulls[i].malformed) continue;
            EXPECT_EQ(pulls[i].sideways, c.pulls[i].sideways) << c.spec;
            EXPECT_EQ(pulls[i].down, c.pulls[i].down) << c.spec;
            EXPECT_EQ(pulls[i].hold, c.pulls[i].hold) << c.spec;
            EXPECT_EQ(pulls[i].wait, c.pulls[i].wait) << c.spec;
        }
    }
}

TEST(ScriptedPulls, GathersThePullsStatistics) {
    PullStats stats;
    PullFrame frame;
    frame.dragging = true;
    // The drag frame sets the largest drop, the largest lean of 4 and the least handle room of 12;
    // no later frame goes beyond them.
    frame.dip = frame.dipUnits = 20;
    frame.lean = 4;
    frame.handleRoom = 12;
    frame.travel = 6;
    frame.handleOffset = 6;
    stats.record(frame);
    // After the release: the dip passes rest twice, the swing takes three sides, the lean overshoots.
    frame.dragging = false;
    const struct {
        double dip, swing, lean, offset, since;
        bool springs, rest;
    } after[] = {
        {10, 2, 3, 2, 0.02, false, false},
        {-1, -3, -1.5, 0.4, 0.3, false, false},
        {0.5, 1, 0.2, 0.1, 0.6, true, false},
        {0, 0, 0, 0, 1.2, true, true},
    };
    for (const auto& a : after) {
        frame.dip = frame.dipUnits = a.dip;
        frame.swing = a.swing;
        frame.lean = a.lean;
        frame.handleOffset = a.offset;
        frame.handleRoom = 15;
        frame.sinceRelease = a.since;
        frame.springsSettled = a.springs;
        frame.cameToRest = a.rest;
        stats.record(frame);
    }
    EXPECT_EQ(stats.maxDrop, 20);
    EXPECT_EQ(stats.minDrop, -1);
    // The swing peak is a size without its sign: it comes from the -3.
    EXPECT_EQ(stats.peakSwing, 3);
    EXPECT_EQ(stats.peakLean, 4);
    EXPECT_EQ(stats.handleRoom, 12);
    // The dip goes 10, -1, 0.5, 0, which crosses rest twice; arriving at 0 is no further pass. The
    // swing's 2, -3, 1 makes the three sides in the same way.
    EXPECT_EQ(stats.dropPasses, 2);
    EXPECT_EQ(stats.cordSwings, 3);
    // The release lean is that of the first frame after letting go, 3, not the 4 held during the
    // drag. The overshoot is how far the lean then goes to the other side, here -1.5, given as
    // 1.5.
    EXPECT_EQ(stats.releaseLean, 3);
    EXPECT_EQ(stats.leanOvershoot, 1.5);
    // The handle counts as back at an offset of 0.4 but not yet at 2, so the time is that of the
    // second frame after release.
    EXPECT_EQ(stats.handleBack, 0.3);
    // The first frame with settled springs fixes this time; the later one at 1.2 s does not move
    // it.
    EXPECT_EQ(stats.springSettle, 0.6);
    EXPECT_EQ(stats.settle, 1.2);

    // The lowest dip of -1 is printed as an overshoot of 1.0 pt, and the pull of 42.857 is rounded
    // to 42.9.
    PullReport report{2, {30, 100, 0.6, 3.5, false}, 42.857, 180, 400};
    EXPECT_EQ(
        scriptedPullLine(report, stats).toStdString(),
        "Pelmlight scripted pull 2 (30 sideways, 100 down): least handle room 12.0 pt, settle 1.20 s, "
        "spring settle 0.60 s, drop 20.0 pt, overshoot 1.0 pt, travel 6.0 pt, swing 3.0 deg, lean 4.0 deg, "
        "lean overshoot 1.5 deg, drop passes 2, cord swings 3, handle back 0.30 s, pull 42.9 pt, window "
        "180x400");
    // Statistics that recorded no frame print words or a dash where a value is absent, so a
    // missing value cannot pass for a zero.
    const QString fresh = scriptedPullLine(report, PullStats{});
    EXPECT_TRUE(fresh.contains("least handle room no handle, settle not settled, spring settle -,"));
    EXPECT_TRUE(fresh.contains("handle back -,"));
}

TEST(SelfTest, SummarisesTheSettleTimes) {
    EXPECT_EQ(selfTestSummary({}, 0).toStdString(), "no releases settled");
    // Three settle times out of four releases: the average is 3.0 / 3, over those that settled
    // only.
    EXPECT_EQ(
        selfTestSummary({1.0, 0.5, 1.5}, 4).toStdString(),
        "3 of 4 releases came fully to rest before the next pull; settle time min 0.50 s, average 1.00 s, "
        "max 1.50 s");
}

TEST(PanelCycles, NamesTheEventEachGapFollowed) {
    // Even steps open and odd ones close, and the number is half the step, rounded down, plus one:
    // step 5 gives close #3.
    EXPECT_EQ(panelStepLabel(0), "open #1");
    EXPECT_EQ(panelStepLabel(1), "close #1");
    EXPECT_EQ(panelStepLabel(4), "open #3");
    EXPECT_EQ(panelStepLabel(5), "close #3");
    const std::vector<PanelEvent> events{{10, "open #1"}, {10.3, "close #1"}};
    // This gap begins before the first event at 10 s, so there is nothing to name and it is
    // reported against the start.
    EXPECT_EQ(panelGapLine({0.05, 9.9}, events).toStdString(),
              "Pelmlight measure: gap 50 ms, 0 ms after start");
    // The gap begins 0.2 ms before the panel closes and is still put down to the closing, which is
    // why the time prints as -0. The next one begins 50 ms before it, too early for that, and
    // belongs to the opening 250 ms earlier.
    EXPECT_EQ(panelGapLine({0.08, 10.2998}, events).toStdString(),
              "Pelmlight measure: gap 80 ms, -0 ms after close #1");
    EXPECT_EQ(panelGapLine({0.12, 10.25}, events).toStdString(),
              "Pelmlight measure: gap 120 ms, 250 ms after open #1");
}
