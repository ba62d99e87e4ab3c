#include "app/pelm_app.h"

#include "designs/choices.h"
#include "onboarding/launch_switches.h"
#include "onboarding/updates.h"
#include "platform/arguments.h"
#include "platform/bundle.h"
#include "platform/main_thread.h"
#include "platform/system_log.h"
#include "ui/fonts.h"

namespace pelm {

PelmApp::PelmApp(UserDefaults& defaults) : settings_(defaults) {}

PelmApp::~PelmApp() = default;

bool PelmApp::isTestRun(const QStringList& arguments) {
    // The program's path comes first and never counts.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (isTestSwitch(arguments[i])) return true;
    }
    return false;
}

std::vector<Design> PelmApp::usableDesigns(const std::vector<Design>& designs) {
    std::vector<Design> usable;
    for (const auto& d : designs) {
        if (d.available && d.status == Design::Status::live) usable.push_back(d);
    }
    return usable;
}

std::optional<Design> PelmApp::startDesign(const std::vector<Design>& designs,
                                           const std::optional<QString>& saved) {
    if (!saved) return std::nullopt;
    for (const auto& d : designs) {
        if (d.id == *saved) return d;
    }
    return std::nullopt;
}

std::optional<Design> PelmApp::fallbackDesign(const std::vector<Design>& designs) {
    return startDesign(designs, QStringLiteral("02-bauble"));
}

const Design& PelmApp::chooseStartDesign(const std::vector<Design>& loaded,
                                         const std::optional<QString>& saved) {
    const auto usable = usableDesigns(loaded);
    std::optional<QString> id;
    if (auto d = startDesign(usable, saved))
        id = d->id;
    else if (auto fallback = fallbackDesign(usable))
        id = fallback->id;
    else if (!usable.empty())
        id = usable.front().id;
    for (const auto& d : loaded) {
        if (id && d.id == *id) return d;
    }
    return loaded.front();
}

bool PelmApp::finishLaunching() {
    assertMainThread();
    const Arguments arguments(Arguments::process());
    // 1. The bundle's fonts, before any window is made.
    registerSpaceGroteskFont(Bundle::main());
    registerCaveatFont(Bundle::main());
    refreshPrimaryScreenHeight();

    // 3. Every design; without a usable one the bundle is broken and the program stops.
    Design::List loaded = Design::loadAll();
    if (loaded.stop) {
        systemLog(*loaded.stop);
        return false;
    }
    designs_ = std::move(loaded.designs);
    // 4 and 5. The start design, with the user's choices applied.
    shownDesign_ = settings_.configured(chooseStartDesign(designs_, settings_.designID()));
    setCurrentSwingPreset(settings_.swing());

    // 12. The update driver.
    Updates::shared().start();
    // 17. Onboarding from the start again, and whether this is a test run.
    if (arguments.has(u"--reset-onboarding")) settings_.setActions(std::nullopt);
    testRun_ = isTestRun(arguments.list());
    // 20. A first install or an update, told by the build last run.
    checkBuild(arguments);
    return true;
}

}  // namespace pelm
