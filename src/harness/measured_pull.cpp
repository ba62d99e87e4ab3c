#include "harness/measured_pull.h"

#include <QObject>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <memory>

#include "light/pull_controller.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/system_log.h"
#include "system/sound.h"

namespace pelm::harness {
namespace {

QString milliseconds(double seconds) {
    return QString::number(seconds * 1000, 'f', 0);
}

// Holds the light pulled 120 points down for 0.4 s, lets it go as a real pull that counts, and reports
// the frames of the 1.5 s after the release (and the 0.3 s before it), then runs `next`.
class MeasuredPull {
  public:
    static void run(PullController& pull, QString label, std::function<void()> next) {
        auto measured =
            std::shared_ptr<MeasuredPull>(new MeasuredPull(pull, std::move(label), std::move(next)));
        measured->start(measured);
    }

  private:
    MeasuredPull(PullController& pull, QString label, std::function<void()> next)
        : pull_(pull), label_(std::move(label)), next_(std::move(next)) {}

    void start(const std::shared_ptr<MeasuredPull>& self) {
        pull_.frameLog.clear();
        pull_.setMeasuringFrames(true);
        pull_.holdPulled(120, 0);
        Clock& clock = Clock::shared();
        releaseWork_ = clock.schedule(0.4, [this, self] {
            releaseAt_ = Clock::shared().uptime();
            pull_.releaseHeld(true, false);
            releaseTook_ = Clock::shared().uptime() - releaseAt_;
            reportWork_ = Clock::shared().schedule(1.6, [this, self] { report(); });
        });
    }

    void report() {
        pull_.setMeasuringFrames(false);
        const double t0 = releaseAt_;
        std::vector<double> window;
        for (double f : pull_.frameLog)
            if (f > t0 - 0.3 && f < t0 + 1.5) window.push_back(f);
        struct Gap {
            double length;
            double startMs;
        };
        std::vector<Gap> gaps;
        for (std::size_t i = 1; i < window.size(); ++i)
            gaps.push_back({window[i] - window[i - 1], (window[i - 1] - t0) * 1000});
        double longest = 0, whileMoving = 0;
        for (const Gap& gap : gaps) {
            longest = std::max(longest, gap.length);
            if (gap.startMs < 900) whileMoving = std::max(whileMoving, gap.length);
        }
        std::vector<Gap> biggest = gaps;
        std::stable_sort(biggest.begin(), biggest.end(),
                         [](const Gap& a, const Gap& b) { return a.length > b.length; });
        if (biggest.size() > 3) biggest.resize(3);
        QStringList biggestText;
        for (const Gap& gap : biggest)
            biggestText << milliseconds(gap.length) + QStringLiteral(" ms starting ") +
                               QString::number(gap.startMs, 'f', 0) + QStringLiteral(" ms after release");
        double firstFrame = -1;
        for (double f : window) {
            if (f > t0) {
                firstFrame = (f - t0) * 1000;
                break;
            }
        }
        printLine(QStringLiteral(
                      "Pelmlight measure: %1: switch call on the animation thread %2 ms; first frame after "
                      "release %3 ms; longest gap between frames %4 ms (%5 frames); longest while the "
                      "cord moves (first 0.9 s) %6 ms. Biggest gaps: %7")
                      .arg(label_, milliseconds(releaseTook_), QString::number(firstFrame, 'f', 0),
                           milliseconds(longest), QString::number(window.size()), milliseconds(whileMoving),
                           biggestText.join(QStringLiteral("; "))));
        next_();
    }

    PullController& pull_;
    QString label_;
    std::function<void()> next_;
    // Each holds the measurement until it has run; the program ends soon after the last.
    WorkItem releaseWork_;
    WorkItem reportWork_;
    double releaseAt_ = 0;
    double releaseTook_ = 0;
};

void finishMeasure() {
    printLine("Pelmlight measure: done");
    if (auto* application = Application::instance()) application->quit();
}

}  // namespace

void measureFirstPull(PullController& pull) {
    measureSoundTiming = true;
    printLine("Pelmlight measure: launched; first pull in 2 s");
    static WorkItem first;
    static WorkItem second;
    first = Clock::shared().schedule(2.0, [&pull] {
        MeasuredPull::run(pull, QStringLiteral("first pull after launch"), [&pull] {
            second = Clock::shared().schedule(4.0, [&pull] {
                MeasuredPull::run(pull, QStringLiteral("second pull (switches back)"), finishMeasure);
            });
        });
    });
}

}  // namespace pelm::harness
