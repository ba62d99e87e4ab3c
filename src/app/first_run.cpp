#include <algorithm>

#include "app/pelm_app.h"
#include "onboarding/whats_new.h"
#include "platform/arguments.h"
#include "platform/system_log.h"
#include "platform/user_defaults.h"
#include "store/event_log.h"
#include "store/keys.h"

namespace pelm {

void PelmApp::checkBuild(const Arguments& arguments) {
    UserDefaults& defaults = settings_.defaults();
    const bool guideShown = defaults.boolValue(keys::GuideShown);
    const auto stored = settings_.lastRunBuild();
    const bool firstInstall = (!guideShown && !stored) || arguments.has(u"--fake-first-install");
    const std::int64_t last = guideShown ? stored.value_or(0) : 0;
    const std::int64_t current = WhatsNew::currentBuild();

    if (last < current && guideShown && !firstInstall) {
        WhatsNew::storeUnseen(settings_, WhatsNew::itemsBetween(last, current));
        EventLog::shared().add(
            QStringLiteral("system"),
            QStringLiteral("updated from build %1 to %2: New update note").arg(last).arg(current));
        QStringList unseen = settings_.whatsNewUnseen();
        std::sort(unseen.begin(), unseen.end());
        for (QString& id : unseen) id = QLatin1Char('"') + id + QLatin1Char('"');
        printLine(QStringLiteral("Pelmlight: updated from build %1 to %2; arrows at [%3]")
                      .arg(last)
                      .arg(current)
                      .arg(unseen.join(QStringLiteral(", "))));
        showUpdateNoteSoon();
    }
    defaults.set(keys::LastRunBuild, Value(std::max<std::int64_t>(stored.value_or(0), current)));
    if (firstInstall) {
        defaults.set(keys::TourDone, Value(false));
        tourPending_ = true;
    }
}

}  // namespace pelm
