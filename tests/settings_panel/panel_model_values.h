#pragma once

// A small model for the panel's frame alone, for its tests and pictures: the panel's own values, tabs that
// step along the sidebar and stop at its ends, blank pages, no tour, and a count of the closings.

#include <QWidget>
#include <algorithm>
#include <iterator>

#include "settings_panel/panel_model.h"

namespace pelm {

class PanelModelValues final : public PanelModel {
  public:
    // The update driver the frame shows; none unless a test gives one.
    Updates* shownUpdates = nullptr;
    int closes = 0;
    void setMoved(bool moved) { isMoved_.set(moved); }

    Updates* updates() const override { return shownUpdates; }
    // The tests give scales within the range.
    void setMenuScale(bool, double value) override {
        if (menuScale_.set(value)) onMenuSizeChange();
    }
    void reloadForPanel() override {}
    void panelOpened() override {}
    void panelDidClose() override { ++closes; }
    void selectTab(MenuTab tab) override { menuTab.set(tab); }
    void stepTab(int offset) override {
        const auto& order = menuTabOrder();
        const auto at = std::find(order.begin(), order.end(), menuTab.value()) - order.begin();
        menuTab.set(order[std::size_t(std::clamp<std::ptrdiff_t>(at + offset, 0, std::ssize(order) - 1))]);
    }
    void resetPosition() override { isMoved_.set(false); }
    bool tabHasNew(MenuTab) const override { return false; }
    bool tourPointsAtTab(MenuTab) const override { return false; }
    bool tourStripShown() const override { return false; }
    void setTourHidMenu(bool) override {}
    QWidget* makePage(MenuTab, const KitContext&, QWidget* parent) override { return new QWidget(parent); }
    QWidget* makeTourStrip(const KitContext&, QWidget* parent) override { return new QWidget(parent); }
};

}  // namespace pelm
