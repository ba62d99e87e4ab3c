#pragma once

// Renders an art as the light's view would show it: the body scaled to its art scale inside a margin for
// the glow, with the handle hung at its top; written to $PELM_ART_PICTURES as PNG when that is set.

#include <QDir>
#include <QImage>

#include "designs/image_art.h"
#include "platform/layers/renderer.h"

namespace artfixture {

struct Scene {
    std::shared_ptr<pelm::Layer> root = std::make_shared<pelm::Layer>();
    pelm::Size size;
};

inline Scene sceneOf(const pelm::ImageArt& art, bool darkBackground, double margin = 40) {
    const pelm::Design& design = art.design();
    const double scale = design.artScale;
    Scene scene;
    scene.size = {design.artSize.width * scale + 2 * margin, design.artSize.height * scale + 2 * margin + 20};
    scene.root->setAnchorPoint({0, 0});
    scene.root->setBounds(pelm::Rect::of(0, 0, scene.size.width, scene.size.height));
    scene.root->setBackgroundColor(darkBackground ? QColor(28, 32, 46) : QColor(236, 236, 240));
    const auto& body = art.body();
    body->setAnchorPoint({0, 0});
    body->setPosition({margin, margin + 20});
    body->setAffineTransform(pelm::AffineTransform::scale(scale, scale));
    scene.root->addSublayer(body);
    if (art.handle() && design.handleTop) {
        art.handle()->setPosition(
            {margin + design.handleTop->x * scale, margin + 20 + design.handleTop->y * scale});
        scene.root->addSublayer(art.handle());
    }
    return scene;
}

inline QImage render(const Scene& scene, double pixelsPerPoint) {
    return pelm::renderLayerTree(*scene.root, scene.size, pixelsPerPoint);
}

// Keeps the picture for a person to look at, when asked to.
inline void keep(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("PELM_ART_PICTURES");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"), "PNG");
}

inline void keepBoth(const Scene& scene, const QString& name) {
    keep(render(scene, 1), name + QStringLiteral("@1x"));
    keep(render(scene, 2), name + QStringLiteral("@2x"));
}

}  // namespace artfixture
