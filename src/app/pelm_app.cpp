#include "app/pelm_app.h"

#include "designs/choices.h"
#include "onboarding/launch_switches.h"
#include "onboarding/updates.h"
#include "platform/arguments.h"
#include "platform/bundle.h"
#include "platform/main_thread.h"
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

void PelmApp::finishLaunching() {
    assertMainThread();
    const Arguments arguments(Arguments::process());
    registerSpaceGroteskFont(Bundle::main());
    registerCaveatFont(Bundle::main());
    refreshPrimaryScreenHeight();
    setCurrentSwingPreset(settings_.swing());

    Updates::shared().start();
    if (arguments.has(u"--reset-onboarding")) settings_.setActions(std::nullopt);
    testRun_ = isTestRun(arguments.list());
    checkBuild(arguments);
}

}  // namespace pelm
