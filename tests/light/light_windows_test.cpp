// Where the hint, the caption and the note go, worked out by hand.

#include <gtest/gtest.h>

#include "light/caption_panel.h"
#include "light/hint_panel.h"
#include "light/note_panel.h"
#include "platform/screens.h"

using namespace pelm;

namespace {
const std::vector<ScreenInfo> oneScreen{{Rect::of(0, 0, 1600, 1000), Rect::of(0, 40, 1600, 930), 1, {}}};
}

TEST(HintPlacement, MirrorsWhereItWouldNotFitLeftOfTheHandle) {
    struct Case {
        Point anchor;
        Point origin;
        bool mirrored;
    };
    const Case cases[] = {
        {{200, 500}, {202, 392}, true},     // 200 - 196 = 4, less than 8
        {{210, 500}, {18, 392}, false},     // 14 is room enough
        {{900, 90}, {708, 48}, false},      // kept 8 above the work area's bottom
        {{1599, 999}, {1407, 891}, false},  // the top-right corner
    };
    for (const auto& c : cases) {
        const auto where = HintPanel::placement(c.anchor, oneScreen);
        EXPECT_EQ(where.origin, c.origin) << c.anchor.x;
        EXPECT_EQ(where.mirrored, c.mirrored) << c.anchor.x;
    }
    // With no screen the zero rectangle bounds it.
    EXPECT_EQ(HintPanel::placement({100, 50}, {}).origin, (Point{102, 8}));
}

TEST(CaptionPlacement, KeepsEightPointsFromTheScreensSidesAndNeverMovesUpOrDown) {
    const Size size{160, 48};
    EXPECT_EQ(CaptionPanel::origin({800, 900}, size, oneScreen), (Point{720, 852}));
    EXPECT_EQ(CaptionPanel::origin({1590, 900}, size, oneScreen), (Point{1432, 852}));
    EXPECT_EQ(CaptionPanel::origin({10, 20}, size, oneScreen), (Point{8, -28}));
    EXPECT_EQ(CaptionPanel::origin({800.5, 900.5}, size, {}), (Point{721, 853}));  // halves away from zero
}

TEST(NotePlacement, KeepsEightPointsInsideTheWorkAreaWithTheRightClampWinning) {
    EXPECT_EQ(NotePanel::frameFor({100, 30}, {800, 700}, oneScreen), Rect::of(750, 670, 100, 30));
    EXPECT_EQ(NotePanel::frameFor({100, 30}, {800, 60}, oneScreen).origin, (Point{750, 48}));
    EXPECT_EQ(NotePanel::frameFor({2000, 30}, {800, 700}, oneScreen).origin.x, 1600 - 2000 - 8);
    EXPECT_EQ(NotePanel::frameFor({100, 30}, {800, 700}, {}), Rect::of(750, 670, 100, 30));
}

TEST(CaptionView, TwoCentredLinesWithRoomAroundThem) {
    const Size size = CaptionView::contentSize();
    const CaptionView view(size.width);
    EXPECT_EQ(view.line2Rect.minY(), 6);
    EXPECT_EQ(view.line1Rect.minY(), view.line2Rect.maxY() + 1);
    EXPECT_LE(view.line1Rect.maxY(), size.height - 4);
    EXPECT_NEAR(view.line1Rect.midX(), size.width / 2, 1);
    EXPECT_NEAR(view.line2Rect.midX(), size.width / 2, 1);
    EXPECT_GT(view.line2Rect.width(), view.line1Rect.width() * 0.8);  // the maker line is the longer text
    // Between and around the lines the caption does not react.
    EXPECT_TRUE(view.hit({view.line1Rect.midX(), view.line1Rect.midY()}));
    EXPECT_TRUE(view.hit({view.line2Rect.minX() - 1.5, view.line2Rect.midY()}));
    EXPECT_FALSE(view.hit({view.line2Rect.minX() - 2.5, view.line2Rect.midY()}));
    EXPECT_FALSE(view.hit({size.width / 2, 2}));
}
