// The light in its own window on the test desktop: drawn over the desktop with the desktop showing
// around it, in the dark and the light look, taking the pointer only on the light, sliding, and still at
// rest. With PELM_SCREENSHOTS set to a folder the pictures are kept there.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include "designs/desktop_state.h"
#include "designs/image_art.h"
#include "desktop_tools.h"
#include "light/bulb_panel.h"
#include "light/bulb_view.h"
#include "platform/bundle.h"
#include "platform/floating_window.h"

using namespace pelm;

namespace {

// Loaded once and kept for the whole run, so references into the list stay valid from test to
// test.
const std::vector<Design>& shippedDesigns() {
    static const std::vector<Design> designs =
        Design::loadAll(Bundle(QFileInfo(PELM_EXECUTABLE).absolutePath()).resourcePath("Designs")).designs;
    return designs;
}

// An unknown id marks the test as failed but still returns a design, so the caller can run on.
Design shipped(const QString& id) {
    for (const Design& d : shippedDesigns()) {
        if (d.id == id) return d.configured({});
    }
    ADD_FAILURE() << "no design " << id.toStdString();
    return shippedDesigns().front();
}

struct Recorder : BulbInput {
    int presses = 0, releases = 0, moves = 0, settings = 0;
    void pointerPressed(const PointerEvent&) override { ++presses; }
    void pointerDragged() override {}
    void pointerReleased(const PointerEvent&) override { ++releases; }
    void pointerMoved() override { ++moves; }
    void openSettings() override { ++settings; }
};

class LightPanel : public ::testing::Test {
  protected:
    // Destroyed last: the light's native window leaves the display before the next test looks for a
    // light of the program's.
    struct Flush {
        // Members go in reverse order of declaration, so this runs after the panel below has gone.
        // Deferred deletes wait for an event loop, and none runs between tests, so they are
        // delivered by hand here.
        ~Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    } flush;
    void SetUp() override {
        auto made = std::make_unique<BulbView>(shipped("00-edison"), ClickMode::off, BulbPanel::initialSize);
        // The plain pointer is taken before ownership moves to the panel; it is good for as long
        // as the panel keeps this view.
        view = made.get();
        panel.setView(std::move(made));
        placeFor(*view);
        panel.window().orderFront();
        ASSERT_TRUE(desktop::waitUntil([&] { return panel.window().isVisible(); }));
    }

    // Under the top panel, a little right of the middle of the screen.
    void placeFor(const BulbView& shown) {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const Size size = shown.preferredSize();
        // Our y runs upward, so the top edge is the screen's height less 30 display pixels, given
        // in points. On a screen 1000 points high at ratio 2, a light 200 high spans 785 to 985.
        panel.setFrame(Rect::of(std::round(screen.width() * 0.55),
                                screen.height() - 30 / ratio() - size.height, size.width, size.height));
    }

    double ratio() const { return QGuiApplication::primaryScreen()->devicePixelRatio(); }

    // A rectangle in our points (y upward) as display pixels (y downward).
    QRect pixels(const Rect& r) const {
        // The upper edge, maxY, becomes the top row: with a height of 1000 and ratio 2, a maxY of
        // 985 gives row 30.
        const double height = QGuiApplication::primaryScreen()->geometry().height();
        return QRect(int(std::round(r.minX() * ratio())), int(std::round((height - r.maxY()) * ratio())),
                     int(std::round(r.width() * ratio())), int(std::round(r.height() * ratio())));
    }
    QPoint pixel(Point p) const {
        const double height = QGuiApplication::primaryScreen()->geometry().height();
        return QPoint(int(std::round(p.x * ratio())), int(std::round((height - p.y) * ratio())));
    }

    QString suffix() const { return ratio() > 1 ? QStringLiteral("@2x") : QStringLiteral("@1x"); }

    BulbPanel panel;
    BulbView* view = nullptr;
};

// The sum of the three channel differences, from 0 for equal colours to 765 for black against
// white; alpha is left out.
int difference(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

}  // namespace

TEST_F(LightPanel, TheLightShowsOverTheDesktopInTheDarkAndTheLightLook) {
    for (const QString& id :
         {QStringLiteral("00-edison"), QStringLiteral("01-fairy-lights"), QStringLiteral("04-charm")}) {
        view->setDesign(shipped(id), ClickMode::off);
        placeFor(*view);
        for (const bool dark : {true, false}) {
            SCOPED_TRACE((id + (dark ? " dark" : " light")).toStdString());
            const QString background = dark ? QStringLiteral("#1e2129") : QStringLiteral("#e4e5e9");
            // One flat colour behind the light lets each pixel be compared with a known value. The
            // desktop's look and the art are then set to match it before the picture is taken.
            desktop::run("hsetroot", {"-solid", background});
            setDesktopLooksDark(dark);
            view->art().setDark(dark);
            desktop::settle(600);
            const QImage shot = desktop::screenshot();
            const QRect area = pixels(panel.window().frame());
            desktop::keep(shot.copy(area.adjusted(-20, -20, 20, 20)),
                          "light-" + id + (dark ? "-dark" : "-light") + suffix());

            // The art is drawn where the view puts it, and the desktop shows in the window's corners.
            const QRgb desk = QColor(background).rgb();
            int drawn = 0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                for (int x = area.left(); x <= area.right(); ++x)
                    drawn += difference(shot.pixel(x, y), desk) > 60;
            }
            // The same light covers ratio squared as many pixels: at least 400 are wanted at ratio
            // 1 and 1600 at ratio 2.
            EXPECT_GT(drawn, 400 * ratio() * ratio());
            // The middle of the art's lower edge is taken through layout, pose and window to the
            // screen, so a mistake in one of these steps puts it outside the frame.
            const Point bottom = view->screenPoint(
                view->layout().contentPoint(view->pose, {view->design().artSize.width / 2, 0}));
            EXPECT_TRUE(area.contains(pixel(bottom))) << "the art's bottom lies inside the window";
            EXPECT_LT(difference(shot.pixel(area.topLeft() + QPoint(1, 1)), desk), 6);
            // QRect's bottomLeft is already the last row inside, so one step right and one up
            // stays in the window.
            EXPECT_LT(difference(shot.pixel(area.bottomLeft() + QPoint(1, -1)), desk), 6);
        }
    }
    // Leaves a gradient behind, so that the last flat colour doesn't stay for the tests that
    // follow.
    desktop::run("hsetroot", {"-add", "#27496d", "-add", "#d9a05b", "-gradient", "20"});
}

TEST_F(LightPanel, ThePointerIsHeardOnlyOnTheLight) {
    Recorder input;
    view->setInput(&input);
    FloatingWindow& window = panel.window();
    window.setHoverShape(view->hitShape(0));
    // The pointer starts away from the light; otherwise it might already rest on it, and no
    // arrival would be heard.
    desktop::movePointer(20, 400);
    desktop::settle();
    EXPECT_EQ(input.moves, 0);

    const Point glass = view->screenPoint(view->layout().contentPoint(
        view->pose, {view->design().artSize.width / 2, view->design().artSize.height / 2}));
    EXPECT_TRUE(view->hitPart(glass, 0));
    const QPoint onLight = pixel(glass);
    desktop::movePointer(onLight.x(), onLight.y());
    EXPECT_TRUE(desktop::waitUntil([&] { return input.moves > 0; })) << "the arrival over the light is heard";

    // Over the light the window takes the pointer by its shape alone.
    desktop::settle(100);
    desktop::run("xdotool", {"click", "1"});
    // The release comes after the press, so once it is heard the count of presses is final.
    EXPECT_TRUE(desktop::waitUntil([&] { return input.releases == 1; }));
    EXPECT_EQ(input.presses, 1);
    desktop::run("xdotool", {"click", "3"});
    EXPECT_TRUE(desktop::waitUntil([&] { return input.settings == 1; }));
    EXPECT_EQ(input.presses, 1) << "a right-click is not a pull";
    // The recorder is a local and goes before the panel and its view, so the view must let go of
    // it here.
    view->setInput(nullptr);
}

TEST_F(LightPanel, AMoveSlidesOverItsTimeAndEndsExactlyThere) {
    const Rect start = panel.window().frame();
    const Rect target = start.offsetBy(0, -60);
    panel.animateFrame(target, 0.3);
    EXPECT_TRUE(desktop::waitUntil([&] { return panel.window().frame().minY() < start.minY() - 5; }, 1000));
    // After a move of more than 5 points the window must still be short of its goal 60 points
    // down. A jump straight to the target would pass the wait above and fail here.
    EXPECT_GT(panel.window().frame().minY(), target.minY()) << "not there at once";
    EXPECT_TRUE(desktop::waitUntil([&] { return !panel.isMoving(); }, 1000));
    EXPECT_EQ(panel.window().frame(), target);

    // A set frame ends a move under way.
    panel.animateFrame(start, 0.3);
    panel.setFrame(target.offsetBy(10, 0));
    // Longer than the 0.3 seconds of the move, so an animation still running would have carried
    // the window back to its start by now.
    desktop::settle(400);
    EXPECT_EQ(panel.window().frame(), target.offsetBy(10, 0));

    panel.fade(0.4, 0.2);
    // The comparison is exact, so the fade has to end on the given value itself and not on a step
    // close to it.
    EXPECT_TRUE(desktop::waitUntil([&] { return panel.window().alpha() == 0.4; }, 1000));
}

TEST_F(LightPanel, ALightAtRestWakesNothing) {
    view->setLit(false, 0, 0);
    // Put out first, so that this is a real change with a transition. The wait after it lets that
    // end before the two idle seconds are counted.
    view->setLit(true, 2, 0.3);
    desktop::settle(1200);
    EXPECT_LE(desktop::contextSwitchesWhileIdle(2000), 6);
}
