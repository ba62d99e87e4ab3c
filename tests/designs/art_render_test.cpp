// Pictures of every kind of design, lit, dark, with the coffee look and in the middle of its animations,
// rendered as the light's view shows them. Each is checked at a few telling pixels; with
// PELM_ART_PICTURES set to a folder they are also kept there at 1x and 2x for a person to look at.

#include <gtest/gtest.h>

#include "art_fixture.h"
#include "art_render.h"
#include "designs/fairy_lights.h"
#include "designs/slot_machine_art.h"
#include "platform/clock.h"

using namespace pelm;
using namespace artfixture;

namespace {

class ArtRender : public fixture::DesignTest {
  protected:
    ManualClock clock;
    ScopedClock scoped{clock};
};

// The colour at a point of the scene (points, y upward) in a render at 1x.
QColor at(const QImage& image, const Scene& scene, double x, double y) {
    return image.pixelColor(static_cast<int>(x), static_cast<int>(scene.size.height - y));
}

// Where a point of the art lands in the scene.
Point inScene(const ImageArt& art, Point p) {
    return art.body()->convertPointTo(p, nullptr);
}

int brightness(QColor c) {
    return c.red() + c.green() + c.blue();
}

TEST_F(ArtRender, BulbLitDarkCoffeeAndWarmingUp) {
    bulb(designs, "bulb");
    ImageArt art(configured(designs.folder("bulb")));
    ASSERT_TRUE(art.hasGlow());
    const Scene scene = sceneOf(art, true);
    // The middle of the glass, and a point beside the picture that only the glow reaches.
    const Point glass = inScene(art, {art.design().artSize.width / 2, art.design().artSize.height * 0.44});
    const Point beside = inScene(art, {-6, art.design().artSize.height * 0.44});

    art.setDark(true);
    art.setLit(true, 0, 0);
    const QImage lit = render(scene, 1);
    keepBoth(scene, "bulb-lit-dark-desktop");
    art.setLit(false, 0, 0);
    const QImage dark = render(scene, 1);
    keepBoth(scene, "bulb-unlit");

    EXPECT_GT(brightness(at(lit, scene, glass.x, glass.y)), 650);
    EXPECT_LT(brightness(at(dark, scene, glass.x, glass.y)), 600);
    EXPECT_GT(brightness(at(lit, scene, beside.x, beside.y)),
              brightness(at(dark, scene, beside.x, beside.y)) + 30)
        << "the glow reaches past the picture";
    EXPECT_EQ(at(dark, scene, beside.x, beside.y), QColor(28, 32, 46)) << "an unlit light has no glow";

    art.setLit(true, 0, 0);
    art.setCoffee(true);
    const QImage coffee = render(scene, 1);
    keepBoth(scene, "bulb-coffee");
    EXPECT_NE(at(coffee, scene, beside.x, beside.y), at(lit, scene, beside.x, beside.y));
    art.setCoffee(false);

    {
        const Scene light = sceneOf(art, false);
        art.setDark(false);
        clock.advance(0.5);
        keepBoth(light, "bulb-lit-light-desktop");
    }
    const Scene again = sceneOf(art, true);

    // On with its flicker and warm-up: the glass flickers while the glow stays dark, then fades in.
    art.setDark(true);
    art.setLit(false, 0, 0);
    const Seconds start = clock.uptime();
    art.setLit(true, 2, 1.5);
    int besideBefore = -1;
    for (const double time : {0.06, 0.12, 0.3, 0.6, 1.2, 2.0}) {
        clock.advance(start + time - clock.uptime());
        const QImage frame = render(again, 1);
        keep(frame, QStringLiteral("bulb-warm-up-%1s@1x").arg(time));
        const int glow = brightness(at(frame, again, beside.x, beside.y));
        if (time <= 0.3) {
            EXPECT_EQ(at(frame, again, beside.x, beside.y), QColor(28, 32, 46)) << time;
        } else {
            EXPECT_GE(glow, besideBefore) << "the glow only grows while it warms up, at " << time;
        }
        besideBefore = glow;
    }
}

TEST_F(ArtRender, TasselLantern) {
    tassel(designs, "shade");
    lantern(designs, "lantern");
    for (const QString id : {"shade", "lantern"}) {
        ImageArt art(configured(designs.folder(id), 150));
        const Scene scene = sceneOf(art, true);
        art.setLit(true, 0, 0);
        keepBoth(scene, id + QStringLiteral("-lit"));
        art.setLit(false, 0, 0);
        keepBoth(scene, id + QStringLiteral("-unlit"));
    }
    ImageArt lanternArt(configured(designs.folder("lantern"), 150));
    const Scene scene = sceneOf(lanternArt, true);
    lanternArt.setLit(true, 0, 0);
    const QImage still = render(scene, 1);
    const Seconds start = clock.uptime();
    lanternArt.swing(1);
    bool moved = false;
    for (const double time : {0.15, 0.4, 0.8}) {
        clock.advance(start + time - clock.uptime());
        const QImage frame = render(scene, 1);
        keep(frame, QStringLiteral("lantern-swing-%1s@1x").arg(time));
        moved = moved || frame != still;
    }
    EXPECT_TRUE(moved) << "the tassels swing";
    clock.advance(3);
    EXPECT_EQ(render(scene, 1), still) << "and come back to rest";
}

TEST_F(ArtRender, CharmChainBent) {
    charm(designs, "charm");
    ImageArt art(configured(designs.folder("charm"), 150));
    const Scene scene = sceneOf(art, false);
    const QImage rest = render(scene, 1);
    keepBoth(scene, "charm-rest");
    art.layoutChain(0.15, 0, 0.35, -0.3);
    const QImage bent = render(scene, 1);
    keepBoth(scene, "charm-bent");
    EXPECT_NE(rest, bent);
    // At rest the lemon hangs straight under the knot.
    const Point lemon = inScene(art, {art.design().knot->x, art.design().chainJoints->lemon - 8});
    EXPECT_GT(at(rest, scene, lemon.x, lemon.y).red(), 200);
    EXPECT_GT(at(rest, scene, lemon.x, lemon.y).green(), 180);
}

TEST_F(ArtRender, FairyLightsChaseAndRandom) {
    fairy(designs, "fairy");
    ImageArt art(configured(designs.folder("fairy"), 150));
    ASSERT_TRUE(art.lights());
    const Scene scene = sceneOf(art, true);
    art.setLit(true, 0, 0);
    keepBoth(scene, "fairy-steady");
    art.lights()->setPattern(FairyLights::Pattern::chase);
    for (int tick = 0; tick < 4; ++tick) {
        keep(render(scene, 2), QStringLiteral("fairy-chase-%1@2x").arg(tick));
        clock.advance(0.22);
    }
    // After the start tick only the lowest light is lit: the middle one. Its neighbours show dark bulbs.
    art.lights()->setPattern(std::nullopt);
    art.lights()->setPattern(FairyLights::Pattern::chase);
    const QImage first = render(scene, 1);
    const auto spot = [&](int i) {
        const Point p = inScene(art, art.lights()->centres()[static_cast<std::size_t>(i)]);
        return at(first, scene, p.x, p.y);
    };
    EXPECT_GT(spot(2).blue(), 200);
    EXPECT_LT(brightness(spot(0)), 400);
    art.lights()->setPattern(FairyLights::Pattern::random);
    clock.advance(0.5);
    keepBoth(scene, "fairy-random");
    art.setLit(false, 0, 0);
    keepBoth(scene, "fairy-unlit");
}

TEST_F(ArtRender, SlotMachineSpinLeverAndDock) {
    slotMachine(designs, "slot");
    ImageArt art(configured(designs.folder("slot"), 150));
    ASSERT_TRUE(art.slot());
    SlotMachineArt& slot = *art.slot();
    const Scene scene = sceneOf(art, true);
    slot.layoutChain(60);
    art.setLit(true, 0, 0);
    keepBoth(scene, "slot-lit");
    for (const double progress : {0.5, 1.0}) {
        slot.setLeverFrame(progress);
        keepBoth(scene, QStringLiteral("slot-lever-%1").arg(progress));
    }
    slot.setLeverFrame(0);
    const Seconds start = clock.uptime();
    slot.spin(false);
    for (const double time : {0.3, 0.9, 1.3}) {
        clock.advance(start + time - clock.uptime());
        keepBoth(scene, QStringLiteral("slot-spin-%1s").arg(time));
    }
    clock.advance(2);
    const QImage rested = render(scene, 1);
    keepBoth(scene, "slot-rested");
    // Each window shows its result's colour in its middle.
    for (std::size_t reel = 0; reel < 3; ++reel) {
        const auto& window = slot.spec().layout.reels[reel];
        const Point middle = inScene(art, {(window.x + window.width / 2) * 0.5 * slot.fit(),
                                           (90 - window.y - window.height / 2) * 0.5 * slot.fit()});
        const QColor shown = at(rested, scene, middle.x, middle.y);
        const QColor wanted = reelColour(slot.result()[reel]);
        EXPECT_NEAR(shown.hue(), wanted.hue(), 12) << "reel " << reel;
    }
    art.setLit(false, 0, 0);
    keepBoth(scene, "slot-unlit");

    DesignChoices dock;
    dock.slotPlacement = SlotPlacement::dock;
    ImageArt docked(configured(designs.folder("slot"), 150, dock));
    docked.setLit(true, 0, 0);
    keepBoth(sceneOf(docked, false), "slot-dock");
}

}  // namespace
