// The hint, the caption and the note as real windows on the test desktop, seen from outside.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include "light/caption_panel.h"
#include "light/hint_panel.h"
#include "light/note_panel.h"
#include "platform/appearance_mode.h"
#include "platform/bundle.h"
#include "platform/floating_window.h"
#include "ui/fonts.h"

using namespace pelm;

namespace {

// The panels live in the test's own process, so their timers, fades and mouse events advance only
// while events are processed here. A plain sleep would freeze them.
void spin(int milliseconds) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The screen as the display shows it, in pixels (y downward).
QImage screen() {
    QProcess grab;
    grab.start("import", {"-window", "root", "png:-"});
    // This wait blocks without running the panels' timers, so the picture shows what was drawn
    // before the call. A grab that fails gives a null image.
    grab.waitForFinished(10000);
    return QImage::fromData(grab.readAllStandardOutput(), "PNG");
}

// Saves a picture for a person to look at when PELM_SHOTS names a folder.
void keep(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("PELM_SHOTS");
    if (!folder.isEmpty()) image.save(folder + "/" + name + ".png");
}

// Turns a rectangle with y upward into the screen's pixels with y downward, for a display 1000
// pixels high. A frame from y 592 to 710 gets its top at 1000 - 710 = 290. Fractions are cut off.
QRect onScreen(const Rect& r) {
    return QRect(int(r.minX()), int(1000 - r.maxY()), int(r.width()), int(r.height()));
}

// True as soon as one pixel's grey differs from the background's by more than 60, so faint shadows
// and soft edges don't count. The area must lie inside the picture.
bool hasInk(const QImage& shot, const QRect& area, QRgb background) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(shot.pixel(x, y)) != qGray(background) &&
                std::abs(qGray(shot.pixel(x, y)) - qGray(background)) > 60)
                return true;
    return false;
}

// Registers the two fonts once, before the first test builds a panel, from the folder that holds
// the program's executable.
class LightWindows : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        const Bundle bundle(QFileInfo(PELM_EXECUTABLE).absolutePath());
        registerSpaceGroteskFont(bundle);
        registerCaveatFont(bundle);
    }
};

}  // namespace

TEST_F(LightWindows, TheHintComesAfterItsDelayOnceAndGoesForGood) {
    HintPanel hint;
    hint.setSubline(QStringLiteral("Pull to turn the light on"));
    hint.place({800, 700});
    EXPECT_EQ(hint.window().frame(), Rect::of(608, 592, 190, 118));
    hint.show(0.3);
    // If this call counted, the hint would be due at once and the check after 150 ms would find it
    // visible.
    hint.show(0);  // only the first counts
    spin(150);
    EXPECT_FALSE(hint.window().isVisible());
    // 850 ms in all since the first call: the delay of 300 ms and the fade-in are both over, so
    // the alpha must be exactly 1.
    spin(700);
    ASSERT_TRUE(hint.window().isVisible());
    EXPECT_DOUBLE_EQ(hint.window().alpha(), 1);
    const QImage shot = screen();
    keep(shot.copy(onScreen(hint.window().frame()).adjusted(-20, -20, 20, 20)), "hint-light");
    // The background is sampled at (600, 300), 8 pixels left of the hint's frame, which begins at
    // x 608 and y 290 on the screen.
    EXPECT_TRUE(hasInk(shot, onScreen(hint.window().frame()), shot.pixel(600, 300)));

    AppearanceMode::shared().setFixed(true);
    spin(200);
    keep(screen().copy(onScreen(hint.window().frame()).adjusted(-20, -20, 20, 20)), "hint-dark");
    // The appearance is shared by the whole process, so the fixed dark mode is lifted again before
    // other tests run.
    AppearanceMode::shared().setFixed(std::nullopt);

    hint.dismiss();
    spin(600);
    EXPECT_FALSE(hint.window().isVisible());
    // A dismissal is final: even a new call without delay must not bring the hint back.
    hint.show(0);
    spin(200);
    EXPECT_FALSE(hint.window().isVisible());
}

TEST_F(LightWindows, TheHintStepsAsideWhileCoveredAndComesBackUnlessDismissed) {
    HintPanel hint;
    hint.place({800, 700});
    // Covered before it is due, so the hint has to remember that it was asked for and appear only
    // when uncovered.
    hint.setCovered(true);
    hint.show(0);
    spin(500);
    EXPECT_DOUBLE_EQ(hint.window().alpha(), 0);  // due, but it waits
    hint.setCovered(false);
    spin(800);
    EXPECT_TRUE(hint.window().isVisible());
    EXPECT_DOUBLE_EQ(hint.window().alpha(), 1);
    hint.setCovered(true);
    spin(500);
    EXPECT_FALSE(hint.window().isVisible());
    hint.setCovered(false);
    spin(800);
    EXPECT_DOUBLE_EQ(hint.window().alpha(), 1);
    hint.setCovered(true);
    // Dismissed while hidden by the cover: uncovering, which brought the hint back twice above,
    // must now leave it hidden.
    hint.dismiss();
    hint.setCovered(false);
    spin(800);
    EXPECT_FALSE(hint.window().isVisible());
}

TEST_F(LightWindows, TheCaptionStaysWhileHoveredAndClosesWhenLeft) {
    int clicks = 0, closed = 0;
    auto caption = std::make_unique<CaptionPanel>([&] { ++clicks; }, [] {}, [&] { ++closed; });
    caption->show({800, 800});
    spin(400);
    ASSERT_TRUE(caption->window().isVisible());
    keep(screen().copy(onScreen(caption->window().frame()).adjusted(-20, -20, 20, 20)), "caption-light");
    const Rect frame = caption->window().frame();
    // The line's rectangle is relative to the caption's view, so the window's origin is added to
    // get its place on the screen. xdotool counts y downward, hence the 1000 - y below.
    const Rect maker = caption->view().line2Rect.offsetBy(frame.minX(), frame.minY());
    QProcess::execute("xdotool", {"mousemove", QString::number(int(maker.midX())),
                                  QString::number(1000 - int(maker.midY()))});
    spin(4500);  // past the 3.2 s fade: the hover holds it
    EXPECT_TRUE(caption->isHovering());
    EXPECT_TRUE(caption->window().isVisible());
    EXPECT_DOUBLE_EQ(caption->window().alpha(), 1);
    QProcess::execute("xdotool", {"click", "1"});
    // The click reaches this process as an event from the display, so it is counted only once
    // events are processed.
    spin(200);
    EXPECT_EQ(clicks, 1);
    QProcess::execute("xdotool", {"mousemove", "100", "500"});
    spin(200);
    caption->pointerMoved();  // the pointer left while the caption was watching only its lines
    spin(2600);               // 1 s until the fade, 1 s of fading
    // Exactly one call, as the caption must report its end once and not again when the window
    // goes.
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(caption->window().isVisible());
}

TEST_F(LightWindows, ANoteWithAButtonTakesClicksAndOneWithoutDoesNot) {
    NotePanel note;
    int pressed = 0;
    // The note would stay for 5 seconds, so its being gone less than a second later shows that the
    // click closed it.
    note.show(QStringLiteral("Pick an app or file first"), 5, false, QStringLiteral("Choose…"), {800, 600},
              [&] { ++pressed; });
    spin(300);
    ASSERT_TRUE(note.window().isVisible());
    EXPECT_TRUE(note.hasButton());
    EXPECT_FALSE(note.window().ignoresMouse());
    const Rect frame = note.window().frame();
    keep(screen().copy(onScreen(frame).adjusted(-20, -20, 20, 20)), "note-button");
    // With y upward, minY is the bottom edge, so this presses 12 above the bottom in the middle,
    // where the button is.
    QProcess::execute("xdotool", {"mousemove", QString::number(int(frame.midX())),
                                  QString::number(1000 - int(frame.minY() + 12)), "click", "1"});
    spin(600);
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(note.window().isVisible());

    // The same panel is used again without a button: it must drop the earlier one and let the
    // mouse through. It is checked at 200 ms, within its half second, and must be gone after a
    // further 800 ms.
    note.show(QStringLiteral("Add a website first"), 0.5, false, std::nullopt, {800, 600});
    spin(200);
    EXPECT_FALSE(note.hasButton());
    EXPECT_TRUE(note.window().ignoresMouse());
    keep(screen().copy(onScreen(note.window().frame()).adjusted(-20, -20, 20, 20)), "note-plain");
    spin(800);
    EXPECT_FALSE(note.window().isVisible());
}
