// Fairy lights: the mask, the chase and random patterns on a clock the test moves, and the glows.

#include <gtest/gtest.h>

#include "art_fixture.h"
#include "designs/fairy_lights.h"
#include "designs/image_art.h"

using namespace pelm;
using namespace artfixture;

namespace {

// Pattern timers run on a clock that moves only when a test advances it, so steps and blinks can
// be counted without waiting.
class FairyLightsTest : public fixture::DesignTest {
  protected:
    ManualClock clock;
    // Takes a reference to clock, so it must stay declared after it: members are built in order
    // and destroyed in reverse.
    ScopedClock scoped{clock};
};

// Three lights: the middle one hangs lowest, the right one highest.
const QByteArray threeLights = R"({"name": "Three", "lights": [
    {"on": {"x": 20, "y": 30}, "off": {"x": 20, "y": 30}, "color": "#ff0000"},
    {"on": {"x": 100, "y": 50}, "off": {"x": 100, "y": 50}, "color": "#00ff00"},
    {"on": {"x": 180, "y": 20}, "off": {"x": 190, "y": 20}, "color": "#0000ff"}]})";

TEST_F(FairyLightsTest, ChaseClimbsTheString) {
    fairy(designs, "chase-three", threeLights);
    ImageArt art(configured(designs.folder("chase-three")));
    FairyLights& lights = *art.lights();
    // The JSON's y counts down from the top, so the lowest light has the largest y: 50, 30, 20
    // gives indices 1, 0, 2. The vectors of isOn, patches and glows keep the order of the JSON
    // list instead.
    EXPECT_EQ(lights.order(), (std::vector<std::size_t>{1, 0, 2})) << "lowest first";
    const auto lit = [&](std::vector<bool> wanted) { EXPECT_EQ(lights.isOn(), wanted); };

    lights.setPattern(FairyLights::Pattern::chase);
    EXPECT_TRUE(lights.ticking());
    // Step 0 shows as soon as the pattern is set, before the clock moves.
    lit({false, true, false});
    clock.advance(0.22 * 2);  // step 2
    lit({true, true, true});
    clock.advance(0.22 * 2);  // step 4: the lowest goes dark
    lit({true, false, true});
    clock.advance(0.22 * 2);  // step 6: all dark
    lit({false, false, false});
    EXPECT_EQ(lights.patches()[0]->opacity(), 0);
    EXPECT_EQ(lights.glows()[0]->opacity(), 0);
    clock.advance(0.22 * 2);  // step 8: the lowest lights again
    lit({false, true, false});
    EXPECT_EQ(lights.glows()[1]->opacity(), 0.55);

    lights.setPattern(FairyLights::Pattern::chase);
    // Setting the pattern showed step 0 and left the counter at 1; the eight ticks since then
    // bring it to 9. A restart would have put it back to 1.
    EXPECT_EQ(lights.step(), 9) << "the same pattern does not restart";
    lights.setPattern(std::nullopt);
    lit({true, true, true});
    for (const auto& glow : lights.glows()) EXPECT_EQ(glow->opacity(), 0) << "steady: no glows";
    EXPECT_FALSE(lights.ticking());
}

TEST_F(FairyLightsTest, LightsAtOneHeightKeepTheirOrder) {
    fairy(designs, "level-lights", R"({"name": "Level", "lights": [
        {"on": {"x": 20, "y": 30}, "off": {"x": 20, "y": 30}, "color": "#ff0000"},
        {"on": {"x": 100, "y": 30}, "off": {"x": 100, "y": 30}, "color": "#00ff00"},
        {"on": {"x": 60, "y": 50}, "off": {"x": 60, "y": 50}, "color": "#0000ff"}]})");
    ImageArt art(configured(designs.folder("level-lights")));
    // Light 2 comes first with y 50; lights 0 and 1 tie at y 30, so their place in the list
    // decides.
    EXPECT_EQ(art.lights()->order(), (std::vector<std::size_t>{2, 0, 1}));
}

TEST_F(FairyLightsTest, RandomBlinksWithinItsTimes) {
    fairy(designs, "random-lights");
    ImageArt art(configured(designs.folder("random-lights")));
    FairyLights& lights = *art.lights();
    lights.setPattern(FairyLights::Pattern::random);
    std::vector<bool> state = lights.isOn();
    // A value of -1 means that no change of this light has been seen yet. Its first span began at
    // an unknown time, so that one is not measured.
    std::vector<Seconds> since(state.size(), -1);
    int changes = 0;
    for (int tick = 0; tick < 600; ++tick) {
        clock.advance(0.1);
        for (std::size_t i = 0; i < state.size(); ++i) {
            if (lights.isOn()[i] == state[i]) continue;
            const Seconds held = clock.uptime() - since[i];
            if (since[i] >= 0) {
                // It just changed from state[i], which it had held for `held`: dark 0.08 to 0.4 s, lit
                // 0.15 to 0.7 s, seen on the 0.1 s ticks.
                if (state[i]) {
                    EXPECT_GE(held, 0.15 - 1e-6);
                    // A span may end between two looks at the clock and be noticed one tick late,
                    // hence 0.7 + 0.1 here and 0.4 + 0.1 for the dark spans.
                    EXPECT_LE(held, 0.8 + 1e-6);
                } else {
                    EXPECT_GE(held, 0.08 - 1e-6);
                    EXPECT_LE(held, 0.5 + 1e-6);
                }
                ++changes;
            }
            state[i] = lights.isOn()[i];
            since[i] = clock.uptime();
        }
    }
    // Guards against a loop that passes because nothing blinked. Even the longest spans, 0.8 s lit
    // and 0.5 s dark, would give about 92 changes per light in these 60 s.
    EXPECT_GT(changes, 100);
}

TEST_F(FairyLightsTest, GlowsAndCircles) {
    fairy(designs, "glow-lights");
    ImageArt art(configured(designs.folder("glow-lights")));
    const FairyLights& lights = *art.lights();
    ASSERT_EQ(lights.glows().size(), 5u);
    EXPECT_EQ(lights.glows()[4]->colors().front(), QColor(Qt::white)) << "an unreadable colour glows white";
    EXPECT_EQ(lights.glows()[0]->colors().front(), QColor(0xff, 0x46, 0x46));
    // QColor stores its channels as 16-bit integers, so 0.45 comes back slightly rounded.
    EXPECT_NEAR(lights.glows()[0]->colors()[1].alphaF(), 0.45, 1e-4);
    EXPECT_EQ(lights.glows()[0]->blendMode(), BlendMode::Screen);
    EXPECT_EQ(lights.glows()[0]->opacity(), 0);
    EXPECT_DOUBLE_EQ(lights.glows()[0]->bounds().width(), 12);

    fairy(designs, "circle-lights", threeLights);
    const auto circles = FairyLights::spotCircles(fixture::mustLoad(designs.folder("circle-lights")));
    ASSERT_EQ(circles.size(), 3u);
    // The third light moves 10 pixels (5 points) between its pictures: centre between, radius 2.5 + 5.5.
    EXPECT_DOUBLE_EQ(circles[2].centre.x, 92.5);
    // The match with the JSON's 20 is chance. Those are pixels down from the top, 10 points, while
    // a circle's y counts points up from the bottom: 30 - 10 = 20.
    EXPECT_DOUBLE_EQ(circles[2].centre.y, 20);
    EXPECT_DOUBLE_EQ(circles[2].radius, 8);
    EXPECT_DOUBLE_EQ(circles[0].radius, 5.5);
}

TEST_F(FairyLightsTest, MaskIsClearInsideAndOpaqueOutside) {
    // Pixels are judged at their centres and rows count down while y counts up: row 9 of 20 lies
    // at y 10.5.
    const auto one = FairyLights::drawMask({{{10, 10}, 5}}, 20, 20, 1);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->pixel(9, 9), 0u) << "the middle is clear";
    EXPECT_EQ(one->pixel(12, 9), 0u) << "3 of 5 from the middle: still within 0.7";
    EXPECT_EQ(qAlpha(one->pixel(15, 9)), 255) << "at the radius: opaque";
    EXPECT_EQ(qAlpha(one->pixel(0, 0)), 255);
    EXPECT_EQ(one->pixel(0, 0), qRgba(255, 255, 255, 255));
    // Two circles each 0.85 of their radius from a pixel: each leaves half, together a quarter.
    const auto two = FairyLights::drawMask({{{6.25, 10.5}, 5}, {{14.75, 10.5}, 5}}, 20, 20, 1);
    ASSERT_TRUE(two);
    // The ramp runs from clear at 0.7 of the radius to opaque at 1, so 0.85 gives 0.5. Overlapping
    // circles multiply: 0.5 x 0.5 x 255 = 63.75, rounded to 64.
    EXPECT_EQ(qAlpha(two->pixel(10, 9)), 64);
    EXPECT_FALSE(FairyLights::drawMask({}, 0.2, 20, 1)) << "less than a pixel wide";
}

}  // namespace
