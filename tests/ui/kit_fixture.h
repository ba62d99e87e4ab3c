#pragma once

// A window for kit tests: the bundle's fonts and symbols, a ring layer, and the context's values.

#include <QApplication>
#include <QWidget>
#include <memory>

#include "platform/bundle.h"
#include "ui/fonts.h"
#include "ui/kit_context.h"
#include "ui/rings.h"
#include "ui/symbols.h"

namespace pelm {

struct KitWindow {
    Published<double> scale{1.0};
    Published<bool> keyboardUsed{false};
    KitContext kit{scale, keyboardUsed};
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();

    KitWindow() {
        const Bundle bundle(PELM_BUNDLE_DIR);
        registerSpaceGroteskFont(bundle);
        useSymbolsOf(bundle);
        window->resize(600, 400);
        watchKeyboardUse(window.get(), keyboardUsed);
    }
    // Shown and active, so that focus and keys reach it; the ring layer on top.
    void show() {
        RingLayer::install(window.get(), kit);
        window->show();
        window->activateWindow();
        QApplication::processEvents();
    }
};

}  // namespace pelm
