#include "app/pelm_app.h"

#include "designs/choices.h"
#include "platform/arguments.h"
#include "platform/bundle.h"
#include "platform/main_thread.h"
#include "ui/fonts.h"

namespace pelm {

PelmApp::PelmApp(UserDefaults& defaults) : settings_(defaults) {}

PelmApp::~PelmApp() = default;

bool PelmApp::isTestRun(const QStringList& arguments) {
    static const QStringList notTests{QStringLiteral("--reset-onboarding"),
                                      QStringLiteral("--appearance"),
                                      QStringLiteral("--welcome"),
                                      QStringLiteral("--log-music"),
                                      QStringLiteral("--fake-first-install"),
                                      QStringLiteral("--fake-update-from")};
    // The program's path comes first and never counts.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a.startsWith(QStringLiteral("--")) && !notTests.contains(a)) return true;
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

    if (arguments.has(u"--reset-onboarding")) settings_.setActions(std::nullopt);
    testRun_ = isTestRun(arguments.list());
}

}  // namespace pelm
