#include "app/pelm_app.h"
#include "harness/holdings.h"
#include "harness/switch_scan.h"
#include "platform/application.h"
#include "platform/arguments.h"
#include "platform/free_memory.h"
#include "platform/global_keys.h"
#include "platform/single_instance.h"
#include "platform/system_log.h"
#include "platform/user_defaults.h"

#include <string_view>

int main(int argc, char** argv) {
    using namespace pelm;
    // The command a desktop runs for the pull shortcut: it tells the running light and ends, starting no
    // light, window or test run of its own.
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) != "--press-pull-shortcut") continue;
        return sendPullShortcutPress(i + 1 < argc ? QString::fromLocal8Bit(argv[i + 1]) : QString()) ? 0 : 1;
    }
    limitAllocatorPools();
    if (auto problem = Application::displayProblem()) {
        systemLog(*problem);
        return 1;
    }
    harness::countObjectsIfAsked(argc, argv);
    Application application(argc, argv);
    const Arguments arguments(Arguments::process());
    // One ordinary instance per user and display; test runs may run beside it.
    if (!PelmApp::isTestRun(arguments.list()) && !claimSingleInstance()) {
        printLine("Pelmlight is already running.");
        return 0;
    }
    UserDefaults& defaults = UserDefaults::standard();
    application.beforeExit([&defaults] { defaults.synchronize(); });
    // Lives until the process ends; a quit does not tear it down under a worker that still uses it.
    auto* app = new PelmApp(defaults);
    application.run([app, &arguments, &application] {
        if (!app->finishLaunching()) return application.quit(1);
        harness::scanSwitches(*app, arguments);
    });
}
