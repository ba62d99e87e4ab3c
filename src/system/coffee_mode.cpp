/*
 * Takes a keep-awake hold, times its end and gives it back. A non-zero assertion_ is what being on
 * means: held() sets it once the request of start() is granted, and stop() clears it. The timer
 * and the battery check end through stop() too and then call onEnded, which a plain stop() does
 * not.
 */
#include "system/coffee_mode.h"

#include <cmath>

#include "platform/main_thread.h"
#include "store/event_log.h"
#include "system/power_watch.h"

namespace pelm {
namespace {

const QString kKind = QStringLiteral("coffee");
const QString kBatteryReason = QStringLiteral("battery under 20%");
const QString kHoldName = QStringLiteral("Pelmlight Coffee mode keeps the computer awake");

}  // namespace

CoffeeMode::CoffeeMode(KeepAwake& keepAwake) : keepAwake_(keepAwake) {}

CoffeeMode::~CoffeeMode() {
    if (assertion_ != 0) keepAwake_.release(assertion_);
}

// Examples: 120 gives "2 hours", 90 gives "1 hour 30 minutes", 1 gives "1 minute".
QString CoffeeMode::durationText(std::int64_t minutes) {
    if (minutes == 30) return QStringLiteral("30 minutes");
    if (minutes == 60) return QStringLiteral("1 hour");
    // Whole hours read as hours; a time that is not (only a hand-edited setting gives one) keeps its
    // minutes rather than read as a wrong number of hours.
    if (minutes >= 60 && minutes % 60 == 0) return QStringLiteral("%1 hours").arg(minutes / 60);
    if (minutes < 60)
        return minutes == 1 ? QStringLiteral("1 minute") : QStringLiteral("%1 minutes").arg(minutes);
    const std::int64_t hours = minutes / 60;
    const std::int64_t rest = minutes % 60;
    return QStringLiteral("%1 %2 %3 %4")
        .arg(hours)
        .arg(hours == 1 ? QStringLiteral("hour") : QStringLiteral("hours"))
        .arg(rest)
        .arg(rest == 1 ? QStringLiteral("minute") : QStringLiteral("minutes"));
}

bool CoffeeMode::start(std::optional<int> minutes, std::function<void(bool on)> answered) {
    assertMainThread();
    // Already on: the new minutes are ignored and a running timer keeps its end.
    if (assertion_ != 0) {
        if (answered) answered(true);
        return true;
    }
    // Here `answered` is dropped without a call; the first start's answer decides.
    if (starting_) return false;
    // Set before the request, because an answer within hold() clears it; set afterwards, it would
    // stay true and block later starts.
    starting_ = true;
    // The KeepAwake is captured by itself so that a late answer can give its hold back without
    // touching `this`; otherwise the hold would stay with nobody left to release it.
    keepAwake_.hold(kHoldName, [this, life = std::weak_ptr<int>(life_), keepAwake = &keepAwake_, minutes,
                                answered = std::move(answered)](const KeepAwake::Answer& answer) {
        const auto* hold = std::get_if<KeepAwake::HoldID>(&answer);
        if (life.expired()) {
            // Nobody wants it any more.
            if (hold) keepAwake->release(*hold);
            return;
        }
        starting_ = false;
        if (const auto* refused = std::get_if<KeepAwake::Refused>(&answer)) {
            EventLog::shared().add(
                kKind,
                QStringLiteral("the desktop refused the keep-awake request (%1)").arg(refused->status) +
                    (refused->why.isEmpty() ? QString() : QStringLiteral(": ") + refused->why));
        } else {
            // Runs before `answered`, so that isOn() and endsAt() are already right when the
            // caller hears.
            held(*hold, minutes);
        }
        if (answered) answered(hold != nullptr);
    });
    return assertion_ != 0;
}

void CoffeeMode::held(KeepAwake::HoldID hold, std::optional<int> minutes) {
    assertion_ = hold;
    timer_.cancel();
    endsAt_.reset();
    if (minutes) {
        const double length = coffeeTestSeconds ? *coffeeTestSeconds : static_cast<double>(*minutes) * 60;
        const double delay = sanitisedDelay(length);
        // Reckoned from the same delay as the timer below, so that the two agree. 30 minutes make
        // a length of 1800 seconds, or 5 with coffeeTestSeconds at 5, though the reason given at
        // the end still says 30 minutes.
        endsAt_ = Clock::shared().now().addMSecs(static_cast<qint64>(std::llround(delay * 1000)));
        const int chosen = *minutes;
        timer_ = Clock::shared().schedule(delay, [this, chosen] { timerRanOut(chosen); });
    }
    if (onChange) onChange(true);
    EventLog::shared().add(kKind, QStringLiteral("on (keeping the computer and screen awake") +
                                      (minutes ? QStringLiteral(", for ") + durationText(*minutes)
                                               : QStringLiteral(" until the next pull")) +
                                      QStringLiteral(")"));
}

void CoffeeMode::stop(const QString& reason) {
    assertMainThread();
    if (assertion_ == 0) return;
    keepAwake_.release(assertion_);
    assertion_ = 0;
    timer_.cancel();
    endsAt_.reset();
    EventLog::shared().add(kKind, QStringLiteral("off (") + reason + QStringLiteral(")"));
    // The state is cleared first, so that a listener that asks isOn() or starts again finds Coffee
    // mode off.
    if (onChange) onChange(false);
}

void CoffeeMode::timerRanOut(int minutes) {
    if (assertion_ == 0) return;
    const QString reason = QStringLiteral("the ") + durationText(minutes) + QStringLiteral(" timer ran out");
    stop(reason);
    if (onEnded) onEnded(reason);
}

void CoffeeMode::checkBattery() {
    if (assertion_ == 0 || !PowerWatch::batteryUnder20AndNotCharging()) return;
    stop(kBatteryReason);
    if (onEnded) onEnded(kBatteryReason);
}

}  // namespace pelm
