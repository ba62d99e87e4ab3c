#include "settings_panel/pages/page_links.h"

#include "onboarding/whats_new.h"
#include "platform/user_defaults.h"
#include "platform/workspace.h"
#include "store/keys.h"
#include "store/web_addresses.h"

namespace pelm::pages {
namespace {

// The control each step of the tour points at, by step (1 to 5); the others point at a tab only.
std::optional<QString> tourControl(int step) {
    if (step == 4) return QStringLiteral("size");
    if (step == 5) return QStringLiteral("pullShortcut");
    return std::nullopt;
}

}  // namespace

Watch<bool> isNew(const SettingsModel& model, MenuTab tab, const QString& part) {
    return computed(
        [&model, tab, part] {
            const auto& unseen = model.whatsNewUnseen();
            if (unseen.empty()) return false;
            for (const auto& item : WhatsNew::allItems()) {
                if (item.tab == tab && item.part == part && unseen.count(item.id)) return true;
            }
            return false;
        },
        model.whatsNewUnseen);
}

Watch<bool> tourHighlights(const SettingsModel& model, const QString& id) {
    return computed(
        [&model, id] {
            const auto step = model.tourStep();
            return step && *step >= 1 && *step <= 5 && tourControl(*step) == id;
        },
        model.tourStep);
}

void selectTab(SettingsModel& model, MenuTab tab) {
    if (model.menuTab() == tab) return;
    model.markVisibleWhatsNewSeen();
    model.menuTab.set(tab);
    model.settings().setMenuTab(tab);
}

void showWhatsNewAgain(SettingsModel& model) {
    const auto items = WhatsNew::itemsForBuild(WhatsNew::currentBuild());
    WhatsNew::storeUnseen(model.settings(), items);
    std::set<QString> ids;
    for (const auto& item : items) ids.insert(item.id);
    model.whatsNewUnseen.set(std::move(ids));
    // This opening counts as the first of those after which the arrows go.
    model.settings().defaults().set(keys::WhatsNewOpens, Value(1));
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
