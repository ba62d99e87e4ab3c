#pragma once

// What the desktop tells about its power: the sources (batteries and mains) and whether it saves power.
// A desktop without such a service simply has nothing to tell. Main thread only.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace pelm {

// One power source. A field the service did not give is left empty.
struct PowerSource {
    std::optional<QString> type;  // "InternalBattery" for the computer's own battery
    std::optional<std::int64_t> currentCapacity;
    std::optional<std::int64_t> maxCapacity;
    std::optional<bool> isCharging;
    std::optional<QString> powerSourceState;  // "AC Power" on mains, "Battery Power" on battery
    friend bool operator==(const PowerSource&, const PowerSource&) = default;
};

struct PowerSourcesInfo {
    // What the computer runs on now: "Battery Power" or "AC Power".
    std::optional<QString> providingType;
    std::vector<PowerSource> sources;
    friend bool operator==(const PowerSourcesInfo&, const PowerSourcesInfo&) = default;
};

inline constexpr const char* kInternalBattery = "InternalBattery";
inline constexpr const char* kBatteryPower = "Battery Power";
inline constexpr const char* kACPower = "AC Power";

class PowerSources {
  public:
    virtual ~PowerSources() = default;

    // The sources in use: the desktop's, unless a test installed others.
    static PowerSources& shared();
    static void install(PowerSources* sources);
    static PowerSources& desktop();

    // Nothing while no power service answers.
    virtual std::optional<PowerSourcesInfo> info() const = 0;
    // The power-saver profile is on.
    virtual bool lowPowerMode() const = 0;

    // Called on the main thread after the sources, or the saving of power, changed.
    std::function<void()> onSourcesChanged;
    std::function<void()> onLowPowerModeChanged;
};

}  // namespace pelm
