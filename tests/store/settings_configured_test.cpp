// Settings::configured reads the stored choices of a design and applies them to a copy of it.

#include <gtest/gtest.h>

#include "designs/design_fixture.h"
#include "fixture.h"
#include "store/keys.h"
#include "store/settings.h"

using namespace pelm;

namespace {

// Gives each test a fresh folder with its own defaults, beside what the design fixture sets up.
class SettingsConfigured : public fixture::DesignTest {
  protected:
    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse, so the folder outlives the defaults opened in it, and the defaults outlive the
    // Settings that refers to them.
    DefaultsFolder folder;
    std::unique_ptr<UserDefaults> defaults = folder.open();
    Settings settings{*defaults};
    UserDefaults& d = *defaults;

    // The pictures and the JSON go under the same ID, which is also the key the stored lengths are
    // looked up by. It allows a choice of pull side, without which the stored side could not be
    // tested.
    Design knob() {
        fixture::knobPictures(designs, "04-knob");
        return fixture::mustLoad(designs.add("04-knob", R"({"name": "Knob", "pullSideChoice": true,
            "socketRegion": {"x": 10, "y": 0, "width": 20, "height": 8},
            "cordAnchor": {"x": 20, "y": 10}, "handleAnchor": {"x": 28, "y": 40}})"));
    }
};

}  // namespace

// The choices are written as raw values, bypassing the setters, so that only the reading is under
// test.
TEST_F(SettingsConfigured, EveryStoredChoiceOfTheDesignIsApplied) {
    const Design loaded = knob();
    d.set(keys::SizePercent, Value(100.0));
    d.set(keys::CordStyle, Value("black"));
    d.set(keys::GlowSize, Value("small"));
    // The entry for another design, 0, must not reach this one, which has 50.
    d.set(keys::CordLengths, Value(ValueDict{{"04-knob", Value(50.0)}, {"other", Value(0.0)}}));
    d.set(keys::TopCordLengths, Value(ValueDict{{"04-knob", Value(70.0)}}));
    d.set(keys::PullSide, Value("left"));
    d.remove(keys::HiddenPullCords);
    d.set(keys::SlotPlacement, Value("dock"));

    const Design shown = settings.configured(loaded);
    DesignChoices choices;
    choices.sizePercent = 100;
    choices.cordStyle = CordStyle::black;
    choices.glowSize = GlowSize::small;
    choices.cord = 50;
    choices.topCord = 70;
    choices.pullSideLeft = true;
    // The same choices applied directly, as a yardstick for the measures below that follow from
    // them and have no number written out here.
    const Design expected = loaded.configured(choices);

    EXPECT_DOUBLE_EQ(shown.artScale, 0.66);
    EXPECT_DOUBLE_EQ(shown.sizePercent, 100);
    EXPECT_EQ(shown.cordStyle, CordStyle::black);
    EXPECT_EQ(shown.glowSize, GlowSize::small);
    EXPECT_DOUBLE_EQ(shown.cord, 50);
    EXPECT_DOUBLE_EQ(shown.topCord, 70);
    EXPECT_TRUE(shown.pullSideIsLeft);
    EXPECT_DOUBLE_EQ(shown.pullAnchor.x, 6);
    EXPECT_FALSE(shown.pullCordHidden);
    EXPECT_FALSE(shown.slotInDock);  // no slot machine
    EXPECT_EQ(shown.handleTop, expected.handleTop);
    EXPECT_EQ(shown.handleBox, expected.handleBox);
    EXPECT_DOUBLE_EQ(shown.hangHeight, expected.hangHeight);
    EXPECT_DOUBLE_EQ(shown.pullString->restLength, expected.pullString->restLength);
}

// Covers missing keys as well as values that cannot be used: an unknown name, a number where text
// belongs, and a percent above the bound.
TEST_F(SettingsConfigured, AbsentChoicesGiveTheDesignsDefaults) {
    const Design loaded = knob();
    d.remove(keys::CordLengths);
    d.remove(keys::TopCordLengths);
    d.set(keys::CordStyle, Value("tartan"));
    d.set(keys::PullSide, Value(3));
    d.set(keys::SizePercent, Value(400.0));
    const Design shown = settings.configured(loaded);
    // Without a stored length the design's own default is used, not one fixed by the settings.
    EXPECT_DOUBLE_EQ(shown.cord, loaded.defaultCord);
    EXPECT_DOUBLE_EQ(shown.topCord, loaded.defaultTopCord);
    EXPECT_EQ(shown.cordStyle, CordStyle::classic);
    EXPECT_FALSE(shown.pullSideIsLeft);
    EXPECT_DOUBLE_EQ(shown.sizePercent, 150);
    // The scale follows the clamped percent: 0.66 at 100 times 1.5 is 0.99. Unclamped, 400 would
    // give 2.64.
    EXPECT_DOUBLE_EQ(shown.artScale, 0.99);
}

TEST_F(SettingsConfigured, AHiddenPullCordIsReadByTheDesignsID) {
    const Design loaded = knob();
    settings.setPullCordShown("04-knob", false);
    EXPECT_TRUE(settings.configured(loaded).pullCordHidden);
    settings.setPullCordShown("04-knob", true);
    // Another design's ID on the list must leave this one's cord in place.
    settings.setPullCordShown("other", false);
    EXPECT_FALSE(settings.configured(loaded).pullCordHidden);
}

TEST_F(SettingsConfigured, ASlotMachineStandsInTheDockWhenPlacedThere) {
    fixture::slotPictures(designs, "05-slot");
    const Design slot = fixture::mustLoad(designs.add("05-slot", fixture::slotJSON()));
    d.set(keys::SlotPlacement, Value("dock"));
    EXPECT_TRUE(settings.configured(slot).slotInDock);
    // The match is exact, so a capital letter makes it an unknown value, which counts as not in
    // the dock, just like an absent one.
    d.set(keys::SlotPlacement, Value("Dock"));
    EXPECT_FALSE(settings.configured(slot).slotInDock);
    d.remove(keys::SlotPlacement);
    EXPECT_FALSE(settings.configured(slot).slotInDock);
}
