// Design::load and Design::loadAll on small fixture designs; every derived value below was worked out by
// hand from the fixture's pixels (see design_fixture.h).

#include <gtest/gtest.h>

#include <numbers>

#include "design_fixture.h"

using namespace pelm;
using fixture::box;
using fixture::canvas;
using fixture::mustLoad;
using fixture::refusal;

namespace {

// The tests write a design's pictures and design.json into a folder through `designs`, load that
// folder and compare fields with hand-worked numbers. mustLoad serves the designs that have to
// load; refusal gives the message of one that is turned down, or "(loaded)". Positions in
// design.json are pixels counted down from the picture's top, while most loaded positions are
// points counted up from its bottom, two pixels to a point: in a picture 60 pixels high, pixel y =
// 10 becomes (60 - 10) x 0.5 = 25. Several tests write a second design.json into the same folder,
// so the order of writing and loading matters. The later tests call Design::loadAll and check its
// list, its stop message and what it logs to stderr.
class DesignLoad : public fixture::DesignTest {};

// The tolerance absorbs rounding in the pixel-to-point arithmetic. Both checks are non-fatal, so a
// wrong x doesn't hide a wrong y; a failure is reported at the line in this helper, not at the
// caller's.
void expectPoint(const Point& actual, double x, double y) {
    EXPECT_NEAR(actual.x, x, 1e-9);
    EXPECT_NEAR(actual.y, y, 1e-9);
}

// Since y grows upwards, (x, y) is the lower left corner: minY is the bottom edge of the art.
void expectRect(const Rect& actual, double x, double y, double width, double height) {
    EXPECT_NEAR(actual.minX(), x, 1e-9);
    EXPECT_NEAR(actual.minY(), y, 1e-9);
    EXPECT_NEAR(actual.width(), width, 1e-9);
    EXPECT_NEAR(actual.height(), height, 1e-9);
}

}  // namespace

// The broadest check of derived values: one plain knob design whose numbers the later tests vary
// one at a time. The off picture is 40 x 60 pixels, so 20 x 30 points.
TEST_F(DesignLoad, AKnobWithAHandleOfItsOwnSize) {
    fixture::knobPictures(designs, "04-knob");
    const Design d = mustLoad(designs.add("04-knob", fixture::knobJSON));

    EXPECT_EQ(d.id, "04-knob");
    EXPECT_EQ(d.name, "Knob");
    EXPECT_EQ(d.status, Design::Status::draft);
    EXPECT_TRUE(d.available);
    EXPECT_EQ(d.order, 5);
    EXPECT_EQ(d.pullType, Design::PullType::knob);
    // The whole list is compared, so an unexpected extra note fails the test as well.
    EXPECT_EQ(d.notes, QStringList{"handle top not given: top centre of handle.png's visible art"});

    // Hang: max(25 - 10, (6 - 0) + (25 - 10 + 4)) = 25 points, so the fit scale is min(7.2, 5, 1) = 1.
    EXPECT_DOUBLE_EQ(d.fitScale, 1);
    EXPECT_EQ(d.size, (Size{20, 30}));
    EXPECT_EQ(d.artSize, d.size);
    // The cord anchor's x is the sampled cord's centre: columns 19..20, centre 20 px = 10 pt.
    expectPoint(d.cordAnchor, 10, 25);
    // The handle anchor's row 40 gives (60 - 40) x 0.5 = 10.
    expectPoint(d.pullAnchor, 10, 10);
    // Fatal on purpose: the next line dereferences the optional.
    ASSERT_TRUE(d.wireWidthSampled);
    EXPECT_DOUBLE_EQ(*d.wireWidthSampled, 1);
    EXPECT_EQ(d.wireColorOff->rgb(), fixture::cordColour.rgb());
    // One row of pixels across the two cord columns.
    EXPECT_EQ(d.wireStripOff->size(), QSize(2, 1));
    // The on picture's cord lies in columns 21..22: two pixels, one point, to the right.
    EXPECT_DOUBLE_EQ(*d.wireWidthOn, 1);
    // The cord's centre moves from 20 px to 22 px, and 2 px are 1 pt.
    EXPECT_DOUBLE_EQ(d.wireShiftOn, 1);
    EXPECT_TRUE(d.wireColorOn);

    // The handle picture (5 x 6 pt) hangs 4 pt below the pull anchor; no ring is needed, since no art lies
    // below the pull anchor.
    ASSERT_TRUE(d.handleBox && d.handleTop && d.pullString && d.handleImage);
    // The box is centred on the pull anchor's x: 10 - 5 / 2 = 7.5. Its top is at 10 - 4 = 6, so
    // with a height of 6 it ends at y = 0.
    expectRect(*d.handleBox, 7.5, 0, 5, 6);
    expectPoint(*d.handleTop, 10, 6);
    EXPECT_EQ(d.handleImage->size(), QSize(10, 12));
    // The upper 2 pt of the 6 pt handle picture are string. That part follows the art scale and
    // the 4 pt below it do not, which is why the hang further down uses 4 + 2 x 0.99.
    EXPECT_DOUBLE_EQ(d.handleStringHeight, 2);
    EXPECT_DOUBLE_EQ(d.handleStringWidth, 1);
    EXPECT_FALSE(d.ringCentre);
    EXPECT_FALSE(d.stringHang);
    // The handle reaches the picture's bottom edge, so nothing is left empty there. artBottomGap,
    // checked below, is 10 because the body alone ends at y = 10.
    EXPECT_DOUBLE_EQ(d.bottomPad, 0);
    EXPECT_DOUBLE_EQ(d.maxDip, 10);
    EXPECT_DOUBLE_EQ(d.clearBelowY, 10);

    // The largest look: a = 0.4 x 900 / 30 = 12, so 0.99, not capped.
    EXPECT_DOUBLE_EQ(d.artScale, 0.99);
    EXPECT_FALSE(d.sizeCapped);
    EXPECT_DOUBLE_EQ(d.sizePercent, 150);
    EXPECT_DOUBLE_EQ(d.handleScale, 1);
    EXPECT_DOUBLE_EQ(d.handleStringWidthScale, 1);
    EXPECT_NEAR(d.ringRadius, 2.5, 1e-12);
    // The drawn string of 4 pt times the art scale: 4 x 0.99.
    EXPECT_NEAR(d.pullString->restLength, 3.96, 1e-12);
    EXPECT_DOUBLE_EQ(d.pullString->maxStretch, 48);
    // From the cord anchor to the body's bottom is 25 - 10 = 15; objectHang carries the art scale,
    // 15 x 0.99, and the unscaled value does not.
    EXPECT_NEAR(d.objectHang, 14.85, 1e-12);
    EXPECT_DOUBLE_EQ(d.unscaledObjectHang, 15);
    // handleSize = (5, 4 + 2 x 0.99); hang = 5.98 + (25 - 6) x 0.99 = 24.79, which differs from 25.
    EXPECT_NEAR(d.hangHeight, 24.79, 1e-12);
    EXPECT_NEAR(d.unscaledHang, 24.79, 1e-12);
    // The divisor 200 is topCordMaxExtraPx in points (400 px / 2), so the result is a percentage
    // of that range: 145.21 / 200 = 72.605 %.
    EXPECT_NEAR(d.defaultTopCord, (190 - 24.79 - 20) / 200 * 100, 1e-9);
    EXPECT_DOUBLE_EQ(d.topCord, d.defaultTopCord);
    // The rest string of 4 pt is 8 px of the 80 px cord range.
    EXPECT_DOUBLE_EQ(d.defaultCord, 10);
    EXPECT_DOUBLE_EQ(d.cord, 10);
    EXPECT_DOUBLE_EQ(d.cordMaxPx, 80);
    EXPECT_DOUBLE_EQ(d.topCordMaxExtraPx, 400);
    EXPECT_NEAR(d.glowMargin, 1.98, 1e-12);
    EXPECT_DOUBLE_EQ(d.artBottomGap, 10);
    EXPECT_EQ(d.glowSize, GlowSize::large);
    EXPECT_EQ(d.cordStyle, CordStyle::classic);
    EXPECT_FALSE(d.glowShape);

    // The solid mask: 20 x 30 cells, the body in cell columns 5..14 and cell rows 10..24.
    EXPECT_EQ(d.solidWidth, 20);
    EXPECT_EQ(d.solidHeight, 30);
    // A cell's index is column + row x width, with rows counted from the bottom. Two opposite
    // corners of the body are tested here, then the cells just left of and just below the first
    // corner, so a mask shifted by one cell fails.
    EXPECT_TRUE(d.solid[5 + 10 * 20]);
    EXPECT_TRUE(d.solid[14 + 24 * 20]);
    EXPECT_FALSE(d.solid[4 + 10 * 20]);
    EXPECT_FALSE(d.solid[5 + 9 * 20]);

    // Defaults of the other fields.
    EXPECT_EQ(d.lightOn.flickerDips, 2);
    EXPECT_DOUBLE_EQ(d.lightOn.warmUp, 0);
    // The looser tolerance is needed because QColor stores its channels as 16-bit integers, so
    // 0.42 does not come back exactly.
    EXPECT_NEAR(d.stringColor.redF(), 0.42, 1e-4);
    EXPECT_NEAR(d.stringColor.blueF(), 0.44, 1e-4);
    EXPECT_FALSE(d.wireColor);
    EXPECT_DOUBLE_EQ(d.wireWidthGiven, 2);
    EXPECT_DOUBLE_EQ(d.stringWidth, 1.5);
    EXPECT_TRUE(d.reviewed);
    EXPECT_DOUBLE_EQ(d.handleSpring, 900);
    EXPECT_DOUBLE_EQ(d.handleDamping, 38);
    EXPECT_FALSE(d.pullInFront);
    EXPECT_TRUE(d.canIdleFlicker);
    EXPECT_FALSE(d.pullSideChoice);
    EXPECT_FALSE(d.drawnPullSideIsLeft);
    EXPECT_FALSE(d.pullSideIsLeft);
    EXPECT_FALSE(d.pullCordHidden);
    EXPECT_FALSE(d.slotInDock);
    EXPECT_FALSE(d.slot);
    EXPECT_FALSE(d.knot);
    EXPECT_TRUE(d.pieces.empty());
    EXPECT_TRUE(d.lights.empty());
}

// Here the handle anchor lies higher, at row 30, so body art is left below the pull anchor and a
// string straight down would run across it.
TEST_F(DesignLoad, AKnobWhoseStringMustPassTheArtGetsARing) {
    fixture::knobPictures(designs, "ring");
    const Design d = mustLoad(designs.add("ring", R"({"name": "Ring", "topCordMaxExtraPx": 400,
        "cordAnchor": {"x": 20, "y": 10}, "handleAnchor": {"x": 20, "y": 30}})"));
    // The pull anchor (10, 15) lies inside the body; the body reaches to x = 15 below it.
    expectPoint(d.pullAnchor, 10, 15);
    // Both are set together; the first test, with no art below its pull anchor, expects neither.
    ASSERT_TRUE(d.ringCentre && d.stringHang);
    // The ring sits 1.5 + 2.5 pt to the right: away from the cord, which hangs at x = 10.
    expectPoint(*d.ringCentre, 14, 15);
    // The string hangs from the ring's lowest point: 15 - 2.5 = 12.5. A rest string of 1.5 pt then
    // puts the handle top at 11.
    expectPoint(*d.stringHang, 14, 12.5);
    expectPoint(*d.handleTop, 14, 11);
    // The box follows the ring sideways: 14 - 2.5 = 11.5, and 11 - 6 = 5 for its bottom edge.
    expectRect(*d.handleBox, 11.5, 5, 5, 6);
    EXPECT_NEAR(d.pullString->restLength, 1.5 * 0.99, 1e-12);
    // 14 is the unscaled distance from the cord anchor to the handle top, 25 - 11; 5.98 is the
    // handle's own height, as in the first test. Together they make 19.84.
    EXPECT_NEAR(d.hangHeight, 5.98 + 14 * 0.99, 1e-12);
    EXPECT_NEAR(d.defaultTopCord, (190 - (5.98 + 14 * 0.99) - 20) / 200 * 100, 1e-9);
}

// A handle picture as large as off.png is read as a layer on the same canvas: where its art is
// drawn decides where the handle sits. A picture of its own size is instead hung below the pull
// anchor.
TEST_F(DesignLoad, AHandleOfTheOffPicturesSizeKeepsItsPlaceOnTheCanvas) {
    fixture::knobPictures(designs, "canvas");
    // The knob fills columns 16..23 and rows 44..55, so its box starts at x = 8 and at y = (60 -
    // 56) x 0.5 = 2.
    designs.png("canvas", "handle.png", box(40, 60, QRect(16, 44, 8, 12), fixture::knobColour));
    const Design d = mustLoad(designs.add("canvas", R"({"name": "Canvas", "cordAnchor": {"x": 20, "y": 10},
        "handleAnchor": {"x": 20, "y": 40}})"));
    // The handle's place is known from the canvas, so there is no "handle top not given" note
    // although the file names none.
    EXPECT_TRUE(d.notes.isEmpty()) << d.notes.join("; ").toStdString();
    // Before the largest look: box (8, 2, 4, 6), top (10, 8); the look keeps the top, since the default
    // cord (2 pt of rest string = 5 %) is shorter than the drawn one.
    expectRect(*d.handleBox, 8, 2, 4, 6);
    expectPoint(*d.handleTop, 10, 8);
    // The string from the pull anchor at y = 10 to the top at 8 is 2 pt, or 4 px of the 80 px
    // range.
    EXPECT_DOUBLE_EQ(d.defaultCord, 5);
    // k = min(5 / 4, 1) = 1 beats the art scale.
    EXPECT_DOUBLE_EQ(d.handleScale, 1);
}

// With no separate handle the whole art is pulled, so the handle and string fields must stay unset
// and the pull anchor comes from the art itself.
TEST_F(DesignLoad, AnObjectDesign) {
    fixture::objectPictures(designs, "object");
    const Design d = mustLoad(designs.add("object", fixture::objectJSON));
    EXPECT_EQ(d.pullType, Design::PullType::object);
    EXPECT_EQ(d.notes, QStringList{"cord anchor not given: top centre of off.png's visible art"});
    // The art rectangle is (2.5, 2, 10, 6): the pull anchor is its centre.
    expectPoint(d.pullAnchor, 7.5, 5);
    // Found from the art, as the note says: the middle of its top edge, 2 + 6 = 8.
    expectPoint(d.cordAnchor, 7.5, 8);
    EXPECT_FALSE(d.handleBox);
    EXPECT_FALSE(d.handleTop);
    EXPECT_FALSE(d.pullString);
    EXPECT_FALSE(d.handleImage);
    EXPECT_DOUBLE_EQ(d.maxDip, 20);
    EXPECT_DOUBLE_EQ(d.defaultCord, 0);
    // The visible art ends 2 pt above the picture's bottom edge, and with no handle below it both
    // gaps are the same.
    EXPECT_DOUBLE_EQ(d.bottomPad, 2);
    EXPECT_DOUBLE_EQ(d.artBottomGap, 2);
    // Hang 8 - 2 = 6 design points, not scaled; the object hang carries the art scale.
    EXPECT_DOUBLE_EQ(d.hangHeight, 6);
    EXPECT_DOUBLE_EQ(d.unscaledHang, 6);
    EXPECT_NEAR(d.objectHang, 6 * 0.99, 1e-12);
    EXPECT_DOUBLE_EQ(d.unscaledObjectHang, 6);
    // The default range of 500 pt applies here: 133 / 500 = 26.6 %.
    EXPECT_NEAR(d.defaultTopCord, (159 - 6 - 20) / 500.0 * 100, 1e-9);
    EXPECT_DOUBLE_EQ(d.clearBelowY, 5);
    // The whole top row of the art is 20 px wide: the cord sample is that run, centred at 15 px.
    EXPECT_DOUBLE_EQ(*d.wireWidthSampled, 10);
}

// A design that can't be pulled by a handle is not refused: it falls back to the object type, and
// a note tells why. The three cases are a missing handle.png, a transparent one and a usable one
// that isn't wanted.
TEST_F(DesignLoad, PullTypeNotes) {
    fixture::objectPictures(designs, "tassel");
    const Design tassel = mustLoad(designs.add("tassel", R"({"name": "T", "pullType": "tassel",
        "cordAnchor": {"x": 15, "y": 4}})"));
    EXPECT_EQ(tassel.pullType, Design::PullType::object);
    EXPECT_EQ(tassel.notes, QStringList{"pull type tassel needs handle.png, so the whole object is pulled"});

    fixture::objectPictures(designs, "clear");
    // The picture exists but shows nothing, which counts as having no handle. The file names no
    // pull type, and the note calls it knob.
    designs.png("clear", "handle.png", canvas(8, 8));
    const Design clear = mustLoad(designs.add("clear", R"({"name": "C", "cordAnchor": {"x": 15, "y": 4}})"));
    EXPECT_EQ(clear.pullType, Design::PullType::object);
    EXPECT_EQ(clear.notes, QStringList{"pull type knob needs handle.png, so the whole object is pulled"});

    fixture::objectPictures(designs, "plain");
    // An explicit "object" wins over a usable handle.png, and since nothing was replaced there is
    // no note.
    designs.png("plain", "handle.png", box(8, 8, QRect(0, 0, 8, 8), Qt::black));
    const Design plain = mustLoad(designs.add("plain", R"({"name": "P", "pullType": "object",
        "cordAnchor": {"x": 15, "y": 4}})"));
    EXPECT_EQ(plain.pullType, Design::PullType::object);
    EXPECT_TRUE(plain.notes.isEmpty());
}

// Order is part of the contract: the notes are compared by position, cord before handle anchor
// before handle top.
TEST_F(DesignLoad, NotesComeInTheirOrder) {
    fixture::knobPictures(designs, "notes");
    // No anchors and no handle top; a size limit scale below 1 counts as 1, so there is no size note.
    const Design d = mustLoad(designs.add("notes", R"({"name": "N", "sizeLimitScale": 0.5})"));
    // Must be fatal, as the lines below index the list.
    ASSERT_EQ(d.notes.size(), 3) << d.notes.join("; ").toStdString();
    EXPECT_EQ(d.notes[0], "cord anchor not given: top centre of off.png's visible art");
    EXPECT_EQ(d.notes[1], "handle anchor not given: bottom centre of off.png's visible art");
    EXPECT_EQ(d.notes[2], "handle top not given: top centre of handle.png's visible art");
}

// Together with the test above this fixes both ends of the list: the pull type before the anchors,
// the size after them.
TEST_F(DesignLoad, ThePullTypeNoteComesFirstAndTheSizeNoteLast) {
    designs.png("big", "off.png", box(1000, 100, QRect(0, 0, 1000, 100), fixture::bodyColour));
    designs.png("big", "on.png", box(1000, 100, QRect(0, 0, 1000, 100), fixture::litColour));
    const Design d = mustLoad(designs.add("big", R"({"name": "Big", "pullType": "tassel"})"));
    EXPECT_EQ(d.notes, (QStringList{"pull type tassel needs handle.png, so the whole object is pulled",
                                    "cord anchor not given: top centre of off.png's visible art",
                                    "too large (500 pt wide, hangs 50 pt): shown at 20%"}));
}

// The fit scale is the smallest of the width limit, the hang limit and 1. At 500 pt wide the width
// decides: 100 / 500 = 0.2, while a hang of 50 pt would still fit.
TEST_F(DesignLoad, ALargePictureIsFittedAndNoted) {
    designs.png("wide", "off.png", box(1000, 100, QRect(0, 0, 1000, 100), fixture::bodyColour));
    designs.png("wide", "on.png", box(1000, 100, QRect(0, 0, 1000, 100), fixture::litColour));
    // There is no handle.png and no pull type is named, so the design becomes an object without a
    // note about it; only the size is noted.
    const Design d = mustLoad(designs.add("wide", R"({"name": "Wide", "cordAnchor": {"x": 500, "y": 0}})"));
    EXPECT_DOUBLE_EQ(d.fitScale, 0.2);
    EXPECT_EQ(d.notes, QStringList{"too large (500 pt wide, hangs 50 pt): shown at 20%"});
    EXPECT_EQ(d.size, (Size{100, 10}));
    // All geometry is already in fitted points: the top edge at 50 pt becomes 50 x 0.2 = 10.
    EXPECT_DOUBLE_EQ(d.cordAnchor.y, 10);
    EXPECT_DOUBLE_EQ(d.hangHeight, 10);

    designs.png("wider", "off.png", box(1000, 100, QRect(0, 0, 1000, 100), fixture::bodyColour));
    designs.png("wider", "on.png", box(1000, 100, QRect(0, 0, 1000, 100), fixture::litColour));
    // sizeLimitScale widens the limit itself, so 200 / 500 = 0.4.
    const Design limited = mustLoad(designs.add("wider", R"({"name": "Wider", "sizeLimitScale": 2,
        "cordAnchor": {"x": 500, "y": 0}})"));
    EXPECT_DOUBLE_EQ(limited.fitScale, 0.4);
}

// artScale is cut when the whole picture, empty parts included, is too high for the screen; the
// result is rounded down to hundredths.
TEST_F(DesignLoad, TheScreenHeightCapsTheLargestLook) {
    // 400 points high: a = 360 / 400 = 0.9.
    designs.png("tall", "off.png", box(100, 800, QRect(0, 700, 100, 100), fixture::bodyColour));
    // Only the lowest 100 of 800 rows hold art, and the cord is anchored at their top. The hang is
    // thus 50 pt and needs no fitting, though the canvas is 400 pt high.
    designs.png("tall", "on.png", box(100, 800, QRect(0, 700, 100, 100), fixture::litColour));
    const Design tall =
        mustLoad(designs.add("tall", R"({"name": "Tall", "cordAnchor": {"x": 50, "y": 700}})"));
    EXPECT_EQ(tall.size, (Size{50, 400}));
    EXPECT_DOUBLE_EQ(tall.artScale, 0.9);
    EXPECT_TRUE(tall.sizeCapped);

    // 100 points high: 3.6, so 0.99 and not capped.
    designs.png("short", "off.png", box(100, 200, QRect(0, 100, 100, 100), fixture::bodyColour));
    designs.png("short", "on.png", box(100, 200, QRect(0, 100, 100, 100), fixture::litColour));
    const Design low =
        mustLoad(designs.add("short", R"({"name": "Short", "cordAnchor": {"x": 50, "y": 100}})"));
    EXPECT_DOUBLE_EQ(low.artScale, 0.99);
    EXPECT_FALSE(low.sizeCapped);

    // A screen so small that the scale would round down to 0 keeps it at 0.01.
    rememberPrimaryScreenHeight(1);
    // The same files are loaded again with only the remembered screen height changed: 0.4 x 1 /
    // 400 = 0.001, which would round down to 0.
    const Design tiny = mustLoad(designs.folder("tall"));
    EXPECT_DOUBLE_EQ(tiny.artScale, 0.01);
    EXPECT_TRUE(tiny.sizeCapped);
    // A scale of 0 could turn divisions by it into infinity or NaN; this check would show that
    // reaching the ring.
    EXPECT_TRUE(std::isfinite(tiny.ringRadius));
}

// The values differ from the defaults checked in the first test, so a field that is not read shows
// up. A few are malformed or out of range, to pin how those are handled.
TEST_F(DesignLoad, FieldsTakenFromTheFile) {
    fixture::knobPictures(designs, "file");
    const Design d = mustLoad(designs.add("file", R"({"name": "File", "festival": "Diwali", "status": "live",
        "stringColor": " #FF8000 ", "wireColor": "nope", "wireWidth": 5, "stringWidth": 4, "reviewed": false,
        "handleSpring": 500, "handleDamping": 20, "pullSide": "left", "pullInFront": true, "warmUp": 1.5,
        "pullSideChoice": true, "idleFlicker": false, "cordFollowsSize": true, "largeScale": 1.5,
        "cordMaxPx": 0, "topCordMaxExtraPx": -3, "swing": {"maxLean": 2}, "swingNatural": {"lag": 3},
        "pull": {"dipPx": 10}, "pullNatural": {"dipPx": 6, "tiltDegrees": 4},
        "lights": [{"on": {"x": 1, "y": 2}, "off": {"x": 3, "y": 4}, "color": "#ff0000"}],
        "socketRegion": {"x": 10, "y": 0, "width": 20, "height": 30},
        "cordAnchor": {"x": 20, "y": 10}, "handleAnchor": {"x": 20, "y": 40}})"));
    EXPECT_EQ(d.festival, "Diwali");
    EXPECT_EQ(d.status, Design::Status::live);
    // The spaces around the colour are ignored, and capital hex digits are accepted.
    EXPECT_EQ(d.stringColor.rgb(), QColor(255, 128, 0).rgb());
    // An unreadable colour leaves the field unset and does not refuse the design.
    EXPECT_FALSE(d.wireColor);
    // Widths are given in pixels: 5 px are 2.5 pt, and the string's 4 px below are 2 pt.
    EXPECT_DOUBLE_EQ(d.wireWidthGiven, 2.5);
    EXPECT_DOUBLE_EQ(d.stringWidth, 2);
    EXPECT_FALSE(d.reviewed);
    EXPECT_DOUBLE_EQ(d.handleSpring, 500);
    EXPECT_DOUBLE_EQ(d.handleDamping, 20);
    EXPECT_TRUE(d.drawnPullSideIsLeft);
    EXPECT_TRUE(d.pullSideIsLeft);
    EXPECT_TRUE(d.pullInFront);
    EXPECT_DOUBLE_EQ(d.lightOn.warmUp, 1.5);
    EXPECT_TRUE(d.pullSideChoice);
    EXPECT_FALSE(d.canIdleFlicker);
    EXPECT_TRUE(d.cordFollowsSize);
    EXPECT_EQ(d.largeScale, 1.5);
    // Raised from 0. The cord range is a divisor in the default cord percentage, so it must stay
    // above zero.
    EXPECT_DOUBLE_EQ(d.cordMaxPx, 1);
    // Raised from -3, for the same reason: the top cord percentage divides by this range.
    EXPECT_DOUBLE_EQ(d.topCordMaxExtraPx, 2);
    EXPECT_EQ(d.swingAll->maxLean, 2);
    EXPECT_EQ(d.swingNatural->lag, 3);
    EXPECT_EQ(d.pullAll->dipPx, 10);
    EXPECT_EQ(d.pullNatural->tiltDegrees, 4);
    ASSERT_EQ(d.lights.size(), 1u);
    // Lights and the socket region keep the file's pixel coordinates, counted from the top, unlike
    // the anchors.
    EXPECT_EQ(d.lights[0].off, (Design::PixelPoint{3, 4}));
    EXPECT_EQ(d.socketRegion, (Design::PixelRect{10, 0, 20, 30}));
    // The socket's lower edge: (60 - 30) x 0.5.
    EXPECT_DOUBLE_EQ(d.clearBelowY, 15);
    // A rest string of 8 px against a cord range of 1 px: 100 %.
    EXPECT_DOUBLE_EQ(d.defaultCord, 100);

    // Replaces the design.json of the folder, whose pictures stay. "Left" with a capital is not
    // taken as left, and a colour of five digits is not valid, so both fields take their defaults.
    designs.add("file", R"({"name": "File", "pullSide": "Left", "stringColor": "#12345"})");
    const Design other = mustLoad(designs.folder("file"));
    EXPECT_FALSE(other.drawnPullSideIsLeft);
    EXPECT_NEAR(other.stringColor.greenF(), 0.42, 1e-4);
}

// The glow's shape stays in picture pixels from the top; only glowMargin is turned into points and
// scaled.
TEST_F(DesignLoad, TheGlowShape) {
    fixture::objectPictures(designs, "glow");
    const Design d =
        mustLoad(designs.add("glow", R"({"name": "G", "glow": {"inner": "#ffffff", "outer": "#ff0000"},
        "glowCentre": {"x": 15, "y": 10}, "glowRadii": {"rx": 40, "ry": 30}, "glowBottom": 16, "glowFade": 1,
        "socketRegion": {"x": 0, "y": 0, "width": 30, "height": 4}, "glowTop": 6})"));
    ASSERT_TRUE(d.glowShape);
    const auto& g = *d.glowShape;
    EXPECT_EQ(g.centre, (Design::PixelPoint{15, 10}));
    EXPECT_DOUBLE_EQ(g.rx, 40);
    EXPECT_DOUBLE_EQ(g.ry, 30);
    // Without glowGlass the glass radii are 0.4 of the glow's: 0.4 x 40 = 16 and 0.4 x 30 = 12.
    EXPECT_DOUBLE_EQ(g.gx, 16);
    EXPECT_DOUBLE_EQ(g.gy, 12);
    EXPECT_DOUBLE_EQ(g.top, 6);
    EXPECT_EQ(g.bottom, 16);
    EXPECT_DOUBLE_EQ(g.fade, 1);
    // The lower edge of the socket region, 0 + 4. It is kept apart from top, which comes from
    // glowTop.
    EXPECT_DOUBLE_EQ(g.limitTop, 4);
    // The glow reaches 20 pt either side of the cord at x = 7.5; the art 7.5: a margin of 12.5 x 0.99.
    EXPECT_NEAR(d.glowMargin, 12.5 * 0.99, 1e-12);
    EXPECT_TRUE(d.glowColours);
    EXPECT_FALSE(d.glowColoursLight);
}

// Two limits work together: each glow radius is at least 1, and each glass radius lies between 1
// and its glow radius.
TEST_F(DesignLoad, GlassRadiiAreCutToTheRadiiRaisedToOne) {
    fixture::objectPictures(designs, "glass");
    const Design big =
        mustLoad(designs.add("glass", R"({"name": "G", "glow": {"inner": "#ffffff", "outer": "#ff0000"},
        "glowCentre": {"x": 15, "y": 10}, "glowRadii": {"rx": 40, "ry": 30}, "glowGlass": {"rx": 50, "ry": 0.5}})"));
    // 50 is cut to the glow's 40, and 0.5 is raised to 1.
    EXPECT_DOUBLE_EQ(big.glowShape->gx, 40);
    EXPECT_DOUBLE_EQ(big.glowShape->gy, 1);

    designs.add("glass", R"({"name": "G", "glow": {"inner": "#ffffff", "outer": "#ff0000"},
        "glowCentre": {"x": 15, "y": 10}, "glowRadii": {"rx": 0, "ry": -5}, "glowFade": -2})");
    const Design zero = mustLoad(designs.folder("glass"));
    ASSERT_TRUE(zero.glowShape);
    EXPECT_DOUBLE_EQ(zero.glowShape->rx, 1);
    EXPECT_DOUBLE_EQ(zero.glowShape->ry, 1);
    // 0.4 x 1 would be 0.4, so the lower limit applies to the derived glass radii as well.
    EXPECT_DOUBLE_EQ(zero.glowShape->gx, 1);
    EXPECT_DOUBLE_EQ(zero.glowShape->gy, 1);
    EXPECT_DOUBLE_EQ(zero.glowShape->fade, 1);
}

// Incomplete glow data costs the design its glow, not its place in the list.
TEST_F(DesignLoad, AGlowWithoutItsCentreOrRadiiIsLoggedAndLeftOut) {
    fixture::objectPictures(designs, "noglow");
    designs.add("noglow", R"({"name": "G", "glow": {"inner": "#ffffff", "outer": "#ff0000"},
        "glowCentre": {"x": 15, "y": 10}})");
    // Capturing must start before the load, and reading the text back ends it; GoogleTest allows
    // one stderr capture at a time, hence the pairs.
    testing::internal::CaptureStderr();
    const Design d = mustLoad(designs.folder("noglow"));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(d.glowShape);
    EXPECT_EQ(log, "Pelmlight: design noglow has glow colours but no glowCentre and glowRadii: no glow\n");

    // The reverse case: shape data is complete but only glowLight has colours. No shape is built,
    // and nothing is logged.
    designs.add("noglow", R"({"name": "G", "glowLight": {"inner": "#ffffff", "outer": "#ff0000"},
        "glowCentre": {"x": 15, "y": 10}, "glowRadii": {"rx": 4, "ry": 4}})");
    testing::internal::CaptureStderr();
    const Design light = mustLoad(designs.folder("noglow"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(light.glowShape);
    EXPECT_TRUE(light.glowColoursLight);
}

// Converts every kind of position in these fields from top-based pixels to bottom-based points,
// and checks which of a layer's overlapping fields wins.
TEST_F(DesignLoad, MovingPiecesAndTheCharmChain) {
    fixture::knobPictures(designs, "chain");
    designs.png("chain", "piece.png", box(10, 8, QRect(0, 0, 10, 8), Qt::red));
    const Design d = mustLoad(designs.add("chain", R"({"name": "Chain", "cordAnchor": {"x": 20, "y": 10},
        "handleAnchor": {"x": 20, "y": 40}, "knot": {"x": 20, "y": 0}, "chain": {"chillies": 30, "lemon": 50},
        "cordTop": 5, "layers": [
            {"file": "piece.png", "center": {"x": 20, "y": 20}, "frame": {"x": 0, "y": 0, "width": 4, "height": 4},
             "rotation": 90, "flipX": true, "scale": 2, "anchor": {"x": 20, "y": 10},
             "motion": {"type": "pull3d", "maxDegrees": [10]}, "part": "lemon"},
            {"file": "piece.png", "frame": {"x": 0, "y": 0, "width": 10, "height": 20}}]})"));
    // Pixel row 0 is the picture's top edge, so y is the full 30 pt.
    expectPoint(*d.knot, 10, 30);
    // Heights only: (60 - 30) x 0.5 = 15 for chillies, (60 - 50) x 0.5 = 5 for lemon.
    EXPECT_DOUBLE_EQ(d.chainJoints->chillies, 15);
    EXPECT_DOUBLE_EQ(d.chainJoints->lemon, 5);
    EXPECT_DOUBLE_EQ(*d.cordTop, 27.5);
    ASSERT_EQ(d.pieces.size(), 2u);
    const auto& first = d.pieces[0];
    // The layer gives both a center and a frame, and the center wins; the frame alone would give
    // (1, 29).
    expectPoint(first.centre, 10, 20);
    expectPoint(first.anchor, 10, 25);
    // Taken from the 10 x 8 px picture, not from the 4 x 4 frame, and without the layer's scale of
    // 2, which stays in its own field.
    EXPECT_EQ(first.size, (Size{5, 4}));
    // The sign turns over along with the y axis: 90 degrees in the file becomes minus a quarter
    // turn in radians.
    EXPECT_DOUBLE_EQ(first.rotation, -std::numbers::pi / 2);
    EXPECT_TRUE(first.flipX);
    EXPECT_FALSE(first.flipY);
    EXPECT_DOUBLE_EQ(first.scale, 2);
    EXPECT_EQ(first.motion->type, "pull3d");
    EXPECT_EQ(first.part, "lemon");
    EXPECT_EQ(first.image.size(), QSize(10, 8));
    const auto& second = d.pieces[1];
    // With no center the frame's middle is used: (5, 10) px, so x = 2.5 and y = (60 - 10) x 0.5 =
    // 25. The anchor falls back to this centre.
    expectPoint(second.centre, 2.5, 25);
    expectPoint(second.anchor, 2.5, 25);
    EXPECT_DOUBLE_EQ(second.rotation, 0);
    EXPECT_DOUBLE_EQ(second.scale, 1);
    EXPECT_FALSE(second.motion);
    EXPECT_FALSE(second.part);
}

TEST_F(DesignLoad, FairyLightsAreKeptInPixels) {
    fixture::objectPictures(designs, "lights");
    const Design d = mustLoad(designs.add("lights", R"({"name": "L", "lights": [
        {"on": {"x": 6, "y": 5}, "off": {"x": 7, "y": 6}, "color": "#ff0000"},
        {"on": {"x": 20, "y": 10}, "off": {"x": 20, "y": 11}, "color": "nonsense"}]})"));
    ASSERT_EQ(d.lights.size(), 2u);
    EXPECT_EQ(d.lights[0].on, (Design::PixelPoint{6, 5}));
    // The colour is kept as the file's text; loading neither parses nor rejects it.
    EXPECT_EQ(d.lights[1].color, "nonsense");
}

// ---- The checks, each with its message, in their order ----

TEST_F(DesignLoad, DesignJSONChecks) {
    // The pictures are in order throughout, so each refusal below can only come from design.json.
    fixture::objectPictures(designs, "d");
    designs.remove("d", "design.json");
    EXPECT_TRUE(refusal(designs.folder("d")).startsWith("design.json is missing or not readable ("));
    // Status is case-sensitive, and the message ends with the path of the offending field.
    designs.add("d", R"({"name": "x", "status": "Live"})");
    const QString invalid = refusal(designs.folder("d"));
    EXPECT_TRUE(invalid.startsWith("design.json is not valid: ")) << invalid.toStdString();
    EXPECT_TRUE(invalid.endsWith(R"( ["status"])")) << invalid.toStdString();
    // Text that isn't JSON at all has no field to point to, so the path is empty.
    designs.add("d", R"({"name": "x",)");
    EXPECT_TRUE(refusal(designs.folder("d")).endsWith(" []"));
    // glowRadii lacks ry. A missing key is reported with the same opening words as a missing file,
    // not as "not valid".
    designs.add("d", R"({"name": "x", "glowRadii": {"rx": 4}})");
    const QString missing = refusal(designs.folder("d"));
    EXPECT_TRUE(missing.startsWith("design.json is missing or not readable (")) << missing.toStdString();
    EXPECT_TRUE(missing.endsWith(")"));
}

// The folder has no pictures at all: were they checked first, the message would be about off.png.
TEST_F(DesignLoad, HeldDesignsAreRefusedBeforeTheirPictures) {
    designs.add("held", R"({"name": "x", "status": "held"})");
    EXPECT_EQ(refusal(designs.folder("held")), "held (not part of the app)");
}

// Each step repairs just the fault reported before it, so the next message shows which check
// follows: off.png, on.png, equal size, then visible art.
TEST_F(DesignLoad, PictureChecks) {
    designs.add("p", R"({"name": "x"})");
    EXPECT_EQ(refusal(designs.folder("p")), "off.png is missing or not a PNG");
    designs.write("p", "off.png", "not a picture");
    EXPECT_EQ(refusal(designs.folder("p")), "off.png is missing or not a PNG");
    designs.png("p", "off.png", box(30, 20, QRect(5, 4, 20, 12), Qt::black));
    EXPECT_EQ(refusal(designs.folder("p")), "on.png is missing or not a PNG");
    // A JPEG under a .png name is refused: the content decides, not the extension.
    box(30, 20, QRect(5, 4, 20, 12), Qt::black).save(designs.folder("p") + "/on.png", "JPEG");
    EXPECT_EQ(refusal(designs.folder("p")), "on.png is missing or not a PNG");
    // One pixel more in height is enough to refuse; the width is tried next.
    designs.png("p", "on.png", box(30, 21, QRect(5, 4, 20, 12), Qt::black));
    EXPECT_EQ(refusal(designs.folder("p")), "off.png and on.png are not the same size");
    designs.png("p", "on.png", box(31, 20, QRect(5, 4, 20, 12), Qt::black));
    EXPECT_EQ(refusal(designs.folder("p")), "off.png and on.png are not the same size");
    designs.png("p", "on.png", box(30, 20, QRect(5, 4, 20, 12), Qt::black));
    // An alpha of 25 out of 255 still counts as transparent, so faint art does not count as
    // visible.
    designs.png("p", "off.png", box(30, 20, QRect(5, 4, 20, 12), QColor(0, 0, 0, 25)));
    EXPECT_EQ(refusal(designs.folder("p")), "off.png is fully transparent");
    designs.png("p", "off.png", box(30, 20, QRect(5, 4, 20, 12), Qt::black));
    EXPECT_EQ(refusal(designs.folder("p")), "(loaded)");
}

// Off.png of the knob fixture is 40 x 60 pixels: an anchor up to one picture beyond an edge still hangs
// the art in sight; one further would hang it out of the window, and the design is refused.
TEST_F(DesignLoad, AnAnchorFarOutsideThePictureIsRefused) {
    fixture::knobPictures(designs, "k");
    // The limits are one picture size beyond each edge, and they are inclusive: x from -40 to 80,
    // y from -60 to 120. The first row sits exactly on all four, and the rows with -61 and -41 lie
    // one pixel past them.
    const struct {
        const char* anchors;
        const char* refusal;
    } cases[] = {
        {R"("cordAnchor": {"x": -40, "y": 120}, "handleAnchor": {"x": 80, "y": -60})", "(loaded)"},
        {R"("cordAnchor": {"x": 99999, "y": 10})", "cordAnchor lies far outside off.png"},
        {R"("cordAnchor": {"x": 20, "y": -61})", "cordAnchor lies far outside off.png"},
        {R"("handleAnchor": {"x": -41, "y": 40})", "handleAnchor lies far outside off.png"},
        {R"("handleAnchor": {"x": 20, "y": 1e308})", "handleAnchor lies far outside off.png"},
        // An object hangs no string: its handle anchor is not used.
        {R"("pullType": "object", "handleAnchor": {"x": 99999, "y": 40})", "(loaded)"},
    };
    for (const auto& [anchors, expected] : cases) {
        // Each round overwrites design.json in the same folder, and the pictures are shared by all
        // rows.
        designs.add("k", QByteArray(R"({"name": "k", )") + anchors + "}");
        EXPECT_EQ(refusal(designs.folder("k")), expected) << anchors;
    }
}

// Layers are checked in file order and loading stops at the first bad one, so swapping two faulty
// layers changes the message.
TEST_F(DesignLoad, LayerChecksComeLastInFileOrder) {
    fixture::objectPictures(designs, "l");
    designs.png("l", "a.png", box(4, 4, QRect(0, 0, 4, 4), Qt::red));
    // The second and third layers are both faulty; the second is the one reported.
    designs.add("l", R"({"name": "x", "layers": [{"file": "a.png", "center": {"x": 1, "y": 1}},
        {"file": "missing.png"}, {"file": "a.png"}]})");
    EXPECT_EQ(refusal(designs.folder("l")), "layer missing.png is missing or not a PNG");
    designs.add("l", R"({"name": "x", "layers": [{"file": "a.png"}, {"file": "missing.png"}]})");
    EXPECT_EQ(refusal(designs.folder("l")), "layer a.png needs a frame or a center");
    // The status check comes before the layers, so the missing file is never mentioned.
    designs.add("l", R"({"name": "x", "status": "held", "layers": [{"file": "missing.png"}]})");
    EXPECT_EQ(refusal(designs.folder("l")), "held (not part of the app)");
}

// ---- The whole designs folder ----

TEST_F(DesignLoad, AMissingDesignsFolderStopsTheProgram) {
    const auto list = Design::loadAll(designs.path() + "/Designs");
    EXPECT_TRUE(list.designs.empty());
    EXPECT_EQ(list.stop, "Pelmlight: the Designs folder is missing from the app");
    // A plain file named Designs counts as a missing folder.
    designs.write("x", "Designs", "a plain file");
    EXPECT_EQ(Design::loadAll(designs.folder("x") + "/Designs").stop,
              "Pelmlight: the Designs folder is missing from the app");
}

// An empty folder and a folder with only unusable designs end with the same stop message; in the
// second case each skipped design is also logged with its reason.
TEST_F(DesignLoad, NoUsableDesignStopsTheProgram) {
    EXPECT_EQ(Design::loadAll(designs.path()).stop, "Pelmlight: no usable design in the Designs folder");
    designs.add("broken", "{");
    designs.add("held", R"({"name": "x", "status": "held"})");
    // A file lying beside the design folders is passed over silently: it is neither a design nor a
    // skipped one.
    designs.write("", "plain-file", "not a design");
    testing::internal::CaptureStderr();
    const auto list = Design::loadAll(designs.path());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(list.designs.empty());
    EXPECT_EQ(list.stop, "Pelmlight: no usable design in the Designs folder");
    EXPECT_NE(log.find("Pelmlight: skipped design held: held (not part of the app)\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Pelmlight: skipped design broken: design.json is not valid: "), std::string::npos)
        << log;
    EXPECT_EQ(log.find("plain-file"), std::string::npos) << log;
}

// Equal orders are settled by folder name, which the four designs of order 1 show. A negative
// order comes first, and a design without an order lands between those of 1 and 100.
TEST_F(DesignLoad, DesignsComeInOrderThenByFolderName) {
    for (const QString id : {"b", "a", ".hidden", "Z", "c", "é", "draft"})
        fixture::objectPictures(designs, id);
    designs.add("b", R"({"name": "B", "order": 1, "status": "live"})");
    designs.add("a", R"({"name": "A", "order": 1, "status": "live"})");
    // A folder whose name starts with a dot is loaded like the rest; a directory listing that
    // leaves out hidden entries would lose it.
    designs.add(".hidden", R"({"name": "Hidden", "order": 1})");
    designs.add("Z", R"({"name": "Z"})");
    designs.add("c", R"({"name": "C", "order": -4})");
    designs.add("é", R"({"name": "E", "order": 1})");
    designs.add("draft", R"({"name": "Draft", "order": 100, "status": "draft"})");
    // Has no pictures, so it is skipped; it must neither appear among the ids nor set stop.
    designs.add("broken", R"({"name": "Broken"})");
    testing::internal::CaptureStderr();
    const auto list = Design::loadAll(designs.path());
    // Ends the capture and drops the text, since the log isn't what this test is about.
    testing::internal::GetCapturedStderr();
    EXPECT_FALSE(list.stop);
    QStringList ids;
    for (const auto& d : list.designs) ids << d.id;
    EXPECT_EQ(ids, (QStringList{"c", ".hidden", "a", "b", "é", "Z", "draft"}));
}

TEST_F(DesignLoad, OneBrokenDesignDoesNotTakeTheOthersWithIt) {
    fixture::objectPictures(designs, "good");
    designs.add("good", fixture::objectJSON);
    fixture::objectPictures(designs, "bad");
    designs.add("bad", R"({"name": "Bad", "layers": [{"file": "gone.png", "center": {"x": 1, "y": 1}}]})");
    testing::internal::CaptureStderr();
    const auto list = Design::loadAll(designs.path());
    // Compared as a whole: the good design must log nothing, and the bad one exactly one line.
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Pelmlight: skipped design bad: layer gone.png is missing or not a PNG\n");
    ASSERT_EQ(list.designs.size(), 1u);
    EXPECT_EQ(list.designs[0].id, "good");
}

// A folder's name and the texts of design.json may hold line breaks; the system log still gets one line a
// message.
TEST_F(DesignLoad, EachLoggedMessageStaysOneLine) {
    // The folder name holds a real line feed. In the raw string below, the JSON parser turns the
    // escapes into a line feed and U+2028, a Unicode line separator.
    fixture::objectPictures(designs, "two\nlines");
    designs.add("two\nlines", R"({"name": "T", "status": "li\nve\u2028"})");
    // This one loads but logs that its glow lacks centre and radii, so loadAll's warnings are
    // covered along with its skip messages.
    fixture::objectPictures(designs, "glow\r");
    designs.add("glow\r", R"({"name": "G", "glow": {"inner": "#ffffff", "outer": "#ff0000"}})");
    testing::internal::CaptureStderr();
    const auto list = Design::loadAll(designs.path());
    const std::string log = testing::internal::GetCapturedStderr();
    ASSERT_EQ(list.designs.size(), 1u);
    // Two messages, two line feeds: any unescaped one from a name or a status would raise the
    // count.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    EXPECT_NE(
        log.find(
            "Pelmlight: skipped design two\\nlines: design.json is not valid: \"li\\nve\\u2028\" is none"),
        std::string::npos)
        << log;
    // The carriage return is escaped too, as a backslash and the letter r.
    EXPECT_NE(log.find("Pelmlight: design glow\\r has glow colours"), std::string::npos) << log;
}

TEST_F(DesignLoad, TheBundlesDesignsFolder) {
    // No designs ship yet: the bundle's folder is missing or holds no usable design, and either way the
    // outcome is a stop with its message, not an exit inside the loader.
    const auto list = Design::loadAll();
    if (list.designs.empty()) {
        EXPECT_TRUE(list.stop);
    }
}

// Without damping a spring swings forever, negative damping makes the swing grow, and a spring
// constant of 0 or less does not pull back. In both bad cases here the two values are replaced
// together by 900 and 38.
TEST_F(DesignLoad, AHandleThatWouldNeverComeToRestTakesTheDefaultSpring) {
    const std::pair<const char*, std::pair<double, double>> cases[] = {
        {R"({"name": "Object", "handleSpring": 700, "handleDamping": 30})", {700, 30}},
        {R"({"name": "Object", "handleSpring": -1, "handleDamping": 0})", {900, 38}},
        {R"({"name": "Object", "handleSpring": 0, "handleDamping": -5})", {900, 38}},
    };
    // The design is an object without a handle, and the two values are still read and corrected.
    for (const auto& [json, expected] : cases) {
        fixture::objectPictures(designs, "object");
        const Design d = mustLoad(designs.add("object", json));
        EXPECT_EQ(d.handleSpring, expected.first) << json;
        EXPECT_EQ(d.handleDamping, expected.second) << json;
    }
}
