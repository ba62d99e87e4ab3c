/*
 * Hooks a measurement into the controller's frame timing and the caption's report, and unhooks
 * both again.
 */
#include "harness/frame_times.h"

#include <QString>

#include "light/pull_controller.h"
#include "platform/system_log.h"

namespace pelm::harness {

void FrameTimes::start() {
    times_->clear();
    // The callback holds the vector itself, not this object, so it has somewhere to write for as
    // long as the controller keeps it.
    pull_.timeFrames([times = times_](Seconds timestamp) { times->push_back(timestamp); });
    pull_.actions().feedback().onCaptionShown = [](Seconds took) {
        printLine(QStringLiteral("Pelmlight measure: caption shown in %1 ms")
                      .arg(QString::number(took * 1000, 'f', 0)));
    };
}

void FrameTimes::stop() {
    pull_.timeFrames(nullptr);
    pull_.actions().feedback().onCaptionShown = nullptr;
}

}  // namespace pelm::harness
