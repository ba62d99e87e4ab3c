/*
 * Turns the picture switches into calls of their render functions. A row whose switch gives no
 * folder or file returns Then::readOn and does nothing else. Some rows render on the spot, quit
 * and return Then::stop; the others queue the render through later and return Then::readOn, so the
 * scan goes on before the picture is made. Queued steps take the app by reference and their paths
 * by value, because they run after the row has returned.
 */
#include "harness/picture_rows.h"

#include "app/pelm_app.h"
#include "harness/bulb_rounds.h"
#include "harness/glow_renders.h"
#include "harness/menu_tour.h"
#include "harness/panel_renders.h"
#include "harness/runner_tools.h"
#include "harness/switch_table.h"
#include "light/bulb_panel.h"
#include "light/pull_controller.h"
#include "platform/floating_window.h"
#include "platform/system_log.h"
#include "settings_panel/welcome_view.h"

namespace pelm::harness {
namespace {

// A render of every design that shows them one by one with saving on: the user's choice is stored back.
Then keepingDesignChoice(Scan& scan, QStringView name, int (*render)(PullController&, const QString&)) {
    const auto folder = scan.path(name);
    PullController* pull = scan.app().pull();
    if (!folder || !pull) return Then::readOn;
    int status = 0;
    // The lambda writes into a local of this function, so it may run only during this call.
    // Quitting waits until keepingSavedDesign has returned, so its work around the render is over
    // before the program starts to end.
    keepingSavedDesign(scan.app(), [&] { status = render(*pull, *folder); });
    quit(status);
    return Then::stop;
}

}  // namespace

Then renderDesignPreviewsRow(Scan& scan) {
    return keepingDesignChoice(scan, u"--render-design-previews", renderDesignPreviews);
}

Then renderBulbChecksRow(Scan& scan) {
    return keepingDesignChoice(scan, u"--render-bulb-checks", renderBulbChecks);
}

Then renderGlowSheetRow(Scan& scan) {
    const auto path = scan.path(u"--render-glow-sheet");
    if (!path) return Then::readOn;
    const QString name = scan.optionalValue(u"--render-glow-sheet", 2).value_or(QStringLiteral("glow"));
    later(1.0, [&app = scan.app(), path = *path, name] { quit(renderGlowSheet(*app.pull(), path, name)); });
    return Then::readOn;
}

Then glowEdgesRow(Scan& scan) {
    const auto path = scan.path(u"--glow-edges");
    if (!path) return Then::readOn;
    later(1.0, [&app = scan.app(), path = *path] { quit(checkGlowEdges(*app.pull(), path)); });
    return Then::readOn;
}

Then renderRound19Row(Scan& scan) {
    const auto folder = scan.path(u"--render-round19");
    if (!folder) return Then::readOn;
    later(1.0, [&app = scan.app(), folder = *folder] { renderGlowAndLeanRound(*app.pull(), folder); });
    return Then::readOn;
}

Then renderRound18Row(Scan& scan) {
    const auto folder = scan.path(u"--render-round18");
    if (!folder) return Then::readOn;
    later(1.0, [&app = scan.app(), folder = *folder] { renderEdisonRound(*app.pull(), folder); });
    return Then::readOn;
}

Then renderMenuIconsRow(Scan& scan) {
    const auto folder = scan.path(u"--render-menu-icons");
    if (!folder) return Then::readOn;
    quit(renderMenuBarIcons(*folder));
    return Then::stop;
}

Then renderMenuRow(Scan& scan) {
    const auto folder = scan.path(u"--render-menu");
    if (!folder) return Then::readOn;
    later(1.0, [&app = scan.app(), folder = *folder] {
        // The model is looked up when the step fires, not when the row is read; if there is none
        // by then, no picture is made and the status is 1.
        quit(app.settingsModel() ? renderMenu(*app.settingsModel(), folder) : 1);
    });
    return Then::readOn;
}

Then menuTourRow(Scan& scan) {
    const auto folder = scan.path(u"--menu-tour");
    if (!folder) return Then::readOn;
    later(2.0, [&app = scan.app(), folder = *folder] {
        if (!app.settingsController() || !app.settingsModel()) return;
        runMenuTour(
            *app.settingsController(), *app.settingsModel(), folder, [] { quit(); },
            app.panel()->window().frame());
    });
    return Then::readOn;
}

Then renderRound20Row(Scan& scan) {
    const auto folder = scan.path(u"--render-round20");
    if (!folder) return Then::readOn;
    // The returned list holds the paths that could not be written: each gets a log line, and one
    // entry is enough for status 1.
    const QStringList missed = WelcomeView::renderRound20(*folder);
    for (const QString& path : missed) systemLog(QStringLiteral("Pelmlight: could not write ") + path);
    quit(missed.isEmpty() ? 0 : 1);
    return Then::stop;
}

}  // namespace pelm::harness
