// The art's tree and its looks: lit and dark with flicker and warm-up (opacities read at given times on
// a clock the test moves), the appearance, the coffee look, the glow alone, and rest that costs nothing.

#include <gtest/gtest.h>

#include "art_fixture.h"
#include "designs/desktop_state.h"
#include "designs/fairy_lights.h"
#include "designs/glow_pictures.h"
#include "designs/image_art.h"
#include "designs/slot_machine_art.h"
#include "platform/appearance_mode.h"
#include "platform/layers/shape_layer.h"
#include "platform/layers/timeline.h"

using namespace pelm;
using namespace artfixture;

namespace {

// Animations are read on a clock that the test moves, while the desktop's look is set by hand.
// That look outlives a test, so it is put back to light afterwards.
class ImageArtTest : public fixture::DesignTest {
  protected:
    void TearDown() override {
        setDesktopLooksDark(false);
        fixture::DesignTest::TearDown();
    }
    ManualClock clock;
    ScopedClock scoped{clock};

    // Reads the opacity at a chosen moment without moving the clock, so several points of one
    // animation can be checked before it ends and is removed.
    double opacityAt(const std::shared_ptr<Layer>& layer, Seconds since, Seconds start) {
        return layer->presented(start + since).opacity;
    }
};

TEST_F(ImageArtTest, TreeOfEachKind) {
    bulb(designs, "tree-bulb");
    ImageArt bulbArt(configured(designs.folder("tree-bulb")));
    const auto& parts = bulbArt.body()->sublayers();
    ASSERT_GE(parts.size(), 3u);
    // Sublayers are drawn from back to front: the glow lies behind the dark picture, and the lit
    // layer covers both.
    EXPECT_EQ(parts[0], bulbArt.glowLayer());
    EXPECT_EQ(parts[1], bulbArt.offPictureLayer());
    EXPECT_EQ(parts[2], bulbArt.onLayer());
    EXPECT_EQ(bulbArt.onLayer()->sublayers().front(), bulbArt.onPictureLayer());
    EXPECT_EQ(bulbArt.peakLayer()->opacity(), 0.85) << "the light appearance";
    const Design& design = bulbArt.design();
    EXPECT_EQ(parts.size(), 3u) << "the string hangs clear of the glass: no ring";
    // A string that leaves the glass above its bottom hangs from a ring beside it.
    QByteArray ringJSON = bulbJSON;
    ringJSON.replace(R"("y": 140})", R"("y": 110})");
    bulb(designs, "tree-ring", ringJSON);
    ImageArt ringed(configured(designs.folder("tree-ring")));
    ASSERT_TRUE(ringed.design().ringCentre);
    ASSERT_EQ(ringed.body()->sublayers().size(), 4u);
    const auto* ring = dynamic_cast<const ShapeLayer*>(ringed.body()->sublayers()[3].get());
    ASSERT_TRUE(ring);
    // The body's layers are measured in the design's own units and shown at artScale, so the width
    // is divided by it to come out as one point.
    EXPECT_DOUBLE_EQ(ring->lineWidth(), 1 / ringed.design().artScale) << "one point on screen";
    EXPECT_EQ(ring->fillColor().alpha(), 0);
    // The handle, shown smaller than its picture, is split into its string and its knob.
    ASSERT_TRUE(bulbArt.handle());
    // The art builds the handle but leaves it outside its own tree; whoever shows the art has to
    // place it.
    EXPECT_EQ(bulbArt.handle()->superlayer(), nullptr);
    // The split checked next applies to a handle shown smaller than its picture, so the test first
    // makes sure that this is the case here.
    ASSERT_LT(design.artScale, 1);
    EXPECT_EQ(bulbArt.handle()->sublayers().size(), 2u);
    EXPECT_NEAR(bulbArt.handle()->bounds().height(), design.handleSize().height, 1e-9);

    lantern(designs, "tree-lantern");
    ImageArt pieces(configured(designs.folder("tree-lantern")));
    // A design of pieces keeps the two whole pictures in the tree but hidden, and draws its pieces
    // on top instead.
    EXPECT_TRUE(pieces.offPictureLayer()->isHidden());
    EXPECT_TRUE(pieces.onPictureLayer()->isHidden());
    EXPECT_EQ(pieces.body()->sublayers().back(), pieces.piecesLayer());
    EXPECT_TRUE(pieces.hasGlow()) << "a design of pieces still glows";
    EXPECT_EQ(pieces.tilts().size(), 2u) << "only the pull3d pieces swing";
    EXPECT_FALSE(pieces.handle());

    slotMachine(designs, "tree-slot");
    ImageArt slot(configured(designs.folder("tree-slot")));
    ASSERT_TRUE(slot.slot());
    ASSERT_EQ(slot.body()->sublayers().size(), 2u);
    EXPECT_EQ(slot.body()->sublayers()[0], slot.slot()->chain());
    EXPECT_EQ(slot.body()->sublayers()[1], slot.slot()->machine());
    // The lit layer sits inside the machine rather than directly in the body, so hiding the
    // machine hides the light with it.
    EXPECT_EQ(slot.onLayer()->superlayer(), slot.slot()->machine().get());

    fairy(designs, "tree-fairy");
    ImageArt lights(configured(designs.folder("tree-fairy")));
    ASSERT_TRUE(lights.lights());
    // The lit picture, and one more layer for each of the five lights.
    EXPECT_EQ(lights.onLayer()->sublayers().size(), 1u + 5u);
    EXPECT_TRUE(lights.onPictureLayer()->mask());
}

TEST_F(ImageArtTest, FlickerKeyTimes) {
    const auto two = ImageArt::flickerAnimation(2);
    // After the rise at 0.12, a dip takes 0.22 to fall and 0.22 to recover. Two dips end exactly
    // at 0.12 + 4 x 0.22 = 1, so no closing key is added, while one dip ends at 0.56 and gets a
    // last key that holds full brightness.
    EXPECT_EQ(two.keyTimes, (std::vector<double>{0, 0.12, 0.34, 0.56, 0.78, 1.0}));
    EXPECT_EQ(two.values, (std::vector<AnimationValue>{0.0, 1.0, 0.4, 1.0, 0.4, 1.0}));
    EXPECT_EQ(two.timingFunctions.size(), 5u);
    EXPECT_EQ(two.duration, 0.35);
    const auto one = ImageArt::flickerAnimation(1);
    EXPECT_EQ(one.keyTimes, (std::vector<double>{0, 0.12, 0.34, 0.56, 1.0}));
    EXPECT_EQ(one.values, (std::vector<AnimationValue>{0.0, 1.0, 0.4, 1.0, 1.0}));
    // A third dip is squeezed onto the end: no third visible dip.
    const auto three = ImageArt::flickerAnimation(3);
    // The third dip would fall at 1.22 and recover at 1.44; both are held at 1, since key times
    // may not pass the end.
    EXPECT_EQ(three.keyTimes, (std::vector<double>{0, 0.12, 0.34, 0.56, 0.78, 1.0, 1.0, 1.0}));
    EXPECT_EQ(three.values.size(), 8u);
}

TEST_F(ImageArtTest, LitWithFlickerAndWarmUp) {
    bulb(designs, "lit-bulb");
    ImageArt art(configured(designs.folder("lit-bulb")));
    const auto& on = art.onLayer();
    const auto& glow = art.glowLayer();

    // Two dips and no warm-up: both flicker for 0.35 s.
    Seconds start = clock.uptime();
    art.setLit(true, 2, 0);
    for (const auto& layer : {on, glow}) {
        EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{"flicker"});
        EXPECT_DOUBLE_EQ(opacityAt(layer, 0, start), 0);
        EXPECT_NEAR(opacityAt(layer, 0.12 * 0.35, start), 1, 1e-9);
        // 0.23 lies midway between the keys at 0.12 and 0.34, and 0.7 midway between their values
        // 1 and 0.4.
        EXPECT_NEAR(opacityAt(layer, 0.23 * 0.35, start), 0.7, 1e-6) << "halfway down the first dip";
        EXPECT_NEAR(opacityAt(layer, 0.34 * 0.35, start), 0.4, 1e-9);
        EXPECT_NEAR(opacityAt(layer, 0.5, start), 1, 1e-9);
    }
    // The flicker lasts 0.35 s, so this passes its end and lets the finished animation be removed.
    clock.advance(0.5);
    EXPECT_FALSE(on->hasAnimations());

    // Two dips and a warm-up of 1.5 s: the glow is dark for the flicker, then eases in.
    start = clock.uptime();
    // The art is already lit here: a repeated setLit(true) is not ignored but plays its effects
    // again.
    art.setLit(true, 2, 1.5);
    EXPECT_EQ(on->animationKeys(), std::vector<std::string>{"flicker"});
    EXPECT_EQ(glow->animationKeys(), std::vector<std::string>{"warmUp"});
    // The warm-up waits 0.35 s for the flicker to end. It must hold the glow at 0 meanwhile, or
    // the layer's own opacity of 1 would show through.
    EXPECT_DOUBLE_EQ(opacityAt(glow, 0.2, start), 0);
    EXPECT_NEAR(opacityAt(glow, 0.35 + 0.75, start), 0.6846431874, 1e-6) << "ease-out at half time";
    EXPECT_DOUBLE_EQ(opacityAt(glow, 2, start), 1);

    // No dips: the warm-up starts at once.
    start = clock.uptime();
    art.setLit(true, 0, 1.5);
    // The clock has not moved since the last call, so that flicker was still running: setLit also
    // clears what an earlier call started.
    EXPECT_FALSE(on->hasAnimations());
    EXPECT_DOUBLE_EQ(opacityAt(glow, 0, start), 0);
    EXPECT_NEAR(opacityAt(glow, 0.75, start), 0.6846431874, 1e-6);

    // Off: both cut to 0 at once.
    art.setLit(false, 2, 1.5);
    EXPECT_FALSE(on->hasAnimations());
    EXPECT_FALSE(glow->hasAnimations());
    EXPECT_EQ(on->presented().opacity, 0);
    EXPECT_EQ(glow->presented().opacity, 0);
}

TEST_F(ImageArtTest, AtRestNothingRuns) {
    bulb(designs, "rest-bulb");
    fairy(designs, "rest-fairy");
    ImageArt art(configured(designs.folder("rest-bulb")));
    ImageArt lights(configured(designs.folder("rest-fairy")));
    art.setLit(true, 2, 1.5);
    art.setDark(true);
    lights.setLit(true, 2, 0);
    // Shows that the timeline had work to do; otherwise finding it asleep at the end would prove
    // nothing.
    EXPECT_TRUE(detail::Timeline::shared().isAwake());
    // Longer than the longest effect started above, a flicker and warm-up of 0.35 + 1.5 = 1.85 s.
    clock.advance(3);
    for (const Layer* layer : {art.onLayer().get(), art.glowLayer().get(),
                               static_cast<Layer*>(art.peakLayer().get()), lights.onLayer().get()}) {
        EXPECT_FALSE(layer->hasAnimations());
    }
    EXPECT_FALSE(lights.lights()->ticking()) << "steady lights need no timer";
    EXPECT_FALSE(detail::Timeline::shared().isAwake());
    EXPECT_EQ(clock.pendingCount(), 0);
}

TEST_F(ImageArtTest, PulseAddsToTheLitLayers) {
    bulb(designs, "pulse-bulb");
    ImageArt art(configured(designs.folder("pulse-bulb")));
    art.setLit(true, 0, 0);
    // An opacity other than 1 shows that the pulse builds on the layer's present value and returns
    // to it, rather than to full brightness.
    art.onLayer()->setOpacity(0.5);
    const Seconds start = clock.uptime();
    art.pulse();
    EXPECT_NEAR(art.onLayer()->presented(start + 0.35 * 0.15).opacity, 0.75, 1e-9);
    // The pulse peaks at 0.35 of its 0.15 s. The lit layer gains 0.25 and the glow 0.35, and the
    // presented value is not held to 1.
    EXPECT_NEAR(art.glowLayer()->presented(start + 0.35 * 0.15).opacity, 1.35, 1e-9);
    EXPECT_NEAR(art.onLayer()->presented(start + 0.15).opacity, 0.5, 1e-9);
}

TEST_F(ImageArtTest, AppearanceAndCoffeeLooks) {
    bulb(designs, "looks-bulb");
    // Must come before the art is built, since the art takes its first look from this state.
    setDesktopLooksDark(true);
    ImageArt art(configured(designs.folder("looks-bulb")));
    EXPECT_TRUE(art.isDark()) << "a new art starts with the desktop's look";
    // A look fixed at launch is the program's, whatever the desktop shows.
    AppearanceMode::shared().setFixed(false);
    EXPECT_FALSE(ImageArt(configured(designs.folder("looks-bulb"))).isDark());
    // The fixed look belongs to a shared object that TearDown does not reset, so it is released
    // here for the tests that follow.
    AppearanceMode::shared().setFixed(std::nullopt);
    EXPECT_EQ(art.peakLayer()->opacity(), 0.7);
    const Design& design = art.design();
    auto glowFor = [&](bool dark, bool coffee) {
        return *ArtPictures::glowPicture(design, design.glowSize, dark, coffee);
    };
    EXPECT_EQ(art.peakLayer()->contents(), glowFor(true, false));

    const Seconds start = clock.uptime();
    art.setDark(false);
    EXPECT_EQ(art.peakLayer()->opacity(), 0.85);
    // The layer's own opacity is 0.85 at once; only the presented value starts from the old 0.7.
    // The picture is swapped without waiting.
    EXPECT_NEAR(art.peakLayer()->presented(start).opacity, 0.7, 1e-9) << "it eases over";
    EXPECT_EQ(art.peakLayer()->contents(), glowFor(false, false));

    art.setCoffee(true);
    EXPECT_EQ(art.peakLayer()->contents(), glowFor(false, true));
    EXPECT_EQ(art.peakLayer()->opacity(), 0.95);
    ASSERT_TRUE(art.hotLayer());
    EXPECT_EQ(art.hotLayer()->blendMode(), BlendMode::Plus);
    EXPECT_EQ(art.onLayer()->sublayers().back(), art.hotLayer());

    // While the coffee look is on, the appearance changes nothing that shows; afterwards it does.
    art.setDark(true);
    // setDark stores the new look even though the coffee look hides it, which is why the dark glow
    // and 0.7 appear once coffee is switched off.
    EXPECT_EQ(art.peakLayer()->contents(), glowFor(false, true));
    EXPECT_EQ(art.peakLayer()->opacity(), 0.95);
    art.setCoffee(false);
    EXPECT_FALSE(art.hotLayer());
    EXPECT_EQ(art.onLayer()->sublayers().size(), 1u);
    EXPECT_EQ(art.peakLayer()->contents(), glowFor(true, false));
    EXPECT_EQ(art.peakLayer()->opacity(), 0.7);

    // A design without a coffee look only remembers that it was asked for.
    tassel(designs, "looks-shade");
    ImageArt plain(configured(designs.folder("looks-shade")));
    const QImage before = plain.peakLayer()->contents();
    plain.setCoffee(true);
    EXPECT_TRUE(plain.coffeeOn());
    EXPECT_FALSE(plain.hotLayer());
    EXPECT_EQ(plain.peakLayer()->contents(), before);
}

TEST_F(ImageArtTest, GlowAloneAndItsEdge) {
    DesignChoices dock;
    dock.slotPlacement = SlotPlacement::dock;
    slotMachine(designs, "alone-slot");
    ImageArt slot(configured(designs.folder("alone-slot"), 100, dock));
    ASSERT_TRUE(slot.slot()->chain()->isHidden()) << "no chain in the Dock";
    slot.hideAllButGlow(true);
    // The second call must not record the parts as hidden already, or showing them again would
    // leave the machine hidden.
    slot.hideAllButGlow(true);
    EXPECT_TRUE(slot.slot()->machine()->isHidden());
    slot.hideAllButGlow(false);
    EXPECT_FALSE(slot.slot()->machine()->isHidden());
    // The chain was hidden before hideAllButGlow was first called, so restoring means giving back
    // the earlier state, not showing everything.
    EXPECT_TRUE(slot.slot()->chain()->isHidden()) << "each part shows again as it was built";
    EXPECT_EQ(slot.glowEdgeAlpha(), 0) << "no glow";

    bulb(designs, "alone-bulb");
    ImageArt art(configured(designs.folder("alone-bulb")));
    art.hideAllButGlow(true);
    for (const auto& layer : art.body()->sublayers()) EXPECT_EQ(layer->isHidden(), layer != art.glowLayer());
    art.hideAllButGlow(false);
    for (const auto& layer : art.body()->sublayers()) EXPECT_FALSE(layer->isHidden());
    EXPECT_EQ(art.glowEdgeAlpha(), ArtPictures::edgeAlpha(art.peakLayer()->contents(), 0));
    // What is left at the border would show as a hard edge where the glow's box cuts it off.
    EXPECT_LT(art.glowEdgeAlpha(), 0.05) << "the glow fades out before its box ends";
}

}  // namespace
