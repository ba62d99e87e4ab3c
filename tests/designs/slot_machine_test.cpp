/*
 * Checks how a slot machine design goes from design.json and its pictures to a Spec, and from
 * there to the resting pictures. Tests of layouts and pictures build their Spec through spec(),
 * passing a JSON fragment for what they change, and then look at single pixels whose colour tells
 * which layer lies on top there. The strip offset and the lever travel are plain calculations and
 * are called with numbers. The last test goes through Design as a whole, including the texts given
 * when a design is refused.
 */
#include "designs/slot_machine.h"

#include <gtest/gtest.h>

#include "design_fixture.h"
#include "designs/design_file.h"

using namespace pelm;
using fixture::symbolColour;

namespace {

class SlotMachineTest : public fixture::DesignTest {
  protected:
    // The pictures are written first because load looks for them in the design's folder. JSON that
    // doesn't read as a design makes std::get throw, which ends the test; a design that reads but
    // can't be used comes back as an empty optional.
    std::optional<SlotMachine::Spec> spec(const QByteArray& changes = {}) {
        fixture::slotPictures(designs, "slot");
        auto file = designfile::readFile(fixture::slotJSON(changes));
        EXPECT_TRUE(std::holds_alternative<designfile::File>(file));
        return SlotMachine::Spec::load(*std::get<designfile::File>(file).slot, designs.folder("slot"));
    }
};

}  // namespace

TEST_F(SlotMachineTest, TheSpecHoldsEveryPictureAndTheCanvas) {
    const auto s = spec();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->canvas, QSize(44, 30));
    EXPECT_EQ(s->casingOff.size(), QSize(40, 30));
    EXPECT_EQ(s->dockTopOn.size(), QSize(40, 6));
    EXPECT_EQ(s->strip.size(), QSize(10, 60));
    EXPECT_EQ(s->lever.size(), 2u);
    EXPECT_EQ(s->chainTile.size(), QSize(4, 4));
    EXPECT_EQ(s->chainEnd.size(), QSize(6, 6));
    EXPECT_EQ(s->layout.symbols.size(), 6);
}

TEST_F(SlotMachineTest, UnusableLayoutsGiveNoSpec) {
    EXPECT_FALSE(spec(R"("reels": [{"x": 2, "y": 2, "width": 10, "height": 10},
        {"x": 14, "y": 2, "width": 10, "height": 10}])"));
    EXPECT_FALSE(spec(R"("reels": [{"x": 2, "y": 2, "width": 10, "height": 10},
        {"x": 2, "y": 2, "width": 10, "height": 10}, {"x": 2, "y": 2, "width": 10, "height": 10},
        {"x": 2, "y": 2, "width": 10, "height": 10}])"));
    // Three ball entries don't match the fixture's two lever frames.
    EXPECT_FALSE(spec(R"("balls": [[1, 2, 3], [1, 2, 3], [1, 2, 3]])"));
    // Both counts agree at zero here, and it is still no spec: the lever needs at least one frame.
    EXPECT_FALSE(spec(R"("leverFrames": [], "balls": [])"));
    EXPECT_FALSE(spec(R"("leverFrames": ["lever0.png", "gone.png"])"));
    EXPECT_FALSE(spec(R"("chainEnd": "gone.png")"));
    // One entry for each of the two frames is enough, even when an entry is short or empty.
    EXPECT_TRUE(spec(R"("balls": [[1], []])"));
}

TEST_F(SlotMachineTest, ALeverReachingPastTheCasingWidensTheCanvas) {
    // The far edge is rounded up to whole pixels: a lever 8 by 20 placed here ends at 44.5 and
    // 32.2, which takes a canvas of 45 by 33.
    const auto s = spec(R"("leverTopLeft": {"x": 36.5, "y": 12.2})");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->canvas, QSize(45, 33));
    // An absurd lever position would make an absurd canvas: no spec.
    EXPECT_FALSE(spec(R"("leverTopLeft": {"x": 1e308, "y": 0})"));
}

// The offset is the symbol's centre less half the window, brought into the strip's length: 40 - 30
// = 10, while 20 - 30 = -10 becomes 590. A strip of zero or negative length has nothing to wrap
// round and gives 0.
TEST_F(SlotMachineTest, StripOffsets) {
    EXPECT_DOUBLE_EQ(SlotMachine::stripOffset(40, 60, 600), 10);
    EXPECT_DOUBLE_EQ(SlotMachine::stripOffset(20, 60, 600), 590);
    EXPECT_DOUBLE_EQ(SlotMachine::stripOffset(30, 60, 600), 0);
    EXPECT_DOUBLE_EQ(SlotMachine::stripOffset(30, 60, 0), 0);
    EXPECT_DOUBLE_EQ(SlotMachine::stripOffset(30, 60, -5), 0);
}

TEST_F(SlotMachineTest, TheRestingPictureShowsSymbolZeroTheCasingAndTheLever) {
    const auto s = spec();
    const auto picture = s->restingPicture(false, false);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSize(44, 30));
    for (const int x : {7, 19, 31}) EXPECT_EQ(picture->pixelColor(x, 7).rgb(), symbolColour(0).rgb()) << x;
    EXPECT_EQ(picture->pixelColor(20, 20).rgb(), fixture::casingColour.rgb());
    EXPECT_EQ(picture->pixelColor(40, 10).rgb(), fixture::leverColour.rgb());
    // The casing is 40 wide, so column 41 lies beyond it, and above the lever the canvas stays
    // transparent.
    EXPECT_EQ(picture->pixelColor(41, 2).alpha(), 0);
    const auto lit = s->restingPicture(true, false);
    EXPECT_EQ(lit->pixelColor(20, 20).rgb(), fixture::litColour.rgb());
}

TEST_F(SlotMachineTest, TheStripIsShiftedSoThatSymbolZeroSitsMidWindow) {
    // Symbol 0's centre at 25: v = 20, so the window shows band 2.
    EXPECT_EQ(spec(R"("firstSymbolCentreY": 25)")->restingPicture(false, false)->pixelColor(7, 7).rgb(),
              symbolColour(2).rgb());
    // Centre 0: v = -5, taken to 55; the top of the window shows band 5, the second copy band 0 below it.
    const auto wrapped = spec(R"("firstSymbolCentreY": 0)")->restingPicture(false, false);
    // From 55 a window ten high shows strip rows 55 to 59 and then 0 to 4, so row 4 falls in band
    // 5 and row 9 in band 0.
    EXPECT_EQ(wrapped->pixelColor(7, 4).rgb(), symbolColour(5).rgb());
    EXPECT_EQ(wrapped->pixelColor(7, 9).rgb(), symbolColour(0).rgb());
}

// The dock top is 6 rows high, so row 1 changes with the dock while row 20 keeps the casing's
// colour.
TEST_F(SlotMachineTest, InTheDockTheCasingHasItsDockTop) {
    const auto s = spec();
    EXPECT_EQ(s->casing(false, false)->pixelColor(20, 1).rgb(), fixture::casingColour.rgb());
    const auto docked = s->casing(false, true);
    ASSERT_TRUE(docked);
    EXPECT_EQ(docked->pixelColor(20, 1).rgb(), fixture::dockColour.rgb());
    EXPECT_EQ(docked->pixelColor(20, 20).rgb(), fixture::casingColour.rgb());
    EXPECT_EQ(s->casing(true, true)->pixelColor(20, 1).rgb(), QColor(0, 250, 0).rgb());
    EXPECT_EQ(s->restingPicture(false, true)->pixelColor(20, 1).rgb(), fixture::dockColour.rgb());
}

// The travel comes from the y of the first and last ball: 20 to 260 gives 240, while 20 to 70 is
// only 50 and comes out as 100. Entries without a y, or no entries, give 400.
TEST_F(SlotMachineTest, LeverTravel) {
    SlotMachine::Spec s;
    s.layout.balls = {{10, 20, 8}, {12, 70, 8}};
    EXPECT_DOUBLE_EQ(SlotMachine::leverTravel(s), 100);
    s.layout.balls = {{10, 20, 8}, {12, 260, 8}};
    EXPECT_DOUBLE_EQ(SlotMachine::leverTravel(s), 240);
    s.layout.balls = {{10}, {12}};
    EXPECT_DOUBLE_EQ(SlotMachine::leverTravel(s), 400);
    s.layout.balls = {};
    EXPECT_DOUBLE_EQ(SlotMachine::leverTravel(s), 400);
}

TEST_F(SlotMachineTest, ASlotDesignLoadsItsRestingPictures) {
    fixture::slotPictures(designs, "slot");
    const Design d = fixture::mustLoad(designs.add("slot", fixture::slotJSON()));
    ASSERT_TRUE(d.slot);
    EXPECT_EQ(d.offImage->size(), QSize(44, 30));
    EXPECT_EQ(d.onImage->pixelColor(20, 20).rgb(), fixture::litColour.rgb());
    EXPECT_EQ(d.pullType, Design::PullType::object);
    EXPECT_DOUBLE_EQ(d.defaultTopCord, 33);
    EXPECT_DOUBLE_EQ(d.topCord, 33);
    EXPECT_FALSE(d.wireColorOff);
    EXPECT_FALSE(d.wireWidthSampled);
    EXPECT_FALSE(d.slotInDock);
    // The size is half the picture's 44 by 30 pixels. The extra parentheses keep the macro from
    // splitting its argument at the comma inside the braces.
    EXPECT_EQ(d.size, (Size{22, 15}));

    designs.add("slot", fixture::slotJSON(R"("reels": [])"));
    EXPECT_EQ(fixture::refusal(designs.folder("slot")),
              "a slot machine picture is missing or design.json \"slot\" is wrong");
    designs.add("slot", fixture::slotJSON(R"("casingOn": "gone.png")"));
    EXPECT_EQ(fixture::refusal(designs.folder("slot")),
              "a slot machine picture is missing or design.json \"slot\" is wrong");
    // A value of the wrong type already fails while the JSON is read, so the refusal differs from
    // the one for a missing picture. Only its beginning is compared, as the detail in brackets
    // follows.
    designs.add("slot", fixture::slotJSON(R"("chainEnd": 3)"));
    EXPECT_TRUE(
        fixture::refusal(designs.folder("slot")).startsWith("design.json is missing or not readable ("));
}
