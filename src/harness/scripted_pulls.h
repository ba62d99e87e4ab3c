#pragma once

// "--scripted-pulls" script: the real pull gesture driven from a script, one line of the light's physics
// per pull. The script lists pulls separated by ";", each numbers separated by ",": the pointer's travel
// sideways and down (points at size 1), then optionally how long the full pull is held after its 0.25 s
// ramp (0.6 s) and how long after the release the line comes (3.5 s). Nothing counts: no action runs.
// With "--simulate-reduce-motion" or "--simulate-low-power" the light moves as under those. Ends the
// program after the last pull.

#include <QString>
#include <QStringList>
#include <limits>
#include <optional>
#include <vector>

namespace pelm {
class PullController;
}

namespace pelm::harness {

struct ScriptedPull {
    double sideways = 0;
    double down = 0;
    double hold = 0.6;
    double wait = 3.5;
    // A piece with fewer than two numbers: reported and skipped.
    bool malformed = false;
};

// Pieces that are not numbers count as 0; empty pieces are dropped.
std::vector<ScriptedPull> parseScript(const QString& script);

// What one frame shows, in screen points and degrees.
struct PullFrame {
    double dip = 0;
    double swing = 0;
    double lean = 0;
    double handleRoom = 0;
    std::optional<double> travel;  // only where a pull string shows
    double handleOffset = 0;       // the handle's distance from its rest place
    bool dragging = false;
    std::optional<double> sinceRelease;
    bool springsSettled = false;
    bool cameToRest = false;
    // In view units, for the dip's sides.
    double dipUnits = 0;
};

// The statistics of one scripted pull, gathered frame by frame.
struct PullStats {
    double handleRoom = std::numeric_limits<double>::infinity();
    std::optional<double> settle;
    std::optional<double> springSettle;
    double maxDrop = 0;
    double minDrop = 0;
    double peakSwing = 0;
    double maxTravel = 0;
    double peakLean = 0;
    std::optional<double> releaseLean;
    double leanOvershoot = 0;
    int dropPasses = 0;
    int dropSide = 0;
    int cordSwings = 0;
    int swingSide = 0;
    std::optional<double> handleBack;

    void record(const PullFrame& frame);
};

struct PullReport {
    int number = 0;
    ScriptedPull pull;
    double pullDistance = 0;  // the softened pull on screen
    double windowWidth = 0;
    double windowHeight = 0;
};
QString scriptedPullLine(const PullReport& report, const PullStats& stats);

void runScriptedPulls(PullController& pull, const QString& script);

}  // namespace pelm::harness
