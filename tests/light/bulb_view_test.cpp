// The light's view: what it draws for a pose and a lit state, what it tells when the light changes, where
// it takes the pointer, and that its pictures stay crisp on a dense screen.

#include "light/bulb_view.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

#include "designs/desktop_state.h"
#include "designs/image_art.h"
#include "designs/slot_machine_art.h"
#include "light/bulb_panel.h"
#include "light_fixture.h"
#include "platform/bundle.h"
#include "platform/floating_window.h"
#include "platform/layers/picture_layer.h"
#include "platform/layers/shape_layer.h"
#include "store/event_log.h"

using namespace pelm;
using namespace lightfixture;

namespace {

// A window that is only a frame: enough for the view to turn screen points into its own.
class FrameOnlyWindow final : public FloatingWindow {
  public:
    // The frame is in screen points. Its origin is what the view takes off a screen point, so
    // tests give an origin away from zero where a forgotten conversion should show.
    explicit FrameOnlyWindow(Rect frame) : frame_(frame) {}
    // The widget arrives by value and is not kept, so one passed here is destroyed when the call
    // ends; content() stays null.
    void setContent(std::unique_ptr<QWidget>) override {}
    QWidget* content() const override { return nullptr; }
    void setPainter(std::function<void(QPainter&)>) override {}
    void redraw() override {}
    Rect frame() const override { return frame_; }
    void setFrame(const Rect& frame) override { frame_ = frame; }
    // One window point is one pixel here. The dense pictures below come from asking picture() for
    // a ratio instead.
    double devicePixelRatio() const override { return 1; }
    double alpha() const override { return 1; }
    void setAlpha(double) override {}
    WindowLevel level() const override { return WindowLevel::status; }
    void setLevel(WindowLevel) override {}
    void orderFront() override {}
    void orderOut() override {}
    bool isVisible() const override { return true; }
    bool isCovered() const override { return false; }
    void setIgnoresMouse(bool) override {}
    bool ignoresMouse() const override { return true; }
    // Kept and handed back by hoverShape() without being applied to anything; until the first call
    // that is the empty region.
    void setHoverShape(InputRegion shape) override { shape_ = std::move(shape); }
    const InputRegion& hoverShape() const override { return shape_; }
    void setCursor(PointerCursor) override {}

  private:
    Rect frame_;
    InputRegion shape_ = InputRegion::none();
};

// Every part of the art is solid, so that a hit is a matter of distance from its edge.
Design solidObject() {
    Design d = object();
    // At scale 1 an art unit is as long as a design point, so distances from the art's edge can be
    // read straight off the numbers in the tests.
    d.artScale = 1;
    d.solidWidth = 40;
    d.solidHeight = 80;
    // One flag for each cell of the 40 x 80 mask, 3200 in all. The flag count has to agree with
    // solidWidth and solidHeight, so change the three together.
    d.solid.assign(std::size_t{40} * 80, true);
    return d;
}

// The view gets the size its own layout prefers at size scale 1. Geometry, size and view must be
// built for the same click mode, or the light would be laid out for a different room than it is
// given.
std::unique_ptr<BulbView> viewOf(const Design& design) {
    const BulbGeometry geometry = BulbGeometry::of(design, ClickMode::off);
    const Size size = ViewGeometry(design, geometry, 1, {}).preferredSize();
    return std::make_unique<BulbView>(design, ClickMode::off, size);
}

// The log is shared, so it can hold events from before the test. Callers count first and compare
// differences, never a bare total. Each comparison adds 0 or 1.
int bulbEvents() {
    int count = 0;
    for (const auto& event : EventLog::shared().events()) count += event.kind == QStringLiteral("bulb");
    return count;
}

std::vector<Design> shippedDesigns() {
    return Design::loadAll(Bundle(PELM_BUNDLE_DIR).resourcePath(QStringLiteral("Designs"))).designs;
}

// The result refers into the caller's vector, which must outlive it; a temporary list would leave
// it dangling. An unknown id fails the test but still returns the first design, so the list must
// not be empty.
const Design& shipped(const std::vector<Design>& designs, const QString& id) {
    for (const Design& d : designs) {
        if (d.id == id) return d;
    }
    ADD_FAILURE() << "no design " << id.toStdString();
    return designs.front();
}

// Adds nothing to LightTest; a type of its own gives these tests their own suite name.
class BulbViewTest : public LightTest {};

}  // namespace

TEST_F(BulbViewTest, OnlyAChangeOfTheLitStateIsToldAndLogged) {
    // Counted before the view is built, so that an event logged during construction would show up
    // in the difference.
    const int before = bulbEvents();
    auto view = viewOf(pullString());
    std::vector<bool> told;
    // The callback can only be set once the view exists, so it cannot witness the set-up; the
    // event count covers that part.
    view->onLitChanged = [&](bool lit) { told.push_back(lit); };
    EXPECT_TRUE(view->isLit());
    EXPECT_EQ(bulbEvents(), before) << "the first lighting during set-up logs nothing";

    view->setLit(true, 2, 0);  // unchanged: the art still flickers
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(bulbEvents(), before);
    EXPECT_TRUE(view->art().onLayer()->animation("flicker"));

    view->setLit(false, 0, 0);
    view->setLit(false, 0, 0);
    view->setLit(true, 0, 0);
    // Three calls but two changes: lit to dark is told, dark to dark is not, dark to lit is told.
    // The log grows by the same two.
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
    EXPECT_EQ(bulbEvents(), before + 2);
    EXPECT_EQ(view->art().onLayer()->opacity(), 1);
}

TEST_F(BulbViewTest, ANewDesignKeepsTheDriftTheLitStateAndTheCoffeeLook) {
    auto view = viewOf(pullString());
    view->setLit(false, 0, 0);
    view->setCoffeeLook(true);
    // Values other than 0 let a kept field be told from a reset one: the drift's 3 must survive
    // the new design, while 12, 0.2 and 5 must go back to 0.
    view->pose.hoverDrift = 3;
    view->pose.stretch = 12;
    view->pose.angle = 0.2;
    view->pose.leverPull = 5;

    view->setDesign(object(), ClickMode::off);
    EXPECT_EQ(view->design().id, QStringLiteral("object"));
    EXPECT_EQ(view->art().design().id, QStringLiteral("object"));
    EXPECT_EQ(view->pose.hoverDrift, 3);
    EXPECT_EQ(view->pose.stretch, 0);
    EXPECT_EQ(view->pose.angle, 0);
    EXPECT_EQ(view->pose.leverPull, 0);
    EXPECT_FALSE(view->isLit());
    EXPECT_EQ(view->art().onLayer()->opacity(), 0) << "the new art shows the light dark";
    EXPECT_TRUE(view->art().coffeeOn());
    EXPECT_TRUE(view->stringLayer().isHidden()) << "an object has no pull string";
    EXPECT_TRUE(view->handleLayer().isHidden());
}

TEST_F(BulbViewTest, TheCoffeeLookIsAppliedAgainOnlyWhenItChanges) {
    auto view = viewOf(object());
    view->setCoffeeLook(false);
    EXPECT_FALSE(view->art().coffeeOn());
    view->setCoffeeLook(true);
    EXPECT_TRUE(view->art().coffeeOn());
    // This goes round the view, which still remembers the look as on. The next setCoffeeLook(true)
    // therefore counts as no change, and only going through false and back to true reaches the art
    // again.
    view->art().setCoffee(false);  // stands for a look the art lost
    view->setCoffeeLook(true);
    EXPECT_FALSE(view->art().coffeeOn()) << "no change: nothing is applied";
    view->setCoffeeLook(false);
    view->setCoffeeLook(true);
    EXPECT_TRUE(view->art().coffeeOn());
    view->setCoffeeLook(false);
    EXPECT_FALSE(view->art().coffeeOn());
}

TEST_F(BulbViewTest, CordAndStringWidthsFollowTheCordScaleButNeverGetThinnerThanAPoint) {
    // The wire's share is all of it for classic and half for black. The expected width is the
    // larger of share x 0.66 and the smaller of share and 1. Black at 1.2 has a share of 0.6 and
    // scales to 0.396, so it stays 0.6; black at 4 has a share of 2 and scales to 1.32, which
    // stands.
    struct Case {
        CordStyle style;
        double wire;
        double cordWidth;
    };
    // The cord scale is 0.66: the cord does not follow the size.
    const Case cases[] = {
        {CordStyle::black, 1.2, 0.6},     // half the wire, and thinner than a point already
        {CordStyle::classic, 1.2, 1.0},   // 0.79 would be thinner than a point
        {CordStyle::classic, 4.0, 2.64},  // scaled
        {CordStyle::black, 4.0, 1.32},
    };
    for (const Case& c : cases) {
        Design d = pullString();
        d.cordStyle = c.style;
        d.wireWidthSampled = c.wire;
        // 3 x 0.66 = 1.98 is over a point, so the string's width is the same in each case,
        // whatever the cord's style and wire.
        d.stringWidth = 3;
        d.stringColor = QColor(200, 160, 110);
        auto view = viewOf(d);
        EXPECT_NEAR(view->cordLayer().lineWidth(), c.cordWidth, 1e-9) << c.wire;
        EXPECT_NEAR(view->stringLayer().lineWidth(), 1.98, 1e-9);
        // Checked both ways: a black cord must have almost no red, and a classic one must not pass
        // for black.
        EXPECT_EQ(view->cordLayer().strokeColor().red() < 20, c.style == CordStyle::black);
    }
}

TEST_F(BulbViewTest, TheStripTapersOnlyWhereItsPictureIsWiderThanTheLine) {
    // The picture is 2 x artScale wide. The line is 2 x artScale too when the cord follows the
    // size, and 2 x 0.66 = 1.32 when it does not. A taper is expected wherever the two differ,
    // whichever is the wider: 1.0 against 1.32 tapers just as 2.8 against 1.32 does.
    struct Case {
        double artScale;
        bool followsSize;
        bool tapers;
    };
    const Case cases[] = {
        {0.8, true, false},  // line 2 x 0.8 = picture 2 x 0.8
        {0.5, false, true},  // line 1.32, picture 1.0
        {1.4, true, false},  // both 2.8
        {1.4, false, true},  // line 1.32, picture 2.8
    };
    QImage strip(4, 16, QImage::Format_ARGB32_Premultiplied);
    strip.fill(QColor(120, 90, 40));
    for (const Case& c : cases) {
        Design d = object();
        d.wireStripOff = strip;
        d.wireWidthSampled = 2;
        d.artScale = c.artScale;
        d.cordFollowsSize = c.followsSize;
        auto view = viewOf(d);
        // The test supplies the strip for the dark state, so the light is put out before the strip
        // is looked at.
        view->setLit(false, 0, 0);
        EXPECT_FALSE(view->wireLayer().isHidden());
        EXPECT_TRUE(view->cordLayer().isHidden()) << "the strip stands for the line";
        EXPECT_EQ(view->wireLayer().mask() != nullptr, c.tapers) << c.artScale << " " << c.followsSize;
        // The layer must hold the wider of picture and line: 1.32 for a scale of 0.5 and 2.8 for
        // 1.4 when the cord keeps its own scale.
        EXPECT_NEAR(view->wireLayer().bounds().width(),
                    std::max(2 * c.artScale, c.followsSize ? 2 * c.artScale : 1.32), 1e-9);
    }
}

TEST_F(BulbViewTest, AChainDesignDrawsNoCordAndHangsItsBodyFromTheTopUnturned) {
    auto view = viewOf(chain());
    // The pose is swung and stretched on purpose: at rest a body that wrongly turned with the cord
    // would look just like one that hangs straight.
    view->pose.angle = 0.3;
    view->pose.stretch = 6;
    view->updateLayers();
    EXPECT_TRUE(view->cordLayer().isHidden());
    EXPECT_TRUE(view->wireLayer().isHidden());
    const Layer& body = *view->art().body();
    const CordPoints cord = view->layout().cordPoints(view->pose);
    EXPECT_EQ(body.position(), cord.top);
    // A turn by t would put artScale x sin t in b and artScale x cos t in a. Zero in b and the
    // whole scale in a leave no room for a turn.
    EXPECT_NEAR(body.affineTransform().b, 0, 1e-12) << "no turn";
    EXPECT_NEAR(body.affineTransform().a, view->design().artScale, 1e-12);
}

TEST_F(BulbViewTest, APlainDesignHangsItsBodyFromTheCordEndTurnedWithTheCord) {
    auto view = viewOf(object());
    view->pose.angle = 0.2;
    view->updateLayers();
    const CordPoints cord = view->layout().cordPoints(view->pose);
    EXPECT_EQ(view->art().body()->position(), cord.end);
    // The scale is a factor of both b and a, so it drops out of the quotient and atan2 gives the
    // turn alone.
    EXPECT_NEAR(std::atan2(view->art().body()->affineTransform().b, view->art().body()->affineTransform().a),
                cord.angle, 1e-9);
    // The cord runs one point past its end into the art.
    const QRectF line = view->cordLayer().path().boundingRect();
    // The height of a slanted line is its length times the cosine of its angle. With the object's
    // 29.5 points of cord and one more, a cord at 0.2 radians is about 30.5 x 0.98 = 29.9 high.
    EXPECT_NEAR(line.bottom() - line.top(), std::cos(cord.angle) * (view->geometry().restCordLength + 1),
                1e-6);
}

TEST_F(BulbViewTest, HitsNeedAWindowAndTheSlackWidensThem) {
    auto view = viewOf(solidObject());
    const Point edge = view->layout().contentPoint(view->pose, {40, 40});  // the art's right edge
    EXPECT_FALSE(view->hitPart(edge, 4)) << "no window, no hit";

    // The window stands at (300, 500), so a hit test that took screen points for the view's own
    // would miss the light altogether.
    FrameOnlyWindow window(Rect::of(300, 500, view->width(), view->height()));
    view->setWindow(&window);
    // Art scale and size scale are both 1 here, so a step of 3 is three screen points. That makes
    // 3 a miss with no slack and a hit with a slack of 4, while 20 is out of reach of both.
    auto screen = [&](double artUnitsRight) { return view->screenPoint(edge + Point{artUnitsRight, 0}); };
    EXPECT_TRUE(view->hitPart(screen(-5), 0));
    EXPECT_FALSE(view->hitPart(screen(3), 0));
    EXPECT_TRUE(view->hitPart(screen(3), 4));
    EXPECT_FALSE(view->hitPart(screen(20), 4));

    // The art turned with the cord is hit where it went.
    view->pose.angle = 0.25;
    view->updateLayers();
    // Two units in from two edges of the 40 x 80 art, so the point is on the art but close enough
    // to a corner to depend on the turn being followed.
    const Point turned = view->layout().contentPoint(view->pose, {38, 2});
    EXPECT_TRUE(view->hitPart(view->screenPoint(turned), 0));
}

TEST_F(BulbViewTest, TheStringAndHandleAreHitAndTheReachShapeCoversTheLight) {
    auto view = viewOf(pullString());
    FrameOnlyWindow window(Rect::of(0, 0, view->width(), view->height()));
    view->setWindow(&window);
    const StringPoints string = view->layout().stringGeometry(view->pose);
    EXPECT_TRUE(view->hitPart(view->screenPoint(string.handle), 0));
    // The middle of the string is tried with no slack, so the string itself has to count and not
    // just the handle at its end.
    EXPECT_TRUE(view->hitPart(view->screenPoint((string.top + string.end) * 0.5), 0));

    view->pose.angle = 0.3;
    view->pose.stretch = 20;
    view->updateLayers();
    // Taken while the light is swung and stretched, yet it must cover the light at rest as well:
    // the loop tries points of the default pose and of the current one against this one shape.
    const InputRegion shape = view->reachShape(0);
    ASSERT_FALSE(shape.isEmpty());
    const Size size{double(view->width()), double(view->height())};
    const ViewGeometry layout = view->layout();
    for (const LightPose& pose : {LightPose{}, view->pose}) {
        const StringPoints s = layout.stringGeometry(pose);
        for (const Point p :
             {s.handle, s.top, layout.contentPoint(pose, {20, 40}), layout.cordPoints(pose).end})
            EXPECT_TRUE(shape.contains(p, size)) << p.x << " " << p.y;
    }
    EXPECT_FALSE(shape.contains({1, 1}, size)) << "the empty corner is not the light";
}

// The window takes clicks exactly where the light is hit: a point of the hit shape is on the light, a point
// a few points beside it is not, and the hover's slack grows the shape by its reach and no more.
TEST_F(BulbViewTest, TheHitShapeIsWhereTheLightIsHitAndTheSlackGrowsIt) {
    for (const auto& design : {pullString(), object()}) {
        auto view = viewOf(design);
        // hitPart() takes screen points and the shapes take the view's own, so the scan below adds
        // the window's origin (300, 200) for the first and not for the second.
        FrameOnlyWindow window(Rect::of(300, 200, view->width(), view->height()));
        view->setWindow(&window);
        const Size size{double(view->width()), double(view->height())};
        const InputRegion exact = view->hitShape(0);
        const InputRegion held = view->hitShape(4);
        ASSERT_FALSE(exact.isEmpty());
        int on = 0, mismatched = 0, heldOnly = 0;
        // Samples lie in the middle of each one-point cell, away from the whole numbers where
        // cells meet.
        for (double y = 0.5; y < size.height; y += 1) {
            for (double x = 0.5; x < size.width; x += 1) {
                const bool hit = view->hitPart({300 + x, 200 + y}, 0);
                on += hit;
                // Counted rather than expected at each sample, so a shape that is off gives one
                // failure with a total instead of thousands of lines.
                mismatched += hit != exact.contains({x, y}, size);
                if (exact.contains({x, y}, size)) {
                    EXPECT_TRUE(held.contains({x, y}, size));
                }
                if (held.contains({x, y}, size) && !exact.contains({x, y}, size)) {
                    ++heldOnly;
                    // Within the slack of a point on the light.
                    EXPECT_TRUE(view->hitPart({300 + x, 200 + y}, 4.5)) << x << " " << y;
                }
            }
        }
        // No mismatches would also be the result if neither side ever reported a hit; this makes
        // sure that the light was really found.
        EXPECT_GT(on, 100);
        EXPECT_EQ(mismatched, 0);
        EXPECT_GT(heldOnly, 0);
        // The middle of the art's side, six points out, is beside the light.
        const ViewGeometry layout = view->layout();
        // contentPoint() gives design points, so both coordinates are multiplied by the size scale
        // before the six view points are added.
        const Point side = layout.contentPoint(view->pose, {design.artSize.width, design.artSize.height / 2});
        EXPECT_FALSE(exact.contains({side.x * view->sizeScale() + 6, side.y * view->sizeScale()}, size));
        // Counted once for the pose, for both slacks: asked again, the same shape, also once the window
        // has been shown (the content laid out again at the same size and scale); a new pose, a new one.
        EXPECT_EQ(view->hitShapesCounted(), 1);
        view->layoutContent();
        view->updateContentsScale();
        EXPECT_EQ(view->hitShape(0), exact);
        EXPECT_EQ(view->hitShape(4), held);
        EXPECT_EQ(view->hitShapesCounted(), 1);
        view->pose.stretch = 30;
        // The shape belongs to the pose last applied to the layers, so the changed stretch is
        // applied before the shape is asked for again.
        view->updateLayers();
        EXPECT_NE(view->hitShape(0), exact);
    }
}

TEST_F(BulbViewTest, PointerEventsGoToTheInputAndAControlClickOpensTheSettings) {
    // Notes the calls in the order they come, so that the one comparison at the end checks which
    // calls were made, how many and in what order.
    struct Recorder : BulbInput {
        std::vector<std::string> calls;
        void pointerPressed(const PointerEvent&) override { calls.push_back("press"); }
        void pointerDragged() override { calls.push_back("drag"); }
        void pointerReleased(const PointerEvent&) override { calls.push_back("release"); }
        void pointerMoved() override { calls.push_back("move"); }
        void openSettings() override { calls.push_back("settings"); }
    } input;
    auto view = viewOf(object());
    auto event = [](PointerPhase phase, PointerButton button, std::uint8_t keys = 0) {
        PointerEvent e;
        e.phase = phase;
        e.button = button;
        e.modifiers.keys = keys;
        return e;
    };
    // A view without an input must drop the event rather than call through a null pointer. The
    // recorder is not set yet, so a call would not show in the list either.
    view->pointer(event(PointerPhase::pressed, PointerButton::left));  // no input yet: nothing
    view->setInput(&input);
    // Ten events make eight calls. Entered, moved and exited each come out as a move. A control
    // click and a right click open the settings on the press, and their releases are swallowed, so
    // the input never gets a release without a press.
    for (const PointerEvent& e : {event(PointerPhase::entered, PointerButton::none),
                                  event(PointerPhase::pressed, PointerButton::left),
                                  event(PointerPhase::dragged, PointerButton::left),
                                  event(PointerPhase::released, PointerButton::left),
                                  event(PointerPhase::pressed, PointerButton::left, Modifiers::control),
                                  event(PointerPhase::released, PointerButton::left, Modifiers::control),
                                  event(PointerPhase::pressed, PointerButton::right),
                                  event(PointerPhase::released, PointerButton::right),
                                  event(PointerPhase::moved, PointerButton::none),
                                  event(PointerPhase::exited, PointerButton::none)}) {
        view->pointer(e);
    }
    EXPECT_EQ(input.calls, (std::vector<std::string>{"move", "press", "drag", "release", "settings",
                                                     "settings", "move", "move"}));
}

TEST_F(BulbViewTest, TheViewsOwnFadeRunsOnTheClockAndStops) {
    // The order of these three matters at the end as well: locals go in reverse, so the view is
    // gone before the clock is put back, and the clock outlives both.
    ManualClock clock;
    ScopedClock scoped(clock);
    auto view = viewOf(object());
    view->fadeTo(0, 0.4);
    // alpha() tells at once where the fade is going, while the root layer's presented opacity
    // tells what shows at the clock's present time.
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_NEAR(view->rootLayer().presented().opacity, 1, 1e-9);
    // 0.2 of the 0.4 seconds is half way, so about 0.5 shows. The next step brings the clock to
    // 0.5, past the end, where the value must be exactly 0.
    clock.advance(0.2);
    EXPECT_NEAR(view->rootLayer().presented().opacity, 0.5, 0.02);
    clock.advance(0.3);
    EXPECT_EQ(view->rootLayer().presented().opacity, 0);
    EXPECT_FALSE(view->rootLayer().hasAnimations()) << "nothing keeps the clock running";
    // A fade of no length must arrive without the clock moving.
    view->fadeTo(1, 0);
    EXPECT_EQ(view->rootLayer().presented().opacity, 1);
}

TEST_F(BulbViewTest, ThePictureAtRatioTwoHasTwiceThePixelsAndSharpEdges) {
    const auto designs = shippedDesigns();
    // Has to stop the test here, since shipped() falls back on the first design of the list.
    ASSERT_FALSE(designs.empty());
    DesignChoices choices;
    auto view = viewOf(shipped(designs, QStringLiteral("00-edison")).configured(choices));
    const QImage one = view->picture(1), two = view->picture(2);
    EXPECT_EQ(two.width(), 2 * one.width());
    EXPECT_EQ(two.height(), 2 * one.height());

    // The energy of the alpha's steps: a sharp edge is one big step, a blurred one two half steps
    // (half the energy). A picture drawn at twice the density keeps its edges one fine pixel wide.
    auto energy = [](const QImage& image) {
        // Steps are taken along rows, from each pixel's left neighbour, so x starts at 1. Squaring
        // is what favours sharpness: one step of 255 gives 65025, two of 127.5 give 32512.5,
        // though both climb equally far.
        double sum = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 1; x < image.width(); ++x) {
                const double step = qAlpha(image.pixel(x, y)) - qAlpha(image.pixel(x - 1, y));
                sum += step * step;
            }
        }
        return sum;
    };
    // The plain picture is blown up to the same number of pixels, so that the two sums can be
    // compared. This is what a picture merely stretched for a dense screen would look like.
    const QImage stretched = one.scaled(two.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A factor of 1 would mean no sharper than stretching, and about 2 is the ideal for clean
    // upright edges; 1.4 lies between, which leaves room for soft parts of the art.
    EXPECT_GT(energy(two), 1.4 * energy(stretched));
    EXPECT_GT(energy(one), 0) << "the light is drawn at all";
}

// With PELM_ART_PICTURES set to a folder, the pictures are kept there for a person to look at.
TEST_F(BulbViewTest, EveryShippedDesignIsDrawnInItsWindowAtRestAndSwung) {
    // An unset variable reads as an empty string, and then the drawing is still checked but
    // nothing is written. QImage::save makes no folders, so the one named must exist.
    const QString folder = qEnvironmentVariable("PELM_ART_PICTURES");
    for (const Design& loaded : shippedDesigns()) {
        SCOPED_TRACE(loaded.id.toStdString());
        auto view = viewOf(loaded.configured({}));
        // Rest must come first: the same view is used for both rounds, and the swung pose is never
        // taken back.
        for (const bool swung : {false, true}) {
            if (swung) {
                view->pose.angle = 0.25;
                // Half the greatest dip keeps the light within the room its window was sized for.
                view->pose.stretch = view->geometry().maxDip / 2;
                view->pose.handleOffset = {4, -12};
                view->pose.chainLag = {0.2, -0.15};
                view->pose.leverPull = 12;
                view->updateLayers();
            }
            const QImage picture = view->picture(1);
            int opaque = 0;
            for (int y = 0; y < picture.height(); ++y) {
                // Only nearly solid pixels count, those with an alpha over 200, so a faint glow
                // alone cannot stand for a drawn light.
                for (int x = 0; x < picture.width(); ++x) opaque += qAlpha(picture.pixel(x, y)) > 200;
            }
            EXPECT_GT(opaque, 200);
            if (folder.isEmpty()) continue;
            const QString name = folder + QLatin1Char('/') + loaded.id + (swung ? "-swung" : "-rest");
            picture.save(name + QStringLiteral("@1x.png"));
            view->picture(2).save(name + QStringLiteral("@2x.png"));
        }
    }
}

TEST_F(BulbViewTest, ASlotMachineSwingsAboutItsRingHoleAndIsHitWhereItSwung) {
    const auto designs = shippedDesigns();
    auto view = viewOf(shipped(designs, QStringLiteral("05-slot-machine")).configured({}));
    SlotMachineArt* slot = view->art().slot();
    ASSERT_NE(slot, nullptr);
    FrameOnlyWindow window(Rect::of(0, 0, view->width(), view->height()));
    view->setWindow(&window);

    // The lever's travel is in the machine's own units. Half of it, times the fit and the art's
    // scale, is the pull in the units of the pose, which should land on the last lever frame,
    // index size - 1.
    const double reach =
        SlotMachine::leverTravel(slot->spec()) * 0.5 * view->design().fitScale * view->design().artScale;
    view->pose.leverPull = reach;
    view->pose.chainLag.chillies = 0.35;
    view->updateLayers();
    EXPECT_EQ(slot->leverFrame(), int(slot->spec().lever.size()) - 1) << "fully pulled";

    const SlotMachine::Spec& spec = slot->spec();
    // The hole is measured from the opposite edge of the canvas to art points, hence the
    // subtraction. In a canvas 400 high with a fit of 1, a hole at y 30 becomes (400 - 30) x 0.5 =
    // 185. As the centre of the turn it must map to itself.
    const Point pivot{spec.layout.ringHole.x * 0.5 * slot->fit(),
                      (spec.canvas.height() - spec.layout.ringHole.y) * 0.5 * slot->fit()};
    const Point turned = slot->lagTransform().map(pivot);
    EXPECT_NEAR(turned.x, pivot.x, 1e-9);
    EXPECT_NEAR(turned.y, pivot.y, 1e-9);

    // A point of the machine is hit where the swing took it, and not where it was.
    const Design& d = view->design();
    // Two telling places in the art: one that was empty at rest and that a solid point swung into,
    // and one that was solid at rest and is empty after the swing.
    std::optional<Point> gone, came;
    for (double y = 2; y < d.artSize.height * 0.6; y += 2) {
        for (double x = 2; x < d.artSize.width * 0.6; x += 2) {
            const Point p{x, y};
            if (!d.isSolid(p)) continue;
            const Point swung = slot->lagTransform().map(p);
            if (!came && !d.isSolid(swung)) came = swung;
            // After the swing, place p shows whatever the inverse transform finds there. If that
            // source is not solid, the machine has left p.
            if (!gone && !d.isSolid(slot->lagTransform().inverted().map(p))) gone = p;
        }
    }
    // Both are dereferenced below. Without them the swing would have moved nothing far enough to
    // be tested.
    ASSERT_TRUE(came && gone);
    auto screen = [&](Point art) { return view->screenPoint(view->layout().contentPoint(view->pose, art)); };
    EXPECT_TRUE(view->hitPart(screen(*came), 0));
    EXPECT_FALSE(view->hitPart(screen(*gone), 0));
}

TEST_F(BulbViewTest, HidingTheCordsLeavesOnlyTheGlowAndShowingThemBringsBackWhatShowed) {
    const auto designs = shippedDesigns();
    auto view = viewOf(shipped(designs, QStringLiteral("00-edison")).configured({}));
    ASSERT_TRUE(view->art().hasGlow());
    ASSERT_TRUE(view->showsPullString());
    // The cord is drawn either as a strip or as a line. Which one showed is noted first, because
    // showing the cords again must bring back that one and leave the other hidden.
    const bool stripShown = !view->wireLayer().isHidden();
    view->setCordsHidden(true);
    // The glow is left out of the list on purpose: it must go on showing while these six are
    // hidden.
    const std::vector<const Layer*> parts{&view->cordLayer(),
                                          &view->wireLayer(),
                                          &view->stringLayer(),
                                          &view->handleLayer(),
                                          view->art().offPictureLayer().get(),
                                          view->art().onLayer().get()};
    for (const Layer* layer : parts) {
        EXPECT_TRUE(layer->isHidden());
    }
    EXPECT_FALSE(view->art().glowLayer()->isHidden());

    view->setCordsHidden(false);
    EXPECT_EQ(!view->wireLayer().isHidden(), stripShown);
    EXPECT_EQ(!view->cordLayer().isHidden(), !stripShown);
    EXPECT_FALSE(view->stringLayer().isHidden());
    EXPECT_FALSE(view->handleLayer().isHidden());
    EXPECT_FALSE(view->art().offPictureLayer()->isHidden());
}
