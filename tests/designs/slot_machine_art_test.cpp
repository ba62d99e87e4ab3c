// The slot machine's art: reels at rest, the spin's keyframes and timing on a clock the test moves, the
// lever frames and hit test, and the chain.

#include <gtest/gtest.h>

#include "art_fixture.h"
#include "designs/desktop_state.h"
#include "designs/image_art.h"
#include "designs/slot_machine_art.h"

using namespace pelm;
using namespace artfixture;

namespace {

class SlotArt : public fixture::DesignTest {
  protected:
    void TearDown() override {
        setDesktopReducesMotion(false);
        fixture::DesignTest::TearDown();
    }
    std::unique_ptr<ImageArt> machine(const QByteArray& changes = {}, DesignChoices choices = {}) {
        slotMachine(designs, "slot-art", changes);
        return std::make_unique<ImageArt>(configured(designs.folder("slot-art"), 100, choices));
    }
    ManualClock clock;
    ScopedClock scoped{clock};
};

TEST_F(SlotArt, ReelsRestOnTheirSymbols) {
    auto art = machine();
    SlotMachineArt& slot = *art->slot();
    // Window 40 high, first symbol at 20, pitch 40: symbol r sits at strip value 20 + 40 r.
    for (std::size_t reel = 0; reel < 3; ++reel) EXPECT_DOUBLE_EQ(slot.reelCentre(reel), 20);
    const double fit = slot.fit();
    EXPECT_DOUBLE_EQ(slot.reelStrips()[0]->position().y, 40 * 0.5 * fit);
    EXPECT_DOUBLE_EQ(slot.reelStrips()[0]->position().x, 0);
    EXPECT_DOUBLE_EQ(slot.reelStrips()[0]->bounds().height(), (240 + 240) * 0.5 * fit);
}

TEST_F(SlotArt, SpinTimingAndKeyframes) {
    auto art = machine();
    SlotMachineArt& slot = *art->slot();
    int stops = 0;
    slot.onStopped = [&] { ++stops; };
    const Seconds start = clock.uptime();
    const auto results = slot.spin(false);
    EXPECT_EQ(slot.result(), results);
    EXPECT_TRUE(slot.isSpinning());
    for (std::size_t reel = 0; reel < 3; ++reel) {
        const auto* spin = dynamic_cast<const KeyframeAnimation*>(slot.reelStrips()[reel]->animation("spin"));
        ASSERT_TRUE(spin);
        EXPECT_NEAR(spin->duration, (0.7 + 0.4 * reel) + 0.36, 1e-9)
            << "each reel rests 0.36 s after its stop";
        EXPECT_EQ(spin->keyTimes.front(), 0);
        EXPECT_EQ(spin->keyTimes.back(), 1);
        // The model position already shows the result, and the last keyframe lands on it exactly.
        EXPECT_EQ(std::get<double>(spin->values.back()), slot.reelStrips()[reel]->position().y);
        EXPECT_NEAR(slot.reelCentre(reel), 20, 1e-6) << "it starts where the reel was";
    }
    clock.advance(0.4);
    EXPECT_GT(std::abs(slot.reelCentre(0) - (20 + 40 * results[0])), 1) << "running";
    clock.advance(1.5 - 0.4);
    EXPECT_EQ(stops, 1) << "the last reel has stopped";
    EXPECT_TRUE(slot.isSpinning());
    clock.advance(0.4);
    EXPECT_TRUE(slot.isSpinning()) << "until 1.91 s";
    clock.advance(0.02);
    EXPECT_FALSE(slot.isSpinning());
    EXPECT_EQ(stops, 1) << "the clean-up does not notify";
    for (std::size_t reel = 0; reel < 3; ++reel) {
        EXPECT_FALSE(slot.reelStrips()[reel]->hasAnimations());
        EXPECT_NEAR(slot.reelCentre(reel), 20 + 40 * results[reel], 1e-9);
    }
    (void)start;
}

TEST_F(SlotArt, StillOrWithoutMotionTheReelsJump) {
    auto art = machine();
    SlotMachineArt& slot = *art->slot();
    int stops = 0;
    slot.onStopped = [&] { ++stops; };
    const auto check = [&](bool still) {
        const auto results = slot.spin(still);
        EXPECT_FALSE(slot.isSpinning());
        EXPECT_FALSE(slot.hasPendingWork());
        for (std::size_t reel = 0; reel < 3; ++reel) {
            EXPECT_FALSE(slot.reelStrips()[reel]->hasAnimations());
            EXPECT_NEAR(slot.reelCentre(reel), 20 + 40 * results[reel], 1e-9);
        }
    };
    check(true);
    slot.spinAllowed = false;
    check(false);
    slot.spinAllowed = true;
    setDesktopReducesMotion(true);
    check(false);
    EXPECT_EQ(stops, 3);

    // A spin stopped by the motion gating leaves the reels on their symbols, without a word.
    setDesktopReducesMotion(false);
    const auto results = slot.spin(false);
    clock.advance(0.3);
    slot.stop(false);
    EXPECT_EQ(stops, 3);
    EXPECT_FALSE(slot.hasPendingWork());
    EXPECT_NEAR(slot.reelCentre(2), 20 + 40 * results[2], 1e-9);
}

TEST_F(SlotArt, OneSymbolAlwaysLandsOnIt) {
    auto art = machine(R"("symbols": ["only"])");
    for (int i = 0; i < 10; ++i) EXPECT_EQ(art->slot()->spin(true), (SlotMachineArt::Results{0, 0, 0}));
}

TEST_F(SlotArt, KeyframesCrossTheSeamAtOnce) {
    auto art = machine();
    const auto& spec = art->slot()->spec();
    // A target equal to its start still travels at least a whole loop.
    const auto frames = SlotMachineArt::spinKeyframes(spec, 20, 20, 0.7, 40);
    ASSERT_EQ(frames.times.size(), frames.values.size());
    EXPECT_EQ(frames.times.front(), 0);
    EXPECT_NEAR(frames.times.back(), 1.06, 1e-12);
    EXPECT_EQ(frames.values.front(), 20);
    EXPECT_EQ(frames.values.back(), 20);
    int seams = 0;
    for (std::size_t i = 1; i < frames.times.size(); ++i) {
        EXPECT_GE(frames.times[i], frames.times[i - 1]);
        EXPECT_GE(frames.values[i], 20 - 1e-9);
        EXPECT_LE(frames.values[i], 260 + 1e-9);
        if (frames.times[i] == frames.times[i - 1]) {
            // Across the seam in no time; a seam met exactly at a sample repeats that sample's value.
            const double jump = std::abs(frames.values[i] - frames.values[i - 1]);
            EXPECT_TRUE(jump == 240 || jump == 0) << jump;
            seams += jump == 240;
        } else {
            EXPECT_LT(std::abs(frames.values[i] - frames.values[i - 1]), 120) << "no other jumps";
        }
    }
    // About 2600 pixels a second for 0.55 s of cruising: a whole number of loops of 240.
    EXPECT_GE(seams, 5);
}

TEST_F(SlotArt, LeverFramesAndHits) {
    auto art = machine();
    SlotMachineArt& slot = *art->slot();
    EXPECT_EQ(slot.leverFrame(), 0);
    for (const auto& [progress, frame] : {std::pair{0.49, 1}, {-0.2, 0}, {0.8, 2}, {5.0, 2}, {-5.0, 2}}) {
        slot.setLeverFrame(progress);
        EXPECT_EQ(slot.leverFrame(), frame) << progress;
    }
    slot.setLeverFrame(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(slot.leverFrame(), 0);
    // Frame 0's knob: (120 + 8, 10 + 6) on a 90-pixel canvas, radius 6 pixels.
    const double k = 0.5 * slot.fit();
    EXPECT_TRUE(slot.leverHit(128 * k, (90 - 16) * k, 0));
    EXPECT_TRUE(slot.leverHit(128 * k + 3.5 * k, (90 - 16) * k, 0.5 * k));
    EXPECT_FALSE(slot.leverHit(128 * k + 20 * k, (90 - 16) * k, 0)) << "beside the knob and the shaft";
    // Along the shaft from the pivot (128, 50).
    EXPECT_TRUE(slot.leverHit(128 * k + 2 * k, (90 - 35) * k, 0));
}

TEST_F(SlotArt, ChainLengthAndTheDock) {
    auto art = machine();
    SlotMachineArt& slot = *art->slot();
    const double tile = 8 * 0.5 * slot.fit();
    const double bottom = slot.chainTiles()->frame().minY();
    slot.layoutChain(bottom + 10 * tile + 0.5);
    EXPECT_EQ(slot.chainTiles()->instanceCount(), 12);
    slot.layoutChain(1e308);
    EXPECT_EQ(slot.chainTiles()->instanceCount(), 4096) << "bounded";
    slot.layoutChain(-5);
    EXPECT_EQ(slot.chainTiles()->instanceCount(), 1);

    DesignChoices dock;
    dock.slotPlacement = SlotPlacement::dock;
    auto docked = machine({}, dock);
    EXPECT_TRUE(docked->slot()->chain()->isHidden());
    docked->slot()->layoutChain(500);
    EXPECT_EQ(docked->slot()->chainTiles()->instanceCount(), 1);
}

}  // namespace
