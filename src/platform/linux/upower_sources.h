#pragma once

// Power sources from UPower and the saving of power from the power-profiles service, both on the system
// bus. Either service may be missing, come and go; while one is missing it has nothing to tell.

#include <QObject>
#include <QVariantMap>
#include <memory>

#include "platform/linux/async_bus.h"
#include "platform/power_sources.h"

namespace pelm::linux_desktop {

class UPowerSources final : public QObject, public PowerSources {
    Q_OBJECT
  public:
    explicit UPowerSources(AsyncBus& bus);

    std::optional<PowerSourcesInfo> info() const override { return info_; }
    bool lowPowerMode() const override { return lowPowerMode_; }

    // A device as UPower describes it, as one of our sources.
    static PowerSource sourceFromDevice(const QVariantMap& device, bool onBattery);

  private Q_SLOTS:
    void refreshSources();
    void refreshProfile();

  private:
    void watch(QDBusConnection bus);
    void setInfo(std::optional<PowerSourcesInfo> info);
    void setLowPowerMode(bool on);

    AsyncBus& bus_;
    std::optional<PowerSourcesInfo> info_;
    bool lowPowerMode_ = false;
    // Answers of an older refresh that arrive late are dropped.
    int sourcesRound_ = 0;
    int profileRound_ = 0;
    bool sourcesQueued_ = false;
};

}  // namespace pelm::linux_desktop
