#pragma once

// What the panel's frame (its controller, the body with the sidebar, the resize grip) reads and calls of
// its model: the panel's own published state, the few operations the frame starts, the pages it shows,
// and the requests the model makes of the frame. The settings model implements it; the frame's own tests
// give it a small model of their own.

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <set>

#include "store/settings.h"
#include "ui/kit_context.h"
#include "ui/observable.h"

namespace pelm {

class Updates;

class PanelModel {
  public:
    virtual ~PanelModel() = default;

    // ---- The panel's own state ----
    // The scale the user chose, within the bounds the settings table gives it; `setMenuScale` changes it.
    const Published<double>& menuScale() const { return menuScale_; }
    // The scale the panel is shown at; the panel's controller computes it.
    Published<double> shownScale{1.0};
    // Keyboard navigation was used since the panel opened, so focus rings show.
    Published<bool> keyboardUsed{false};
    // The panel opened left of the light.
    Published<bool> menuLeftOfBulb{true};
    Published<MenuTab> menuTab{MenuTab::pullAction};
    // Guided-tour step 1 to 5, 6 for the closing card; nothing without a tour.
    Published<std::optional<int>> tourStep;
    // The light hangs away from its default place.
    const Published<bool>& isMoved() const { return isMoved_; }
    // True while the "Back to default" note shows.
    Published<bool> resetNote{false};
    // The ids of the what's-new items whose arrows still show; the tabs' arrows follow them.
    Published<std::set<QString>> whatsNewUnseen;

    KitContext kit() const { return KitContext(shownScale, keyboardUsed); }

    // ---- The panel's controller sets these while it lives; they do nothing without one ----
    // Resize the panel after `menuScale` changed.
    std::function<void()> onMenuSizeChange = [] {};
    // Close the panel.
    std::function<void()> close = [] {};
    // True while a window of the model (a file picker) is up, false when it ends.
    std::function<void(bool)> holdOpen = [](bool) {};
    // The panel's content changed its height or layout.
    std::function<void()> onLayoutChange = [] {};

    // ---- What the frame asks of the model ----
    // The update driver, for the card, the Help tile's dot and the panel's height; nothing where there is
    // none.
    virtual Updates* updates() const = 0;
    // Clamps into the scale's bounds; with `save` also stores it.
    virtual void setMenuScale(bool save, double value) = 0;
    // Everything read again, when the controller starts and before each opening.
    virtual void reloadForPanel() = 0;
    // An opening, after the reload: it counts for what's new and shows the tour's page.
    virtual void panelOpened() = 0;
    // The panel closed: what was seen counts as seen, a shortcut recording ends.
    virtual void panelDidClose() = 0;
    virtual void selectTab(MenuTab tab) = 0;
    // Moves the selection along the sidebar, stopping at either end.
    virtual void stepTab(int offset) = 0;
    // Moves the light back to its default place.
    virtual void resetPosition() = 0;
    // The tab holds something new; the tour points at it.
    virtual bool tabHasNew(MenuTab tab) const = 0;
    virtual bool tourPointsAtTab(MenuTab tab) const = 0;
    // The tour's strip takes room under the body.
    virtual bool tourStripShown() const = 0;
    // The tour hid the panel for its pull step, or the panel opened again.
    virtual void setTourHidMenu(bool hid) = 0;
    // The page of a tab, made once with the panel.
    virtual QWidget* makePage(MenuTab tab, const KitContext& kit, QWidget* parent) = 0;
    // The tour's strip.
    virtual QWidget* makeTourStrip(const KitContext& kit, QWidget* parent) = 0;

  protected:
    Published<double> menuScale_{1.0};
    Published<bool> isMoved_{false};
};

}  // namespace pelm
