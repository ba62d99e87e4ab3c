/*
 * Grabs one patch of the screen over and over and times the changes between pictures, so that a
 * halted animation shows up as a gap. watchSwing gathers the figures, and swungFreely holds them
 * against its limits for a test to assert.
 */
#include "swing_watch.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include "desktop_tools.h"

Swing watchSwing(const QRect& frame, int milliseconds) {
    // The instrumented build draws more slowly: its frames may stand further apart.
    const double stillGap = 0.1 * desktop::timingScale();
    QScreen* screen = QGuiApplication::primaryScreen();
    const auto look = [&] {
        return screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
    };
    QElapsedTimer clock;
    clock.start();
    QImage last = look();
    double lastChange = -1;
    bool smooth = true;
    Swing swing;
    while (clock.elapsed() < milliseconds) {
        QThread::msleep(5);
        QImage now = look();
        if (now == last) continue;
        const double at = static_cast<double>(clock.elapsed()) / 1000;
        if (swing.firstChange < 0) swing.firstChange = at;
        // One long gap ends the count for good: changes at 0.05, 0.10 and 0.30 s with a stillGap
        // of 0.1 leave smoothFor at 0.05, whatever moves later.
        if (lastChange >= 0 && at - lastChange > stillGap) smooth = false;
        if (smooth) swing.smoothFor = at - swing.firstChange;
        lastChange = at;
        last = std::move(now);
    }
    return swing;
}

::testing::AssertionResult swungFreely(const Swing& swing) {
    // A free swing of that pull lasts about 0.57 s.
    constexpr double freeSwing = 0.45;
    // The first test turns away -1, which would otherwise pass as an early start.
    if (swing.firstChange >= 0 && swing.firstChange < 0.1 * desktop::timingScale() &&
        swing.smoothFor > freeSwing)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "first change after " << swing.firstChange
                                         << " s, then swung smoothly for " << swing.smoothFor << " s";
}
