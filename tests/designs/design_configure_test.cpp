// Design::configured: the user's choices laid over a copy of a loaded design.

#include <gtest/gtest.h>

#include "design_fixture.h"

using namespace pelm;

namespace {

// Applies a DesignChoices to a Design through configured() and checks the copy that comes back.
// Object designs are filled in by hand, while knobs are loaded from pictures and JSON in a
// temporary folder. The percent and the screen height give a scale, which then multiplies hangs,
// margins and string lengths, while handle and anchor positions stay in design points. The
// remembered screen height is shared state: the base class sets it to 900 before each test and
// again after it.
class DesignConfigure : public fixture::DesignTest {
  protected:
    // A loaded object design of the given height in design points, as far as configured() reads it.
    static Design objectOfHeight(double height) {
        Design d;
        d.pullType = Design::PullType::object;
        d.size = d.artSize = Size{100, height};
        d.objectHang = 14.85;
        d.artBottomGap = 3;
        d.defaultTopCord = 40;
        return d;
    }
    static DesignChoices percent(double p) {
        DesignChoices choices;
        choices.sizePercent = p;
        return choices;
    }
};

}  // namespace

TEST_F(DesignConfigure, TheScaleIsTheWantedSizeCappedByTheScreenAndRoundedDown) {
    // 100 percent wants a scale of 0.66 and 150 percent wants 0.99. At 900 screen points the cap
    // is 360 divided by the height: 1.2 here, which leaves 0.66 alone, and 0.6 for the height of
    // 600 below.
    const Design threeHundred = objectOfHeight(300).configured(percent(100));
    EXPECT_DOUBLE_EQ(threeHundred.artScale, 0.66);
    EXPECT_FALSE(threeHundred.sizeCapped);
    EXPECT_DOUBLE_EQ(threeHundred.sizePercent, 100);

    const Design sixHundred = objectOfHeight(600).configured(percent(150));
    EXPECT_DOUBLE_EQ(sixHundred.artScale, 0.6);
    EXPECT_TRUE(sixHundred.sizeCapped);

    // A cap of 0.6666... gives 0.66; percent 75 (0.495) gives 0.49.
    EXPECT_DOUBLE_EQ(objectOfHeight(540).configured(percent(150)).artScale, 0.66);
    EXPECT_DOUBLE_EQ(objectOfHeight(300).configured(percent(75)).artScale, 0.49);

    // A height of 1 or less uses the cap undivided.
    const Design flat = objectOfHeight(1).configured(percent(150));
    EXPECT_DOUBLE_EQ(flat.artScale, 0.99);
    EXPECT_FALSE(flat.sizeCapped);

    // The percent is held to 50 .. 150 before the scale is worked out: 20 becomes 50, which gives
    // 0.33, and 400 becomes 150. NaN lands on the lower end and does not spread into the scale.
    const Design twenty = objectOfHeight(300).configured(percent(20));
    EXPECT_DOUBLE_EQ(twenty.sizePercent, 50);
    EXPECT_DOUBLE_EQ(twenty.artScale, 0.33);
    EXPECT_DOUBLE_EQ(objectOfHeight(300).configured(percent(400)).sizePercent, 150);
    EXPECT_DOUBLE_EQ(objectOfHeight(300).configured(percent(std::nan(""))).sizePercent, 50);

    // The scale never reaches 0: it is divided by.
    rememberPrimaryScreenHeight(1);
    // The cap is now 0.4 / 600, about 0.0007, which rounds down to 0 and is raised to 0.01. This
    // step comes last because the expectations above rest on a height of 900.
    const Design tiny = objectOfHeight(600).configured(percent(150));
    EXPECT_DOUBLE_EQ(tiny.artScale, 0.01);
    EXPECT_TRUE(tiny.sizeCapped);
}

TEST_F(DesignConfigure, CordStyleGlowTopCordAndTheObjectHang) {
    Design d = objectOfHeight(300);
    DesignChoices choices = percent(100);
    choices.cordStyle = CordStyle::black;
    choices.glowSize = GlowSize::small;
    choices.topCord = 250;
    d.glowMargin = 1.98;
    // The chosen black cord gives way to classic, while the glow size is still taken from the
    // choices. The top cord is held to 0 .. 100, so 250 becomes 100.
    const Design plain = d.configured(choices);
    EXPECT_EQ(plain.cordStyle, CordStyle::classic);  // no socket region
    EXPECT_EQ(plain.glowSize, GlowSize::small);
    EXPECT_NEAR(plain.glowMargin, 1.98 * 0.66, 1e-12);
    EXPECT_DOUBLE_EQ(plain.topCord, 100);
    // The object hang is scaled a second time; an object hangs by it and pads by its gap.
    EXPECT_NEAR(plain.objectHang, 14.85 * 0.66, 1e-12);
    EXPECT_NEAR(plain.hangHeight, 14.85 * 0.66, 1e-12);
    EXPECT_NEAR(plain.bottomPad, 3 * 0.66, 1e-12);

    // Having a socket region lets the cord style through. With no top cord chosen the design's own
    // default of 40 is used, and it passes the same lower limit: -5 gives 0.
    d.socketRegion = Design::PixelRect{0, 0, 4, 4};
    choices.topCord.reset();
    const Design socket = d.configured(choices);
    EXPECT_EQ(socket.cordStyle, CordStyle::black);
    EXPECT_DOUBLE_EQ(socket.topCord, 40);
    d.defaultTopCord = -5;
    EXPECT_DOUBLE_EQ(d.configured(choices).topCord, 0);
}

TEST_F(DesignConfigure, AKnobGetsItsCordLength) {
    fixture::knobPictures(designs, "k");
    // The pictures are 40 x 60 pixels, two pixels to a point, and y counts upwards. The handle
    // anchor at pixel (20, 40) becomes (10, (60 - 40) / 2) = (10, 10), and the cord anchor at
    // pixel (20, 10) becomes (10, 25).
    const Design loaded = fixture::mustLoad(designs.add("k", fixture::knobJSON));
    DesignChoices choices = percent(100);
    choices.cord = 50;
    const Design d = loaded.configured(choices);
    EXPECT_DOUBLE_EQ(d.artScale, 0.66);
    EXPECT_DOUBLE_EQ(d.cord, 50);
    EXPECT_DOUBLE_EQ(d.handleScale, 1);
    EXPECT_DOUBLE_EQ(d.handleStringWidthScale, 1);
    EXPECT_NEAR(d.ringRadius, 2.5, 1e-12);
    EXPECT_FALSE(d.ringCentre);
    // 50 % of 80 px is 20 pt of cord below the pull anchor at (10, 10).
    EXPECT_NEAR(d.handleTop->x, 10, 1e-12);
    EXPECT_NEAR(d.handleTop->y, -10, 1e-12);
    // The handle picture of 10 x 12 pixels is 5 x 6 points, so it reaches from -10 down to -16
    // and, centred on x = 10, starts at 7.5.
    EXPECT_NEAR(d.handleBox->minY(), -16, 1e-12);
    EXPECT_NEAR(d.handleBox->minX(), 7.5, 1e-12);
    EXPECT_NEAR(d.pullString->restLength, 20 * 0.66, 1e-12);
    EXPECT_DOUBLE_EQ(d.pullString->maxStretch, 48);
    EXPECT_NEAR(d.objectHang, 14.85 * 0.66, 1e-12);
    // handleSize height 4 + 2 x 0.66; hang 5.32 + (25 + 10) x 0.66.
    EXPECT_NEAR(d.hangHeight, 5.32 + 35 * 0.66, 1e-12);

    // No stored cord: the default, 10 %, which the string's own drop of 4 pt already gives.
    const Design byDefault = loaded.configured(percent(100));
    EXPECT_DOUBLE_EQ(byDefault.cord, 10);
    EXPECT_NEAR(byDefault.handleTop->y, 6, 1e-12);
    choices.cord = 250;
    EXPECT_DOUBLE_EQ(loaded.configured(choices).cord, 100);
    choices.cord = 0;  // at least half a point of cord, and the handle top half a point below the anchor
    EXPECT_NEAR(loaded.configured(choices).handleTop->y, 9.5, 1e-12);

    // The loaded design is untouched.
    EXPECT_NEAR(loaded.handleTop->y, 6, 1e-12);
    // The scale is worked out anew and not multiplied onto the loaded one: 100 percent gives 0.66
    // above, not 0.99 x 0.66.
    EXPECT_DOUBLE_EQ(loaded.artScale, 0.99);
}

TEST_F(DesignConfigure, ThePullSideMirrorsThePullPoint) {
    fixture::knobPictures(designs, "side");
    const Design loaded = fixture::mustLoad(designs.add("side", R"({"name": "Side", "pullSideChoice": true,
        "cordAnchor": {"x": 20, "y": 10}, "handleAnchor": {"x": 28, "y": 40}})"));
    // Pixel 28 is 14 points. The mirrored value below rests on it: 2 x 10 - 14 = 6.
    ASSERT_DOUBLE_EQ(loaded.pullAnchor.x, 14);
    DesignChoices choices = percent(100);
    choices.pullSideLeft = true;
    const Design left = loaded.configured(choices);
    EXPECT_DOUBLE_EQ(left.pullAnchor.x, 6);
    EXPECT_TRUE(left.pullSideIsLeft);
    EXPECT_NEAR(left.handleTop->x, 6, 1e-12);
    EXPECT_NEAR(left.handleBox->midX(), 6, 1e-12);

    choices.pullSideLeft = false;  // the drawn side: nothing moves
    const Design right = loaded.configured(choices);
    EXPECT_DOUBLE_EQ(right.pullAnchor.x, 14);
    EXPECT_FALSE(right.pullSideIsLeft);

    Design fixed = loaded;
    fixed.pullSideChoice = false;
    choices.pullSideLeft = true;
    const Design unchanged = fixed.configured(choices);
    EXPECT_DOUBLE_EQ(unchanged.pullAnchor.x, 14);
    EXPECT_FALSE(unchanged.pullSideIsLeft);
}

TEST_F(DesignConfigure, TheRingFollowsTheCordSide) {
    fixture::knobPictures(designs, "ring");
    const Design loaded = fixture::mustLoad(designs.add("ring", R"({"name": "Ring",
        "cordAnchor": {"x": 20, "y": 10}, "handleAnchor": {"x": 20, "y": 30}})"));
    DesignChoices choices = percent(50);  // scale 0.33
    const Design d = loaded.configured(choices);
    EXPECT_DOUBLE_EQ(d.artScale, 0.33);
    // The ring keeps 1.5 shown points of radius: 1.5 / 0.33 design points.
    EXPECT_NEAR(d.ringRadius, 1.5 / 0.33, 1e-12);
    // The centre lies one shown point plus the radius to the side: 2.5 / 0.33, about 7.58 design
    // points, so x is about 17.58. Its y is that of the handle anchor, (60 - 30) / 2 = 15.
    const double offset = 1 / 0.33 + 1.5 / 0.33;
    ASSERT_TRUE(d.ringCentre && d.stringHang);
    EXPECT_NEAR(d.ringCentre->x, 10 + offset, 1e-12);
    EXPECT_NEAR(d.ringCentre->y, 15, 1e-12);
    EXPECT_NEAR(d.stringHang->y, 15 - 1.5 / 0.33, 1e-12);
    EXPECT_NEAR(d.handleTop->x, 10 + offset, 1e-12);
    // The default cord of 10 % is 4 pt: below the ring's bottom minus half a point.
    EXPECT_NEAR(d.handleTop->y, std::min(15 - 1.5 / 0.33 - 0.5, 11.0), 1e-12);
    // The ring's bottom is at 15 - 4.545 = 10.455, and half a point lower is 9.955. That is below
    // the default cord's 15 - 4 = 11, so it wins, and the string keeps 0.5 x 0.33 = 0.165 shown
    // points.
    EXPECT_NEAR(d.pullString->restLength, (15 - 1.5 / 0.33 - d.handleTop->y) * 0.33, 1e-12);
}

TEST_F(DesignConfigure, AHiddenPullCord) {
    fixture::knobPictures(designs, "ring");
    const Design knob = fixture::mustLoad(designs.add("ring", R"({"name": "Ring",
        "cordAnchor": {"x": 20, "y": 10}, "handleAnchor": {"x": 20, "y": 30}})"));
    DesignChoices choices = percent(100);
    choices.pullCordHidden = true;
    // Hiding the cord also removes the ring and the string's hang point, and the hang height falls
    // back to the scaled object hang.
    const Design hidden = knob.configured(choices);
    EXPECT_TRUE(hidden.pullCordHidden);
    EXPECT_FALSE(hidden.ringCentre);
    EXPECT_FALSE(hidden.stringHang);
    EXPECT_NEAR(hidden.hangHeight, knob.objectHang * 0.66, 1e-12);

    fixture::objectPictures(designs, "o");
    const Design object = fixture::mustLoad(designs.add("o", fixture::objectJSON));
    const Design shown = object.configured(choices);
    EXPECT_FALSE(shown.pullCordHidden);
}

TEST_F(DesignConfigure, OnlyASlotMachineStandsInTheDock) {
    Design d = objectOfHeight(100);
    DesignChoices choices;
    choices.slotPlacement = SlotPlacement::dock;
    EXPECT_FALSE(d.configured(choices).slotInDock);
    // An empty Spec is enough to make the dock choice count; without a slot it is ignored.
    d.slot = SlotMachine::Spec{};
    EXPECT_TRUE(d.configured(choices).slotInDock);
    choices.slotPlacement = SlotPlacement::menuBar;
    EXPECT_FALSE(d.configured(choices).slotInDock);
}

TEST_F(DesignConfigure, TheShownScaleIsWhatConfiguredGives) {
    const Design d = objectOfHeight(540);
    // The percents cover both limits, values beyond them, the rounding at 75 and the cap. At this
    // height 100 and 150 percent both give 0.66, so the scale alone would not tell them apart.
    for (const double p : {20.0, 50.0, 75.0, 100.0, 150.0, 400.0}) {
        const auto shown = d.shownScale(p);
        const Design copy = d.configured(percent(p));
        EXPECT_DOUBLE_EQ(shown.scale, copy.artScale) << p;
        EXPECT_DOUBLE_EQ(shown.percent, copy.sizePercent) << p;
        EXPECT_EQ(shown.capped, copy.sizeCapped) << p;
    }
}
