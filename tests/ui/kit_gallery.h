#pragma once

// Every control of the kit in one composition, as the pages use them, with a small model of published
// values behind it: for the tests that render it and for the contact sheet.

#include <QImage>
#include <QString>
#include <optional>

#include "designs/choices.h"
#include "ui/buttons.h"
#include "ui/kit_context.h"
#include "ui/observable.h"

class QWidget;

namespace pelm {

class KitContainer;

struct GalleryModel {
    Published<double> scale{1.0};
    Published<bool> keyboardUsed{false};
    Published<bool> showsDarkLight{false};
    Published<bool> reverse{true};
    Published<QString> shortcut{QStringLiteral("⌃⌥⌘⇧P")};
    Published<int> action{0};
    Published<std::optional<int>> coffeeMinutes{std::nullopt};
    Published<QString> website{QStringLiteral("pelmlight.example")};
    Published<QImage> lightWallpaper;
    Published<double> size{100};
    Published<GlowSize> glow{GlowSize::medium};
    Published<SwingPreset> swing{SwingPreset::natural};
    Published<CordStyle> cord{CordStyle::classic};
    Published<int> sound{0};
    Published<bool> alwaysStill{false};
    Published<bool> clickMode{true};
    Published<int> lookPart{0};
    Published<bool> tourOnSize{false};
    Published<bool> recording{true};
    int resets = 0;
    KitContext kit{scale, keyboardUsed};
};

// Builds the gallery under `parent` (a plain widget the caller owns), 528 points wide: the room a
// page has beside the panel's sidebar.
KitContainer* buildGallery(GalleryModel& model, QWidget* parent);

inline constexpr double galleryWidth = 528;

}  // namespace pelm
