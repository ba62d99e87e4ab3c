#include "system/power_watch.h"

#include <algorithm>
#include <cstdint>

#include "platform/main_thread.h"

namespace pelm {
namespace {

// The first source that is the internal battery with readable capacities.
const PowerSource* internalBattery(const PowerSourcesInfo& info) {
    for (const auto& source : info.sources) {
        if (source.type != QString::fromLatin1(kInternalBattery)) continue;
        if (!source.currentCapacity || !source.maxCapacity || *source.maxCapacity < 1) continue;
        return &source;
    }
    return nullptr;
}

// Under 20%, in whole numbers that cannot overflow.
bool under20(const PowerSource& battery) {
    const auto clamp = [](std::int64_t v) { return std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX); };
    return clamp(*battery.currentCapacity) * 100 < clamp(*battery.maxCapacity) * 20;
}

}  // namespace

PowerWatch::PowerWatch() : sources_(PowerSources::shared()) {
    sources_.onLowPowerModeChanged = [this] {
        if (onChange) onChange();
    };
    sources_.onSourcesChanged = [this] { powerSourcesChanged(); };
}

PowerWatch::~PowerWatch() {
    sources_.onLowPowerModeChanged = nullptr;
    sources_.onSourcesChanged = nullptr;
}

void PowerWatch::powerSourcesChanged() {
    assertMainThread();
    if (onChange) onChange();
}

bool PowerWatch::lowPowerMode() const {
    return sources_.lowPowerMode();
}

bool PowerWatch::isBatteryLow() {
    return isBatteryLow(PowerSources::shared().info());
}

bool PowerWatch::isBatteryLow(const std::optional<PowerSourcesInfo>& info) {
    if (!info || info->providingType != QString::fromLatin1(kBatteryPower)) return false;
    const PowerSource* battery = internalBattery(*info);
    return battery && under20(*battery);
}

bool PowerWatch::batteryUnder20AndNotCharging() {
    return batteryUnder20AndNotCharging(PowerSources::shared().info());
}

bool PowerWatch::batteryUnder20AndNotCharging(const std::optional<PowerSourcesInfo>& info) {
    if (pretendLowBattery) return true;
    if (!info) return false;
    const PowerSource* battery = internalBattery(*info);
    if (!battery) return false;
    const bool charging =
        battery->isCharging.value_or(false) || battery->powerSourceState == QString::fromLatin1(kACPower);
    return !charging && under20(*battery);
}

}  // namespace pelm
