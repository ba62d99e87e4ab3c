// The model's tab selection, the guided tour and the what's-new marks.

#include <algorithm>

#include "platform/user_defaults.h"
#include "settings_panel/settings_model.h"
#include "settings_panel/tour.h"
#include "store/event_log.h"
#include "store/keys.h"

namespace pelm {

namespace {

constexpr double reopenSeconds = 1;
// The arrows show at the first five openings after the list was set and go at the sixth.
constexpr std::int64_t lastOpeningWithMarks = 5;

void logTour(const QString& text) {
    EventLog::shared().add(QStringLiteral("tour"), text);
}

}  // namespace

// ---- Tabs ----

void SettingsModel::selectTab(MenuTab tab) {
    if (menuTab() == tab) return;
    markVisibleWhatsNewSeen();
    menuTab.set(tab);
    settings_.setMenuTab(tab);
}

void SettingsModel::stepTab(int offset) {
    const auto& order = menuTabOrder();
    const auto found = std::find(order.begin(), order.end(), menuTab());
    const int at = found == order.end() ? 0 : int(found - order.begin());
    const int next = std::clamp(at + offset, 0, int(order.size()) - 1);
    selectTab(order[std::size_t(next)]);
}

// ---- The guided tour ----

void SettingsModel::startTour() {
    setPullActionShowsDarkLight(false);
    tourStep.set(1);
    showTourStepTab();
    tourStripShown_ = true;
    onLayoutChange();
    logTour(QStringLiteral("tour started"));
}

void SettingsModel::showTourStepTab() {
    const tour::Step* step = tour::step(tourStep());
    if (!step || !step->tab) return;
    // While the tour runs nothing counts as seen, so these page changes use up no arrows.
    if (*step->tab == MenuTab::pullAction) setPullActionShowsDarkLight(false);
    if (*step->tab == MenuTab::lookFeel) setLookPart(LookPart::size);
    selectTab(*step->tab);
}

void SettingsModel::nextTourStep() {
    const auto step = tourStep();
    if (!step) return;
    if (*step >= tour::closingCard) return endTour(TourEnd::finished);
    tourStep.set(*step + 1);
    showTourStepTab();
    if (*step + 1 == tour::pullStep) onPullStep();
}

void SettingsModel::endTour(TourEnd how) {
    const auto step = tourStep();
    if (!step) return;
    tourHidMenu = false;
    settings_.defaults().set(keys::TourDone, Value(true));
    tourStep.set(std::nullopt);
    tourStripShown_ = false;
    onLayoutChange();
    logTour(how == TourEnd::skipped ? QStringLiteral("tour skipped at step %1").arg(*step)
                                    : QStringLiteral("tour finished"));
}

void SettingsModel::tourLightPulled() {
    if (tourStep() != tour::pullStep) return;
    tourStep.set(tour::pullStep + 1);
    showTourStepTab();
    if (tourHidMenu) {
        tourHidMenu = false;
        afterSeconds(reopenSeconds, [this] { reopenMenu(); });
        return;
    }
    logTour(QStringLiteral("pulled on Pull it with the menu closed by you: not reopened"));
}

void SettingsModel::skipTourPullStep() {
    if (tourStep() != tour::pullStep) return;
    tourStep.set(tour::pullStep + 1);
    showTourStepTab();
    logTour(QStringLiteral("Pull it skipped"));
}

bool SettingsModel::tourPointsAtTab(MenuTab tab) const {
    const tour::Step* step = tour::step(tourStep());
    return step && step->tab == tab;
}

bool SettingsModel::tourHighlightsControl(const QString& control) const {
    const tour::Step* step = tour::step(tourStep());
    return step && step->control == control;
}

// ---- What's new ----

void SettingsModel::setWhatsNewItems(const std::vector<WhatsNew::Item>& items) {
    QStringList ids;
    std::set<QString> unseen;
    for (const WhatsNew::Item& item : items) {
        ids.push_back(item.id);
        unseen.insert(item.id);
    }
    settings_.setWhatsNewUnseen(ids);
    settings_.defaults().set(keys::WhatsNewOpens, Value(0));
    whatsNewUnseen.publish(std::move(unseen));
}

void SettingsModel::refreshWhatsNew() {
    const QStringList stored = settings_.whatsNewUnseen();
    std::set<QString> ids(stored.begin(), stored.end());
    if (!ids.empty()) {
        UserDefaults& defaults = settings_.defaults();
        defaults.set(keys::WhatsNewOpens, Value(defaults.integerValue(keys::WhatsNewOpens) + 1));
        if (defaults.integerValue(keys::WhatsNewOpens) > lastOpeningWithMarks) {
            settings_.setWhatsNewUnseen({});
            ids.clear();
        }
    }
    if (ids != whatsNewUnseen()) whatsNewUnseen.set(std::move(ids));
}

void SettingsModel::showWhatsNewAgain() {
    setWhatsNewItems(WhatsNew::itemsForBuild(WhatsNew::currentBuild()));
    settings_.defaults().set(keys::WhatsNewOpens, Value(1));
}

bool SettingsModel::isNew(MenuTab tab, const QString& part) const {
    const auto& unseen = whatsNewUnseen();
    if (unseen.empty()) return false;
    const auto items = WhatsNew::allItems();
    return std::any_of(items.begin(), items.end(), [&](const WhatsNew::Item& item) {
        return item.tab == tab && item.part == part && unseen.contains(item.id);
    });
}

bool SettingsModel::tabHasNew(MenuTab tab) const {
    const auto& unseen = whatsNewUnseen();
    if (unseen.empty()) return false;
    const auto items = WhatsNew::allItems();
    return std::any_of(items.begin(), items.end(), [&](const WhatsNew::Item& item) {
        return item.tab == tab && unseen.contains(item.id);
    });
}

}  // namespace pelm
