/*
 * Connects notification names to handlers that run the same pull, update, panel test and report
 * code as the rest of the program. The scan calls `listenForTestNotifications` once; the handlers
 * run later, so they carry what they need in their captures.
 */
#include "harness/test_listening.h"

#include <QPointer>

#include "app/pelm_app.h"
#include "harness/panel_self_tests.h"
#include "harness/switch_table.h"
#include "harness/timed_events.h"
#include "light/bulb_panel.h"
#include "light/pull_controller.h"
#include "onboarding/updates.h"
#include "platform/floating_window.h"
#include "platform/system_log.h"
#include "platform/test_notifications.h"

namespace pelm::harness {

Then listenForTestNotifications(Scan& scan) {
    // The folder for the pull log and the pictures, unless the next argument is another switch.
    const std::optional<QString> folder =
        scan.optionalValue(u"--listen-test-pulls") ? scan.path(u"--listen-test-pulls") : std::nullopt;
    // Becomes null once the application object is destroyed, so a late notification finds nothing
    // to act on.
    const QPointer<PelmApp> app(&scan.app());
    // Reads the frame when a test starts, not now, so a light moved since launch is found where it
    // is. It uses `app` unchecked: call it only after testing `app`, as both handlers do.
    auto lightFrame = [app] { return app->panel()->window().frame(); };
    // Both panel tests hold this one object, so they share its state across notifications.
    const auto panelTest = std::make_shared<PanelTestTurn>();
    const std::pair<QString, std::function<void()>> notifications[] = {
        {QStringLiteral("site.pelm.test.pull"),
         [app] {
             if (app) app->pull()->performPullAction(false);
         }},
        // The same install as the update card's button, with the same check of the download's signature.
        {QStringLiteral("site.pelm.test.update-install"), [] { Updates::shared().install(); }},
        {QStringLiteral("site.pelm.test.edit-keys"),
         [app, lightFrame, panelTest] {
             if (app) runEditKeysTest(*app, lightFrame(), panelTest);
         }},
        {QStringLiteral("site.pelm.test.picker"),
         [app, folder, lightFrame, panelTest] {
             if (app) runPickerTest(*app, folder, lightFrame(), panelTest);
         }},
        {QStringLiteral("site.pelm.test.log"),
         [app, folder] {
             if (app) return saveReport(*app, folder);
             printLine("Pelmlight report: NOT written");
         }},
    };
    for (const auto& [name, handler] : notifications) {
        // The first failure ends the loop, so the log gets one line instead of five, and the scan
        // still goes on.
        if (!observeTestNotification(name, handler)) {
            systemLog("Pelmlight: no session bus of this user's to hear test notifications on");
            break;
        }
    }
    return Then::readOn;
}

}  // namespace pelm::harness
