#include <gtest/gtest.h>

#include <QPainter>

#include "platform/bundle.h"
#include "ui/icon_shapes.h"
#include "ui/menu_bar_icon.h"
#include "ui/symbols.h"

using namespace pelm;

namespace {

int subpaths(const QPainterPath& path) {
    int count = 0;
    for (int i = 0; i < path.elementCount(); ++i) {
        if (path.elementAt(i).isMoveTo()) ++count;
    }
    return count;
}

// The alpha of an 18-point picture drawn at 4 pixels a point, at a point given y upward.
int alphaAt(const QIcon& icon, double x, double yUp) {
    const QImage image = icon.pixmap(QSize(72, 72)).toImage();
    return qAlpha(image.pixel(int(x * 4), int((18 - yUp) * 4)));
}

}  // namespace

TEST(IconShapes, TheCupAloneIsOneClosedShapeAndTheWholeCoffeeAddsSteamHandleAndSaucer) {
    const QRectF square(0, 0, 24, 24);
    const QPainterPath cup = coffeeIconPath(square, CoffeeParts::cupOnly);
    EXPECT_EQ(subpaths(cup), 1);
    EXPECT_EQ(cup.elementAt(0), QPointF(4, 11));
    EXPECT_EQ(subpaths(coffeeIconPath(square, CoffeeParts::whole)), 5);

    // The shorter side sets the unit, and the drawing hangs from the top-left corner.
    const QRectF wide(10, 20, 48, 30);
    const QRectF bounds = coffeeIconPath(wide, CoffeeParts::cupOnly).boundingRect();
    EXPECT_DOUBLE_EQ(bounds.left(), 10 + 4 * 1.25);
    EXPECT_DOUBLE_EQ(bounds.top(), 20 + 11 * 1.25);
    EXPECT_DOUBLE_EQ(bounds.right(), 10 + 17 * 1.25);
}

TEST(IconShapes, FidgetAndSwingFollowTheirGrids) {
    const QPainterPath fidget = fidgetIconPath(QRectF(0, 0, 24, 24));
    EXPECT_EQ(fidget.elementAt(0), QPointF(11, 1.5));
    EXPECT_EQ(subpaths(fidget), 10);
    EXPECT_NEAR(fidget.boundingRect().right(), 20.4, 1e-9);

    const QRectF square(0, 0, 24, 24);
    const QPainterPath stiff = swingIconPath(SwingPreset::stiff, square);
    EXPECT_EQ(stiff.elementAt(2), QPointF(12, 2));
    EXPECT_EQ(stiff.elementAt(3), QPointF(12, 13));
    EXPECT_NEAR(stiff.boundingRect().bottom(), 12.5 + 5.6, 1e-9);
    EXPECT_EQ(subpaths(stiff), 3);
    EXPECT_EQ(subpaths(swingIconPath(SwingPreset::natural, square)), 4);
    const QPainterPath loose = swingIconPath(SwingPreset::loose, square);
    EXPECT_EQ(subpaths(loose), 5);
    // The cord leans right, and the outer arc reaches 21 units below the pivot.
    EXPECT_GT(loose.elementAt(3).x, 12 + 4);
    EXPECT_NEAR(loose.boundingRect().bottom(), 2 + 21, 0.01);
}

TEST(MenuBarIcon, TheLitLightHasAClearFilamentInASolidGlassAndTheDarkOneIsDrawnInLines) {
    const auto& lit = MenuBarIcon::bulbLit();
    const auto& dark = MenuBarIcon::bulbDark();
    EXPECT_TRUE(lit.icon.isMask());
    EXPECT_TRUE(dark.icon.isMask());
    EXPECT_TRUE(MenuBarIcon::coffee().icon.isMask());
    EXPECT_EQ(lit.description, "Pelmlight settings, bulb lit");
    EXPECT_EQ(dark.description, "Pelmlight settings, bulb dark");
    EXPECT_EQ(MenuBarIcon::coffee().description, "Pelmlight settings, Coffee mode on");

    // On the filament's left leg, between the two, and in the open glass above it.
    EXPECT_LT(alphaAt(lit.icon, 8, 9), 60);
    EXPECT_GT(alphaAt(lit.icon, 9, 9), 200);
    EXPECT_GT(alphaAt(lit.icon, 9, 13.5), 200);
    EXPECT_GT(alphaAt(dark.icon, 8, 9), 200);
    EXPECT_LT(alphaAt(dark.icon, 9, 13.5), 20);
    EXPECT_GT(alphaAt(dark.icon, 9, 4.6), 200) << "the base";

    // The coffee cup is solid under its outline.
    EXPECT_GT(alphaAt(MenuBarIcon::coffee().icon, 9, 18 - 12), 200);
    // A copy for a bar that does not colour masks.
    const QImage red = lit.tinted(Qt::red).pixmap(QSize(36, 36)).toImage();
    EXPECT_EQ(QColor(red.pixel(18, 10)).rgb(), QColor(Qt::red).rgb());
}

TEST(Symbols, EveryOneThePanelShowsIsInTheBundleAndDraws) {
    useSymbolsOf(Bundle(PELM_BUNDLE_DIR));
    for (int i = 0; i < symbolCount; ++i) {
        const auto symbol = Symbol(i);
        ASSERT_TRUE(symbolAvailable(symbol)) << symbolFileName(symbol).toStdString();
        const QImage image = symbolImage(symbol, 22, Qt::black, 2);
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) inked += qAlpha(image.pixel(x, y)) > 128;
        }
        EXPECT_GT(inked, 40) << symbolFileName(symbol).toStdString();
        EXPECT_EQ(image.devicePixelRatio(), 2);
    }
    // A filled badge shows its check in the cut-out colour.
    const QImage badge = symbolImage(Symbol::checkCircle, 24, Qt::blue, 4, QColor(Qt::white));
    const QColor middle = badge.pixelColor(badge.width() / 2, int(badge.height() * 0.55));
    EXPECT_EQ(middle.rgb(), QColor(Qt::white).rgb());
}
