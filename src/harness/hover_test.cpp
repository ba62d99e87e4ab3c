#include "harness/hover_test.h"

#include <QString>

#include "harness/runner_tools.h"
#include "light/bulb_panel.h"
#include "light/pull_controller.h"
#include "platform/clock.h"
#include "platform/floating_window.h"
#include "platform/system_log.h"

namespace pelm::harness {
namespace {

struct HoverStep {
    Seconds at;
    bool enters;
};
constexpr HoverStep schedule[] = {{2.0, true}, {5.0, false},  {7.0, true}, {7.35, false},
                                  {7.7, true}, {8.05, false}, {8.4, true}, {8.75, false}};
constexpr Seconds testLength = 12.0;

}  // namespace

void runHoverTest(PullController& pull) {
    // From now on the real pointer still decides whether the window takes the mouse, but not the hover.
    pull.visibility().hoverTestActive = true;
    // The simulated pointer stays 30 points left of the light's middle.
    const double pointerX = pull.panel().window().frame().midX() - 30;
    const Seconds start = Clock::shared().uptime();
    for (const HoverStep& step : schedule) {
        later(step.at, [&pull, step, start, pointerX] {
            printLine(QStringLiteral("Pelmlight hover test: pointer %1 at %2 s (actual %3 s)")
                          .arg(step.enters ? QStringLiteral("enters") : QStringLiteral("leaves"),
                               QString::number(step.at, 'f', 2),
                               QString::number(Clock::shared().uptime() - start, 'f', 2)));
            pull.visibility().setHovering(step.enters, pointerX);
        });
    }
    quitAfter(testLength);
}

}  // namespace pelm::harness
