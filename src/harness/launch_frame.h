#pragma once

// "--measure-launch": when the light's window began painting its first frame, as seconds of the wall
// clock, so that a script that noted when it started the program can tell how long the launch took.
// Ends the program after the line.

#include <QString>

class QWidget;

namespace pelm::harness {

// The line for a first frame at `wallSeconds` since the epoch.
QString firstFrameLine(double wallSeconds);

// Prints the line when `content` first gets painted, then ends the program.
void measureLaunch(QWidget& content);

}  // namespace pelm::harness
