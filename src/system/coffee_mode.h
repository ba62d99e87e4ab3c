#pragma once

// The Coffee pull action: keeps the computer and its screen awake until the next Coffee pull or for a
// chosen number of minutes, and ends by itself when its timer runs out or the battery falls under 20%
// without charging. Main thread only.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/clock.h"
#include "platform/keep_awake.h"

namespace pelm {

// "--coffee-test-seconds": when set, the end timer lasts this many seconds, whatever the minutes.
inline std::optional<double> coffeeTestSeconds;

class CoffeeMode {
  public:
    explicit CoffeeMode(KeepAwake& keepAwake = KeepAwake::shared());
    ~CoffeeMode();
    CoffeeMode(const CoffeeMode&) = delete;
    CoffeeMode& operator=(const CoffeeMode&) = delete;

    // Called with the reason when Coffee mode ends by itself (the timer, the battery).
    std::function<void(const QString& reason)> onEnded;
    // Called with true when Coffee mode goes on and with false when it goes off, for every reason.
    std::function<void(bool on)> onChange;

    // The hold on keep-awake; 0 while Coffee mode is off.
    std::uint32_t assertion() const { return assertion_; }
    bool isOn() const { return assertion_ != 0; }
    // When the end timer fires; nothing without one.
    const std::optional<QDateTime>& endsAt() const { return endsAt_; }

    // With nothing, until the next pull. Whether Coffee mode is on afterwards.
    bool start(std::optional<int> minutes);
    void stop(const QString& reason);
    // Ends Coffee mode when the battery is under 20% and not charging.
    void checkBattery();

    static QString durationText(std::int64_t minutes);

  private:
    void timerRanOut(int minutes);

    KeepAwake& keepAwake_;
    std::uint32_t assertion_ = 0;
    WorkItem timer_;
    std::optional<QDateTime> endsAt_;
};

}  // namespace pelm
