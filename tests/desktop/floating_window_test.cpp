// Floating windows on the real desktop, driven with real pointer events and looked at from outside.

#include "platform/floating_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <vector>

#include "desktop_tools.h"
#include "platform/screens.h"

using namespace pelm;
using desktop::run;
using desktop::settle;
using desktop::waitUntil;

namespace {

const QColor kRed(220, 30, 40);

// A 200 x 200 window at (150, 150) from the display's top-left, red in its top-left 100 x 100 and clear
// elsewhere, that keeps every pointer event it hears.
struct RedCorner {
    // The painter copies the colour, but the pointer handler holds `this`, so the object must stay
    // where it was made.
    explicit RedCorner(WindowLevel level = WindowLevel::status, QColor colour = kRed)
        : window(FloatingWindow::make("Pelmlight test", level, Screens::fromQt(QRect(150, 150, 200, 200)))) {
        window->setPainter([colour](QPainter& p) { p.fillRect(QRectF(0, 0, 100, 100), colour); });
        window->onPointer = [this](const PointerEvent& e) { events.push_back(e); };
    }
    int count(PointerPhase phase) const {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](auto& e) { return e.phase == phase; }));
    }
    // Searches from the newest event back; null when there is none of that phase. The pointer
    // leads into `events` and holds until the next event is added, so use it before the event loop
    // runs again.
    const PointerEvent* last(PointerPhase phase) const {
        for (auto e = events.rbegin(); e != events.rend(); ++e) {
            if (e->phase == phase) return &*e;
        }
        return nullptr;
    }
    std::unique_ptr<FloatingWindow> window;
    std::vector<PointerEvent> events;
};

// The red square in the window's own points, y upward.
const Rect kRedSquare = Rect::of(0, 100, 100, 100);

void click(int x, int y) {
    // Returns once the pointer has arrived, so the click can't land at its former place.
    desktop::movePointer(x, y);
    run("xdotool", {"click", "1"});
}

QString ourWindow() {
    return run("xdotool", {"search", "--onlyvisible", "--name", "^Pelmlight test$"})
        .section('\n', 0, 0)
        .trimmed();
}

bool isRed(QRgb pixel) {
    // The bounds leave room around 220, 30, 40 for small changes on the way to the screen. A
    // half-transparent red over white, about 237, 142, 147, doesn't pass.
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 70;
}

}  // namespace

TEST(FloatingWindow, ClicksOnItsClearPartsReachTheWindowBeneath) {
    // Covers 100 to 500 across and 100 to 400 down, so the red window's square from 150 to 350
    // lies within it and a click that passes through has somewhere to land.
    desktop::OtherWindow other(100, 100, 400, 300);
    RedCorner red;
    red.window->setHoverShape(InputRegion::of({kRedSquare}));
    red.window->setIgnoresMouse(true);
    red.window->orderFront();
    ASSERT_TRUE(waitUntil([&] { return red.window->isVisible(); }));
    settle();

    // Clear and ignoring: the click is the other program's.
    click(300, 300);
    // The click is at 150, 150 from the window's top-left, outside its 100 x 100 corner. The red
    // window's count is looked at once the other has heard the press, so that there was time for
    // it to go astray.
    EXPECT_TRUE(waitUntil([&] { return other.presses() == 1; }));
    EXPECT_EQ(red.count(PointerPhase::pressed), 0);

    // Into the hover shape: the arrival is heard, and the click there is ours.
    desktop::movePointer(180, 180);
    ASSERT_TRUE(waitUntil([&] { return red.count(PointerPhase::entered) > 0; }));
    // The window starts at pixel 150, so 180 is 30 points in from the left. It is also 30 down
    // from the top, which is 200 - 30 = 170 counted upward.
    EXPECT_NEAR(red.last(PointerPhase::entered)->location.x, 30, 1);
    EXPECT_NEAR(red.last(PointerPhase::entered)->location.y, 170, 1);
    run("xdotool", {"click", "1"});
    ASSERT_TRUE(waitUntil([&] { return red.count(PointerPhase::released) == 1; }));
    EXPECT_EQ(red.last(PointerPhase::pressed)->button, PointerButton::left);
    // Screen points count upward from the bottom too. The 1000 is the display's height in pixels,
    // so the test needs a display that tall; y is 820 here.
    EXPECT_EQ(red.last(PointerPhase::pressed)->screenLocation, (Point{180, 1000 - 180}));

    // No longer ignoring: the whole window takes the pointer, its clear parts too.
    red.window->setIgnoresMouse(false);
    click(300, 300);
    // Two presses in all: the one in the hover shape and this one in the clear part.
    EXPECT_TRUE(waitUntil([&] { return red.count(PointerPhase::pressed) == 2; }));
    settle();
    // Still the one press from the start. The settling before it gives a stray second one time to
    // show up in the log.
    EXPECT_EQ(other.presses(), 1);

    // The red corner shows, and the other window shows through the rest.
    const QImage screen = desktop::screenshot();
    desktop::keep(screen.copy(80, 80, 440, 340), "clear-parts");
    EXPECT_TRUE(isRed(screen.pixel(180, 180)));
    // Both pixels lie in the other window, but only the first is under the red window's clear
    // part; equal colours mean that the clear part adds no tint.
    EXPECT_EQ(screen.pixel(300, 300), screen.pixel(480, 380)) << "the clear part shows the window beneath";
}

TEST(FloatingWindow, AShapeThatComesUnderTheRestingPointerIsAnArrival) {
    RedCorner red;
    red.window->setHoverShape(InputRegion::none());
    red.window->setIgnoresMouse(true);
    red.window->orderFront();
    // In the window's points this is x 170, y 30: 320 - 150 across, and 200 - 170 upward.
    desktop::movePointer(320, 320);
    settle();
    EXPECT_EQ(red.count(PointerPhase::entered), 0);

    // The shape spans 150 to 200 across and 0 to 50 upward, so the resting pointer at 170, 30
    // falls inside. Nothing moves, so the arrival has to be noticed from the change of shape.
    red.window->setHoverShape(InputRegion::of({Rect::of(150, 0, 50, 50)}));
    ASSERT_TRUE(waitUntil([&] { return red.count(PointerPhase::entered) == 1; }));
    // The same the other way round: taking the shape away under a still pointer must be heard as a
    // departure.
    red.window->setHoverShape(InputRegion::none());
    EXPECT_TRUE(waitUntil([&] { return red.count(PointerPhase::exited) == 1; }));
}

TEST(FloatingWindow, NeverTakesTheKeyboard) {
    desktop::OtherWindow other(500, 500, 300, 200);
    run("xdotool", {"windowactivate", "--sync", other.id()});
    // The window manager's active window and the X server's input focus are kept separately and
    // can differ, so both are noted before the click and compared after it.
    const QString active = desktop::activeWindow();
    const QString focus = run("xdotool", {"getwindowfocus"});
    ASSERT_FALSE(active.isEmpty());

    RedCorner red;
    red.window->orderFront();
    settle();
    click(180, 180);
    // Shows that the click did reach the window; without it, an unchanged focus would prove
    // nothing.
    ASSERT_TRUE(waitUntil([&] { return red.count(PointerPhase::released) == 1; }));
    settle();
    EXPECT_EQ(desktop::activeWindow(), active);
    EXPECT_EQ(run("xdotool", {"getwindowfocus"}), focus);
}

TEST(FloatingWindow, StaysOnEveryWorkspaceAndAboveRaisedWindows) {
    RedCorner red;
    red.window->orderFront();
    // Opened after the red window and then raised, so by order alone it would cover the red corner
    // at 180, 180.
    desktop::OtherWindow other(100, 100, 400, 300);
    run("xdotool", {"windowactivate", "--sync", other.id()});
    run("xdotool", {"windowraise", other.id()});
    // Takes a new screenshot on each try, as restacking happens in the window manager's own time.
    ASSERT_TRUE(waitUntil([&] { return isRed(desktop::screenshot().pixel(180, 180)); }));
    EXPECT_FALSE(red.window->isCovered());

    // wmctrl counts workspaces from 0, so this is the second one and the desktop needs at least
    // two.
    run("wmctrl", {"-s", "1"});
    ASSERT_TRUE(waitUntil([] { return run("xprop", {"-root", "_NET_CURRENT_DESKTOP"}).contains("= 1"); }));
    settle();
    EXPECT_TRUE(red.window->isVisible());
    EXPECT_TRUE(run("xwininfo", {"-id", ourWindow()}).contains("IsViewable"));
    EXPECT_TRUE(isRed(desktop::screenshot().pixel(180, 180)));
    // Back to the first workspace, since later tests share this desktop and open their windows on
    // the current one.
    run("wmctrl", {"-s", "0"});
    waitUntil([] { return run("xprop", {"-root", "_NET_CURRENT_DESKTOP"}).contains("= 0"); });
}

TEST(FloatingWindow, AHigherLevelStaysInFrontOfALowerOneOrderedLater) {
    const QColor blue(30, 60, 220);
    // Both windows fill the same square and the red one is ordered front last. If order alone
    // decided, red would show; blue shows that the level comes first.
    RedCorner menu(WindowLevel::popUpMenu, blue);
    RedCorner light(WindowLevel::status);
    menu.window->orderFront();
    light.window->orderFront();
    settle();
    const QRgb pixel = desktop::screenshot().pixel(180, 180);
    EXPECT_GT(qBlue(pixel), 200);
    EXPECT_LT(qRed(pixel), 60);

    // Now the menu is below the status level, and the red window must come out in front without
    // being ordered again.
    menu.window->setLevel(WindowLevel::floating);
    settle();
    EXPECT_TRUE(isRed(desktop::screenshot().pixel(180, 180)));
}

TEST(FloatingWindow, AHostedWidgetTakesItsOwnClicksAndTheWindowHearsThemToo) {
    RedCorner note;
    auto content = std::make_unique<QWidget>();
    auto* button = new QPushButton("Open", content.get());
    // Covers 120 to 190 across and 120 to 150 down, clear of the red corner. The click below lands
    // at 150, 135 from the window's top-left, inside the button.
    button->setGeometry(120, 120, 70, 30);
    int clicked = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++clicked; });
    note.window->setContent(std::move(content));
    note.window->orderFront();
    settle();

    click(150 + 150, 150 + 135);
    ASSERT_TRUE(waitUntil([&] { return clicked == 1; }));
    // The press that worked the button is heard by the window as well, and once, not twice.
    EXPECT_EQ(note.count(PointerPhase::pressed), 1);
    // The painted corner shows beside the widget.
    const QImage screen = desktop::screenshot();
    desktop::keep(screen.copy(130, 130, 240, 240), "hosted-widget");
    EXPECT_TRUE(isRed(screen.pixel(180, 180)));
}

TEST(FloatingWindow, AlphaLetsTheDesktopShowThrough) {
    RedCorner red;
    red.window->orderFront();
    settle();
    const QRgb opaque = desktop::screenshot().pixel(180, 180);
    red.window->setAlpha(0.5);
    EXPECT_DOUBLE_EQ(red.window->alpha(), 0.5);
    settle();
    // Hidden for a moment to read the same pixel without the window.
    red.window->orderOut();
    settle();
    EXPECT_FALSE(red.window->isVisible());
    const QRgb beneath = desktop::screenshot().pixel(180, 180);
    // The alpha isn't set again, so this also checks that 0.5 outlasts hiding and showing.
    red.window->orderFront();
    settle();
    const QRgb half = desktop::screenshot().pixel(180, 180);
    // Half of each colour: red 220 over a background of 100 should give 160, and 148 to 172
    // passes.
    EXPECT_NEAR(qRed(half), (qRed(opaque) + qRed(beneath)) / 2.0, 12);
    EXPECT_NEAR(qBlue(half), (qBlue(opaque) + qBlue(beneath)) / 2.0, 12);
}

// A fade changes the alpha of a window that stays shown: the screen must follow without a new mapping.
TEST(FloatingWindow, AlphaOfAShownWindowReachesTheScreen) {
    RedCorner red;
    // Read before the window is shown, so that it needn't be hidden again.
    const QRgb beneath = desktop::screenshot().pixel(180, 180);
    red.window->orderFront();
    settle();
    const QRgb opaque = desktop::screenshot().pixel(180, 180);
    // Two steps, since each value must replace the last one and not multiply with it. Red 220 over
    // 100 gives 160 at 0.5, but 145 at 0.75 x 0.5 = 0.375, which is outside the tolerance of 12.
    red.window->setAlpha(0.75);
    settle();
    red.window->setAlpha(0.5);
    settle();
    const QRgb half = desktop::screenshot().pixel(180, 180);
    EXPECT_NEAR(qRed(half), (qRed(opaque) + qRed(beneath)) / 2.0, 12);
    EXPECT_NEAR(qBlue(half), (qBlue(opaque) + qBlue(beneath)) / 2.0, 12);
}

TEST(FloatingWindow, PointerEventsCarryButtonsKeysAndClickCounts) {
    RedCorner red;
    red.window->orderFront();
    desktop::movePointer(180, 180);
    settle();

    // Two clicks 60 ms apart in one place make a double click, so the last press and release carry
    // a count of 2.
    run("xdotool", {"click", "--repeat", "2", "--delay", "60", "1"});
    ASSERT_TRUE(waitUntil([&] { return red.count(PointerPhase::released) == 2; }));
    EXPECT_EQ(red.last(PointerPhase::pressed)->clickCount, 2);
    EXPECT_EQ(red.last(PointerPhase::released)->clickCount, 2);

    struct Case {
        const char* key;
        Modifiers::Key modifier;
    };
    for (const Case& c : {Case{"ctrl", Modifiers::control}, Case{"alt", Modifiers::option},
                          Case{"super", Modifiers::command}, Case{"shift", Modifiers::shift}}) {
        // Events pile up over the rounds, so each waits for one press more than it found.
        const int before = red.count(PointerPhase::pressed);
        // Press, click and release of the key go in one call, so the key is held during the click.
        // Alt arrives as option and super as command.
        run("xdotool", {"keydown", c.key, "click", "3", "keyup", c.key});
        ASSERT_TRUE(waitUntil([&] { return red.count(PointerPhase::pressed) == before + 1; })) << c.key;
        const PointerEvent& e = *red.last(PointerPhase::pressed);
        EXPECT_EQ(e.button, PointerButton::right) << c.key;
        // Compares the whole set of keys, so a modifier left over from an earlier round would fail
        // it.
        EXPECT_EQ(e.modifiers.keys, c.modifier) << c.key;
    }

    // A drag that leaves the window is still heard, in the window's points.
    run("xdotool", {"mousedown", "1"});
    // The window ends at 350 down, so 420 is 70 pixels below it. The button is still held, which
    // keeps the events coming to the window; the expected y is 200 - 270 = -70.
    desktop::movePointer(190, 420);
    run("xdotool", {"mouseup", "1"});
    ASSERT_TRUE(waitUntil([&] { return red.last(PointerPhase::dragged) != nullptr; }));
    const PointerEvent& drag = *red.last(PointerPhase::dragged);
    EXPECT_EQ(drag.button, PointerButton::left);
    EXPECT_NEAR(drag.location.y, 200 - (420 - 150), 1);
}

namespace {

// White with black rows one device pixel tall, and a line of text to look at.
void paintFineRows(QPainter& p, double ratio) {
    p.fillRect(QRectF(0, 0, 120, 120), Qt::white);
    // At a ratio of 2 a row is half a point tall, again one device pixel. The 60 points hold 30
    // black rows at a ratio of 1 and 60 at 2, starting with black at the very top.
    const double row = 1 / ratio;
    for (double y = 0; y < 60; y += 2 * row) p.fillRect(QRectF(0, y, 120, row), Qt::black);
    p.setPen(Qt::black);
    QFont font = p.font();
    font.setPixelSize(14);
    p.setFont(font);
    p.drawText(QRectF(4, 70, 116, 40), Qt::AlignLeft | Qt::AlignVCenter, "Pelmlight 0.5");
}

// Rows from `top` to `top + 40` pixels, beside the left edge `left`: each pure black or pure white, in turn.
int blurredRows(const QImage& screen, int left, int top) {
    int blurred = 0;
    // Leaves out the first two rows and checks the 38 after them. Rows at an even distance from
    // `top` must be black, so `top` has to be the window's exact first pixel row. Scaled or
    // shifted by half a pixel, the rows would mix to a grey near 127 and count as blurred.
    for (int y = top + 2; y < top + 40; ++y) {
        const int grey = qGray(screen.pixel(left + 30, y));
        const bool wantBlack = (y - top) % 2 == 0;
        if (wantBlack ? grey > 30 : grey < 225) ++blurred;
    }
    return blurred;
}

}  // namespace

// Runs only as the child of the next test, at twice the pixels a point.
TEST(FloatingWindow, DISABLED_ShowsFineRowsForTheParent) {
    auto window = FloatingWindow::make("Pelmlight fine rows", WindowLevel::status,
                                       Screens::fromQt(QRect(300, 100, 120, 120)));
    const double ratio = window->devicePixelRatio();
    window->setPainter([ratio](QPainter& p) { paintFineRows(p, ratio); });
    window->orderFront();
    settle(500);
    printf("ratio %g\n", ratio);
    // Output to a pipe is held in a buffer. Without the flush the parent would wait for this line
    // while the child waits for the parent's file.
    fflush(stdout);
    // Keeps the window up until the parent has taken its screenshot; the time limit ends the child
    // if the parent fails first.
    waitUntil([] { return QFile::exists(qEnvironmentVariable("PELM_CHILD_DONE")); }, 20000);
}

TEST(FloatingWindow, ContentIsCrispAtOneAndAtTwoPixelsAPoint) {
    auto window = FloatingWindow::make("Pelmlight fine rows", WindowLevel::status,
                                       Screens::fromQt(QRect(100, 100, 120, 120)));
    // The parent is the half of the test at one pixel a point, so it must not run scaled itself.
    EXPECT_EQ(window->devicePixelRatio(), 1);
    window->setPainter([](QPainter& p) { paintFineRows(p, 1); });
    window->orderFront();

    QTemporaryDir folder;
    QProcess child;
    auto environment = QProcessEnvironment::systemEnvironment();
    // Qt reads the scale factor when the application starts, so the second ratio needs a process
    // of its own.
    environment.insert("QT_SCALE_FACTOR", "2");
    environment.insert("PELM_CHILD_DONE", folder.filePath("done"));
    // The child runs its one test whatever share of the tests this run has.
    environment.remove("GTEST_TOTAL_SHARDS");
    environment.remove("GTEST_SHARD_INDEX");
    child.setProcessEnvironment(environment);
    // Starts this same test executable; a disabled test runs only with the first flag, and the
    // filter keeps the others out.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests",
                 "--gtest_filter=FloatingWindow.DISABLED_ShowsFineRowsForTheParent"});
    // The child prints its ratio after its window has been shown for a while, so this line also
    // tells that there is something to photograph.
    ASSERT_TRUE(waitUntil([&] { return child.readAllStandardOutput().contains("ratio 2"); }, 15000));
    settle();

    const QImage screen = desktop::screenshot();
    // The piece runs from 80 to 860 across and 80 to 460 down, which holds the parent's window and
    // the child's at 600, 200, 240 pixels wide. Without PELM_SCREENSHOTS it goes into the
    // temporary folder and is deleted with it.
    screen.copy(80, 80, 780, 380)
        .save(qEnvironmentVariable("PELM_SCREENSHOTS", folder.path()) + "/fine-rows.png");
    EXPECT_EQ(blurredRows(screen, 100, 100), 0) << "at one pixel a point";
    // The child's window: 300 points from the left are 600 pixels.
    EXPECT_EQ(blurredRows(screen, 600, 200), 0) << "at two pixels a point";

    // Creating the empty file is the signal to the child, which looks for it by name. The folder
    // must last until the child has seen it, so the child's end is awaited before the test
    // returns.
    QFile(folder.filePath("done")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(child.waitForFinished(10000));
}
