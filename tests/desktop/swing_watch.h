#pragma once

// Watching the light swing after a pull, from outside the program: a main thread that is kept waiting
// shows as a light that stands still in mid-swing.

#include <gtest/gtest.h>

#include <QRect>

struct Swing {
    double firstChange = -1;  // seconds from the first look to the first change; -1 for none
    // How long it kept moving from then on without standing still for a tenth of a second (times the
    // timing scale).
    double smoothFor = 0;
};

// Looks at `frame` (pixels of the display) every few milliseconds for `milliseconds`.
Swing watchSwing(const QRect& frame, int milliseconds = 1500);
// Whether the light started moving at once and swung on as long as a light pulled as
// `LightOnDesktop::pullThatCounts` pulls swings when nothing holds it up.
::testing::AssertionResult swungFreely(const Swing& swing);
