// Where the light's window goes, worked out by hand on a 1600 x 1000 screen.

#include <gtest/gtest.h>

#include <cmath>

#include "light/light_fixture.h"
#include "light/placement.h"
#include "platform/window_list.h"

using namespace pelm;

namespace {

const Rect screenFrame = Rect::of(0, 0, 1600, 1000);
// A 30-point top panel and a 48-point bottom panel.
const ScreenInfo withPanels{screenFrame, Rect::of(0, 48, 1600, 922), 1, {}};
// No panels at all.
const ScreenInfo bare{screenFrame, screenFrame, 1, {}};

}  // namespace

TEST(WindowListState, NothingCountsAsFullScreenUntilTheDesktopWasSeen) {
    WindowListState state;
    state.refresh(false, true);  // started over a full-screen window
    EXPECT_FALSE(state.desktopVisible);
    EXPECT_FALSE(state.fullScreenInFront);
    state.refresh(true, false);
    EXPECT_TRUE(state.desktopSeenOnce);
    state.refresh(false, true);
    EXPECT_TRUE(state.fullScreenInFront);
    state.refresh(true, true);  // the desktop in sight wins
    EXPECT_FALSE(state.fullScreenInFront);
    EXPECT_TRUE(state.desktopSeenOnce);
}

TEST(HangTop, UnderTheTopPanelOrFromTheVeryTop) {
    struct Case {
        ScreenInfo screen;
        bool fullScreen;
        bool hidden;
        double top;
    };
    const Case cases[] = {
        {withPanels, false, false, 970},  // under the top panel
        {withPanels, true, true, 1000},   // a full-screen window covers the panel
        {bare, false, true, 1000},        // no top panel
        // A panel that hides itself leaves the work area within a point of the top.
        {{screenFrame, Rect::of(0, 48, 1600, 951.5), 1, {}}, false, true, 1000},
        // A second screen above the first one.
        {{Rect::of(0, 1000, 800, 600), Rect::of(0, 1000, 800, 570), 1, {}}, false, false, 1570},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(menuBarHidden(c.screen, c.fullScreen), c.hidden) << c.top;
        EXPECT_EQ(hangTop(c.screen, c.hidden), c.top);
    }
}

TEST(CordCenterX, KeepsTheLightOnTheScreen) {
    struct Case {
        std::optional<double> half;
        double width;
        double offset;
        double x;  // from the screen's left edge
    };
    const Case cases[] = {
        {std::nullopt, 1600, 100, 1500},
        {std::nullopt, 1600, 5, 1580},   // below the 20-point margin
        {30.2, 1600, 5, 1569},           // the half-width, rounded up, is the margin
        {10, 1600, 5, 1580},             // a smaller half-width keeps 20
        {std::nullopt, 1600, 2000, 20},  // beyond the left edge
        {40, 70, 10, 40},                // narrower than two margins: the right-hand bound wins
    };
    for (const auto& c : cases) {
        const ScreenInfo screen{Rect::of(0, 0, c.width, 1000), Rect::of(0, 0, c.width, 1000), 1, {}};
        EXPECT_EQ(cordCenterX(c.half, screen, c.offset), c.x) << c.offset << " on " << c.width;
    }
    // On a screen to the right of the first one the offset counts from its own right edge.
    const ScreenInfo right{Rect::of(1600, 0, 800, 600), Rect::of(1600, 0, 800, 600), 1, {}};
    EXPECT_EQ(cordCenterX(std::nullopt, right, 100), 2300);
}

TEST(DockEstimate, ModelsTheLengthFromTheTiles) {
    DockTiles nine;
    for (int i = 0; i < 9; ++i) nine.pinned.push_back({QString("app%1").arg(i), false});
    nine.pinned.push_back({QString(), true});
    // 9.5 + 1 + 0 + 0 + 1 = 11.5 tiles.
    EXPECT_NEAR(estimatedDockLength(nine, {}), (36 * 11.5 + 16.4 + 6.4) * 48 / 34, 1e-9);
    EXPECT_NEAR(estimatedDockLength(nine, {}), 616.7, 0.05);

    // Running and recent programs that are not pinned count once each, with the wider divider.
    DockTiles some;
    some.tileSize = 34;
    some.pinned = {{"xterm", false}};
    some.recent = {"mpv", "xterm"};
    EXPECT_NEAR(estimatedDockLength(some, {"xterm", "mpv", "gimp", "gimp"}), 36 * 5 + 32.8 + 6.4, 1e-9);
    some.showsRecent = false;
    EXPECT_NEAR(estimatedDockLength(some, {"xterm"}), 36 * 3 + 16.4 + 6.4, 1e-9);
}

TEST(DockEstimate, TheBottomPanelsRealExtentWinsOverTheModel) {
    // No gap: no panel, or one that hides itself.
    EXPECT_FALSE(estimatedDockFrame(bare, true, false, 600));
    // A 48-point gap at the bottom, modelled and centred.
    EXPECT_EQ(estimatedDockFrame(withPanels, true, false, 600), Rect::of(500, 0, 600, 48));
    EXPECT_EQ(estimatedDockFrame(withPanels, true, false, 2000), Rect::of(0, 0, 1600, 48));
    // Not over a full-screen window on the first screen.
    EXPECT_FALSE(estimatedDockFrame(withPanels, true, true, 600));
    EXPECT_TRUE(estimatedDockFrame(withPanels, false, true, 600));
    // The strut tells the panel's real stretch.
    ScreenInfo real = withPanels;
    real.bottomPanel = Rect::of(1200, 0, 400, 48);
    EXPECT_EQ(estimatedDockFrame(real, true, false, 600), real.bottomPanel);
    // A panel at the left side, centred in the work area.
    const ScreenInfo left{screenFrame, Rect::of(64, 0, 1536, 970), 1, {}};
    EXPECT_EQ(estimatedDockFrame(left, true, false, 500), Rect::of(0, 235, 64, 500));
}

TEST(FixedHalfWidth, TheLargestSizeCappedByTheScreen) {
    Design d = lightfixture::pullString();  // 40 x 80, cord anchor at x 20
    d.cordAnchor = {10, 80};
    // 0.4 × 900 / 80 = 4.5, capped at 0.99: ceil(30 × 0.99) = 30.
    EXPECT_EQ(fixedHalfWidthOf(d, 900, 1), 30);
    EXPECT_EQ(fixedHalfWidthOf(d, 900, 2), 60);
    // A tall picture: 0.4 × 900 / 600 = 0.6, so ceil(30 × 0.6) = 18.
    d.size.height = 600;
    EXPECT_EQ(fixedHalfWidthOf(d, 900, 1), 18);
    // 0.4 × 1000 / 600 = 0.6666..., floored to 0.66: ceil(19.8) = 20.
    EXPECT_EQ(fixedHalfWidthOf(d, 1000, 1), 20);
}

TEST(StandPlacement, OnTheDockWhenItReachesTheFootprint) {
    StandInput input;
    input.screenFrame = screenFrame;
    input.margin = 30;
    input.windowHeight = 200;
    input.depth = 50;
    const Rect dock = Rect::of(500, 0, 600, 48);
    struct Case {
        double cordX;
        std::optional<Rect> dock;
        StandPlacement expected;
    };
    const Case cases[] = {
        {800, dock, {48 - 150, true}},
        {1137, dock, {48 - 150, true}},      // 1107 is within 8 points of the dock's end at 1100
        {1139, dock, {-150, false}},         // 1109 is not
        {800, std::nullopt, {-150, false}},  // no dock, or one that hides itself
    };
    for (const auto& c : cases) {
        input.cordX = c.cordX;
        input.dock = c.dock;
        EXPECT_EQ(standPlacementOf(input), c.expected) << c.cordX;
    }
}

TEST(PanelFrame, HangsOrStandsCentredOnTheCord) {
    const Size size{136, 298};
    EXPECT_EQ(panelFrame(withPanels, std::nullopt, std::nullopt, 100, size, false),
              Rect::of(1432, 672, 136, 298));
    EXPECT_EQ(panelFrame(withPanels, std::nullopt, std::nullopt, 100, size, true),
              Rect::of(1432, 702, 136, 298));
    // A standing y rounds half away from zero; so does x: 1500 - 67.5 = 1432.5.
    EXPECT_EQ(panelFrame(withPanels, std::nullopt, -150.5, 100, Size{135, 298}, false),
              Rect::of(1433, -151, 135, 298));
}

TEST(PanelMove, OnlyAPurelyVerticalMoveAnimates) {
    const Rect at = Rect::of(1432, 672, 136, 298);
    EXPECT_EQ(panelMove(at, at, true), PanelMove::none);
    EXPECT_EQ(panelMove(at, at.offsetBy(0, 30), true), PanelMove::animate);
    EXPECT_EQ(panelMove(at, at.offsetBy(0.4, 30), true), PanelMove::animate);
    EXPECT_EQ(panelMove(at, at.offsetBy(0, 0.4), true), PanelMove::jump);
    EXPECT_EQ(panelMove(at, at.offsetBy(1, 30), true), PanelMove::jump);
    EXPECT_EQ(panelMove(at, Rect::of(1432, 640, 136, 330), true), PanelMove::jump);
    EXPECT_EQ(panelMove(at, at.offsetBy(0, 30), false), PanelMove::jump);
}

TEST(MovedText, NamesAVerticalMoveOnly) {
    const Rect at = Rect::of(1432, 702, 136, 298);
    EXPECT_EQ(movedText(at, at.offsetBy(0, -24), "workspace changed", {}),
              "moved down 24 pt below the top bar after workspace changed");
    EXPECT_EQ(movedText(at.offsetBy(0, -30), at, "screens changed",
                        {.menuBarHidden = true, .fullScreenInFront = true}),
              "moved up 30 pt to the top edge (top bar hidden) after screens changed (full-screen app)");
    EXPECT_EQ(movedText(at, at.offsetBy(0, 80), "app activated", {.stands = true, .onDock = true}),
              "moved up 80 pt onto the bottom panel (the bottom panel reaches it) after app activated");
    EXPECT_EQ(movedText(at, at.offsetBy(0, -80), "Dock settings changed", {.stands = true}),
              "moved down 80 pt to the bottom edge after Dock settings changed");
    EXPECT_FALSE(movedText(at, at.offsetBy(40, 0), "workspace changed", {}));
    EXPECT_FALSE(movedText(at, Rect::of(1432, 702, 136, 300), "workspace changed", {}));
}

TEST(TopPanel, StaysInSightOnlyWhenAPanelStandsAboveTheFullScreenWindow) {
    auto window = [](WindowKind kind, Rect frame, bool fullScreen, int pid) {
        ClientWindow w;
        w.kind = kind;
        w.frame = frame;
        w.fullScreen = fullScreen;
        w.pid = pid;
        return w;
    };
    const ClientWindow bar = window(WindowKind::dock, Rect::of(0, 970, 1600, 30), false, 7);
    const ClientWindow video = window(WindowKind::normal, screenFrame, true, 8);
    const ClientWindow ours = window(WindowKind::normal, screenFrame, true, 99);
    const ClientWindow bottomBar = window(WindowKind::dock, Rect::of(0, 0, 1600, 48), false, 7);
    EXPECT_TRUE(topPanelAboveFullScreen({video, bar}, withPanels, 99));
    EXPECT_FALSE(topPanelAboveFullScreen({bar, video}, withPanels, 99));
    EXPECT_FALSE(topPanelAboveFullScreen({video, bottomBar}, withPanels, 99));
    EXPECT_FALSE(topPanelAboveFullScreen({bar}, withPanels, 99));
    // Our own full-screen window does not count; without room at the top there is no panel to keep.
    EXPECT_TRUE(topPanelAboveFullScreen({video, bar, ours}, withPanels, 99));
    EXPECT_FALSE(topPanelAboveFullScreen({video, bar}, bare, 99));
}
