// Rendered pixels of small trees, at device pixel ratios 1 and 2.

#include <gtest/gtest.h>

#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "platform/clock.h"
#include "platform/layers/gradient_layer.h"
#include "platform/layers/layer.h"
#include "platform/layers/layer_host.h"
#include "platform/layers/picture_layer.h"
#include "platform/layers/renderer.h"
#include "platform/layers/replicator_layer.h"
#include "platform/layers/shape_layer.h"

using namespace pelm;

namespace {

// Premultiplied components, as stored.
struct Pixel {
    int r, g, b, a;
};

std::ostream& operator<<(std::ostream& out, const Pixel& p) {
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

// The pixel at (x, y) points from the top-left, read at the image's scale.
Pixel at(const QImage& image, double x, double y) {
    const double scale = image.devicePixelRatio();
    const int px = static_cast<int>(std::floor(x * scale)), py = static_cast<int>(std::floor(y * scale));
    const QRgb v = reinterpret_cast<const QRgb*>(image.constScanLine(py))[px];
    return {qRed(v), qGreen(v), qBlue(v), qAlpha(v)};
}

::testing::AssertionResult near(Pixel actual, Pixel expected, int tolerance = 2) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << actual << " is not within " << tolerance << " of " << expected;
}

std::shared_ptr<Layer> square(Rect frame, QColor color) {
    auto layer = std::make_shared<Layer>();
    layer->setFrame(frame);
    layer->setBackgroundColor(color);
    return layer;
}

// A root of `size` points, as a host would have it.
std::shared_ptr<Layer> rootOf(Size size) {
    auto root = std::make_shared<Layer>();
    root->setAnchorPoint({0, 0});
    root->setBounds(Rect{{0, 0}, size});
    return root;
}

class RenderTest : public ::testing::TestWithParam<double> {
  protected:
    double scale() const { return GetParam(); }
    QImage render(const Layer& root, Size size) const { return renderLayerTree(root, size, scale(), 0); }

    ManualClock clock;
    ScopedClock scoped{clock};
};

const Pixel kClear{0, 0, 0, 0};

}  // namespace

INSTANTIATE_TEST_SUITE_P(AtPixelRatios, RenderTest, ::testing::Values(1.0, 2.0),
                         [](const auto& test) { return test.param == 1.0 ? "One" : "Two"; });

TEST_P(RenderTest, YCountsUpwardFromTheBottomLeft) {
    auto root = rootOf({20, 20});
    root->addSublayer(square(Rect::of(0, 0, 5, 5), Qt::red));
    const QImage image = render(*root, {20, 20});
    EXPECT_EQ(image.size(), QSize(20, 20) * scale());
    EXPECT_TRUE(near(at(image, 2, 17), {255, 0, 0, 255}));  // 3 points above the bottom edge
    EXPECT_TRUE(near(at(image, 2, 2), kClear));
    EXPECT_TRUE(near(at(image, 4.5, 15.5), {255, 0, 0, 255}));  // edges land on whole pixels: crisp
    EXPECT_TRUE(near(at(image, 5.5, 15.5), kClear));
}

TEST_P(RenderTest, ZPositionOrdersSiblingsAndHiddenLayersDrawNothing) {
    auto root = rootOf({10, 10});
    auto front = square(Rect::of(0, 0, 10, 10), Qt::red);
    front->setZPosition(1);
    root->addSublayer(front);
    root->addSublayer(square(Rect::of(0, 0, 10, 10), Qt::blue));  // added later, drawn earlier
    auto hidden = square(Rect::of(0, 0, 10, 10), Qt::green);
    hidden->setZPosition(2);
    hidden->setHidden(true);
    root->addSublayer(hidden);
    EXPECT_TRUE(near(at(render(*root, {10, 10}), 5, 5), {255, 0, 0, 255}));
    front->setZPosition(0);
    EXPECT_TRUE(near(at(render(*root, {10, 10}), 5, 5), {0, 0, 255, 255}));
}

TEST_P(RenderTest, OpacityFadesALayerAndAGroupFadesAsOnePicture) {
    auto root = rootOf({30, 10});
    auto single = square(Rect::of(0, 0, 10, 10), Qt::red);
    single->setOpacity(0.5);
    root->addSublayer(single);
    // Two overlapping opaque squares in a half-faded group: the overlap shows only the top one.
    auto group = std::make_shared<Layer>();
    group->setFrame(Rect::of(10, 0, 20, 10));
    group->setOpacity(0.5);
    group->addSublayer(square(Rect::of(0, 0, 15, 10), Qt::red));
    group->addSublayer(square(Rect::of(5, 0, 15, 10), Qt::blue));
    root->addSublayer(group);
    const QImage image = render(*root, {30, 10});
    EXPECT_TRUE(near(at(image, 5, 5), {128, 0, 0, 128}));
    EXPECT_TRUE(near(at(image, 12, 5), {128, 0, 0, 128}));
    EXPECT_TRUE(near(at(image, 20, 5), {0, 0, 128, 128}));  // not blue over half-faded red
    EXPECT_TRUE(near(at(image, 28, 5), {0, 0, 128, 128}));
}

TEST_P(RenderTest, AdditiveAndScreenBlending) {
    auto root = rootOf({20, 10});
    root->addSublayer(square(Rect::of(0, 0, 20, 10), QColor(60, 100, 200)));
    auto plus = square(Rect::of(0, 0, 10, 10), QColor(100, 50, 100));
    plus->setBlendMode(BlendMode::Plus);
    root->addSublayer(plus);
    auto screen = square(Rect::of(10, 0, 10, 10), QColor(100, 50, 100));
    screen->setBlendMode(BlendMode::Screen);
    root->addSublayer(screen);
    const QImage image = render(*root, {20, 10});
    EXPECT_TRUE(near(at(image, 5, 5), {160, 150, 255, 255}));  // added, held at 255
    // Screen: 255 - (255 - a)(255 - b) / 255: 60 and 100 give 136.5; 100 and 50 give 130.4; 200 and 100
    // give 221.6.
    EXPECT_TRUE(near(at(image, 15, 5), {136, 130, 222, 255}));
}

TEST_P(RenderTest, AnAdditiveLayerInAFadedGroupAddsOnlyToTheGroup) {
    // The coffee look's hot layer lives in onLayer: at opacity 0 it adds nothing; at 0.5 the group of
    // picture plus hot light is halved as one.
    auto root = rootOf({10, 10});
    root->addSublayer(square(Rect::of(0, 0, 10, 10), QColor(0, 0, 100)));
    auto onLayer = std::make_shared<Layer>();
    onLayer->setFrame(Rect::of(0, 0, 10, 10));
    onLayer->addSublayer(square(Rect::of(0, 0, 10, 10), QColor(100, 0, 0)));
    auto hot = square(Rect::of(0, 0, 10, 10), QColor(100, 40, 0));
    hot->setBlendMode(BlendMode::Plus);
    onLayer->addSublayer(hot);
    root->addSublayer(onLayer);
    onLayer->setOpacity(0.5);
    EXPECT_TRUE(near(at(render(*root, {10, 10}), 5, 5), {100, 20, 50, 255}));
    onLayer->setOpacity(0);
    EXPECT_TRUE(near(at(render(*root, {10, 10}), 5, 5), {0, 0, 100, 255}));
}

TEST_P(RenderTest, AMaskCutsByItsAlphaAndNothingShowsOutsideIt) {
    auto root = rootOf({20, 10});
    auto layer = square(Rect::of(0, 0, 20, 10), Qt::green);
    auto mask = std::make_shared<Layer>();
    mask->setFrame(Rect::of(0, 0, 15, 10));
    mask->addSublayer(square(Rect::of(0, 0, 5, 10), Qt::black));
    auto half = square(Rect::of(5, 0, 5, 10), Qt::black);
    half->setOpacity(0.5);
    mask->addSublayer(half);
    layer->setMask(mask);
    root->addSublayer(layer);
    const QImage image = render(*root, {20, 10});
    EXPECT_TRUE(near(at(image, 2, 5), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(image, 7, 5), {0, 128, 0, 128}));
    EXPECT_TRUE(near(at(image, 12, 5), kClear));  // inside the mask's bounds, where it is clear
    EXPECT_TRUE(near(at(image, 17, 5), kClear));  // outside the mask's bounds
}

TEST_P(RenderTest, MaskingToBoundsClipsUprightTurnedAndRounded) {
    auto root = rootOf({60, 20});
    auto clip = std::make_shared<Layer>();
    clip->setFrame(Rect::of(0, 0, 10, 10));
    clip->setMasksToBounds(true);
    clip->addSublayer(square(Rect::of(0, 0, 20, 20), Qt::red));
    root->addSublayer(clip);

    // Turned by 45 degrees about its centre (30, 10): a diamond.
    auto turned = std::make_shared<Layer>();
    turned->setBounds(Rect::of(0, 0, 10, 10));
    turned->setPosition({30, 10});
    turned->setAffineTransform(AffineTransform::rotation(std::numbers::pi / 4));
    turned->setMasksToBounds(true);
    turned->addSublayer(square(Rect::of(-10, -10, 30, 30), Qt::blue));
    root->addSublayer(turned);

    auto rounded = std::make_shared<Layer>();
    rounded->setFrame(Rect::of(42, 2, 16, 16));
    rounded->setMasksToBounds(true);
    rounded->setCornerRadius(6);
    rounded->addSublayer(square(Rect::of(0, 0, 16, 16), Qt::green));
    root->addSublayer(rounded);

    const QImage image = render(*root, {60, 20});
    EXPECT_TRUE(near(at(image, 5, 15), {255, 0, 0, 255}));
    EXPECT_TRUE(near(at(image, 15, 15), kClear));
    EXPECT_TRUE(near(at(image, 5, 5), kClear));
    EXPECT_TRUE(near(at(image, 30, 10), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(image, 30, 4.5), {0, 0, 255, 255}));  // the diamond's top reaches 7.07 up
    EXPECT_TRUE(near(at(image, 26, 5), kClear));              // the square's corner, cut away
    EXPECT_TRUE(near(at(image, 50, 10), {0, 255, 0, 255}));
    EXPECT_TRUE(near(at(image, 42.5, 2.5), kClear));  // a rounded corner
    EXPECT_TRUE(near(at(image, 50, 2.5), {0, 255, 0, 255}));
}

TEST_P(RenderTest, PerspectiveMakesTheFarEdgeSmaller) {
    // A 100-point square turned 60 degrees about y under m34 = -1/500, as a moving piece swings. By hand:
    // the edge x = +50 goes to z = -43.3, w = 1.0866: it lands at 23.01 with half height 46.01; the edge
    // x = -50 comes forward, w = 0.9134: at -27.37 with half height 54.74.
    auto root = rootOf({160, 160});
    auto outer = std::make_shared<Layer>();
    outer->setPosition({80, 80});
    outer->setSublayerTransform(Transform3D::perspective(500));
    auto card = square(Rect::of(0, 0, 100, 100), Qt::white);
    card->setPosition({0, 0});
    card->setTransform(Transform3D::rotation(std::numbers::pi / 3, 0, 1, 0));
    outer->addSublayer(card);
    root->addSublayer(outer);
    const QImage image = render(*root, {160, 160});
    const Pixel white{255, 255, 255, 255};
    EXPECT_TRUE(near(at(image, 80 + 21, 80 - 44), white));
    EXPECT_TRUE(near(at(image, 80 + 21, 80 - 48), kClear));  // the far edge is shorter
    EXPECT_TRUE(near(at(image, 80 - 26, 80 - 52), white));
    EXPECT_TRUE(near(at(image, 80 - 26, 80 + 52), white));
    EXPECT_TRUE(near(at(image, 80 + 25, 80), kClear));  // narrower than the square
    EXPECT_TRUE(near(at(image, 80 - 29, 80), kClear));

    // The same placement, as point conversion sees it.
    const Point corner = card->convertPointTo({100, 100}, root.get());
    EXPECT_NEAR(corner.x, 80 + 50 * 0.5 / (1 + 50 * std::sin(std::numbers::pi / 3) / 500), 1e-9);
    EXPECT_NEAR(corner.y, 80 + 50 / (1 + 50 * std::sin(std::numbers::pi / 3) / 500), 1e-9);
}

TEST_P(RenderTest, AFineCheckerShownSmallTurnsToAnEvenGreyWithoutMoire) {
    // 1-pixel and 3-pixel checkers of 600 x 600 pixels, shown 37 points wide (16 and 32 times smaller).
    auto checker = [](int cell) {
        QImage image(600, 600, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < 600; ++y) {
            for (int x = 0; x < 600; ++x)
                image.setPixel(x, y, ((x / cell + y / cell) % 2) ? 0xffffffff : 0xff000000);
        }
        return image;
    };
    auto spread = [&](const QImage& image) {
        int low = 255, high = 0;
        for (double y = 2; y < 35; y += 1 / scale()) {
            for (double x = 2; x < 35; x += 1 / scale()) {
                const int g = at(image, x, y).g;
                low = std::min(low, g), high = std::max(high, g);
            }
        }
        return high - low;
    };
    for (const int cell : {1, 3}) {
        auto root = rootOf({37, 37});
        auto picture = std::make_shared<PictureLayer>();
        picture->setFrame(Rect::of(0, 0, 37, 37));
        picture->setContents(checker(cell));
        root->addSublayer(picture);
        const int smooth = spread(render(*root, {37, 37}));
        EXPECT_LE(smooth, 24) << "cell " << cell;               // an even grey: at most a faint ripple
        picture->setMinificationFilter(ScalingFilter::Linear);  // what plain bilinear sampling does
        const int aliased = spread(render(*root, {37, 37}));
        EXPECT_GT(aliased, 100) << "cell " << cell;
    }
}

TEST_P(RenderTest, APictureAtItsOwnSizeIsCopiedPixelForPixel) {
    QImage picture(4, 2, QImage::Format_ARGB32_Premultiplied);
    const QRgb colours[] = {0xffff0000, 0xff00ff00, 0xff0000ff, 0xffffffff,
                            0xff000000, 0xff808080, 0x80800000, 0xff00ffff};
    for (int i = 0; i < 8; ++i) picture.setPixel(i % 4, i / 4, colours[i]);
    auto root = rootOf({10, 10});
    auto layer = std::make_shared<PictureLayer>();
    // As many points as the picture has pixels per device pixel ratio.
    layer->setFrame(Rect::of(1, 1, 4 / scale(), 2 / scale()));
    layer->setContents(picture);
    root->addSublayer(layer);
    const QImage image = renderLayerTree(*root, {10, 10}, scale(), 0);
    const int left = static_cast<int>(scale()), top = static_cast<int>((10 - 1) * scale()) - 2;
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(image.pixel(left + i % 4, top + i / 4), QImage(picture).pixel(i % 4, i / 4)) << i;
    }
}

TEST_P(RenderTest, ShapesGradientsAndReplicas) {
    auto root = rootOf({60, 30});
    auto ring = std::make_shared<ShapeLayer>();  // empty bounds at (0, 0): draws in the root's space
    ring->setPosition({0, 0});
    QPainterPath path;
    path.addEllipse(QPointF(15, 15), 10, 10);
    ring->setPath(path);
    ring->setFillColor(Qt::transparent);
    ring->setStrokeColor(Qt::red);
    ring->setLineWidth(2);
    ring->setLineCap(LineCap::Round);
    root->addSublayer(ring);

    auto glow = std::make_shared<GradientLayer>();
    glow->setType(GradientType::Radial);
    glow->setColors({QColor(255, 255, 255), QColor(255, 255, 255, 0)});
    glow->setStartPoint({0.5, 0.5});
    glow->setEndPoint({1, 1});
    glow->setFrame(Rect::of(30, 0, 20, 20));
    root->addSublayer(glow);

    auto chain = std::make_shared<ReplicatorLayer>();
    chain->setFrame(Rect::of(52, 0, 4, 4));
    chain->addSublayer(square(Rect::of(0, 0, 4, 3), Qt::blue));
    chain->setInstanceCount(3);
    chain->setInstanceTransform(Transform3D::translation(0, 5));
    root->addSublayer(chain);

    const QImage image = render(*root, {60, 30});
    EXPECT_TRUE(near(at(image, 15, 5.2), {255, 0, 0, 255}, 40));  // on the ring, 10 above the centre
    EXPECT_TRUE(near(at(image, 15, 15), kClear));
    EXPECT_GT(at(image, 40, 20).a, 230);  // beside the glow's centre
    // Half way out, (1 - distance / radius) of the pixel's centre.
    const double out = std::hypot(45 + 0.5 / scale() - 40, 20 + 0.5 / scale() - 20) / 10;
    EXPECT_NEAR(at(image, 45, 20).a, (1 - out) * 255, 3);
    EXPECT_TRUE(near(at(image, 30.5, 29.5), kClear));  // its corner
    for (double y : {28.5, 23.5, 18.5}) EXPECT_TRUE(near(at(image, 54, y), {0, 0, 255, 255})) << y;
    EXPECT_TRUE(near(at(image, 54, 13.5), kClear));
    EXPECT_TRUE(near(at(image, 54, 26.5), kClear));  // the gap between two copies
}

TEST_P(RenderTest, AnUprightLayerDrawsItsContentsUnturned) {
    auto root = rootOf({40, 40});
    auto body = std::make_shared<Layer>();
    body->setFrame(Rect::of(0, 0, 40, 40));
    body->setAffineTransform(AffineTransform::rotation(std::numbers::pi / 4));
    auto glow = square(Rect::of(10, 10, 20, 20), Qt::white);
    glow->setDrawsUpright(true);
    body->addSublayer(glow);
    root->addSublayer(body);
    const QImage upright = render(*root, {40, 40});
    EXPECT_TRUE(near(at(upright, 11, 11), {255, 255, 255, 255}));  // an axis-aligned corner
    glow->setDrawsUpright(false);
    const QImage turned = render(*root, {40, 40});
    EXPECT_TRUE(near(at(turned, 11, 11), kClear));
    EXPECT_TRUE(near(at(turned, 20, 8), {255, 255, 255, 255}));  // near the diamond's tip
}

TEST_P(RenderTest, AKeptGroupPictureFollowsChangesInside) {
    auto root = rootOf({10, 10});
    auto group = std::make_shared<Layer>();
    group->setFrame(Rect::of(0, 0, 10, 10));
    group->setRasterizes(true);
    auto inside = square(Rect::of(0, 0, 10, 10), Qt::red);
    group->addSublayer(inside);
    root->addSublayer(group);
    EXPECT_TRUE(near(at(render(*root, {10, 10}), 5, 5), {255, 0, 0, 255}));
    inside->setBackgroundColor(Qt::blue);
    EXPECT_TRUE(near(at(render(*root, {10, 10}), 5, 5), {0, 0, 255, 255}));
    group->setPosition({8, 5});  // moved: the same picture, somewhere else
    const QImage moved = render(*root, {10, 10});
    EXPECT_TRUE(near(at(moved, 5, 5), {0, 0, 255, 255}));
    EXPECT_TRUE(near(at(moved, 1, 5), kClear));
}

TEST_P(RenderTest, AnimationsShowWhatIsPresentedAtTheTimeRendered) {
    auto root = rootOf({10, 10});
    auto layer = square(Rect::of(0, 0, 10, 10), Qt::white);
    root->addSublayer(layer);
    BasicAnimation fade("opacity");
    fade.from = 0.0;
    fade.to = 1.0;
    fade.duration = 1;
    fade.beginTime = 0;
    layer->addAnimation(fade, "fade");
    EXPECT_NEAR(at(renderLayerTree(*root, {10, 10}, scale(), 0.25), 5, 5).a, 64, 1);
    EXPECT_NEAR(at(renderLayerTree(*root, {10, 10}, scale(), 0.75), 5, 5).a, 191, 1);
}

TEST(LayerPointsTest, PointsConvertBetweenLayersAndTheHost) {
    class Host final : public LayerHost {
      public:
        Host() { setSize({100, 50}); }
        void requestFrame() override {}
    } host;
    auto body = std::make_shared<Layer>();
    body->setBounds(Rect::of(0, 0, 20, 10));
    body->setAnchorPoint({0.5, 1});
    body->setPosition({50, 40});
    body->setAffineTransform(AffineTransform::rotation(std::numbers::pi / 2).scaled(2, 2));
    host.rootLayer().addSublayer(body);
    // Doubled and turned a quarter counter-clockwise about its top centre: what hung below it now lies to
    // the right, 20 wide and 40 high.
    const Rect frame = body->frame();
    EXPECT_NEAR(frame.minX(), 50, 1e-9);
    EXPECT_NEAR(frame.minY(), 20, 1e-9);
    EXPECT_NEAR(frame.width(), 20, 1e-9);
    EXPECT_NEAR(frame.height(), 40, 1e-9);
    // The body's top centre (10, 10) hangs at its position; (20, 10), 10 to its right, turns upward by a
    // quarter and doubles: 20 above.
    const Point top = body->convertPointTo({10, 10}, nullptr);
    EXPECT_NEAR(top.x, 50, 1e-9);
    EXPECT_NEAR(top.y, 40, 1e-9);
    const Point right = body->convertPointTo({20, 10}, &host.rootLayer());
    EXPECT_NEAR(right.x, 50, 1e-9);
    EXPECT_NEAR(right.y, 60, 1e-9);
    const Point back = body->convertPointFrom(right, &host.rootLayer());
    EXPECT_NEAR(back.x, 20, 1e-9);
    EXPECT_NEAR(back.y, 10, 1e-9);
    // The host flips once: its point (50, 10) is 10 below its top edge.
    EXPECT_EQ(host.layerPoint(QPointF(50, 10)), (Point{50, 40}));
    EXPECT_EQ(host.hostPoint({50, 40}), QPointF(50, 10));
    const QPointF onHost = host.hostPoint(body->convertPointTo({10, 10}, nullptr));
    EXPECT_EQ(onHost, QPointF(50, 10));
}
