// What the light may do by itself while nobody pulls it: the fairy lights blink, an idle flicker is armed
// and the moving pieces sway only while someone can see the light and nothing asks for calm; the idle
// flicker plays only on a light left alone.

#include <gtest/gtest.h>

#include "controller_rig.h"
#include "designs/fairy_lights.h"
#include "designs/image_art.h"
#include "light_fixture.h"
#include "store/keys.h"

using namespace pelm;
using lightfixture::ControllerRig;

namespace {

// The string design with pictures, one fairy light and one piece that sways after a pull.
Design lively() {
    Design d = lightfixture::pullString();
    d.id = "lively";
    QImage picture(80, 160, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    d.offImage = d.onImage = picture;
    d.lights = {Design::LightSpot{{40, 80}, {40, 80}, QStringLiteral("ff0000")}};
    Design::MovingPiece piece;
    piece.image = QImage(10, 10, QImage::Format_ARGB32_Premultiplied);
    piece.image.fill(Qt::red);
    piece.size = {10, 10};
    piece.centre = {20, 30};
    piece.anchor = {20, 35};
    Design::LayerMotion swing;
    swing.type = QStringLiteral("pull3d");
    swing.maxDegrees = {0, 0, 10};
    piece.motion = swing;
    d.pieces = {piece};
    return d;
}

struct Gates {
    bool blinks;
    bool idleFlicker;
    bool sways;
    friend bool operator==(const Gates&, const Gates&) = default;
};

std::ostream& operator<<(std::ostream& out, const Gates& g) {
    return out << "blinks " << g.blinks << ", idle flicker " << g.idleFlicker << ", sways " << g.sways;
}

class MotionGatingTest : public lightfixture::LightTest {
  protected:
    Gates gates() const {
        const PullController& c = *rig.controller;
        return {c.isBlinkingNow(), c.idleFlickerArmed(), rig.view->art().motionAllowed()};
    }
    void lightUp() {
        rig.view->setLit(true, 0, 0);
        rig.controller->updateMotionGating();
    }

    ControllerRig rig{lively()};
};

}  // namespace

TEST_F(MotionGatingTest, EachConditionStopsWhatItShouldAndItsEndBringsItBack) {
    ASSERT_NE(rig.view->art().lights(), nullptr);
    ASSERT_FALSE(rig.view->art().tilts().empty());
    lightUp();
    const Gates all{true, true, true};
    ASSERT_EQ(gates(), all);

    struct Case {
        const char* name;
        std::function<void()> begin, end;
        Gates during;
    };
    PullController& c = *rig.controller;
    // A change of state and then the gating pass that the engine makes after it.
    const auto gated = [&c](std::function<void()> change) {
        return [&c, change] {
            change();
            c.updateMotionGating();
        };
    };
    const auto setting = [&](QLatin1String key, bool on) {
        return gated([&, key, on] { rig.defaults->set(key, Value(on)); });
    };
    const std::vector<Case> cases{
        {"screens asleep",
         [&] { c.setScreensAsleep(true); },
         [&] { c.setScreensAsleep(false); },
         {false, false, false}},
        {"another session",
         [&] { c.setSessionActive(false); },
         [&] { c.setSessionActive(true); },
         {false, false, false}},
        {"window hidden",
         gated([&] { rig.panel->window().orderOut(); }),
         gated([&] { rig.panel->window().orderFront(); }),
         {false, false, false}},
        {"light dark",
         gated([&] { rig.view->setLit(false, 0, 0); }),
         [&] { lightUp(); },
         {false, false, true}},
        {"saving power",
         gated([&] { c.power().testOverride = true; }),
         gated([&] { c.power().testOverride.reset(); }),
         {false, true, false}},
        {"reduce motion",
         gated([&] { c.reduceMotionOverride = true; }),
         gated([&] { c.reduceMotionOverride.reset(); }),
         {false, false, false}},
        {"always still",
         setting(keys::AlwaysStill, true),
         setting(keys::AlwaysStill, false),
         {true, true, false}},
        {"idle flicker off",
         setting(keys::IdleFlicker, false),
         setting(keys::IdleFlicker, true),
         {true, false, true}},
        {"a pull held",
         [&] { rig.press(rig.grip()); },
         [&] { rig.release(rig.grip()); },
         {false, true, true}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        each.begin();
        EXPECT_EQ(gates(), each.during);
        each.end();
        EXPECT_EQ(gates(), all);
    }

    // Fairy lights switched off stand steady, all on; choosing a pattern again starts it.
    c.setFairyLights(Settings::FairyLights::off);
    EXPECT_FALSE(c.isBlinkingNow());
    EXPECT_EQ(rig.view->art().lights()->pattern(), std::nullopt);
    c.setFairyLights(Settings::FairyLights::b);
    EXPECT_EQ(rig.view->art().lights()->pattern(), FairyLights::Pattern::random);
}

TEST_F(MotionGatingTest, TheIdleFlickerPlaysOnlyOnALightLeftAloneAndIsArmedAgainEitherWay) {
    lightUp();
    const auto flickers = [&] {
        return rig.logged("bulb").count("flicker (a short dip; the bulb stays lit)");
    };

    // Held at full opacity after a pull: the timer fires without a dip and comes back.
    rig.controller->holdUntil(Clock::shared().uptime() + 60);
    rig.run(5.01);
    EXPECT_EQ(flickers(), 0);
    EXPECT_TRUE(rig.controller->idleFlickerArmed());

    rig.controller->holdUntil(Clock::shared().uptime());
    rig.run(5.01);
    EXPECT_EQ(flickers(), 1);
    EXPECT_TRUE(rig.controller->idleFlickerArmed());

    // A light turned dark cancels the timer at once.
    rig.view->setLit(false, 0, 0);
    rig.controller->updateMotionGating();
    EXPECT_FALSE(rig.controller->idleFlickerArmed());
    rig.run(10);
    EXPECT_EQ(flickers(), 1);
}
