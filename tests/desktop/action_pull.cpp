/*
 * Drives the real program from outside: its settings are written before it starts, and its pulls
 * and notes are then followed through its output and the screen.
 */
#include "action_pull.h"

#include "desktop_tools.h"

void ActionPull::startWith(const QByteArray& settings, const QStringList& arguments) {
    program.writeFile(program.settingsPath(), settings);
    start(arguments);
}

void ActionPull::pullAndSettle(int rest) {
    // Read before the pull, so that earlier pulls don't satisfy the wait.
    const int before = pulls();
    pullThatCounts();
    ASSERT_TRUE(desktop::waitUntil([&] { return pulls() == before + 1; }, 3000))
        << program.output().toStdString();
    desktop::settle(rest);
}

bool ActionPull::noteShows(const QString& text) {
    const auto onScreen = [] {
        return !desktop::run("xdotool", {"search", "--onlyvisible", "--name", "^Pelmlight note$"})
                    .trimmed()
                    .isEmpty();
    };
    return program.waitForOutput("note shown under the bulb: \"" + text + "\"", 4000) &&
           desktop::waitUntil(onScreen, 2000);
}
