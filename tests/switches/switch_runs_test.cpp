// The harness's own switches and test notifications, each started on a private test desktop of its
// own, side by side: reports, timed events, the test notifications and the panel's self-tests.

#include <gtest/gtest.h>

#include "switch_runs.h"

namespace {

// A script line that stores these settings before the program starts.
QString settingsFile(const QString& json) {
    // Takes the whole JSON object, braces included, and ends in a semicolon so that the line
    // starting the program can follow directly. The file is written anew, so a setting left out
    // here is absent when the program starts. No single quote may stand in the JSON, as it would
    // close the shell's own.
    return "mkdir -p \"$XDG_CONFIG_HOME/pelmlight\"; echo '" + json +
           "' > \"$XDG_CONFIG_HOME/pelmlight/site.pelm.Pelmlight.json\"; ";
}

}  // namespace

// An exit status of 0 is asked for unless a run says otherwise, so the two runs that write below
// /proc/none, where no folder can be made, state 1. Some runs also check that one switch ends the
// launch before another is served: the welcome's pictures are asked for together with
// --report-settings, and the settings line must then be absent. In the same way the settings
// report must leave no panel line, although --show-panel is given.
TEST(Switches, ReportsAndRendersPrintAndEnd) {
    // Stored settings may be reported changed: an opacity of 0.745 as 75, a menu scale of 2 as
    // 115% and one of 0 as 98%, the tab cord as lookFeel and the unknown tab nowhere as
    // pullAction. Coffee is listed before music although the file has music first. A list holding
    // only fidget gives an empty one, while a forgotten list gives darkLight, so empty and missing
    // are two different cases. An @ is replaced by the run's folder only when it is a whole
    // argument; scripts use $FOLDER instead.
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
        {.name = "settings report of stored settings",
         .script = settingsFile("{\"RestingOpacity\": 0.745, \"MenuScale\": 2, \"MenuTab\": \"cord\", "
                                "\"Reverse\": false, \"PelmDoes\": [\"music\", \"coffee\"]}") +
                   "$PELM --report-settings",
         .expected = {"Pelmlight uses: .*; opacity 75; reverse false; .*; pull action \\[\"coffee\", "
                      "\"music\"\\]; menu "
                      "size 115%; menu tab lookFeel; .*"}},
        {.name = "settings report without a menu scale, nor a pull action",
         .script = settingsFile("{\"MenuScale\": 0, \"MenuTab\": \"nowhere\", \"PelmDoes\": [\"fidget\"]}") +
                   "$PELM --report-settings",
         .expected = {"Pelmlight uses: .*; pull action \\[\\]; menu size 98%; menu tab pullAction; .*"}},
        {.name = "the pull actions forgotten for onboarding",
         .script = settingsFile("{\"PelmDoes\": [\"music\"]}") + "$PELM --reset-onboarding --report-settings",
         .expected = {"Pelmlight uses: .*; pull action \\[\"darkLight\"\\]; .*"}},
        {.name = "pulse check",
         .arguments = {"--pulse-check"},
         .expected = {"Pelmlight pulse: [0-9a-z-]+ .*"}},
        {.name = "pane check",
         .arguments = {"--check-panes"},
         .expected =
             {"Pelmlight pane: Pull action, Dark & Light: needs \\d+ of 420 pt: fits",
              "Pelmlight pane: Look & Feel \\(Size\\), Edison: needs \\d+ of 420 pt: fits",
              "Pelmlight pane: Look & Feel \\(Size, with the screen note\\): needs \\d+ of 420 pt: fits",
              "Pelmlight pane: Help: needs \\d+ of 420 pt: fits",
              "Pelmlight pane: Sidebar: needs \\d+ of 420 pt: fits"},
         .absent = {"TOO TALL"}},
        {.name = "pane check with many designs",
         // A copy of the bundle with forty copies of one of its designs under other names: the Design page
         // scrolls, so it fits whatever their number.
         .script =
             "cp -r \"$(dirname \"$PELM\")\" \"$FOLDER/bundle\"; "
             "designs=\"$FOLDER/bundle/resources/Designs\"; "
             "for i in $(seq 40); do cp -r \"$designs/00-edison\" \"$designs/50-copy-$i\"; "
             "sed -i \"s/\\\"Edison\\\"/\\\"Edison $i\\\"/\" \"$designs/50-copy-$i/design.json\"; done; "
             "\"$FOLDER/bundle/pelmlight\" --check-panes",
         .expected = {"Pelmlight pane: Design: needs \\d+ of 420 pt: fits"},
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
        {.name = "the welcome's pictures",
         .arguments = {"--render-round20", "@", "--report-settings"},
         .files = {"welcome-four-choices-light\\.png", "welcome-four-choices-dark\\.png",
                   "coffee-icon-with-the-others-light\\.png", "coffee-icon-with-the-others-dark\\.png"},
         .absent = {"Pelmlight uses"}},
        {.name = "the welcome's pictures into a folder that cannot be made",
         .arguments = {"--render-round20", "/proc/none/welcome"},
         .exitCode = 1},
    });
}

// The moments are given on the command line, and the runs are judged by which lines appear and in
// what order, not by a clock. In several runs --quit-at is part of the check: it ends the program
// and cuts off whatever was due later. In a run that expects silence it has to come well after the
// moment under test, as 1.5 does after 0.5, or the missing line would prove nothing.
TEST(Switches, TimedEventsHappenAtTheirMoments) {
    // With --music-pulls 2,1 the pulls are numbered by their place in the list, not by time, so
    // pull 2 comes first, at 1 s. Its check three seconds later falls at 4 s, before the quit at
    // 4.5, while that of pull 1 would fall at 5 s and must be absent. Key 49 arrives as a space,
    // and xev reports both its press and its release, hence two strokes for one key. Code 70000
    // must not bring the typed line, and 300 gets a message of its own. The last kill $! ends xev,
    // the only program that script put in the background.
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
        {.name = "music events printed",
         .arguments = {"--log-music", "--set-action-at", "0", "music", "--music-pulls", "1", "--quit-at",
                       "2.5"},
         .expected = {"Pelmlight music test: pull 1", "Pelmlight music: t=\\d+\\.\\d\\d .*"}},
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
        {.name = "a key code that names no key",
         .arguments = {"--log-events", "--type-key-at", "0.5", "300", "--quit-at", "1.5"},
         .expected = {"Pelmlight event: t=.* test key 300 not typed: no such key here, or the display takes "
                      "no made-up keys"},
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

// The switches that shape onboarding: each is judged by the windows it brings and what the welcome answers.
TEST(Switches, OnboardingSwitchesBringTheWelcomeOrTheHint) {
    // Waits until the window of that title shows, then says so.
    const auto seen = [](const QString& title, const QString& line) {
        // The loop makes 300 tries 0.1 s apart, about 30 s, and also ends when they run out. The
        // search after it decides whether the line is printed, so a window that does not show
        // leaves the expected line missing. The ^ and $ keep a longer title that merely contains
        // this one from counting.
        return "for i in $(seq 300); do xdotool search --onlyvisible --name '^" + title +
               "$' > /dev/null && break; sleep 0.1; done; xdotool search --onlyvisible --name '^" + title +
               "$' > /dev/null && echo '" + line + "'; ";
    };
    // Waits until the window of that title has the keyboard, then says so: a key pressed sooner goes
    // elsewhere.
    const auto focused = [](const QString& title, const QString& line) {
        // A shell test on the focused window's exact name. If xdotool finds no such window, its
        // complaint is thrown away and the comparison with an empty name is false, which counts as
        // not yet.
        const QString has = "[ \"$(xdotool getwindowfocus getwindowname 2> /dev/null)\" = '" + title + "' ]";
        // Tried up to 300 times, then once more to decide about the line. The closing semicolon
        // lets the script go on either way, so after a timeout the Escape that follows is still
        // sent, and the missing line is what fails the run.
        return "for i in $(seq 300); do " + has + " && break; sleep 0.1; done; " + has + " && echo '" + line +
               "'; ";
    };
    // The welcome's answer once its window has the keyboard and Escape was pressed there.
    const QString escapeTheWelcome = focused("Pelmlight welcome", "welcome shown") + "xdotool key Escape; " +
                                     awaitLine("Pelmlight welcome: chose") + quit();
    // To be read after the program has ended, which holds where the script starts it in the
    // foreground. Without a match grep fails, and || true turns that into status 0, which the run
    // expects, so the printed text is the only sign. The optional space allows for both ways of
    // spacing the JSON.
    const QString tourPending =
        "grep -Eq '\"TourDone\": ?false' \"$XDG_CONFIG_HOME/pelmlight/site.pelm.Pelmlight.json\" "
        "&& echo 'tour pending' || true; ";
    // Both welcome runs end in the same answer, Dark / Light change, because Escape is pressed
    // without choosing, even where website was stored before. Runs begun with ready leave the
    // program in the background, and quit is what ends it. The last two runs are a pair: they
    // store the same settings, with the tour marked as done, and differ only in
    // --fake-first-install, so a TourDone that turns false can be put down to that switch.
    runSideBySide({
        {.name = "the welcome in a test run",
         .script = ready("--welcome") + escapeTheWelcome,
         .expected = {"welcome shown", "Pelmlight welcome: chose Dark / Light change"}},
        {.name = "the welcome after the pull actions were forgotten",
         .script = settingsFile("{\"PelmDoes\": [\"website\"], \"GuideShown\": true, \"LastRunBuild\": 21}") +
                   ready("--reset-onboarding") + escapeTheWelcome,
         .expected = {"welcome shown", "Pelmlight welcome: chose Dark / Light change"}},
        {.name = "the hint alone in a test run",
         .script = ready("--hint") + seen("Pelmlight hint", "hint shown") + quit(),
         .expected = {"hint shown"},
         .absent = {"Pelmlight welcome: .*"}},
        {.name = "a first install told by the switch",
         .script = settingsFile("{\"GuideShown\": true, \"LastRunBuild\": 21, \"TourDone\": true}") +
                   "$PELM --fake-first-install --quit-at 2; " + tourPending,
         .expected = {"tour pending"}},
        {.name = "no first install without the switch",
         .script = settingsFile("{\"GuideShown\": true, \"LastRunBuild\": 21, \"TourDone\": true}") +
                   "$PELM --quit-at 2; " + tourPending,
         .absent = {"tour pending"}},
    });
}

// Drives the panel from outside through posted notifications, or by the program's own test
// switches. A notification sent with postUntil is repeated until its answer is printed, so a pull
// may be posted more than once, and the patterns do not count them. One sent with post goes out
// once: update-install has no line to wait for here, and without --listen-test-pulls a log post
// must bring no report.
TEST(Switches, NotificationsAndPanelTestsDriveTheRealPanel) {
    // Used for the first two lines of the wallpaper run, where the saved original may be either;
    // the later lines name true or false outright. The picture's name may hold neither a space nor
    // a bar. The labels are put into a regular expression, so their parentheses come escaped.
    const QString picture =
        QStringLiteral("Pelmlight wallpaper test: %1: [^ |]+; saved original: (true|false)");
    // The file chooser run may stay up for 50 s, so its limit is raised from 40 to 60. Five clicks
    // give one open chooser, brought to front four times, and a sixth still leaves one. The image
    // put on the clipboard beforehand is compared byte by byte after the text edits, to show that
    // it was given back. The name night.png needs no folder because the process works in the run's
    // own. In the wallpaper run, clearing the light picture leaves the dark one up, and only
    // clearing both brings back the original.
    runSideBySide({
        {.name = "test notifications",
         .script = ready("--listen-test-pulls \"$FOLDER\" --set-action-at 0 fidget --quit-at 4") +
                   postUntil("pull", " pull ") + postUntil("log", "Pelmlight report") +
                   post("update-install") + "; wait",
         .expected = {"Pelmlight event: t=.* pull .*", "Pelmlight report: /.*\\.txt"},
         .files = {".*\\.txt"}},
        {.name = "no notifications without listening",
         .script = ready("--set-action-at 0 fidget --quit-at 2") + post("log") + "; wait",
         .absent = {"Pelmlight report"}},
        {.name = "editing keys, then the file chooser",
         .script =
             "xclip -selection clipboard -t image/png -i \"$FOLDER/copied.png\"; " +
             ready("--listen-test-pulls \"$FOLDER\" --quit-at 50") +
             postUntil("edit-keys", "Pelmlight edit keys: menu is key window") +
             awaitLine("Pelmlight edit keys: site put back") +
             "xclip -o -selection clipboard -t image/png | cmp - \"$FOLDER/copied.png\" && echo clipboard "
             "put back; " +
             postUntil("picker", "Pelmlight picker: ") + awaitLine("Pelmlight picker: done") + quit(),
         .expected =
             {"Pelmlight edit keys: menu is key window: true \\(keys go the keyboard's way\\)",
              "Pelmlight edit keys: Open Website after ⌘A ⌘V: pasted.example.org",
              "Pelmlight edit keys: clipboard after ⌘A ⌘C: pasted.example.org",
              "Pelmlight edit keys: Open Website after ⌘A ⌘X: \"\", clipboard: pasted.example.org",
              "Pelmlight edit keys: Open Website after ⌘Z: pasted.example.org",
              "Pelmlight edit keys: Open Website after ⇧⌘Z: \"\"", "Pelmlight edit keys: site put back: true",
              "clipboard put back",
              "Pelmlight picker: \\[small\\] 5 clicks on Choose: pickers open 1, repeats brought to front 4",
              // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one line of output, wrapped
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
              // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one line of output, wrapped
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
              // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one line of output, wrapped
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
