// Broken designs that load must draw: absurd numbers in every key of a full knob and a full slot machine
// go through the whole art (glow, looks, pieces, chain, fairy lights, reels, lever, chain) and a render,
// each quickly and without a crash.

#include <gtest/gtest.h>

#include <chrono>

#include "art_render.h"
#include "bad_input_fixture.h"
#include "designs/fairy_lights.h"
#include "designs/image_art.h"
#include "designs/slot_machine_art.h"

using namespace pelm;
using namespace badinput;

namespace {

// Holds the manual clock and the routine that takes one loaded design through the art's calls; the
// tests below supply the designs.
class ArtBadInput : public fixture::DesignTest {
  protected:
    // Declared before the ScopedClock that refers to it, so it is built first and destroyed last.
    ManualClock clock;
    ScopedClock scoped{clock};
    // Counts up over the whole test, so no two passes share a design id even when they load the
    // same folder.
    int made = 0;

    void exerciseArt(const Design& loaded, bool flip, const std::string& what) {
        SCOPED_TRACE(what);
        // Real time, unlike the manual clock: advancing by 12 seconds below costs only the work it
        // sets off, and the limit at the end measures that work.
        const auto started = std::chrono::steady_clock::now();
        DesignChoices choices;
        choices.sizePercent = flip ? 50 : 150;
        choices.cordStyle = flip ? CordStyle::black : CordStyle::classic;
        choices.glowSize = flip ? GlowSize::small : GlowSize::large;
        choices.slotPlacement = flip ? SlotPlacement::dock : SlotPlacement::menuBar;
        Design design = loaded.configured(choices);
        // The caches are keyed by the design's id: each broken design gets its own pictures.
        design.id += QString::number(++made);
        {
            // The inner block ends the art's life before the time check, so tearing it down counts
            // towards the limit too.
            ImageArt art(design);
            art.setDark(flip);
            art.setLit(true, 2, design.lightOn.warmUp);
            art.setCoffee(true);
            art.pulse();
            art.swing(1);
            art.layoutChain(0.3, 5, 0.2, -0.2);
            (void)art.chainHitTest(design.pullAnchor);
            (void)art.chainHitTest({-1e300, 1e300});
            EXPECT_GE(art.glowEdgeAlpha(), 0);
            art.hideAllButGlow(true);
            art.hideAllButGlow(false);
            ImageArt::idleFlicker({art.onLayer(), art.glowLayer()});
            if (art.lights()) {
                // The second pattern is set half a second into the first, so it has to replace one
                // that is already running.
                art.lights()->setPattern(FairyLights::Pattern::chase);
                clock.advance(0.5);
                art.lights()->setPattern(FairyLights::Pattern::random);
                clock.advance(0.5);
            }
            if (SlotMachineArt* slot = art.slot()) {
                slot->setLeverFrame(0.7);
                slot->layoutChain(80);
                (void)slot->leverHit(10, 10, 2);
                slot->spin(false);
                clock.advance(0.8);
            }
            const artfixture::Scene scene = artfixture::sceneOf(art, true);
            EXPECT_FALSE(artfixture::render(scene, 1).isNull());
            // Coffee is still on and the random pattern still set here; the on layer must come to
            // rest without either being switched off first.
            clock.advance(12);
            EXPECT_FALSE(art.onLayer()->hasAnimations()) << "everything comes to rest";
            art.setCoffee(false);
            art.setLit(false, 0, 0);
            if (art.lights()) art.lights()->setPattern(std::nullopt);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
    }
};

TEST_F(ArtBadInput, AbsurdNumbersInAnyKeyStillDraw) {
    everyKeyPictures(designs, "every");
    fixture::slotPictures(designs, "slot");
    // Zero, negatives, both ends of the double range, a value close to zero, and 4e9, which is too
    // large for a signed 32-bit integer.
    const QJsonValue absurd[] = {0.0, -1.0, 1e308, -1e308, 1e-308, 4e9};
    int drawn = 0;
    for (const auto& [id, json] :
         {std::pair{QString("every"), everyKey}, {QString("slot"), slotWithEverything()}}) {
        // The intact design goes first, so a fault in the fixture itself shows before any number
        // is changed.
        exerciseArt(fixture::mustLoad(designs.add(id, json)), false, id.toStdString());
        std::vector<Path> paths;
        collect(QJsonDocument::fromJson(json).object(), {}, true, paths);
        for (const Path& path : paths) {
            for (const QJsonValue& number : absurd) {
                // Starts from the intact JSON each time, so one number is wrong at once. Only the
                // JSON is written again; the pictures added at the start serve each variant.
                designs.add(id, withValue(json, path, number));
                auto result = Design::load(designs.folder(id));
                // Refusing a broken design is a valid outcome and is passed over; only those that
                // load must draw.
                if (const auto* design = std::get_if<Design>(&result)) {
                    // Alternates the two sets of choices by count: the first loaded variant is
                    // drawn at 150 percent, the next at 50.
                    exerciseArt(*design, drawn % 2 == 1,
                                (describe(path) + " = " + QString::number(number.toDouble())).toStdString());
                    ++drawn;
                }
            }
        }
    }
    // Keeps the test from passing with nearly everything refused and hardly anything drawn.
    EXPECT_GT(drawn, 500);
}

TEST_F(ArtBadInput, ALoopDistanceOfZeroOrLessRefusesTheSlotMachine) {
    fixture::slotPictures(designs, "loop");
    for (const char* loop : {"0", "-1", "-1e308"}) {
        QByteArray json = fixture::slotJSON();
        // Matches the fixture's text to the letter. If the spacing or the 60 changes there,
        // nothing is replaced and the design stays valid.
        json.replace(R"("loopDistance": 60)", QByteArray(R"("loopDistance": )") + loop);
        designs.add("loop", json);
        EXPECT_EQ(fixture::refusal(designs.folder("loop")),
                  "a slot machine picture is missing or design.json \"slot\" is wrong")
            << loop;
    }
}

}  // namespace
