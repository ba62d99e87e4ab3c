#include "harness/picture_rows.h"

#include "app/pelm_app.h"
#include "harness/bulb_rounds.h"
#include "harness/glow_renders.h"
#include "harness/menu_tour.h"
#include "harness/panel_renders.h"
#include "harness/switch_table.h"
#include "light/bulb_panel.h"
#include "light/pull_controller.h"
#include "platform/application.h"
#include "platform/floating_window.h"

namespace pelm::harness {
namespace {

void quitWith(int status) {
    if (auto* application = Application::instance()) application->quit(status);
}

// A render of every design that shows them one by one with saving on: the user's choice is stored back.
Then keepingDesignChoice(Scan& scan, QStringView name, int (*render)(PullController&, const QString&)) {
    const auto folder = scan.path(name);
    PullController* pull = scan.app().pull();
    if (!folder || !pull) return Then::readOn;
    int status = 0;
    keepingSavedDesign(scan.app(), [&] { status = render(*pull, *folder); });
    quitWith(status);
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
    scan.after(1.0,
               [path = *path, name](PelmApp& app) { quitWith(renderGlowSheet(*app.pull(), path, name)); });
    return Then::readOn;
}

Then glowEdgesRow(Scan& scan) {
    const auto path = scan.path(u"--glow-edges");
    if (!path) return Then::readOn;
    scan.after(1.0, [path = *path](PelmApp& app) { quitWith(checkGlowEdges(*app.pull(), path)); });
    return Then::readOn;
}

Then renderRound19Row(Scan& scan) {
    const auto folder = scan.path(u"--render-round19");
    if (!folder) return Then::readOn;
    scan.after(1.0, [folder = *folder](PelmApp& app) { renderGlowAndLeanRound(*app.pull(), folder); });
    return Then::readOn;
}

Then renderRound18Row(Scan& scan) {
    const auto folder = scan.path(u"--render-round18");
    if (!folder) return Then::readOn;
    scan.after(1.0, [folder = *folder](PelmApp& app) { renderEdisonRound(*app.pull(), folder); });
    return Then::readOn;
}

Then renderMenuIconsRow(Scan& scan) {
    const auto folder = scan.path(u"--render-menu-icons");
    if (!folder) return Then::readOn;
    quitWith(renderMenuBarIcons(*folder));
    return Then::stop;
}

Then renderMenuRow(Scan& scan) {
    const auto folder = scan.path(u"--render-menu");
    if (!folder) return Then::readOn;
    scan.after(1.0, [folder = *folder](PelmApp& app) {
        quitWith(app.settingsModel() ? renderMenu(*app.settingsModel(), folder) : 1);
    });
    return Then::readOn;
}

Then menuTourRow(Scan& scan) {
    const auto folder = scan.path(u"--menu-tour");
    if (!folder) return Then::readOn;
    scan.after(2.0, [folder = *folder](PelmApp& app) {
        if (!app.settingsController() || !app.settingsModel()) return;
        runMenuTour(*app.settingsController(), *app.settingsModel(), folder, quitApp,
                    app.panel()->window().frame());
    });
    return Then::readOn;
}

}  // namespace pelm::harness
