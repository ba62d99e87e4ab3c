// What a frame costs. The measurement is not a test of its own (timings vary from machine to machine);
// run it with --gtest_also_run_disabled_tests --gtest_filter='*LayerCost*'.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPainter>
#include <QRadialGradient>
#include <cstdio>

#include "platform/clock.h"
#include "platform/layers/layer.h"
#include "platform/layers/picture_layer.h"
#include "platform/layers/renderer.h"

using namespace pelm;

namespace {

// Twice the size in pixels of the 300 x 220 frame it is shown in. At the body's scale of 0.66 that
// frame is 198 pixels wide at 1x and 396 at 2x, so the picture is shrunk either way.
QImage glowPicture() {
    QImage image(600, 440, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    QRadialGradient g(QPointF(300, 220), 300);
    g.setColorAt(0, QColor(255, 220, 150, 230));
    g.setColorAt(1, QColor(255, 160, 60, 0));
    p.fillRect(image.rect(), g);
    return image;
}

// Microseconds per frame of a tree drawn `frames` times into one window-sized image.
double microsecondsPerFrame(const Layer& root, Size size, double scale, int frames) {
    QImage target(static_cast<int>(size.width * scale), static_cast<int>(size.height * scale),
                  QImage::Format_ARGB32_Premultiplied);
    // Must be set before the painter is made: from then on the painter works in points, and the
    // same tree and sizes serve both scales.
    target.setDevicePixelRatio(scale);
    QPainter painter(&target);
    QElapsedTimer timer;
    for (int i = 0; i < 5; ++i) paintLayerTree(painter, root, size.height, 0);  // warm the caches
    timer.start();
    for (int i = 0; i < frames; ++i) {
        // Source mode overwrites the last frame with clear pixels; in SourceOver, filling with
        // transparent would change nothing and frames would pile up. The clearing is inside the
        // timed loop, so it is part of each figure.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRectF(0, 0, size.width, size.height), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        paintLayerTree(painter, root, size.height, 0);
    }
    // Nanoseconds to microseconds, then shared among the frames.
    return static_cast<double>(timer.nsecsElapsed()) / 1000.0 / frames;
}

}  // namespace

TEST(LayerCost, DISABLED_GlowDrawnUprightAgainstTurned) {
    ManualClock clock;
    ScopedClock scoped(clock);
    auto root = std::make_shared<Layer>();
    root->setAnchorPoint({0, 0});
    root->setBounds(Rect::of(0, 0, 260, 220));
    auto body = std::make_shared<Layer>();
    body->setBounds(Rect::of(0, 0, 200, 200));
    body->setAnchorPoint({0.5, 1});
    body->setPosition({130, 210});
    body->setAffineTransform(AffineTransform::rotation(0.1).scaled(0.66, 0.66));  // a swing, at art scale
    root->addSublayer(body);
    auto glow = std::make_shared<PictureLayer>();
    glow->setFrame(Rect::of(-50, 10, 300, 220));
    glow->setContents(glowPicture());
    body->addSublayer(glow);
    for (const double scale : {1.0, 2.0}) {
        glow->setDrawsUpright(false);
        const double turned = microsecondsPerFrame(*root, {260, 220}, scale, 300);
        glow->setDrawsUpright(true);
        const double upright = microsecondsPerFrame(*root, {260, 220}, scale, 300);
        // The glow still draws upright here, so only the body's turn differs from the measurement
        // before.
        body->setAffineTransform(AffineTransform::scale(0.66, 0.66));
        const double atRest = microsecondsPerFrame(*root, {260, 220}, scale, 300);
        // Turns the body again, since the next scale begins with the turned measurement.
        body->setAffineTransform(AffineTransform::rotation(0.1).scaled(0.66, 0.66));
        // A percentage below 100 means that drawing upright took less time than drawing turned.
        std::printf("glow at %.0fx: turned %.0f us, upright %.0f us (%.0f%%), unturned body %.0f us\n", scale,
                    turned, upright, 100 * upright / turned, atRest);
    }
}
