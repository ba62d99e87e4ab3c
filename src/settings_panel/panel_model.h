#pragma once

// What the panel's frame and controller read and call of the settings model, gathered in one place so
// that the frame can be built, tested and drawn over any model that offers these values.

#include <QWidget>
#include <functional>
#include <optional>

#include "store/settings.h"
#include "ui/kit_context.h"
#include "ui/observable.h"

namespace pelm {

class Updates;

struct PanelModel {
    // The values belong to the model and outlive the panel.
    const Published<double>* menuScale = nullptr;
    Published<double>* shownScale = nullptr;
    Published<bool>* keyboardUsed = nullptr;
    Published<bool>* menuLeftOfBulb = nullptr;
    Published<MenuTab>* menuTab = nullptr;
    Published<std::optional<int>>* tourStep = nullptr;
    const Published<bool>* isMoved = nullptr;
    const Published<bool>* resetNote = nullptr;
    // What the tabs' what's-new arrows follow; nothing where there are none.
    const Observable* whatsNew = nullptr;
    // The update driver, for the card, the Help tile's dot and the panel's height.
    Updates* updates = nullptr;

    // Clamps into the menu scale range; with `save` also stores it.
    std::function<void(bool save, double value)> setMenuScale;
    // Everything read again before an opening.
    std::function<void()> reload;
    // An opening, after the reload: it counts for what's new and shows the tour's page.
    std::function<void()> opening = [] {};
    // The panel closed: what was seen counts as seen, a shortcut recording ends.
    std::function<void()> panelDidClose;
    std::function<void(MenuTab)> selectTab;
    // Moves the selection along the sidebar, stopping at either end.
    std::function<void(int offset)> stepTab;
    // Moves the light back to its default place.
    std::function<void()> resetPosition;
    // The tab holds something new; the tour points at it.
    std::function<bool(MenuTab)> tabHasNew = [](MenuTab) { return false; };
    std::function<bool(MenuTab)> tourPointsAtTab = [](MenuTab) { return false; };
    // The tour's strip takes room under the body.
    std::function<bool()> tourStripShown = [] { return false; };
    // The tour hid the panel for its pull step, or the panel opened again.
    std::function<void(bool)> setTourHidMenu = [](bool) {};
    // The page of a tab, made once with the panel.
    std::function<QWidget*(MenuTab, const KitContext&, QWidget* parent)> makePage;
    // The tour's strip, where there is one.
    std::function<QWidget*(const KitContext&, QWidget* parent)> makeTourStrip;

    // Filled by the controller.
    std::function<void()>* close = nullptr;
    std::function<void(bool)>* holdOpen = nullptr;
    std::function<void()>* onLayoutChange = nullptr;
    std::function<void()>* onMenuSizeChange = nullptr;
    std::function<void(bool ended)>* gripDragged = nullptr;

    KitContext kit() const { return KitContext(*shownScale, *keyboardUsed); }
};

// The panel's values owned in one place, for the frame's own tests and pictures.
class PanelModelValues {
  public:
    PanelModelValues();
    PanelModel& link() { return link_; }

    Published<double> menuScale{1.0};
    Published<double> shownScale{1.0};
    Published<bool> keyboardUsed{false};
    Published<bool> menuLeftOfBulb{true};
    Published<MenuTab> menuTab{MenuTab::pullAction};
    Published<std::optional<int>> tourStep;
    Published<bool> isMoved{false};
    Published<bool> resetNote{false};
    std::function<void()> close = [] {};
    std::function<void(bool)> holdOpen = [](bool) {};
    std::function<void()> onLayoutChange = [] {};
    std::function<void()> onMenuSizeChange = [] {};
    std::function<void(bool)> gripDragged = [](bool) {};

  private:
    PanelModel link_;
};

}  // namespace pelm
