#pragma once

// What every runner shares: its later steps on the main thread, the end of the program, and the small
// words of the lines it prints.

#include <QString>
#include <functional>

#include "platform/clock.h"

namespace pelm::harness {

// Runs `work` on the main thread after `delay` seconds: the one way a runner waits. Nothing cancels it:
// what a runner's later steps capture keeps that runner alive, and the rest of the program lives as long
// as the process.
void later(Seconds delay, std::function<void()> work);

// Ends the program with `status` through the application's ordinary quit, at any moment, also during
// the launch: the settings writer finishes and every printed line is out before the process ends.
void quit(int status = 0);
// Quits `delay` seconds from now.
void quitAfter(Seconds delay);

const char* trueFalse(bool value);
const char* yesNo(bool value);
// Radians in degrees.
double degrees(double radians);
// "small" as "Small".
QString capitalised(const QString& name);

}  // namespace pelm::harness
