// The light's own window placed, hidden over full-screen windows and hovered by its placement and
// visibility, over the real window list, screens and pointer of the test desktop (1600 x 1000, a 30-point
// bar on top).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>

#include "designs/design.h"
#include "desktop_tools.h"
#include "light/bulb_panel.h"
#include "light/bulb_view.h"
#include "light/caption_panel.h"
#include "light/placement.h"
#include "light/view_geometry.h"
#include "light/visibility.h"
#include "platform/bundle.h"
#include "platform/floating_window.h"
#include "platform/screens.h"
#include "platform/user_defaults.h"
#include "platform/window_list.h"
#include "store/event_log.h"
#include "store/keys.h"
#include "store/settings.h"

using namespace pelm;

namespace {

// Hangs a light window on the test desktop, changes the desktop around it with panels, full-screen
// windows and the pointer, and checks the window's frame, opacity, hover shape and pixels. Rig
// joins the parts: screen changes and pointer moves go through it to the visibility, and the
// placement asks it for the full-screen check, which it passes on to the visibility. The light's
// coordinates grow upward while the display's grow downward, so helpers convert with 1000 minus y.
// The desktop reacts in its own time, so tests wait for a state before they compare, and the event
// log tells them why a window moved or faded.
std::vector<Design> shippedDesigns() {
    const Bundle bundle(QFileInfo(PELM_EXECUTABLE).absolutePath());
    return Design::loadAll(bundle.resourcePath(QStringLiteral("Designs"))).designs;
}

// Compares the full text over the whole shared log, so a log message that is reworded in the
// program has to be changed in these tests as well.
bool logged(const QString& kind, const QString& text) {
    for (const auto& event : EventLog::shared().events())
        if (event.kind == kind && event.text == text) return true;
    return false;
}

// The pull engine as far as placement and visibility need one: idle, and counting what they ask of it.
class Rig final : public PlacementHost, public VisibilityHost, public BulbInput {
  public:
    // The order matters. Settings are chosen before the design is configured from them, the view
    // exists before placement and visibility take references to it, and the window has its place
    // before it is shown, so it does not appear somewhere else first.
    explicit Rig(const QString& designID, const std::function<void(Settings&)>& choose = {})
        : defaults_(folder_.path(), "site.pelm.Pelmlight"),
          settings_(defaults_),
          designs_(shippedDesigns()),
          windows_(WindowList::make()) {
        if (choose) choose(settings_);
        const auto loaded = std::find_if(designs_.begin(), designs_.end(),
                                         [&](const Design& design) { return design.id == designID; });
        EXPECT_NE(loaded, designs_.end()) << designID.toStdString();
        const Design design = settings_.configured(*loaded);
        const BulbGeometry geometry = BulbGeometry::of(design, ClickMode::off);
        // The geometry is first built without a size just to ask which size the design prefers;
        // the view is then made at that size.
        const Size size = ViewGeometry(design, geometry, 1, {}).preferredSize();
        panel_.setView(std::make_unique<BulbView>(design, ClickMode::off, size));
        panel_.view().setInput(this);
        // As the engine's relayout does.
        panel_.view().showPullStringIfUsed();
        panel_.view().layoutContent();
        panel_.view().updateContentsScale();
        // Made before the visibility, whose links need it. Until the next statement has run
        // visibility_ is null, which is why updateFullScreenHiding() checks for it.
        placement_ = std::make_unique<LightPlacement>(
            LightPlacement::Links{panel_.view(), panel_, settings_, designs_, *windows_, *this});
        visibility_ = std::make_unique<LightVisibility>(
            LightVisibility::Links{panel_.view(), panel_, settings_, *placement_, *windows_, *this});
        visibility_->observeSpaceChanges();
        // A panel that comes or goes changes the work area and arrives here; the repair then moves
        // the light. Its reason text ends up in the log lines that the placement tests look for.
        screens_->onChange = [this] { visibility_->repairDangle("screens changed"); };
        placement_->placeNow();
        panel_.window().orderFront();
        panel_.window().setAlpha(settings_.restingOpacity());
        // The pointer may already be over the light when the window appears, so the hover is
        // worked out once without waiting for a move.
        visibility_->refreshHover();
    }
    // The view keeps a plain pointer to this object. It is cleared here, before the members are
    // destroyed, so that a late pointer event does not reach a Rig that is half gone.
    ~Rig() override { panel_.view().setInput(nullptr); }

    BulbPanel& panel() { return panel_; }
    BulbView& view() { return panel_.view(); }
    LightPlacement& placement() { return *placement_; }
    LightVisibility& visibility() { return *visibility_; }
    Settings& settings() { return settings_; }
    // The last lean that the visibility asked for: 1 or -1 while the pointer hovers on one side, 0
    // at rest.
    double goal = 0;
    int placedCount = 0;

    // PlacementHost
    PullGesture::Mode gestureMode() const override { return PullGesture::Mode::idle; }
    void updateFullScreenHiding(const QString& reason) override {
        if (visibility_) visibility_->updateFullScreenHiding(reason);
    }
    void placed() override { ++placedCount; }
    // VisibilityHost
    bool reduceMotionInEffect() const override { return false; }
    // A time far in the past, so no hold is in force.
    Seconds holdUntil() const override { return -1e300; }
    double driftGoal() const override { return goal; }
    void setDriftGoal(double g) override { goal = g; }
    void startMotion() override {}
    void updateMotionGating() override {}
    void rebuildLight() override {}
    bool nobodyLooks() const override { return false; }
    void hoverCheck() override {}
    // BulbInput
    void pointerPressed(const PointerEvent&) override {}
    void pointerDragged() override {}
    void pointerReleased(const PointerEvent&) override {}
    void pointerMoved() override { visibility_->refreshHover(); }
    void openSettings() override {}

  private:
    // Last to go: the windows' native parts leave the display before the next test looks for a light.
    struct Flush {
        // Qt carries out deleteLater() from an event loop, and none need run between two tests.
        // Declared first, this member is destroyed last, after the panel has asked for its windows
        // to be deleted, and it sends those deletions at once.
        ~Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    } flush_;
    QTemporaryDir folder_;
    UserDefaults defaults_;
    Settings settings_;
    std::vector<Design> designs_;
    std::unique_ptr<WindowList> windows_;
    std::unique_ptr<ScreenWatch> screens_ = ScreenWatch::make();
    BulbPanel panel_;
    // Declared before the visibility, which refers to it and is therefore destroyed first.
    std::unique_ptr<LightPlacement> placement_;
    std::unique_ptr<LightVisibility> visibility_;
};

// A panel of our own at an edge of the display, for as long as it lives.
class Panel {
  public:
    Panel(const char* position, int size) {
        QFile config(folder_.filePath("tint2rc"));
        config.open(QIODevice::WriteOnly);
        // The strut policy makes the panel reserve as many pixels as it is high. That shrinks the
        // work area, and the light reacts to this rather than to the panel's window.
        config.write(QString("panel_items = C\npanel_position = %1 center horizontal\npanel_size = 100% %2\n"
                             "strut_policy = follow_size\npanel_background_id = 0\n")
                         .arg(position)
                         .arg(size)
                         .toUtf8());
        // Closing writes out the buffered text before tint2 starts to read the file.
        config.close();
        process_.start("tint2", {"-c", config.fileName()});
    }
    ~Panel() {
        process_.kill();
        // Waits until the process is gone; its window and the space it reserved leave the display
        // with it.
        process_.waitForFinished();
    }

  private:
    QTemporaryDir folder_;
    QProcess process_;
};

// How many pixels of the light's frame differ from the colour just left of it, on the screen as it shows.
int lightPixels(const Rect& frame) {
    const QImage shot = desktop::screenshot();
    // The frame's upper edge becomes a row of the screenshot: with maxY at 970 the first row is
    // 1000 - 970 = 30.
    const int top = static_cast<int>(1000 - frame.maxY());
    // One pixel 4 to the left of the frame, at half its height, stands for everything behind the
    // light. The count therefore makes sense only over a plain, single-coloured background.
    const QRgb background =
        shot.pixel(static_cast<int>(frame.minX()) - 4, top + static_cast<int>(frame.height() / 2));
    int count = 0;
    for (int y = top; y < top + static_cast<int>(frame.height()); ++y)
        for (int x = static_cast<int>(frame.minX()); x < static_cast<int>(frame.maxX()); ++x)
            count += shot.pixel(x, y) != background;
    return count;
}

// In the display's pixels, y downward, for the pointer.
void pointAt(Point p) {
    // Rounds down after turning y over, so the middle of a pixel stays in that pixel: y = 900.5
    // gives 99.5 and so row 99.
    desktop::movePointer(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(1000 - p.y)));
}

}  // namespace

TEST(LightPlacement, HangsUnderTheTopBarAndFollowsTheWorkArea) {
    Rig rig("00-edison");
    const Rect frame = rig.panel().window().frame();
    // The display's 1000 points less the bar's 30.
    EXPECT_EQ(frame.maxY(), 970);
    EXPECT_EQ(frame, rig.panel().placedFrame);
    const double cordOffset = rig.settings().cordOffsetFromRight(CaptionView::contentSize().width);
    // The cord hangs in the middle of the window, so the middle is what the offset from the right
    // edge places; half a point allows for rounding to whole pixels.
    EXPECT_NEAR(frame.midX(), 1600 - cordOffset, 0.5);

    {
        // A taller bar: the light slides down with it.
        Panel taller("top", 60);
        // 1000 - 60 = 940. The taller of the two bars counts, not their sum, which would give 910.
        ASSERT_TRUE(desktop::waitUntil([&] { return rig.panel().window().frame().maxY() == 940; }, 5000));
        EXPECT_TRUE(logged("window", "moved down 30 pt below the top bar after screens changed"));
        EXPECT_EQ(rig.panel().window().frame().minX(), frame.minX());
        desktop::keep(desktop::screenshot(), "light-under-taller-bar");
    }
    // The panel was destroyed at the end of the block above, and the light has to go back up
    // without being asked.
    EXPECT_TRUE(desktop::waitUntil([&] { return rig.panel().window().frame().maxY() == 970; }, 5000));
    EXPECT_TRUE(logged("window", "moved up 30 pt below the top bar after screens changed"));
}

TEST(LightPlacement, AStandingSlotMachineStandsOnTheBottomPanel) {
    Rig rig("05-slot-machine", [](Settings& settings) {
        // Has to be set through the constructor's callback, because the design takes this choice
        // when it is configured.
        settings.defaults().set(keys::SlotPlacement, Value(QStringLiteral("dock")));
    });
    ASSERT_TRUE(rig.view().design().slotInDock);
    // Nothing is at the bottom yet, so the machine stands on the edge of the screen. This position
    // is the base for the comparison after the panel has come.
    const std::optional<StandPlacement> onEdge = rig.placement().standPlacement();
    ASSERT_TRUE(onEdge);
    EXPECT_FALSE(onEdge->onDock);
    EXPECT_EQ(rig.panel().window().frame().minY(), std::round(onEdge->y));

    Panel dock("bottom", 48);
    // y grows upward, so standing on a panel of 48 points raises the lower edge by 48. The sum is
    // rounded as a whole, in the way the window's position is.
    ASSERT_TRUE(desktop::waitUntil(
        [&] { return rig.panel().window().frame().minY() == std::round(onEdge->y + 48); }, 5000));
    EXPECT_TRUE(rig.placement().standPlacement()->onDock);
    EXPECT_TRUE(
        logged("window",
               "moved up 48 pt onto the bottom panel (the bottom panel reaches it) after screens changed"));
    desktop::keep(desktop::screenshot(), "slot-machine-on-the-dock");
}

TEST(LightVisibility, FadesOutOverAFullScreenWindowAndBackWhenItLeaves) {
    Rig rig("00-edison");
    BulbView& view = rig.view();
    ASSERT_EQ(view.alpha(), 1);
    desktop::OtherWindow other(100, 100, 400, 300);
    // Asks the window manager from outside, as another program would; -i makes wmctrl take the
    // window's number instead of a title.
    desktop::run("wmctrl", {"-i", "-r", other.id(), "-b", "add,fullscreen"});
    ASSERT_TRUE(desktop::waitUntil([&] { return rig.visibility().hiddenForFullScreen(); }, 5000));
    EXPECT_TRUE(desktop::waitUntil([&] { return view.alpha() == 0; }));
    EXPECT_TRUE(logged("window", "full screen: fade out starts (after workspace changed)"));
    // A light that has faded out is still a window on top, so it must let the pointer through and
    // keep no hover shape of its own.
    EXPECT_TRUE(rig.panel().window().ignoresMouse());
    EXPECT_TRUE(rig.panel().window().hoverShape().isEmpty());
    // The sensor is a window of one point in the corner of the screen that exists while the light
    // is hidden. When it goes off screen, the slide away from the full-screen window has begun,
    // and the light can come back before that slide ends.
    ASSERT_TRUE(rig.visibility().slideSensor());
    EXPECT_EQ(rig.visibility().slideSensor()->frame(), Rect::of(0, 0, 1, 1));
    EXPECT_TRUE(rig.visibility().slideSensor()->isVisible());
    // The light sits above the full-screen window, but shows nothing.
    EXPECT_FALSE(rig.panel().window().isCovered());
    EXPECT_TRUE(desktop::waitUntil([&] { return lightPixels(rig.panel().window().frame()) == 0; }));
    desktop::keep(desktop::screenshot(), "light-hidden-over-full-screen");

    desktop::run("wmctrl", {"-i", "-r", other.id(), "-b", "remove,fullscreen"});
    ASSERT_TRUE(desktop::waitUntil([&] { return !rig.visibility().hiddenForFullScreen(); }, 5000));
    EXPECT_TRUE(desktop::waitUntil([&] { return view.alpha() == 1; }));
    // The return has two steps: the sensor starts the fade early on a guess, and the state after
    // the slide confirms it. Both lines have to be in the log.
    EXPECT_TRUE(logged("window",
                       "full screen: fade in starts early (the slide away from full screen began) (after "
                       "the sensor went off screen)"));
    EXPECT_TRUE(
        logged("window", "full screen: early fade-in confirmed: full screen left (after the slide ended)"));
    EXPECT_FALSE(rig.visibility().slideSensor());
    EXPECT_FALSE(rig.panel().window().hoverShape().isEmpty());
    // A lower limit rather than an exact count, since the number of pixels depends on how the
    // design is drawn.
    EXPECT_TRUE(desktop::waitUntil([&] { return lightPixels(rig.panel().window().frame()) > 500; }));
    desktop::keep(desktop::screenshot(), "light-back-after-full-screen");

    // With the setting on a full-screen window leaves the light alone; turning it off hides it.
    rig.visibility().setShowInFullScreenApps(true);
    desktop::run("wmctrl", {"-i", "-r", other.id(), "-b", "add,fullscreen"});
    // Nothing visible happens in this case, so the test waits for the change itself to be counted:
    // full screen on, off and now on again make three.
    ASSERT_TRUE(desktop::waitUntil([&] { return rig.visibility().spaceChanges() >= 3; }, 5000));
    desktop::settle();
    EXPECT_FALSE(rig.visibility().hiddenForFullScreen());
    // This desktop keeps its bar above full-screen windows: the light stays under it.
    EXPECT_EQ(rig.panel().window().frame().maxY(), 970);
    desktop::keep(desktop::screenshot(), "light-shown-over-full-screen");
    rig.visibility().setShowInFullScreenApps(false);
    // Checked without a wait: the other window is still full screen, and the setting has to take
    // effect by itself, with no further change on the desktop.
    EXPECT_TRUE(rig.visibility().hiddenForFullScreen());
    EXPECT_TRUE(logged("window", "full screen: fade out starts (after Show in full-screen apps off)"));
}

TEST(LightVisibility, TheHoverStartsOnTheLightAndHoldsJustBesideIt) {
    Rig rig("00-edison");
    BulbView& view = rig.view();
    FloatingWindow& window = rig.panel().window();
    const Rect frame = window.frame();
    // A point on the light, and one just right of its edge that only the hover's slack reaches.
    std::optional<Point> on;
    // Scans upward from the lower left corner for the first point that hits the light with no
    // slack, and takes the middle of that pixel.
    for (double y = frame.minY() + 2; y < frame.maxY() && !on; y += 2)
        for (double x = frame.minX() + 2; x < frame.maxX() && !on; x += 1)
            if (view.hitPart({x, y}, 0)) on = Point{x + 0.5, y + 0.5};
    ASSERT_TRUE(on);
    Point beside = *on;
    while (view.hitPart(beside, 0)) beside.x += 1;
    // The loop stops at most one point past the edge, and this adds one more. The point is then at
    // most 2 points away, inside the slack of 4.
    beside.x += 1;
    ASSERT_TRUE(view.hitPart(beside, 4));
    const Point away{frame.minX() - 200, frame.midY()};

    pointAt(away);
    desktop::settle();
    EXPECT_FALSE(rig.visibility().isHovering());
    // Where the window takes the pointer: a point of the screen in the window's own points.
    const auto takes = [&](Point p) { return window.hoverShape().contains(p - frame.origin, frame.size); };
    pointAt(beside);
    desktop::settle();
    EXPECT_FALSE(rig.visibility().isHovering()) << "a hover starts only on the light";
    EXPECT_FALSE(takes(beside)) << "a click just beside the light at rest is not the light's";
    EXPECT_TRUE(takes(*on));

    pointAt(*on);
    ASSERT_TRUE(desktop::waitUntil([&] { return rig.visibility().isHovering(); }));
    EXPECT_TRUE(takes(beside)) << "while the hover lasts, the window takes the pointer within its slack";
    EXPECT_TRUE(desktop::waitUntil([&] { return window.alpha() == 1; }));
    // The pointer is right of the light's centre or left of it: the light leans away from it.
    EXPECT_EQ(rig.goal, on->x < frame.midX() ? 1 : -1);

    // The same point that could not start a hover before must not end one now; without this
    // difference the hover would flicker along the light's edge.
    pointAt(beside);
    desktop::settle();
    EXPECT_TRUE(rig.visibility().isHovering()) << "a hover that has begun holds within the slack";

    pointAt(away);
    ASSERT_TRUE(desktop::waitUntil([&] { return !rig.visibility().isHovering(); }));
    // The slack goes with the hover, so a click there belongs to the window below again.
    EXPECT_FALSE(takes(beside));
    EXPECT_EQ(rig.goal, 0);
    const double resting = rig.settings().restingOpacity();
    // The opacity gets here through a fade, so it is compared with a small tolerance and not for
    // equality.
    EXPECT_TRUE(desktop::waitUntil([&] { return std::abs(window.alpha() - resting) < 0.001; }));
}
