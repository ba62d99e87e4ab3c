// The rules of the light's visibility: full-screen hiding, what the repair puts back, the recheck after a
// burst of repairs, and which way a hover leans the light.

#include <gtest/gtest.h>

#include "light/visibility.h"
#include "platform/clock.h"

using namespace pelm;

namespace {

WindowListState desktop() {
    return {.desktopVisible = true, .desktopSeenOnce = true, .fullScreenInFront = false};
}
WindowListState fullScreen() {
    return {.desktopVisible = false, .desktopSeenOnce = true, .fullScreenInFront = true};
}
// Neither the desktop nor a recognised full-screen window: still sliding, or another kind of window.
WindowListState neither() {
    return {.desktopVisible = false, .desktopSeenOnce = true, .fullScreenInFront = false};
}

// The state is reached through a real check(), not set by hand. The steps that check() returns are
// dropped, since the rows look at the steps of the event that follows.
FullScreenHiding hidden() {
    FullScreenHiding hiding;
    hiding.check(fullScreen(), false);
    return hiding;
}

// The early fade-in needs a light that is already hidden and a list with the desktop in it. It
// still counts as hidden: hidden() stays true until a check() confirms the desktop.
FullScreenHiding fadingInEarly() {
    FullScreenHiding hiding = hidden();
    hiding.sensorLeft(desktop());
    return hiding;
}

}  // namespace

// Each row builds a fresh object in its starting state, sends it one event and compares the whole
// answer, so a step that appears where none is expected fails as surely as a missing one.
TEST(FullScreenHiding, EveryRowOfTheStateMachine) {
    using Steps = FullScreenHiding::Steps;
    enum class State { shown, hidden, early };
    struct Case {
        const char* row;
        FullScreenHiding (*start)();
        Steps (*event)(FullScreenHiding&);
        State next;
        // No value means that the event gives no order about the sensor, which is different from
        // an order of false. The alpha works the same way: no value starts no fade, while 0.0
        // fades out.
        std::optional<bool> sensor;
        std::optional<double> alpha;
        Seconds duration;
        bool stopHover;
        bool refreshHover;
        const char* state;
    };
    // The sensor is set to true when hiding starts and to false once the light counts as shown
    // again. An early fade-in moves the alpha to 1 but leaves the sensor alone, so when no desktop
    // follows, taking it back needs just the alpha: to 0 within 0.01 s instead of the usual 0.25
    // s.
    const Case cases[] = {
        {"shown, a full-screen window", [] { return FullScreenHiding(); },
         [](FullScreenHiding& h) { return h.check(fullScreen(), false); }, State::hidden, true, 0.0, 0.25,
         true, false, "fade out starts"},
        {"hidden, the slide to the desktop begins", hidden,
         [](FullScreenHiding& h) { return h.sensorLeft(desktop()); }, State::early, std::nullopt, 1.0, 0.25,
         false, false, "fade in starts early (the slide away from full screen began)"},
        {"hidden, a slide with no desktop coming", hidden,
         [](FullScreenHiding& h) { return h.sensorLeft(fullScreen()); }, State::hidden, std::nullopt,
         std::nullopt, 0, false, false, "slide started, no desktop coming: stays hidden"},
        {"hidden, the desktop seen", hidden, [](FullScreenHiding& h) { return h.check(desktop(), false); },
         State::shown, false, 1.0, 0.25, false, true, "fade in starts"},
        {"hidden, the setting turned on", hidden,
         [](FullScreenHiding& h) { return h.check(fullScreen(), true); }, State::shown, false, 1.0, 0.25,
         false, true, "fade in starts"},
        {"fading in early, the desktop confirmed", fadingInEarly,
         [](FullScreenHiding& h) { return h.check(desktop(), false); }, State::shown, false, std::nullopt, 0,
         false, true, "early fade-in confirmed: full screen left"},
        {"fading in early, no desktop after all", fadingInEarly,
         [](FullScreenHiding& h) { return h.check(neither(), false); }, State::hidden, std::nullopt, 0.0,
         0.01, false, false,
         "stayed hidden (no desktop in sight: another full-screen app, or still sliding)"},
        {"fading in early, another full-screen window", fadingInEarly,
         [](FullScreenHiding& h) { return h.check(fullScreen(), false); }, State::hidden, std::nullopt, 0.0,
         0.01, false, false,
         "stayed hidden (no desktop in sight: another full-screen app, or still sliding)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        FullScreenHiding hiding = c.start();
        const Steps steps = c.event(hiding);
        // Early is a kind of hidden here: for State::early both hidden() and fadingInEarly() must
        // be true.
        EXPECT_EQ(hiding.hidden(), c.next != State::shown);
        EXPECT_EQ(hiding.fadingInEarly(), c.next == State::early);
        EXPECT_EQ(steps.sensor, c.sensor);
        EXPECT_EQ(steps.viewAlpha, c.alpha);
        // Without a fade the duration means nothing, so the 0 in those rows is a filler that is
        // not compared.
        if (c.alpha) {
            EXPECT_EQ(steps.fadeDuration, c.duration);
        }
        EXPECT_EQ(steps.stopHover, c.stopHover);
        EXPECT_EQ(steps.refreshHover, c.refreshHover);
        EXPECT_EQ(steps.state, c.state);
        EXPECT_FALSE(steps.place);
    }
}

TEST(FullScreenHiding, StaysHiddenUntilTheDesktopItselfIsSeen) {
    FullScreenHiding hiding = hidden();
    // The full-screen window is no longer recognised, but the desktop is not in sight either.
    EXPECT_TRUE(hiding.check(neither(), false).state.isEmpty());
    EXPECT_TRUE(hiding.hidden());
    // A shown light does not hide for that.
    FullScreenHiding shown;
    EXPECT_TRUE(shown.check(neither(), false).state.isEmpty());
    EXPECT_FALSE(shown.hidden());
    // With the setting on nothing hides in the first place.
    EXPECT_FALSE(shown.check(fullScreen(), true).sensor);
    // The optional itself was tested above, so an order of false would have failed too: with the
    // setting on, a shown light gets no sensor order at all.
    EXPECT_FALSE(shown.hidden());
}

TEST(FullScreenHiding, TheSensorInSightAgainPlacesOnlyWhileHidden) {
    EXPECT_FALSE(FullScreenHiding().sensorVisible().place);
    EXPECT_TRUE(hidden().sensorVisible().place);
    EXPECT_TRUE(fadingInEarly().sensorVisible().place);
    // A second slide during an early fade-in neither reads the window list nor changes anything.
    FullScreenHiding early = fadingInEarly();
    EXPECT_FALSE(early.needsWindowList());
    EXPECT_TRUE(early.sensorLeft(fullScreen()).state.isEmpty());
    EXPECT_TRUE(early.fadingInEarly());
}

TEST(DangleRepair, PutsBackWhatWentAstrayInOrder) {
    // Fields not named here keep their defaults, which describe a light with nothing wrong. The
    // cases below lean on that too and name just what matters to them.
    const DangleCheck fine{.opacityAtRest = true, .alpha = 0.6, .restingOpacity = 0.6};
    EXPECT_TRUE(dangleFixes(fine).empty());
    EXPECT_FALSE(dangleText("motion settled", {}));

    DangleCheck all = fine;
    all.levelRight = false;
    all.onSomeScreen = false;
    all.pictureAttached = false;
    all.alpha = 1;
    all.visible = false;
    const std::vector<DangleFix> fixes = dangleFixes(all);
    // The vectors compare element by element, so the order of the fixes is checked too, and the
    // text below lists them in that same order.
    EXPECT_EQ(fixes, (std::vector{DangleFix::level, DangleFix::place, DangleFix::picture, DangleFix::opacity,
                                  DangleFix::shownAfterHidden}));
    EXPECT_EQ(dangleText("workspace changed", fixes),
              "dangle put back after workspace changed: level, place, picture, opacity, shown again (it was "
              "hidden)");

    struct Case {
        const char* what;
        DangleCheck check;
        std::vector<DangleFix> fixes;
    };
    // While nobody looks, being covered is ignored but being hidden is still put right. For the
    // opacity, 0.605 against 0.6 differs by 0.005, under the 0.01 allowed, so no fix follows.
    const Case cases[] = {
        {"wrong size", {.sizeRight = false}, {DangleFix::place}},
        {"covered", {.covered = true}, {DangleFix::shownAfterCovered}},
        {"covered while nobody looks", {.nobodyLooks = true, .covered = true}, {}},
        {"hidden while nobody looks", {.nobodyLooks = true, .visible = false}, {DangleFix::shownAfterHidden}},
        // A fade may still be under way, a hover or pull holds it, or the difference is a rounding.
        {"opacity not at rest", {.opacityAtRest = false, .alpha = 1, .restingOpacity = 0.6}, {}},
        {"opacity within 0.01", {.opacityAtRest = true, .alpha = 0.605, .restingOpacity = 0.6}, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(dangleFixes(c.check), c.fixes) << c.what;
    EXPECT_EQ(dangleText("app activated", {DangleFix::shownAfterCovered}),
              "dangle put back after app activated: shown again (it was covered or off screen)");
}

TEST(BarsRecheck, ABurstOfRepairsLeavesOneRecheckAfterTheLast) {
    ManualClock clock;
    // Installed before the recheck exists and, as locals are destroyed in reverse order, removed
    // after it is gone, so the recheck lives wholly on the manual clock.
    ScopedClock installed(clock);
    std::vector<QString> placed;
    BarsRecheck recheck([&](const QString& reason) { placed.push_back(reason); });
    recheck.schedule("workspace changed");
    clock.advance(0.1);
    recheck.schedule("app activated");
    // Now at 0.499 s. The first schedule would have been due at 0.4 s, so the empty list shows
    // that the second replaced it. The new due time is 0.1 + 0.4 = 0.5 s, passed by the next step
    // to 0.501 s.
    clock.advance(0.399);
    EXPECT_TRUE(placed.empty());
    EXPECT_TRUE(recheck.pending());
    clock.advance(0.002);
    EXPECT_EQ(placed, std::vector<QString>{"app activated, checked again 0.4 s later"});
    EXPECT_FALSE(recheck.pending());
    clock.advance(5);
    EXPECT_EQ(placed.size(), 1u);
}

TEST(Hover, TheLightLeansAwayFromThePointer) {
    struct Case {
        double pointerX;
        double goal;
    };
    // The turning point is one point right of the centre, not the centre itself: 100.9 still gives
    // 1, and exactly 101 gives -1.
    const Case cases[] = {
        {90, 1},    // left of the centre at 100: the lower end goes right
        {110, -1},  // right of it
        {99.5, 1},  // within a point: to the right
        {100.9, 1}, {101, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(driftGoalAway(c.pointerX, 100), c.goal) << c.pointerX;
}
