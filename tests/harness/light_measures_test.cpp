// The measurements and logs that watch the light itself, on a clock the test advances: what they print.

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "../light/controller_rig.h"
#include "../light/light_fixture.h"
#include "designs/desktop_state.h"
#include "harness/music_log.h"
#include "harness/panel_measure.h"
#include "harness/pulse_check.h"
#include "light/view_geometry.h"

using namespace pelm;

namespace {

class LightMeasuresTest : public lightfixture::LightTest {};

// The printed lines that begin with `start`.
QStringList linesStarting(const std::string& printed, const QString& start) {
    // The lines keep their printed order, and nothing found gives an empty list. The empty piece
    // that split leaves after the last newline is dropped, as it begins with none of the starts
    // asked for.
    QStringList found;
    for (const QString& line : QString::fromStdString(printed).split(QLatin1Char('\n')))
        if (line.startsWith(start)) found << line;
    return found;
}

}  // namespace

TEST_F(LightMeasuresTest, ThePulseCheckPrintsItsLineAfterThirtySamplesWithOrWithoutThePulse) {
    for (const bool reduced : {false, true}) {
        ManualClock clock;
        ScopedClock scoped(clock);
        setDesktopReducesMotion(reduced);
        const Design design = lightfixture::object();
        const BulbGeometry geometry = BulbGeometry::of(design, ClickMode::off);
        BulbView view(design, ClickMode::off, ViewGeometry(design, geometry, 1, {}).preferredSize());
        testing::internal::CaptureStdout();
        harness::startPulseCheck(view);
        // The thirtieth sample falls between 0.29 s and 0.31 s on the test's clock. Reading the
        // captured output also ends the capture, so a second one is started before the last 0.02
        // s.
        clock.advance(0.29);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        testing::internal::CaptureStdout();
        clock.advance(0.02);
        const std::string line = testing::internal::GetCapturedStdout();
        // No object of this pass owns the setting, so it is put back by hand, ahead of the checks,
        // and the next test does not inherit reduced motion.
        setDesktopReducesMotion(false);
        // rfind with position 0 can only match at the very start, so this asks that the output
        // begins with the text.
        EXPECT_EQ(line.rfind("Pelmlight pulse: object size 1.00, ", 0), 0u) << line;
        const std::string end = reduced ? "animated: \n" : "animated: opacity\n";
        EXPECT_NE(line.find(" layers, largest change in size or place 0.000 pt, click mode off, " + end),
                  std::string::npos)
            << line;
    }
}

TEST_F(LightMeasuresTest, TheIdleFlickerMeasurementPrintsEachFlickersStepsAndWhatTheScreenShowed) {
    // One step looks like "120: 85%": whole milliseconds, then a whole percentage.
    const QRegularExpression step(QStringLiteral("^\\d+: \\d+%$"));
    const auto allSteps = [&](const QString& list) {
        const QStringList steps = list.split(QStringLiteral(", "));
        // Splitting an empty string still gives one empty piece, so asking for more than one step
        // refuses a missing list as well as a flicker with a single step.
        return steps.size() > 1 && std::all_of(steps.begin(), steps.end(),
                                               [&](const QString& s) { return step.match(s).hasMatch(); });
    };
    // Both kinds must print the planned steps; only the sampled one adds a line for what the
    // screen showed.
    for (const auto steps : {harness::FlickerSteps::planned, harness::FlickerSteps::sampled}) {
        lightfixture::ControllerRig rig(lightfixture::pullString());
        testing::internal::CaptureStdout();
        harness::beginFlickerMeasure(*rig.controller, steps);
        rig.run(5.01);
        rig.run(0.5);
        const std::string printed = testing::internal::GetCapturedStdout();
        // Comparing whole lists asks for exactly one such line, and for it to end in true.
        EXPECT_EQ(linesStarting(printed, "Pelmlight measure: bulb lit on screen; idle flicker scheduled: "),
                  QStringList{"Pelmlight measure: bulb lit on screen; idle flicker scheduled: true"});
        const QString plannedStart = "Pelmlight measure: idle flicker at ";
        const QStringList planned = linesStarting(printed, plannedStart);
        // This has to stop the test, since first() below may not be called on an empty list.
        ASSERT_EQ(planned.size(), 1) << printed;
        // The text after the separator is taken: "... at 3 s; planned steps (ms: brightness) 0:
        // 100%, 40: 85%" leaves "0: 100%, 40: 85%". Without the separator the result is empty,
        // which allSteps refuses.
        const QString plannedSteps =
            planned.first().section(QStringLiteral(" s; planned steps (ms: brightness) "), 1);
        EXPECT_TRUE(allSteps(plannedSteps)) << planned.first().toStdString();
        const QString seenStart =
            "Pelmlight measure: idle flicker on screen (ms: brightness, each change seen by the screen) ";
        // The two starts part at "idle flicker at" and "idle flicker on", so neither search picks
        // up the other's line.
        const QStringList seen = linesStarting(printed, seenStart);
        if (steps == harness::FlickerSteps::planned) {
            EXPECT_TRUE(seen.isEmpty()) << printed;
        } else {
            ASSERT_EQ(seen.size(), 1) << printed;
            EXPECT_TRUE(allSteps(seen.first().mid(seenStart.size()))) << seen.first().toStdString();
        }
    }
}

TEST_F(LightMeasuresTest, TheMusicLinesAreEchoedWithTheirTimesSinceTheFirst) {
    ManualClock clock;
    ScopedClock scoped(clock);
    // The clock is moved off zero first. The first line must still say t=0.00, and the one at 8.5
    // s must say t=1.50, which a time read straight from the clock would not give.
    clock.advance(7);
    const auto echo = harness::musicLineEcho();
    testing::internal::CaptureStdout();
    echo("pull 1: session bus off");
    clock.advance(1.5);
    echo("pull 1, 1.5 s later: nothing changed");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Pelmlight music: t=0.00 pull: pull 1: session bus off\n"
              "Pelmlight music: t=1.50 pull: pull 1, 1.5 s later: nothing changed\n");
}
