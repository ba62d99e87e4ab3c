/*
 * Fills a PanelModel with addresses of the settings model's own members and with closures that
 * call its methods, so the panel frame reads and drives the one model through the link. Nothing of
 * the model is copied here: both the model and the updates object must outlive the link and every
 * copy of its closures.
 */
#include "settings_panel/model_link.h"

#include "light/pull_controller.h"
#include "platform/user_defaults.h"
#include "settings_panel/pages/pages.h"
#include "settings_panel/settings_model.h"
#include "settings_panel/tour_strip.h"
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
    link.whatsNew = &model.whatsNewUnseen;
    // The news is refreshed first; then, if a tour step is set, the tab it belongs to is brought
    // up, whichever tab was chosen before.
    link.opening = [&model] {
        model.refreshWhatsNew();
        if (model.tourStep()) model.showTourStepTab();
    };
    link.selectTab = [&model](MenuTab tab) { model.selectTab(tab); };
    link.stepTab = [&model](int offset) { model.stepTab(offset); };
    link.resetPosition = [&model] {
        // Without the stored offset the light's place is the default one.
        if (PullController* pull = model.pull()) {
            model.settings().defaults().remove(keys::CordOffsetFromRight);
            pull->placeNow();
        }
        // Runs with or without a pull controller, so the moved mark is cleared either way.
        model.setIsMoved(false);
    };
    link.tabHasNew = [&model](MenuTab tab) { return model.tabHasNew(tab); };
    link.tourPointsAtTab = [&model](MenuTab tab) { return model.tourPointsAtTab(tab); };
    link.tourStripShown = [&model] { return model.tourStripShown(); };
    link.setTourHidMenu = [&model](bool hid) { model.tourHidMenu = hid; };
    link.makeTourStrip = [&model](const KitContext& kit, QWidget* parent) {
        return makeTourStrip(model, kit, parent);
    };
    // The host is a temporary that carries the two references, so a page's closures must hold on
    // to the model or the updates object, not to the host.
    link.makePage = [&model, &updates](MenuTab tab, const KitContext& kit, QWidget* parent) {
        return pages::buildPage(tab, pages::PageHost{model, updates}, kit, parent);
    };
    // These are addresses of the model's members, so a value assigned to one of them later is seen
    // through the link too, with no need to build it again.
    link.close = &model.close;
    link.holdOpen = &model.holdOpen;
    link.onLayoutChange = &model.onLayoutChange;
    link.onMenuSizeChange = &model.onMenuSizeChange;
    link.gripDragged = &model.gripDragged;
    return link;
}

}  // namespace pelm
