#pragma once

// Framed pictures of the real light in fixed poses, for review by eye:
//  - the bulb checks: every design at its longest pull, on a bright and on a dark backdrop;
//  - round 18: the Edison bulb pulled at three sizes, with its pull cord hidden, and its swing after a
//    full pull, with contact sheets;
//  - round 19: every design that is not a draft at the three glow sizes, leaning, and swinging after a
//    full lean, with the glow's edge alpha in the captions and contact sheets.
// A file that could not be written is named on standard error; the run then leaves out its "written to"
// line and ends with status 1.

#include <QString>

namespace pelm {
class PullController;
}

namespace pelm::harness {

// Returns when every picture is written, with the run's exit status; the design shown is put back.
int renderBulbChecks(PullController& pull, const QString& folder);

// Both return at once once the swing is let go; they print their line and end the program after the
// last swing frame. Round 18 ends the program at once when there is no Edison design.
void renderEdisonRound(PullController& pull, const QString& folder);
void renderGlowAndLeanRound(PullController& pull, const QString& folder);

}  // namespace pelm::harness
