// The parts of the desktop's services that read what the desktop says, without a desktop.

#include <gtest/gtest.h>

#include "platform/linux/plasma_color_scheme.h"
#include "platform/linux/upower_sources.h"

using pelm::linux_desktop::PlasmaColorScheme;
using pelm::linux_desktop::UPowerSources;

TEST(PlasmaGlobals, TheWindowColourDecidesThenTheSchemeName) {
    // A window background colour outranks the scheme's name: Midnight is dark because of 32,35,38,
    // and DarkButLight is light because of 239,240,241. Without a colour the name decides, but
    // only under [General], so the same key under [KDE] counts for nothing. The [$i] mark locks
    // the scheme whether it stands on the file, the group or the key.
    const struct {
        const char* text;
        bool dark, locked;
    } cases[] = {
        {"[General]\nColorScheme=BreezeDark\n", true, false},
        {"[General]\nColorScheme=BreezeLight\n", false, false},
        {"[General]\nColorScheme=Midnight\n[Colors:Window]\nBackgroundNormal=32,35,38\n", true, false},
        {"[General]\nColorScheme=DarkButLight\n[Colors:Window]\nBackgroundNormal=239,240,241\n", false,
         false},
        {"[$i]\n[General]\nColorScheme=BreezeLight\n", false, true},
        {"[General][$i]\nColorScheme=BreezeDark\n", true, true},
        {"[General]\nColorScheme[$i]=BreezeDark\n", true, true},
        {"[KDE]\nColorScheme=BreezeDark\n", false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        const auto globals = PlasmaColorScheme::parseGlobals(QByteArray(c.text));
        EXPECT_EQ(PlasmaColorScheme::isDark(globals), c.dark) << c.text;
        EXPECT_EQ(globals.locked, c.locked) << c.text;
    }
}

TEST(UPowerDevices, TheComputersBatteryBecomesTheInternalBattery) {
    const QVariantMap battery{
        {"Type", 2u}, {"PowerSupply", true}, {"IsPresent", true}, {"Percentage", 19.6}, {"State", 1u}};
    // The percentage is rounded, 19.6 to 20, not cut to 19. The power state follows the second
    // argument, not the charging state: this battery charges and still reports Battery Power.
    auto source = UPowerSources::sourceFromDevice(battery, true);
    EXPECT_EQ(source.type, "InternalBattery");
    EXPECT_EQ(source.currentCapacity, 20);
    EXPECT_EQ(source.maxCapacity, 100);
    EXPECT_EQ(source.isCharging, true);
    EXPECT_EQ(source.powerSourceState, "Battery Power");

    // With PowerSupply false the same device type becomes an accessory.
    source =
        UPowerSources::sourceFromDevice({{"Type", 2u}, {"PowerSupply", false}, {"Percentage", 5.0}}, false);
    EXPECT_EQ(source.type, "Accessory") << "a mouse's battery";
    EXPECT_EQ(source.powerSourceState, "AC Power");

    // An absent battery leaves its capacity unset, so the 0.0 it reports is not taken for a flat
    // battery.
    source = UPowerSources::sourceFromDevice({{"Type", 2u}, {"IsPresent", false}, {"Percentage", 0.0}}, true);
    EXPECT_FALSE(source.currentCapacity) << "an empty battery bay";
    EXPECT_FALSE(source.isCharging);
}
