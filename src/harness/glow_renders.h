#pragma once

// Renders that check the glow and the look of every design on the live light:
//  - the glow edges: for each design that is not a draft, each glow size, light size, appearance and
//    pose, whether the glow reaches the edge of the light's window, as one line of comma-separated
//    values per check, with some of the pictures measured and a summary line;
//  - the design previews: an unlit and a lit picture of every design, its window size, and a sheet of
//    all designs on a light and a dark half;
//  - the glow sheet: a row per design, each pictured on a dark and a light desktop for each of a set of
//    glow sizes, light sizes or cord styles.
// Each returns the run's exit status: 1 when a file could not be written (named on standard error, and
// the "written to" line left out).

#include <QString>

namespace pelm {
class PullController;
}

namespace pelm::harness {

// The pictures go into the folder that holds the values file, which is made when missing.
int checkGlowEdges(PullController& pull, const QString& valuesPath);
int renderDesignPreviews(PullController& pull, const QString& folder);
// `name` "size" or "style" chooses other columns than the glow sizes.
int renderGlowSheet(PullController& pull, const QString& path, const QString& name);

}  // namespace pelm::harness
