#pragma once

// Tells its owner whenever the power situation changes (power saving switched, a power source plugged,
// unplugged or its charge moved) and answers the two battery questions.

#include <functional>
#include <optional>

#include "platform/power_sources.h"

namespace pelm {

// Set by the low-battery simulation of the tests: the battery then counts as under 20% and not charging.
inline bool pretendLowBattery = false;

class PowerWatch {
  public:
    // Starts watching the shared power sources.
    PowerWatch();
    ~PowerWatch();
    PowerWatch(const PowerWatch&) = delete;
    PowerWatch& operator=(const PowerWatch&) = delete;

    // Called on the main thread after every change of the power state or of a power source.
    std::function<void()> onChange;
    // When set, the pull engine takes it as the answer to whether the computer saves power.
    std::optional<bool> testOverride;

    // The power-saver profile is on.
    bool lowPowerMode() const;

    // Running on the internal battery, which holds under 20%.
    static bool isBatteryLow();
    static bool isBatteryLow(const std::optional<PowerSourcesInfo>& info);
    // The internal battery holds under 20% and is not charging.
    static bool batteryUnder20AndNotCharging();
    static bool batteryUnder20AndNotCharging(const std::optional<PowerSourcesInfo>& info);

  private:
    void powerSourcesChanged();

    PowerSources& sources_;
};

}  // namespace pelm
