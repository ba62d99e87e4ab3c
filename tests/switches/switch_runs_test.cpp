// The harness's own switches and test notifications, each started on a private test desktop of its
// own, side by side: reports, timed events, the test notifications and the panel's self-tests.

#include <gtest/gtest.h>

#include "switch_runs.h"

TEST(Switches, ReportsAndRendersPrintAndEnd) {
    runSideBySide({
        {.name = "design at launch, and a quit moment",
         .arguments = {"--print-design", "--quit-at", "1.5"},
         .expected = {"Pelmlight design at launch: [0-9a-z-]+"}},
        {.name = "settings report of a fresh install",
         .arguments = {"--report-settings", "--show-panel"},
         .expected =
             {"Pelmlight uses: design [0-9a-z-]+; size \\d+%; cord classic; glow (small|medium|large); "
              "sound (A|B|C|off); opacity \\d+; reverse (true|false); flicker (true|false); click mode "
              "false; "
              "swing natural; pull action \\[\"darkLight\"\\]; menu size \\d+%; menu tab pullAction; "
              "bulb window \\d+x\\d+"},
         .absent = {"^Pelmlight panel: "}},
        {.name = "pane check",
         .arguments = {"--check-panes"},
         .expected =
             {"Pelmlight pane: Pull action, Dark & Light: needs \\d+ of 420 pt: fits",
              "Pelmlight pane: Look & Feel \\(Size\\), Edison: needs \\d+ of 420 pt: fits",
              "Pelmlight pane: Look & Feel \\(Size, with the screen note\\): needs \\d+ of 420 pt: fits",
              "Pelmlight pane: Help: needs \\d+ of 420 pt: fits",
              "Pelmlight pane: Sidebar: needs \\d+ of 420 pt: fits"},
         .absent = {"TOO TALL"}},
        {.name = "the tray icon's window, during the panel measurement",
         .arguments = {"--measure-panel", "2", "--quit-at", "2"},
         .expected = {"Pelmlight measure: menu bar icon: frame \\(\\d+\\.\\d, \\d+\\.\\d, 22\\.0, 22\\.0\\), "
                      "visible: yes, "
                      "statusItem.isVisible: true"}},
        {.name = "reset test",
         .arguments = {"--test-reset"},
         .expected = {"Pelmlight reset test: note shown: true"}},
        {.name = "play/pause test",
         .arguments = {"--test-play-pause"},
         .expected = {"Pelmlight play/pause test: allowed to press keys: true",
                      "Pelmlight play/pause test: pressed"}},
        {.name = "panel shown, then with the guide open",
         .arguments = {"--show-panel", "--panel-height", "--panel-height-share", "0.5"},
         .expected = {"Pelmlight panel: menu .*",
                      "Pelmlight panel with the guide open: menu .*limit.*50%.*"}},
        {.name = "glow dump",
         .arguments = {"--dump-glows", "@", "--print-design"},
         .expected = {"Pelmlight design at launch: .*"},
         .files = {"00-edison-small-dark\\.png", "00-edison-large-light\\.png", ".*-medium-hot\\.png"}},
        {.name = "glow dump into a folder that cannot be made",
         .arguments = {"--dump-glows", "/proc/none/glows", "--report-settings"},
         .exitCode = 1,
         .absent = {"Pelmlight uses"}},
    });
}

TEST(Switches, TimedEventsHappenAtTheirMoments) {
    runSideBySide({
        {.name = "held dark, then one real pull",
         .arguments = {"--unlit", "--set-action-at", "0", "fidget", "--music-pulls", "2.5,x"},
         .expected = {"Pelmlight music test: pull 1",
                      "Pelmlight music test: 3 s after pull 1: bulb lit true"}},
        {.name = "held lit, and the quit moment before the check",
         .arguments = {"--lit", "--set-action-at", "0", "nothing", "--music-pulls", "2,1", "--quit-at",
                       "4.5"},
         .expected = {"Pelmlight music test: pull 2", "Pelmlight music test: pull 1",
                      "Pelmlight music test: 3 s after pull 2: bulb lit false"},
         .absent = {"3 s after pull 1"}},
        {.name = "timed events",
         .arguments = {"--log-events", "--press-key-at", "0.5,,y", "--wake-at", "0.6", "--type-key-at", "0.7",
                       "49", "--simulate-low-battery-at", "0.8", "--quit-at", "2"},
         .expected = {"Pelmlight event: t=.* test Play/Pause key pressed",
                      "Pelmlight event: t=.* system woke from sleep",
                      "Pelmlight event: t=.* test key 49 typed into the front app",
                      "Pelmlight event: t=.* test battery now pretends to be under 20% and not charging"}},
        {.name = "a typed key reaches the program in front",
         .script =
             "xev -event keyboard > \"$FOLDER/keys\" & sleep 1; $PELM --type-key-at 1.5 49 --quit-at 2.5; "
             "sleep 0.3; echo space strokes: $(grep -c 'keysym 0x20, space' \"$FOLDER/keys\"); kill $!",
         .expected = {"space strokes: 2"}},
        {.name = "key code out of range",
         .arguments = {"--log-events", "--type-key-at", "0.5", "70000", "--quit-at", "1.5"},
         .absent = {"typed into the front app"}},
        {.name = "pull log",
         .arguments = {"--save-report-at", "0.5", "@", "--save-report-at", "1", "/proc/none", "--quit-at",
                       "1.5"},
         .expected = {"Pelmlight report: /.*\\.txt"},
         .files = {".*\\.txt"}},
        {.name = "pull log into a folder that cannot be written",
         .arguments = {"--save-report-at", "0.5", "/proc/none", "--quit-at", "1.5"},
         .expected = {"Pelmlight report: NOT written"}},
    });
}

TEST(Switches, NotificationsAndPanelTestsDriveTheRealPanel) {
    const QString picture =
        QStringLiteral("Pelmlight wallpaper test: %1: [^ |]+; saved original: (true|false)");
    runSideBySide({
        {.name = "test notifications",
         .script = ready("--listen-test-pulls \"$FOLDER\" --set-action-at 0 fidget --quit-at 4") +
                   "for n in pull log update-install; do " + post("$n") + "; done; wait",
         .expected = {"Pelmlight event: t=.* pull .*", "Pelmlight report: /.*\\.txt"},
         .files = {".*\\.txt"}},
        {.name = "no notifications without listening",
         .script = ready("--set-action-at 0 fidget --quit-at 2") + post("log") + "; wait",
         .absent = {"Pelmlight report"}},
        {.name = "editing keys, then the file chooser",
         .script = "xclip -selection clipboard -t image/png -i \"$FOLDER/copied.png\"; " +
                   ready("--listen-test-pulls \"$FOLDER\" --quit-at 14") + post("edit-keys") +
                   "; sleep 0.3; " + post("picker") +
                   "; sleep 4; xclip -o -selection clipboard -t image/png | cmp - "
                   "\"$FOLDER/copied.png\" && echo clipboard put back; " +
                   post("picker") + "; wait",
         .expected =
             {"Pelmlight edit keys: menu is key window: true \\(keys go the keyboard's way\\)",
              "Pelmlight edit keys: Open Website after ⌘A ⌘V: pasted.example.org",
              "Pelmlight edit keys: clipboard after ⌘A ⌘C: pasted.example.org",
              "Pelmlight edit keys: Open Website after ⌘A ⌘X: \"\", clipboard: pasted.example.org",
              "Pelmlight edit keys: Open Website after ⌘Z: pasted.example.org",
              "Pelmlight edit keys: Open Website after ⇧⌘Z: \"\"", "Pelmlight edit keys: site put back: true",
              "clipboard put back",
              "Pelmlight picker: \\[small\\] 5 clicks on Choose: pickers open 1, repeats brought to front 4",
              "Pelmlight picker: \\[small\\] picker level \\d+ vs menu level \\d+: picker above menu true; "
              "picker has keyboard true; menu still shown true; held open true",
              "Pelmlight picker: \\[small\\] on-screen order \\(front first\\): picker #0, menu #\\d+: "
              "picker "
              "in front true",
              "Pelmlight picker: \\[small\\] 6th click while open: pickers open 1",
              "Pelmlight picker: \\[small\\] after Cancel: pickers open 0, .*held open false",
              "Pelmlight picker: \\[large\\] 6th click while open: pickers open 1",
              "Pelmlight picker: done; menu size, tab and pull action shown put back"},
         .files = {"picker-small\\.png", "picker-medium\\.png", "picker-large\\.png"},
         .pictures = {"copied.png"},
         .seconds = 60},
        {.name = "wallpaper chooser test",
         .arguments = {"--test-picker", "night.png"},
         .expected =
             {"Pelmlight picker test: menu opened",
              "Pelmlight picker test: before: menu shown yes, menu has keyboard yes, held open no, picker "
              "shown no, frame \\d+,\\d+ \\d+x\\d+",
              "Pelmlight picker test: \\+ Light picker open: .*held open yes, picker shown yes.*",
              "Pelmlight picker test: after a pretend click outside: .*picker shown yes.*",
              "Pelmlight picker test: light slot before cancel has a picture: false",
              "Pelmlight picker test: after Cancel: .*picker shown no.*, light slot has a picture: false",
              "Pelmlight picker test: \\+ Dark picker open: .*picker shown yes.*",
              "Pelmlight picker test: after choosing night.png: .*, dark slot shows: dark-.*\\.png",
              "Pelmlight picker test: PAUSE for screenshot",
              "Pelmlight picker test: download icon tapped: note shown true, .*",
              "Pelmlight picker test: after losing focus \\(click elsewhere\\): menu shown no, .*"},
         .pictures = {"night.png"}},
        {.name = "wallpaper test",
         .script = "$PELM --test-wallpaper \"$FOLDER/day.png\" \"$FOLDER/night.png\"",
         .expected =
             {picture.arg("before \\(1 screen\\(s\\)\\)"),
              picture.arg("picked both \\(nothing changes yet\\)"),
              "Pelmlight wallpaper test: this screen, switched to dark: dark-.*\\.png; saved original: true",
              "Pelmlight wallpaper test: this screen, switched to light: light-.*\\.png; saved original: "
              "true",
              "Pelmlight wallpaper test: all screens, switched to dark: dark-.*\\.png; saved original: true",
              "Pelmlight wallpaper test: light cleared, switched to light \\(dark one stays\\): "
              "dark-.*\\.png; "
              "saved original: true",
              "Pelmlight wallpaper test: both cleared \\(restores yours\\): adwaita.*; saved original: "
              "false"},
         .pictures = {"day.png", "night.png"}},
    });
}

namespace {

// A script line that starts the program with these settings saved, as a JSON object's members.
QString withSettings(const QString& members, const QString& switches) {
    return "mkdir -p \"$XDG_CONFIG_HOME/pelmlight\" && echo '{" + members +
           "}' > \"$XDG_CONFIG_HOME/pelmlight/site.pelm.Pelmlight.json\" && $PELM " + switches;
}

// A script line that waits until the program's output holds `text`.
QString waitFor(const QString& text) {
    return "until grep -q '" + text + "' \"$FOLDER/out\"; do sleep 0.05; done; ";
}

// The light window's opacity as the display has it: 4294967295 is full, 3221225471 the resting 0.75.
const QString opacity =
    "xprop -id $(xdotool search --name '^Pelmlight light$' | head -1) _NET_WM_WINDOW_OPACITY; ";

QStringList pauseLines(const QString& states) {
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
    QStringList lines{"Pelmlight pause test: real power state now: Low Power Mode off, battery under 20% no"};
    const QStringList each = states.split(u'|');
    for (qsizetype i = 0; i < each.size(); ++i)
        lines << "Pelmlight pause test: " + QString(labels[i]) + ": " + each[i];
    return lines << "Pelmlight pause test: done";
}

}  // namespace

TEST(Switches, PullTestsAndTimingsPrintWhatTheySaw) {
    const QString ms = QStringLiteral("-?\\d+ ms");
    const QString measured =
        "Pelmlight measure: %1: switch call on the animation thread \\d+ ms; first frame after "
        "release \\d+ ms; longest gap between frames \\d+ ms \\(\\d+ frames\\); longest while "
        "the cord moves \\(first 0.9 s\\) \\d+ ms. Biggest gaps: (\\d+ ms starting " +
        ms + " after release(; )?){3}";
    const QString stats =
        "Pelmlight scripted pull %1 \\(%2\\): least handle room [\\d.]+ pt, settle [\\d.]+ s, spring "
        "settle [\\d.]+ s, drop [\\d.]+ pt, overshoot -?[\\d.]+ pt, travel [\\d.]+ pt, swing [\\d.]+ "
        "deg, lean [\\d.]+ deg, lean overshoot [\\d.]+ deg, drop passes \\d+, cord swings \\d+, "
        "handle back [\\d.]+ s, pull [\\d.]+ pt, window \\d+x\\d+";
    const QString on = "blinking off, idle flicker ON", off = "blinking off, idle flicker off";
    const QString swings = "blinking off, idle flicker off, chilli swing on a pull ON",
                  still = "blinking off, idle flicker off, chilli swing on a pull off";
    QStringList hover;
    for (const char* step : {"enters at 2.00", "leaves at 5.00", "enters at 7.00", "leaves at 7.35",
                             "enters at 7.70", "leaves at 8.05", "enters at 8.40", "leaves at 8.75"})
        hover << QStringLiteral("Pelmlight hover test: pointer %1 s \\(actual [\\d.]+ s\\)").arg(step);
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
        {.name = "scripted pulls, one malformed",
         .arguments = {"--scripted-pulls", "0,120;5;-30,100,0.3,2.5", "--simulate-reduce-motion"},
         .expected = {"Pelmlight scripted pull 1 starts at 0.000 \\(uptime [\\d.]+\\)",
                      stats.arg(1).arg("0 sideways, 120 down"),
                      "Pelmlight scripted pull 2: malformed, needs a sideways and a down travel",
                      stats.arg(3).arg("-30 sideways, 100 down"), "Pelmlight scripted pulls: done"}},
        {.name = "a script of separators only",
         .arguments = {"--scripted-pulls", ";,;"},
         .expected = {"Pelmlight scripted pulls: done"},
         .absent = {"scripted pull \\d"},
         .seconds = 15},
        {.name = "hover test, the window at full opacity while hovered and back at rest after",
         .script = "$PELM --test-hover > \"$FOLDER/out\" & " + waitFor("enters at 2.00") + "sleep 1; " +
                   opacity + waitFor("leaves at 5.00") + "sleep 1.2; " + opacity +
                   "wait; cat \"$FOLDER/out\"",
         .expected = QStringList{"_NET_WM_WINDOW_OPACITY\\(CARDINAL\\) = 4294967295",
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
    runSideBySide(runs);
}
