/*
 * Turns two questions to the model into watched values that rows can bind, and guards the way out
 * to the browser. Both watches keep a reference to the model, so it must outlive them.
 */
#include "settings_panel/pages/page_links.h"

#include "platform/workspace.h"
#include "store/web_addresses.h"

namespace pelm::pages {

Watch<bool> isNew(const SettingsModel& model, MenuTab tab, const QString& part) {
    return computed([&model, tab, part] { return model.isNew(tab, part); }, model.whatsNewUnseen);
}

Watch<bool> tourHighlights(const SettingsModel& model, const QString& control) {
    return computed([&model, control] { return model.tourHighlightsControl(control); }, model.tourStep);
}

bool isOpenableWebAddress(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return (scheme == QLatin1String("https") || scheme == QLatin1String("http")) && !url.host().isEmpty();
}

void openMakerSite() {
    const QUrl& url = web::makerSiteURL();
    if (!isOpenableWebAddress(url)) return;
    Workspace::shared().openDefault(url.toString(), [](const std::optional<QString>&) {});
}

}  // namespace pelm::pages
