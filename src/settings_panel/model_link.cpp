#include "settings_panel/model_link.h"

#include "light/pull_controller.h"
#include "onboarding/whats_new.h"
#include "platform/user_defaults.h"
#include "settings_panel/pages/pages.h"
#include "settings_panel/settings_model.h"
#include "store/keys.h"

namespace pelm {

PanelModel panelModelOf(SettingsModel& model, Updates& updates) {
    PanelModel link;
    link.menuScale = &model.menuScale();
    link.shownScale = &model.shownScale;
    link.keyboardUsed = &model.keyboardUsed;
    link.menuLeftOfBulb = &model.menuLeftOfBulb;
    link.menuTab = &model.menuTab;
    link.tourStep = &model.tourStep;
    link.isMoved = &model.isMoved();
    link.resetNote = &model.resetNote;
    link.updates = &updates;
    link.setMenuScale = [&model](bool save, double value) { model.setMenuScale(save, value); };
    link.reload = [&model] {
        model.reload();
        model.loadThumbnails();
    };
    link.panelDidClose = [&model] { model.panelDidClose(); };
    link.selectTab = [&model](MenuTab tab) {
        model.menuTab.set(tab);
        model.settings().setMenuTab(tab);
    };
    link.resetPosition = [&model] {
        // Without the stored offset the light's place is the default one.
        if (PullController* pull = model.pull()) {
            model.settings().defaults().remove(keys::CordOffsetFromRight);
            pull->placeNow();
        }
        model.setIsMoved(false);
    };
    link.tabHasNew = [&model](MenuTab tab) {
        if (model.tourStep.value()) return false;
        const auto& unseen = model.whatsNewUnseen.value();
        for (const auto& item : WhatsNew::allItems()) {
            if (item.tab == tab && unseen.contains(item.id)) return true;
        }
        return false;
    };
    link.setTourHidMenu = [&model](bool hid) { model.tourHidMenu = hid; };
    link.makePage = [&model, &updates](MenuTab tab, const KitContext& kit, QWidget* parent) {
        return pages::buildPage(tab, pages::PageHost{model, updates}, kit, parent);
    };
    link.close = &model.close;
    link.holdOpen = &model.holdOpen;
    link.onLayoutChange = &model.onLayoutChange;
    link.onMenuSizeChange = &model.onMenuSizeChange;
    link.gripDragged = &model.gripDragged;
    return link;
}

}  // namespace pelm
