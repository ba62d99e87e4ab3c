// The light's visibility over its real window and view, on a clock the test advances and a window list the
// test sets: the hover's fades, the full-screen hiding as the window list reports it, and the repair.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>

#include "designs/image_art.h"
#include "light/bulb_panel.h"
#include "light/bulb_view.h"
#include "light/light_fixture.h"
#include "light/placement.h"
#include "light/visibility.h"
#include "platform/clock.h"
#include "platform/floating_window.h"
#include "platform/layers/layer.h"
#include "platform/user_defaults.h"
#include "platform/window_list.h"
#include "store/event_log.h"
#include "store/settings.h"

using namespace pelm;

namespace {

class SetWindowList final : public WindowList {
  public:
    std::vector<ClientWindow> windows() const override { return {}; }
    std::optional<ClientWindow> activeWindow() const override { return std::nullopt; }
    int currentWorkspace() const override { return 0; }
    bool fullScreenInFront() const override { return inFront; }

    // The state is set before the handler runs, so a handler that asks fullScreenInFront() gets
    // the new answer.
    void change(bool front) {
        inFront = front;
        if (onFullScreenChange) onFullScreenChange(front);
    }
    bool inFront = false;
};

// Stands in for the controller as host of both LightPlacement and LightVisibility. Its public
// fields are the answers a test chooses (`hold`, `reduceMotion`) and the record of what was asked
// of it (`goal`, the counters, `hidingChecks`).
class Rig final : public PlacementHost, public VisibilityHost {
  public:
    explicit Rig(bool startInFullScreen = false)
        : defaults_(folder_.path(), "site.pelm.Pelmlight"), settings_(defaults_) {
        // Set before LightVisibility is built, so that it meets the full-screen window from its
        // very beginning.
        windows.inFront = startInFullScreen;
        designs_.push_back(lightfixture::object());
        const Design& design = designs_.front();
        const Size size =
            ViewGeometry(design, BulbGeometry::of(design, ClickMode::off), 1, {}).preferredSize();
        panel_.setView(std::make_unique<BulbView>(design, ClickMode::off, size));
        // Placement comes first because visibility links to it.
        placement_ = std::make_unique<LightPlacement>(
            LightPlacement::Links{panel_.view(), panel_, settings_, designs_, windows, *this});
        visibility_ = std::make_unique<LightVisibility>(
            LightVisibility::Links{panel_.view(), panel_, settings_, *placement_, windows, *this});
        visibility_->observeSpaceChanges();
        // Placing waits until visibility_ is set, since updateFullScreenHiding() below goes
        // through that pointer.
        placement_->placeNow();
        panel_.window().orderFront();
        // Starts at the resting opacity, so that a hover has a fade to make and a repair finds
        // nothing astray.
        panel_.window().setAlpha(settings_.restingOpacity());
    }

    ManualClock clock;
    SetWindowList windows;
    BulbPanel& panel() { return panel_; }
    FloatingWindow& window() { return panel_.window(); }
    BulbView& view() { return panel_.view(); }
    LightVisibility& visibility() { return *visibility_; }
    double resting() const { return settings_.restingOpacity(); }

    // A moment long past: no hold is in force until a test sets one. Holds are absolute uptimes,
    // not durations.
    Seconds hold = -1e300;
    bool reduceMotion = false;
    double goal = 0;
    int motions = 0;
    int rebuilds = 0;
    int hoverChecks = 0;
    std::vector<QString> hidingChecks;

    PullGesture::Mode gestureMode() const override { return PullGesture::Mode::idle; }
    // Records the reason and then passes the check on, so the real hiding logic still runs and a
    // test can count the checks.
    void updateFullScreenHiding(const QString& reason) override {
        hidingChecks.push_back(reason);
        visibility_->updateFullScreenHiding(reason);
    }
    void placed() override {}
    bool reduceMotionInEffect() const override { return reduceMotion; }
    Seconds holdUntil() const override { return hold; }
    double driftGoal() const override { return goal; }
    void setDriftGoal(double g) override { goal = g; }
    void startMotion() override { ++motions; }
    void updateMotionGating() override {}
    void rebuildLight() override { ++rebuilds; }
    bool nobodyLooks() const override { return false; }
    void hoverCheck() override { ++hoverChecks; }

  private:
    // First of the private members, so that the settings, panel and visibility below are built,
    // and later destroyed, under the test's clock.
    ScopedClock scoped_{clock};
    // Declared before the defaults that live in it, so the folder is removed only after they are
    // gone.
    QTemporaryDir folder_;
    UserDefaults defaults_;
    Settings settings_;
    std::vector<Design> designs_;
    BulbPanel panel_;
    std::unique_ptr<LightPlacement> placement_;
    std::unique_ptr<LightVisibility> visibility_;
};

// `first` is the size of the shared log when the test began to watch; entries of other kinds are
// left out and the order is kept.
std::vector<QString> windowEventsSince(std::size_t first) {
    std::vector<QString> texts;
    const auto& events = EventLog::shared().events();
    for (std::size_t i = first; i < events.size(); ++i)
        if (events[i].kind == QStringLiteral("window")) texts.push_back(events[i].text);
    return texts;
}

}  // namespace

TEST(LightHover, FullOpacityAtOnceAndBackToRestOnceTheHoldHasPassed) {
    Rig rig;
    // Ten points right of the window's middle, to give the drift a definite side.
    rig.visibility().setHovering(true, rig.window().frame().midX() + 10);
    rig.clock.advance(0.26);
    EXPECT_EQ(rig.window().alpha(), 1);
    EXPECT_EQ(rig.goal, -1);  // the pointer is right of the centre
    EXPECT_EQ(rig.hoverChecks, 1);

    // The hold ends 1 s from now. At 0.99 s the light is still full, at 1.19 s it is on its way
    // down, and at 1.39 s it has reached rest.
    rig.hold = rig.clock.uptime() + 1;
    rig.visibility().setHovering(false);
    EXPECT_EQ(rig.goal, 0);
    rig.clock.advance(0.99);
    EXPECT_EQ(rig.window().alpha(), 1);
    rig.clock.advance(0.2);
    EXPECT_GT(rig.window().alpha(), rig.resting());
    rig.clock.advance(0.2);
    EXPECT_NEAR(rig.window().alpha(), rig.resting(), 1e-9);

    // A hover before the hold has passed keeps the light at full opacity.
    rig.hold = rig.clock.uptime() + 1;
    // The hover ends at 0.3 s and returns at 0.8 s, before the hold ends at 1 s. Full opacity 3 s
    // later shows that the fade which was waiting for the hold did not go ahead.
    rig.visibility().setHovering(true);
    rig.clock.advance(0.3);
    rig.visibility().setHovering(false);
    rig.clock.advance(0.5);
    rig.visibility().setHovering(true);
    rig.clock.advance(3);
    EXPECT_EQ(rig.window().alpha(), 1);
}

TEST(LightHover, UnderReduceMotionTheLightBrightensButNeverMoves) {
    Rig rig;
    rig.reduceMotion = true;
    // A pointer position is passed here too, so the zero goal comes from reduced motion and not
    // from a missing position.
    rig.visibility().setHovering(true, 0);
    rig.clock.advance(0.3);
    EXPECT_EQ(rig.window().alpha(), 1);
    EXPECT_EQ(rig.goal, 0);
    EXPECT_EQ(rig.motions, 0);
}

TEST(LightFullScreen, HidesWhenAFullScreenWindowComesAndReturnsEarlyWhenItLeaves) {
    Rig rig;
    const std::size_t first = EventLog::shared().events().size();
    rig.windows.change(true);
    // The change is only acted on in work queued on the clock; runDue() carries that out.
    rig.clock.runDue();
    EXPECT_TRUE(rig.visibility().hiddenForFullScreen());
    EXPECT_EQ(rig.visibility().spaceChanges(), 1);
    // Hiding for full screen works on the view's alpha, while the hover's fades work on the
    // window's.
    EXPECT_EQ(rig.view().alpha(), 0);
    EXPECT_TRUE(rig.window().ignoresMouse());
    // A window of one point is left out while the light is hidden. Its going off screen is what
    // the log below gives as the cause of the early fade-in.
    ASSERT_TRUE(rig.visibility().slideSensor());
    EXPECT_EQ(rig.visibility().slideSensor()->frame().size, (Size{1, 1}));
    EXPECT_EQ(windowEventsSince(first),
              std::vector<QString>{"full screen: fade out starts (after workspace changed)"});

    // The full-screen window leaves: the light comes in at once, and the settled change confirms it.
    rig.windows.change(false);
    // Checked before runDue(): the light is already visible here, while the change itself has not
    // yet been confirmed.
    EXPECT_TRUE(rig.visibility().fadingInEarly());
    EXPECT_EQ(rig.view().alpha(), 1);
    rig.clock.runDue();
    EXPECT_FALSE(rig.visibility().hiddenForFullScreen());
    EXPECT_FALSE(rig.visibility().slideSensor());
    // Counts both directions: one for the arrival, one for the departure.
    EXPECT_EQ(rig.visibility().spaceChanges(), 2);
    EXPECT_EQ(
        windowEventsSince(first),
        (std::vector<QString>{
            "full screen: fade out starts (after workspace changed)",
            "full screen: fade in starts early (the slide away from full screen began) (after the sensor "
            "went off screen)",
            "full screen: early fade-in confirmed: full screen left (after the slide ended)",
        }));

    // With the setting on the light stays; turning it off hides it, turning it on again shows it.
    rig.visibility().setShowInFullScreenApps(true);
    rig.windows.change(true);
    rig.clock.runDue();
    EXPECT_FALSE(rig.visibility().hiddenForFullScreen());
    // The full-screen window is still in front, so the setting alone decides. It takes effect
    // within the call, with no runDue() needed.
    rig.visibility().setShowInFullScreenApps(false);
    EXPECT_TRUE(rig.visibility().hiddenForFullScreen());
    rig.visibility().setShowInFullScreenApps(true);
    EXPECT_FALSE(rig.visibility().hiddenForFullScreen());
    EXPECT_EQ(windowEventsSince(first).back(),
              "full screen: fade in starts (after Show in full-screen apps on)");
}

TEST(LightFullScreen, ALightStartedOverAFullScreenWindowIsNotHidden) {
    Rig rig(true);
    // The repair also runs the full-screen check, which must leave this light alone although the
    // window list reports full screen.
    rig.visibility().repairDangle("app activated");
    EXPECT_FALSE(rig.visibility().hiddenForFullScreen());
    // Once the desktop was seen, the next full-screen window counts.
    rig.windows.change(false);
    // Lets the departure be handled by itself before the next arrival; this is the moment the
    // desktop counts as seen.
    rig.clock.runDue();
    rig.windows.change(true);
    rig.clock.runDue();
    EXPECT_TRUE(rig.visibility().hiddenForFullScreen());
}

TEST(DangleRepair, PutsBackAHiddenLightAndLogsWhatItDid) {
    Rig rig;
    const std::size_t first = EventLog::shared().events().size();
    rig.visibility().repairDangle("workspace changed");
    EXPECT_TRUE(windowEventsSince(first).empty()) << "nothing astray, nothing logged";

    // Four things are put astray: the window is hidden, its level lowered, its opacity raised to
    // full, and the picture's layer detached. The log entry below names all four in one line.
    rig.window().orderOut();
    rig.window().setLevel(WindowLevel::floating);
    rig.window().setAlpha(1);
    rig.view().art().body()->removeFromSuperlayer();
    rig.visibility().repairDangle("app activated");
    EXPECT_TRUE(rig.window().isVisible());
    EXPECT_EQ(rig.window().level(), WindowLevel::status);
    EXPECT_EQ(rig.window().alpha(), rig.resting());
    // This rig's rebuildLight() only counts, so what is checked is that the repair asked for one
    // rebuild.
    EXPECT_EQ(rig.rebuilds, 1);
    EXPECT_EQ(windowEventsSince(first),
              std::vector<QString>{"dangle put back after app activated: level, picture, "
                                   "opacity, shown again (it was hidden)"});

    // Moved off every screen: placed again at once.
    const Rect placed = rig.panel().placedFrame;
    // The size is kept, so only the position is wrong. The expected frame was read from the panel
    // before the move.
    rig.window().setFrame(Rect::of(-5000, -5000, placed.width(), placed.height()));
    rig.visibility().repairDangle("screens changed");
    EXPECT_EQ(rig.window().frame(), placed);
}

TEST(DangleRepair, TwoRepairsATenthApartLeaveOneRecheckAfterTheSecond) {
    Rig rig;
    // Drops whatever checks the rig's construction caused, so that the counts below start from
    // zero.
    rig.hidingChecks.clear();
    rig.visibility().repairDangle("workspace changed");
    rig.clock.advance(0.1);
    rig.visibility().repairDangle("app activated");
    EXPECT_EQ(rig.hidingChecks, (std::vector<QString>{"workspace changed", "app activated"}));
    // The repairs came at 0 and 0.1 s, so their rechecks would fall at 0.4 and 0.5 s. At 0.499 s
    // there are still two entries: the second repair replaced the first one's recheck. At 0.501 s
    // the remaining one has run.
    rig.clock.advance(0.399);
    EXPECT_EQ(rig.hidingChecks.size(), 2u);
    rig.clock.advance(0.002);
    EXPECT_EQ(rig.hidingChecks.back(), "app activated, checked again 0.4 s later");
    // A recheck does not schedule another, so the count stays at three.
    rig.clock.advance(2);
    EXPECT_EQ(rig.hidingChecks.size(), 3u);
}
