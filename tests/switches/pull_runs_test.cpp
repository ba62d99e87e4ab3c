// The pull engine's tests and timings, each run on a private desktop of its own: what they print, and
// what the light's window shows while they run.

#include <gtest/gtest.h>

#include "switch_runs.h"

namespace {

// A script line that starts the program with these settings saved, as a JSON object's members.
QString withSettings(const QString& members, const QString& switches) {
    // The members come without the outer braces, which are added here: "ClickMode": true is stored
    // as {"ClickMode": true}. Single quotes keep the JSON's double quotes from the shell, so the
    // members must hold no single quote. The result belongs in a run's script, because arguments
    // do not pass through a shell that would expand $PELM.
    return "mkdir -p \"$XDG_CONFIG_HOME/pelmlight\" && echo '{" + members +
           "}' > \"$XDG_CONFIG_HOME/pelmlight/site.pelm.Pelmlight.json\" && $PELM " + switches;
}

// A script line that waits until the program's output holds `text`.
QString waitFor(const QString& text) {
    // A missing file counts as not yet, so the wait may begin before the program has written
    // anything. The loop has no limit of its own: if the text does not come, the run fails when
    // its seconds are over. The text is a grep pattern inside single quotes, so it can hold no
    // single quote, and a dot in it matches any character.
    return "until grep -q '" + text + "' \"$FOLDER/out\"; do sleep 0.05; done; ";
}

// The light window's opacity as the display has it: 4294967295 is full, 3221225471 the resting 0.75.
const QString opacity =
    "xprop -id $(xdotool search --name '^Pelmlight light$' | head -1) _NET_WM_WINDOW_OPACITY; ";

// Builds the patterns for one pause test from the states that one design should print, joined by |
// in the order of the labels. Fifteen states give seventeen patterns: the opening line, one line
// for each step, and the closing one.
QStringList pauseLines(const QString& states) {
    // The parentheses are escaped because the labels end up in regular expressions. Their order is
    // the order in which the steps must be printed, since a pattern is sought only below the line
    // that matched the one before it.
    static const char* const labels[] = {"start \\(lit, nothing paused\\)",
                                         "screens went to sleep",
                                         "screens woke",
                                         "switched to another user",
                                         "switched back",
                                         "window not visible \\(as when locked\\)",
                                         "window visible again \\(unlocked\\)",
                                         "bulb dark \\(as in Dark Mode\\)",
                                         "bulb lit again \\(Light Mode\\)",
                                         "saving power \\(Low Power Mode or battery under 20%, simulated\\)",
                                         "power back to normal",
                                         "Reduce Motion on \\(simulated\\)",
                                         "Reduce Motion off",
                                         "Always still on",
                                         "Always still off"};
    // Asks for a machine that is not saving power for real, so that the step labelled saving power
    // is judged from a normal start.
    QStringList lines{"Pelmlight pause test: real power state now: Low Power Mode off, battery under 20% no"};
    // A bar divides the states because they hold commas themselves, as in "blinking off, idle
    // flicker ON".
    const QStringList each = states.split(u'|');
    // The states set the number of steps, so there must be no more of them than labels. With
    // fewer, the last labels are left out and those steps go unjudged, as lines without a pattern
    // are passed over.
    for (qsizetype i = 0; i < each.size(); ++i)
        lines << "Pelmlight pause test: " + QString(labels[i]) + ": " + each[i];
    // The closing line shows that the program got to the end of its steps and did not stop right
    // after the last state.
    return lines << "Pelmlight pause test: done";
}

// A time in milliseconds, which may come before the moment it counts from.
const QString ms = QStringLiteral("-?\\d+ ms");

// The line of one measured pull with the label %1.
const QString measured =
    "Pelmlight measure: %1: switch call on the animation thread \\d+ ms; first frame after "
    "release \\d+ ms; longest gap between frames \\d+ ms \\(\\d+ frames\\); longest while "
    "the cord moves \\(first 0.9 s\\) \\d+ ms. Biggest gaps: (\\d+ ms starting " +
    ms + " after release(; )?){3}";

}  // namespace

// Checks the wording and order of the printed lines. A measured figure is matched by its form
// alone, so [\d.]+ takes 0.3 as well as 30. Where a figure is written out, such as 2 of 2 releases
// or a swing of 0.0 deg, the value itself is part of the test.
TEST(Switches, PullTestsPrintWhatTheLightDid) {
    // Two calls of arg fill this in, the pull's number first and then its travels: 1 and "0
    // sideways, 120 down" give "scripted pull 1 \(0 sideways, 120 down\)". Of the measured figures
    // only the overshoot may carry a minus sign, so a negative value in another one fails the
    // match.
    const QString stats =
        "Pelmlight scripted pull %1 \\(%2\\): least handle room [\\d.]+ pt, settle [\\d.]+ s, spring "
        "settle [\\d.]+ s, drop [\\d.]+ pt, overshoot -?[\\d.]+ pt, travel [\\d.]+ pt, swing [\\d.]+ "
        "deg, lean [\\d.]+ deg, lean overshoot [\\d.]+ deg, drop passes \\d+, cord swings \\d+, "
        "handle back [\\d.]+ s, pull [\\d.]+ pt, window \\d+x\\d+";
    // For the bulb only the idle flicker tells running from paused, as blinking is off in both
    // states. ON stands in capitals as printed, because the match minds case.
    const QString on = "blinking off, idle flicker ON", off = "blinking off, idle flicker off";
    // The charm adds a third part to its line, and only that part changes; its idle flicker is off
    // in both states.
    const QString swings = "blinking off, idle flicker off, chilli swing on a pull ON",
                  still = "blinking off, idle flicker off, chilli swing on a pull off";
    // The hover run prints its two opacity readings on the way and the program's own log only at
    // the end, through cat. That is why these patterns are appended after the opacity ones,
    // although the events came in between.
    QStringList hover;
    // One stay of three seconds is followed by three of 0.35 s with 0.35 s between them: 7.00 to
    // 7.35, 7.70 to 8.05 and 8.40 to 8.75. The planned moment must match, while the actual one may
    // differ.
    for (const char* step : {"enters at 2.00", "leaves at 5.00", "enters at 7.00", "leaves at 7.35",
                             "enters at 7.70", "leaves at 8.05", "enters at 8.40", "leaves at 8.75"})
        hover << QStringLiteral("Pelmlight hover test: pointer %1 s \\(actual [\\d.]+ s\\)").arg(step);
    // The script 0,120;5;-30,100,0.3,2.5 holds three pulls divided by semicolons. The second has a
    // single number, so it is refused but keeps its place, and the next is still numbered 3. The
    // pause runs differ by design: while saving power the bulb keeps its idle flicker, but the
    // fairy lights stop blinking and the charm stops swinging. With Always still on, only the
    // charm stops. With the bulb dark, the charm is the one that goes on.
    std::vector<SwitchRun> runs{
        {.name = "self-test",
         .arguments = {"--self-test-pulls", "3", "--switch-designs"},
         .expected =
             {"Pelmlight tassel: pulled [\\d.]+ pt, overshoot [\\d.]+ pt, crossings \\d+, still after "
              "[\\d.]+ s",
              "Pelmlight self-test: finished. \\d of 3 releases came fully to rest before the next pull; "
              "settle time min [\\d.]+ s, average [\\d.]+ s, max [\\d.]+ s"}},
        {.name = "self-test in Click mode, where a pull is a click",
         .script = withSettings("\"ClickMode\": true", "--self-test-pulls 2"),
         .expected =
             {"Pelmlight self-test: finished. 2 of 2 releases came fully to rest before the next pull; "
              "settle time min [\\d.]+ s, average [\\d.]+ s, max [\\d.]+ s"}},
        {.name = "self-test of no pulls",
         .arguments = {"--self-test-pulls", "0"},
         .expected = {"Pelmlight self-test: finished. no releases settled"}},
        {.name = "scripted pulls, one malformed",
         .arguments = {"--scripted-pulls", "0,120;5;-30,100,0.3,2.5", "--simulate-reduce-motion"},
         .expected = {"Pelmlight scripted pull 1 starts at 0.000 \\(uptime [\\d.]+\\)",
                      stats.arg(1).arg("0 sideways, 120 down"),
                      "Pelmlight scripted pull 2: malformed, needs a sideways and a down travel",
                      stats.arg(3).arg("-30 sideways, 100 down"), "Pelmlight scripted pulls: done"}},
        {.name = "a scripted pull under low power, where nothing swings",
         .arguments = {"--scripted-pulls", "0,120", "--simulate-low-power"},
         .expected = {"Pelmlight scripted pull 1 \\(0 sideways, 120 down\\): .*, swing 0\\.0 deg, .*, cord "
                      "swings 0, .*"}},
        {.name = "a script of separators only",
         .arguments = {"--scripted-pulls", ";,;"},
         .expected = {"Pelmlight scripted pulls: done"},
         .absent = {"scripted pull \\d"},
         .seconds = 15},
        {.name = "hover test, the window at full opacity while hovered and back at rest after",
         .script = "$PELM --test-hover > \"$FOLDER/out\" & " + waitFor("enters at 2.00") + "sleep 1; " +
                   opacity + waitFor("leaves at 5.00") + "sleep 1.2; " + opacity +
                   "wait; cat \"$FOLDER/out\"",
         // Full opacity is the property's value at its largest, or no property at all once the fade ends.
         .expected = QStringList{"_NET_WM_WINDOW_OPACITY(:  not found\\.|\\(CARDINAL\\) = 4294967295)",
                                 "_NET_WM_WINDOW_OPACITY\\(CARDINAL\\) = 3221225471"} +
                     hover},
        {.name = "pause test, the bulb",
         .arguments = {"--test-pause"},
         .expected = pauseLines(
             QStringList{on, off, on, off, on, off, on, off, on, on, on, off, on, on, on}.join('|'))},
        {.name = "pause test, fairy lights",
         .script = withSettings("\"Design\": \"01-fairy-lights\"", "--test-pause"),
         .expected =
             pauseLines("blinking ON, idle flicker off|blinking off, idle flicker off|blinking ON, idle "
                        "flicker off|blinking off, idle flicker off|blinking ON, idle flicker off|blinking "
                        "off, idle flicker off|blinking ON, idle flicker off|blinking off, idle flicker "
                        "off|blinking ON, idle flicker off|blinking off, idle flicker off|blinking ON, "
                        "idle flicker off|blinking off, idle flicker off|blinking ON, idle flicker "
                        "off|blinking ON, idle flicker off|blinking ON, idle flicker off")},
        {.name = "pause test, the charm",
         .script = withSettings("\"Design\": \"04-charm\"", "--test-pause"),
         .expected = pauseLines(QStringList{swings, still, swings, still, swings, still, swings, swings,
                                            swings, still, swings, still, swings, still, swings}
                                    .join('|'))},
    };
    // Ten runs at the default of six together make two rounds, so the hover run and the three
    // pause runs start only after the first six have been checked.
    runSideBySide(runs);
}

// No upper limit is set on a time: a slow machine passes as long as the lines have the right form
// and come before the run's seconds are over. What is fixed are the counts, the yes and no
// answers, and the zeros printed when nothing was measured.
TEST(Switches, TimingsPrintWhatTheyMeasured) {
    // The odd counts show the limits: -2 switches are taken as 0, and zero cycles print 0.0–0.0
    // ms. 9223372036854775807 cycles come out as 4611686018427387903, half of it rounded down, so
    // opens and closes together still fit a signed 64-bit number; --quit-at ends that run long
    // before its cycles would. Labels given to the measured pattern land inside a regular
    // expression, hence the escaped parentheses in the second pull's label, and the {3} there asks
    // for exactly three gaps.
    std::vector<SwitchRun> runs{
        {.name = "first two pulls",
         .arguments = {"--measure-first-pull"},
         .expected = {"Pelmlight measure: launched; first pull in 2 s",
                      measured.arg("first pull after launch"),
                      measured.arg("second pull \\(switches back\\)"), "Pelmlight measure: done"}},
        {.name = "design switches while pulling",
         .arguments = {"--measure-switches", "7"},
         .expected =
             {"Pelmlight measure: 7 switches while pulling in [\\d.]+ s; longest gap between frames \\d+ ms "
              "\\(\\d+ frames\\); each switch took [\\d.]+–[\\d.]+ ms; designs on screen after each "
              "switch: 1; swing after the last switch -?[\\d.]+ rad"}},
        {.name = "a negative count of switches",
         .arguments = {"--measure-switches", "-2"},
         .expected = {"Pelmlight measure: 0 switches while pulling in 0.0 s; .*each switch took 0.0–0.0 ms; "
                      "designs on screen after each switch: ; .*"},
         .seconds = 15},
        {.name = "loading, which ends the launch before the light is held",
         .arguments = {"--measure-load", "--lit"},
         .expected = {"Pelmlight load: Edison: [\\d.]+ ms", "Pelmlight load: Fairy lights: [\\d.]+ ms",
                      "Pelmlight load: Slot machine: [\\d.]+ ms"},
         .absent = {"Pelmlight event"},
         .seconds = 15},
        {.name = "idle flicker",
         .arguments = {"--measure-idle-flicker", "--log-flicker-steps", "--quit-at", "11"},
         .expected =
             {"Pelmlight measure: bulb lit on screen; idle flicker scheduled: true",
              "Pelmlight measure: idle flicker at [\\d.]+ s; planned steps \\(ms: brightness\\) 0: 100%(, "
              "\\d+: \\d+%)+",
              "Pelmlight measure: idle flicker on screen \\(ms: brightness, each change seen by the "
              "screen\\) \\d+: \\d+%(, \\d+: \\d+%)+"}},
        {.name = "panel cycles",
         .arguments = {"--measure-panel", "2"},
         .expected = {"Pelmlight measure: 2 panel open/close cycles, starting in 2 s",
                      "Pelmlight measure: gap \\d+ ms, " + ms + " after (start|open #[12]|close #[12])",
                      "Pelmlight measure: 2 opens and 2 closes; longest gap between animation frames \\d+ ms "
                      "\\(\\d+ frames\\); opening took [\\d.]+–[\\d.]+ ms, closing [\\d.]+–[\\d.]+ ms on the "
                      "animation thread",
                      "Pelmlight measure: done; quitting in 6 s"}},
        {.name = "no panel cycles",
         .arguments = {"--measure-panel", "0"},
         .expected =
             {"Pelmlight measure: 0 panel open/close cycles, starting in 2 s",
              "Pelmlight measure: 0 opens and 0 closes; longest gap between animation frames \\d+ ms "
              "\\(\\d+ frames\\); opening took 0.0–0.0 ms, closing 0.0–0.0 ms on the animation thread",
              "Pelmlight measure: done; quitting in 6 s"}},
        {.name = "more panel cycles than can be counted twice",
         .arguments = {"--measure-panel", "9223372036854775807", "--quit-at", "3"},
         .expected = {"Pelmlight measure: 4611686018427387903 panel open/close cycles, starting in 2 s"}},
        {.name = "cold pulls",
         .arguments = {"--measure-cold-pulls", "1"},
         .expected =
             {"Pelmlight measure: 1 cold pulls, first in 3 s",
              "Pelmlight measure: cold pull 1: System Events quit before the pull: yes",
              "Pelmlight switch: worked after \\d+ ms; System Events had to be started: yes; retries: 0",
              measured.arg("cold pull 1"), "Pelmlight measure: done"}},
        {.name = "no cold pulls",
         .arguments = {"--measure-cold-pulls", "0"},
         .expected = {"Pelmlight measure: 0 cold pulls, first in 3 s", "Pelmlight measure: done"},
         .seconds = 15},
        {.name = "a pull after idling",
         .arguments = {"--measure-after-idle", "3"},
         .expected = {"Pelmlight measure: idle for 3 s, then pull",
                      "Pelmlight measure: after idle, System Events still running: yes",
                      measured.arg("pull after idle"), measured.arg("pull back"), "Pelmlight measure: done"}},
    };
    // Eleven runs go in rounds of six and five. Those of one round share the machine, so the
    // milliseconds they print are no benchmark of the program alone.
    runSideBySide(runs);
}

// Only the presence and form of the counts is tested: memory or objects that grow from one line to
// the next do not fail it.
TEST(Switches, LaunchAndLongUseMeasuresPrintWhatTheyCounted) {
    // The label of the moment goes in for %1. The rest is the same before, during and after use,
    // so the lines can be compared figure by figure.
    const QString holdings = QStringLiteral(
        "Pelmlight holdings: %1: resident \\d+ kB, threads \\d+, descriptors \\d+, objects \\d+, timers "
        "\\d+");
    // The arguments 4 and 2 are pulls and design switches, so eight lines are due: before, four
    // after pulls, two after switches, and settled. The launch time needs ten digits before its
    // point, so a short count of seconds since the start would not match.
    const std::vector<SwitchRun> runs{
        {.name = "the launch's first frame",
         .arguments = {"--measure-launch"},
         .expected = {"Pelmlight measure: the light's first frame at \\d{10}\\.\\d{6} s"},
         .seconds = 20},
        {.name = "long use",
         .arguments = {"--measure-long-use", "4", "2"},
         .expected = {holdings.arg("before"), holdings.arg("after 1 pulls"), holdings.arg("after 2 pulls"),
                      holdings.arg("after 3 pulls"), holdings.arg("after 4 pulls"),
                      holdings.arg("after 1 design switches"), holdings.arg("after 2 design switches"),
                      holdings.arg("settled")},
         .seconds = 30},
    };
    // Both runs fit into one round and start together, but their limits of 20 and 30 s are counted
    // separately.
    runSideBySide(runs);
}
