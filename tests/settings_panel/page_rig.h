#pragma once

// A page of the settings panel in a window of its own, over a model with a fresh settings store, the
// shipped designs and a stand-in for the desktop's keys; no light, as when the panel's light is gone.

#include <QAbstractButton>
#include <QApplication>
#include <QTemporaryDir>
#include <memory>

#include "onboarding/updates.h"
#include "platform/bundle.h"
#include "platform/user_defaults.h"
#include "settings_panel/pages/pages.h"
#include "settings_panel/settings_model.h"
#include "system/fakes.h"
#include "system/hot_key.h"
#include "ui/fonts.h"
#include "ui/kit_container.h"
#include "ui/rings.h"
#include "ui/symbols.h"

namespace pagerig {

inline std::vector<pelm::Design> shippedDesigns() {
    static const auto list =
        pelm::Design::loadAll(pelm::Bundle(PELM_BUNDLE_DIR).resourcePath(QStringLiteral("Designs")));
    return list.designs;
}

struct PageRig {
    QTemporaryDir folder;
    pelm::UserDefaults defaults{folder.path(), QStringLiteral("site.pelm.Pelmlight")};
    pelm::Settings settings{defaults};
    fakes::GlobalKeys keys;
    pelm::HotKey hotKey{keys};
    pelm::SettingsModel model{settings, shippedDesigns(), &hotKey};
    pelm::Updates updates{defaults, {}, [](pelm::UpdaterDriver&, QStringList) { return nullptr; }};
    // The update driver the Help page shows; one without an updater unless a test gives another.
    pelm::Updates* shownUpdates = &updates;
    pelm::KitContext kit{model.shownScale, model.keyboardUsed};
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    pelm::KitContainer* page = nullptr;

    PageRig() {
        const pelm::Bundle bundle(PELM_BUNDLE_DIR);
        pelm::registerSpaceGroteskFont(bundle);
        pelm::useSymbolsOf(bundle);
        model.reload();
    }

    // Builds the page of `tab` at `scale`, as wide as the panel lays a page out, and shows it.
    pelm::KitContainer* show(pelm::MenuTab tab, double scale = 1) {
        model.shownScale.set(scale);
        page = pelm::layout::build(pelm::pages::page(tab, {model, *shownUpdates}), kit, window.get());
        pelm::RingLayer::install(window.get(), kit);
        fit();
        window->show();
        QApplication::processEvents();
        return page;
    }
    // The page at its own height for its width.
    void fit() {
        const int width = int(std::lround(pelm::pages::pageWidth * model.shownScale()));
        const int height =
            page->hasHeightForWidth() ? page->heightForWidth(width) : page->sizeHint().height();
        window->resize(width, height);
        page->resize(width, height);
        QApplication::processEvents();
    }
    // The height the page needs at its width, in points.
    double neededHeight() const {
        const int width = int(std::lround(pelm::pages::pageWidth * model.shownScale()));
        const int height =
            page->hasHeightForWidth() ? page->heightForWidth(width) : page->minimumSizeHint().height();
        return height / model.shownScale();
    }

    // The control a screen reader hears by `name` (a button without a name of its own goes by its title).
    template <class W>
    W* named(const QString& name) const {
        for (auto* widget : page->findChildren<W*>()) {
            if (widget->accessibleName() == name) return widget;
            if constexpr (std::is_base_of_v<QAbstractButton, W>) {
                if (widget->accessibleName().isEmpty() && widget->text() == name) return widget;
            }
        }
        return nullptr;
    }
};

}  // namespace pagerig
