// A small tree with a piece of everything the art uses: a glow, off and on pictures with an additive hot
// layer, fairy-light holes in a mask with screen-blended glows, a ring, a chain of replicas, a reel window
// that clips its strip, and a piece swung in perspective. With PELM_LAYERS_DEMO set to a folder, its
// renders at 1x and 2x are written there as PNG files to look at.

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <numbers>

#include "platform/clock.h"
#include "platform/layers/gradient_layer.h"
#include "platform/layers/layer.h"
#include "platform/layers/picture_layer.h"
#include "platform/layers/renderer.h"
#include "platform/layers/replicator_layer.h"
#include "platform/layers/shape_layer.h"

using namespace pelm;

namespace {

QImage bulbPicture(QColor glass, QColor filament) {
    QImage image(240, 320, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(70, 70, 75));
    p.setPen(Qt::NoPen);
    p.drawRect(95, 0, 50, 70);  // the socket
    p.setBrush(glass);
    p.drawEllipse(QRectF(30, 60, 180, 220));
    p.setPen(QPen(filament, 6));
    p.drawLine(100, 150, 140, 150);
    return image;
}

QImage stripPicture() {
    QImage image(60, 300, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(245, 240, 225));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < 5; ++i) {
        p.setBrush(QColor::fromHsv(i * 60, 200, 220));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(30, 30 + i * 60), 20, 20);
    }
    return image;
}

std::shared_ptr<Layer> buildDemo() {
    auto root = std::make_shared<Layer>();
    root->setAnchorPoint({0, 0});
    root->setBounds(Rect::of(0, 0, 320, 200));
    root->setBackgroundColor(QColor(30, 34, 48));

    // The light: 120 x 160 points from pictures of 240 x 320 pixels, turned a little as when it swings.
    auto body = std::make_shared<Layer>();
    body->setBounds(Rect::of(0, 0, 120, 160));
    body->setAnchorPoint({0.5, 1});
    body->setPosition({80, 190});
    body->setAffineTransform(AffineTransform::rotation(0.12));
    root->addSublayer(body);

    auto glowLayer = std::make_shared<Layer>();
    glowLayer->setFrame(body->bounds());
    auto peak = std::make_shared<GradientLayer>();
    peak->setType(GradientType::Radial);
    peak->setColors({QColor(255, 220, 150, 220), QColor(255, 180, 90, 90), QColor(255, 160, 60, 0)});
    peak->setLocations({0, 0.45, 1});
    peak->setStartPoint({0.5, 0.5});
    peak->setEndPoint({1, 1});
    peak->setFrame(Rect::of(-40, -10, 200, 150));
    peak->setDrawsUpright(true);  // round enough to look the same turned
    peak->setOpacity(0.85);
    glowLayer->addSublayer(peak);
    body->addSublayer(glowLayer);

    auto off = std::make_shared<PictureLayer>();
    off->setFrame(body->bounds());
    off->setContents(bulbPicture(QColor(120, 120, 110), QColor(90, 80, 60)));
    body->addSublayer(off);

    auto onLayer = std::make_shared<Layer>();
    onLayer->setFrame(body->bounds());
    auto on = std::make_shared<PictureLayer>();
    on->setFrame(body->bounds());
    on->setContents(bulbPicture(QColor(255, 236, 180), QColor(255, 250, 235)));
    onLayer->addSublayer(on);
    auto hot = std::make_shared<PictureLayer>();
    hot->setFrame(body->bounds());
    QImage hotPicture(240, 320, QImage::Format_ARGB32_Premultiplied);
    hotPicture.fill(Qt::transparent);
    {
        QPainter p(&hotPicture);
        p.setRenderHint(QPainter::Antialiasing);
        QRadialGradient g(QPointF(120, 150), 60);
        g.setColorAt(0, QColor(255, 120, 20, 200));
        g.setColorAt(1, QColor(255, 120, 20, 0));
        p.fillRect(hotPicture.rect(), g);
    }
    hot->setContents(hotPicture);
    hot->setBlendMode(BlendMode::Plus);
    onLayer->addSublayer(hot);
    body->addSublayer(onLayer);

    // A ring below the light, as a shape layer in the body's space.
    auto ring = std::make_shared<ShapeLayer>();
    ring->setPosition({0, 0});
    QPainterPath path;
    path.moveTo(60, 18);
    path.lineTo(60, 10);
    path.addEllipse(QPointF(60, 4), 6, 6);
    ring->setPath(path);
    ring->setFillColor(Qt::transparent);
    ring->setStrokeColor(QColor(20, 20, 20));
    ring->setLineWidth(1.5);
    ring->setLineCap(LineCap::Round);
    body->addSublayer(ring);

    // Fairy lights: a string whose lit picture has soft holes where two of three bulbs are dark.
    auto dark = std::make_shared<PictureLayer>();
    auto lit = std::make_shared<PictureLayer>();
    QImage darkString(300, 80, QImage::Format_ARGB32_Premultiplied), litString = darkString;
    darkString.fill(Qt::transparent);
    litString.fill(Qt::transparent);
    const QColor bulbColours[] = {QColor(255, 80, 80), QColor(80, 255, 120), QColor(90, 150, 255)};
    for (int i = 0; i < 3; ++i) {
        for (QImage* picture : {&darkString, &litString}) {
            QPainter p(picture);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(QColor(40, 60, 40), 3));
            p.drawLine(0, 20, 300, 20);
            p.setPen(Qt::NoPen);
            p.setBrush(picture == &litString ? bulbColours[i] : bulbColours[i].darker(400));
            p.drawEllipse(QPointF(50 + i * 100, 45), 14, 20);
        }
    }
    const Rect stringFrame = Rect::of(165, 150, 150, 40);
    dark->setFrame(stringFrame);
    dark->setContents(darkString);
    lit->setFrame(stringFrame);
    lit->setContents(litString);
    auto mask = std::make_shared<Layer>();
    mask->setFrame(Rect::of(0, 0, 150, 40));
    auto maskPicture = std::make_shared<Layer>();
    maskPicture->setFrame(Rect::of(0, 0, 150, 40));
    maskPicture->setBackgroundColor(Qt::white);
    mask->addSublayer(maskPicture);
    // Holes are cut by drawing the picture with holes; here clear discs stand in, then patches refill.
    for (int i = 0; i < 3; ++i) {
        auto patch = std::make_shared<Layer>();
        patch->setFrame(Rect::of(25 + i * 50 - 12, 17.5 - 12, 24, 24));
        patch->setBackgroundColor(Qt::black);
        patch->setCornerRadius(12);
        patch->setOpacity(i == 1 ? 1 : 0);
        mask->addSublayer(patch);
    }
    QImage holes(150, 40, QImage::Format_ARGB32_Premultiplied);
    holes.fill(Qt::white);
    {
        QPainter p(&holes);
        p.setRenderHint(QPainter::Antialiasing);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(25 + i * 50, 40 - 17.5), 11, 11);
    }
    auto holesLayer = std::make_shared<PictureLayer>();
    holesLayer->setFrame(Rect::of(0, 0, 150, 40));
    holesLayer->setContents(holes);
    maskPicture->removeFromSuperlayer();
    mask->insertSublayer(holesLayer, 0);
    lit->setMask(mask);
    root->addSublayer(dark);
    root->addSublayer(lit);
    auto glow = std::make_shared<GradientLayer>();
    glow->setType(GradientType::Radial);
    const QColor c = bulbColours[1];
    glow->setColors({c, QColor(c.red(), c.green(), c.blue(), 115), QColor(c.red(), c.green(), c.blue(), 0)});
    glow->setLocations({0, 0.35, 1});
    glow->setStartPoint({0.5, 0.5});
    glow->setEndPoint({1, 1});
    glow->setFrame(Rect::of(stringFrame.minX() + 75 - 18, stringFrame.minY() + 17.5 - 18, 36, 36));
    glow->setBlendMode(BlendMode::Screen);
    root->addSublayer(glow);

    // A chain of tiles repeated upward, hanging a reel window that clips its strip.
    auto tile = std::make_shared<Layer>();
    tile->setFrame(Rect::of(0, 0, 6, 8));
    tile->setBackgroundColor(QColor(190, 190, 200));
    tile->setCornerRadius(3);
    auto chain = std::make_shared<ReplicatorLayer>();
    chain->setFrame(Rect::of(237, 100, 6, 10));
    chain->addSublayer(tile);
    chain->setInstanceCount(4);
    chain->setInstanceTransform(Transform3D::translation(0, 10));
    root->addSublayer(chain);
    auto window = std::make_shared<Layer>();
    window->setFrame(Rect::of(215, 40, 50, 60));
    window->setMasksToBounds(true);
    window->setBackgroundColor(QColor(20, 20, 20));
    auto strip = std::make_shared<PictureLayer>();
    strip->setAnchorPoint({0, 1});
    strip->setBounds(Rect::of(0, 0, 40, 200));
    strip->setPosition({5, 130});
    strip->setContents(stripPicture());
    window->addSublayer(strip);
    root->addSublayer(window);

    // A moving piece swung in 3-D: outer layer with perspective, the swing, the picture.
    auto outer = std::make_shared<Layer>();
    outer->setPosition({170, 100});
    outer->setSublayerTransform(Transform3D::perspective(400));
    auto swing = std::make_shared<Layer>();
    swing->setTransform(Transform3D::rotation(0.9, 0, 1, 0).rotated(0.3, 1, 0, 0));
    auto piece = std::make_shared<PictureLayer>();
    piece->setBounds(Rect::of(0, 0, 40, 60));
    piece->setPosition({0, -30});
    piece->setContents(stripPicture());
    swing->addSublayer(piece);
    outer->addSublayer(swing);
    root->addSublayer(outer);
    return root;
}

}  // namespace

TEST(LayerDemo, RendersATreeOfEverythingAtOneAndTwo) {
    ManualClock clock;
    ScopedClock scoped(clock);
    const auto root = buildDemo();
    const QString folder = qEnvironmentVariable("PELM_LAYERS_DEMO");
    for (const double scale : {1.0, 2.0}) {
        const QImage image = renderLayerTree(*root, {320, 200}, scale);
        auto pixel = [&](double x, double y) {
            return image.pixel(static_cast<int>(x * scale), static_cast<int>(y * scale));
        };
        EXPECT_GT(qRed(pixel(82, 75)), 200);       // the lit glass, warmed by the hot layer
        EXPECT_LT(qRed(pixel(190, 32.5)), 100);    // a dark fairy bulb, seen through its hole
        EXPECT_GT(qGreen(pixel(240, 32.5)), 200);  // the lit one, refilled by its patch
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            EXPECT_TRUE(image.save(QDir(folder).filePath(QString("layers-demo-%1x.png").arg(scale))));
        }
    }
}
