#pragma once

// The Coffee pull action: keeps the computer and its screen awake until the next Coffee pull or for a
// chosen number of minutes, and ends by itself when its timer runs out or the battery falls under 20%
// without charging. Main thread only.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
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

    // With nothing, until the next pull. Coffee mode is on only once something holds the screen awake:
    // `answered` gets whether it is, within this call when the desktop answers at once, else later (a
    // start while waiting for that answer is passed over). Whether Coffee mode is on when this returns.
    bool start(std::optional<int> minutes, std::function<void(bool on)> answered = {});
    // Waiting for the desktop's answer to a start.
    bool isStarting() const { return starting_; }
    void stop(const QString& reason);
    // Ends Coffee mode when the battery is under 20% and not charging.
    void checkBattery();

    static QString durationText(std::int64_t minutes);

  private:
    void timerRanOut(int minutes);
    void held(KeepAwake::HoldID hold, std::optional<int> minutes);

    KeepAwake& keepAwake_;
    std::uint32_t assertion_ = 0;
    WorkItem timer_;
    std::optional<QDateTime> endsAt_;
    bool starting_ = false;
    // Answers that come after this is gone find it expired.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace pelm
