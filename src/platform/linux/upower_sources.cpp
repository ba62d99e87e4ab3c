/*
 * Keeps a cached picture of the computer's power, filled by asynchronous bus calls, so that
 * readers get the last known answer without waiting. Once the bus connects, signals and service
 * changes are subscribed to and both halves are read for the first time; from then on a signal
 * only says that something changed, and the values are asked for anew. Sources take a chain of
 * calls: on battery or not, the device list, then each device's properties. The profile is asked
 * of two service names at once. Round numbers discard overtaken answers, and the setters notify
 * only when a value differs.
 */
#include "platform/linux/upower_sources.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QTimer>
#include <algorithm>
#include <cmath>

namespace pelm::linux_desktop {
namespace {

// Serves as the bus name and also as the interface name of the main object.
const QString kUPower = QStringLiteral("org.freedesktop.UPower");
const QString kUPowerPath = QStringLiteral("/org/freedesktop/UPower");
const QString kDevice = QStringLiteral("org.freedesktop.UPower.Device");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// The profiles service has moved its name once; either may answer.
struct ProfilesName {
    // The service name is also passed as the interface when the profile is read.
    QString service, path;
};
// Order matters: refreshProfile() takes the first entry that answered.
const ProfilesName kProfiles[] = {
    {QStringLiteral("org.freedesktop.UPower.PowerProfiles"),
     QStringLiteral("/org/freedesktop/UPower/PowerProfiles")},
    {QStringLiteral("net.hadess.PowerProfiles"), QStringLiteral("/net/hadess/PowerProfiles")},
};

// Given to each call separately, so the three sources steps in a row may take up to 15 seconds.
constexpr int kCallLimitMilliseconds = 5000;

// UPower's kinds and states.
constexpr unsigned kKindLinePower = 1;
constexpr unsigned kKindBattery = 2;
constexpr unsigned kKindUps = 3;
constexpr unsigned kStateCharging = 1;

}  // namespace

// Until the bus connects, info() is empty and lowPowerMode() is false.
UPowerSources::UPowerSources(AsyncBus& bus) : bus_(bus) {
    bus_.whenConnected(this, [this](const QDBusConnection& connection) { watch(connection); });
}

// Missing keys are tolerated: without a Type the kind is 0 and the source an accessory. A battery
// with PowerSupply false, such as a wireless mouse's, becomes an accessory too.
PowerSource UPowerSources::sourceFromDevice(const QVariantMap& device, bool onBattery) {
    PowerSource source;
    const unsigned kind = device.value(QStringLiteral("Type")).toUInt();
    const bool suppliesComputer = device.value(QStringLiteral("PowerSupply"), true).toBool();
    if (kind == kKindBattery && suppliesComputer) {
        source.type = QString::fromLatin1(kInternalBattery);
    } else if (kind == kKindUps) {
        source.type = QStringLiteral("UPS");
    } else if (kind == kKindLinePower) {
        source.type = QStringLiteral("ACPower");
    } else {
        source.type = QStringLiteral("Accessory");
    }
    const bool present = device.value(QStringLiteral("IsPresent"), true).toBool();
    const QVariant percentage = device.value(QStringLiteral("Percentage"));
    bool isNumber = false;
    const double percent = percentage.toDouble(&isNumber);
    // Without a usable number the capacities stay unset. The finite check must come before the
    // rounding, since clamp lets NaN through; 79.6 becomes 80 of 100, and 104 becomes 100.
    if (present && isNumber && std::isfinite(percent)) {
        source.currentCapacity = std::llround(std::clamp(percent, 0.0, 100.0));
        source.maxCapacity = 100;
    }
    // A device without a State leaves isCharging at its default, rather than claiming it is not
    // charging.
    if (device.contains(QStringLiteral("State")))
        source.isCharging = device.value(QStringLiteral("State")).toUInt() == kStateCharging;
    // Tells what the whole computer runs on, so the sources of one refresh share the same value.
    source.powerSourceState = QString::fromLatin1(onBattery ? kBatteryPower : kACPower);
    return source;
}

void UPowerSources::watch(QDBusConnection bus) {
    // Any change of UPower or of one of its devices, and UPower coming and going.
    listen(bus, kUPower, QString(), kProperties, QStringLiteral("PropertiesChanged"), this,
           SLOT(refreshSources()));
    listen(bus, kUPower, kUPowerPath, kUPower, QStringLiteral("DeviceAdded"), this, SLOT(refreshSources()));
    listen(bus, kUPower, kUPowerPath, kUPower, QStringLiteral("DeviceRemoved"), this, SLOT(refreshSources()));
    auto* upower = new QDBusServiceWatcher(kUPower, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(upower, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { refreshSources(); });

    auto* profiles = new QDBusServiceWatcher(this);
    profiles->setConnection(bus);
    profiles->setWatchMode(QDBusServiceWatcher::WatchForOwnerChange);
    for (const auto& name : kProfiles) {
        profiles->addWatchedService(name.service);
        listen(bus, name.service, name.path, kProperties, QStringLiteral("PropertiesChanged"), this,
               SLOT(refreshProfile()));
    }
    connect(profiles, &QDBusServiceWatcher::serviceOwnerChanged, this, [this] { refreshProfile(); });

    // The first read comes after the subscriptions, so that a change between the two is not
    // missed.
    refreshSources();
    refreshProfile();
}

void UPowerSources::refreshSources() {
    // A burst of changes (every property of a device) makes one refresh.
    if (sourcesQueued_) return;
    sourcesQueued_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the calls go out, so a signal that arrives while they are under way
        // queues a new round instead of being swallowed.
        sourcesQueued_ = false;
        const int round = ++sourcesRound_;
        bus_.call(
            getProperty(kUPower, kUPowerPath, kUPower, QStringLiteral("OnBattery")), kCallLimitMilliseconds,
            this, [this, round](const QDBusMessage& reply) {
                // If round 4 starts while round 3 still waits, the replies to round 3 stop here
                // and leave info_ alone.
                if (round != sourcesRound_) return;
                const auto onBatteryValue = propertyFromReply(reply);
                // No answer means nothing is known, which differs from a computer with an empty
                // device list.
                if (!onBatteryValue) return setInfo(std::nullopt);
                const bool onBattery = onBatteryValue->toBool();
                auto list = QDBusMessage::createMethodCall(kUPower, kUPowerPath, kUPower,
                                                           QStringLiteral("EnumerateDevices"));
                bus_.call(
                    list, kCallLimitMilliseconds, this,
                    [this, round, onBattery](const QDBusMessage& devices) {
                        if (round != sourcesRound_) return;
                        if (devices.type() != QDBusMessage::ReplyMessage || devices.arguments().isEmpty())
                            return setInfo(std::nullopt);
                        QList<QDBusObjectPath> paths;
                        devices.arguments().first().value<QDBusArgument>() >> paths;
                        auto collected = std::make_shared<PowerSourcesInfo>();
                        collected->providingType = QString::fromLatin1(onBattery ? kBatteryPower : kACPower);
                        // Sized beforehand so that each reply fills its own slot: the order stays
                        // that of the device list, whichever reply comes first.
                        collected->sources.resize(static_cast<std::size_t>(paths.size()));
                        auto remaining = std::make_shared<qsizetype>(paths.size());
                        // With no devices no reply would ever count down to zero, and the old info
                        // would stay.
                        if (paths.isEmpty()) return setInfo(*collected);
                        for (qsizetype i = 0; i < paths.size(); ++i) {
                            bus_.call(
                                getAllProperties(kUPower, paths[i].path(), kDevice), kCallLimitMilliseconds,
                                this,
                                [this, round, onBattery, collected, remaining, i](const QDBusMessage& r) {
                                    if (round != sourcesRound_) return;
                                    collected->sources[static_cast<std::size_t>(i)] =
                                        sourceFromDevice(propertiesFromReply(r), onBattery);
                                    // Three devices count 3, 2, 1, 0 and publish once, so readers
                                    // never see a half-filled list. An error reply must count as
                                    // well, or the round would not finish.
                                    if (--*remaining == 0) setInfo(*collected);
                                });
                        }
                    });
            });
    });
}

void UPowerSources::refreshProfile() {
    const int round = ++profileRound_;
    // One slot for each name; an empty one means that the name gave no value.
    auto answers = std::make_shared<std::vector<std::optional<QString>>>(std::size(kProfiles));
    auto remaining = std::make_shared<std::size_t>(std::size(kProfiles));
    for (std::size_t i = 0; i < std::size(kProfiles); ++i) {
        const auto& name = kProfiles[i];
        bus_.call(getProperty(name.service, name.path, name.service, QStringLiteral("ActiveProfile")),
                  kCallLimitMilliseconds, this,
                  [this, round, answers, remaining, i](const QDBusMessage& reply) {
                      if (round != profileRound_) return;
                      if (auto value = propertyFromReply(reply)) (*answers)[i] = value->toString();
                      if (--*remaining > 0) return;
                      // The newer name wins when both answer.
                      for (const auto& answer : *answers) {
                          // If the first name says "balanced" and the second "power-saver", the
                          // result is false; the second decides only when the first is silent.
                          if (answer) return setLowPowerMode(*answer == QStringLiteral("power-saver"));
                      }
                      // With neither service there, power saving counts as off.
                      setLowPowerMode(false);
                  });
    }
}

void UPowerSources::setInfo(std::optional<PowerSourcesInfo> info) {
    if (info == info_) return;
    // Stored before the callback runs, so that a listener calling info() gets the new value.
    info_ = std::move(info);
    if (onSourcesChanged) onSourcesChanged();
}

void UPowerSources::setLowPowerMode(bool on) {
    // A profile change from "balanced" to "performance" stops here, since both mean false.
    if (on == lowPowerMode_) return;
    lowPowerMode_ = on;
    if (onLowPowerModeChanged) onLowPowerModeChanged();
}

}  // namespace pelm::linux_desktop

namespace pelm {

// Built on the first call and never deleted, so the reference stays valid and no destructor runs
// as the process exits.
PowerSources& PowerSources::desktop() {
    static auto* sources = new linux_desktop::UPowerSources(linux_desktop::AsyncBus::system());
    return *sources;
}

}  // namespace pelm
