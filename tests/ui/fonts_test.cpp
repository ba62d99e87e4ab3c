/*
 * Checks both outcomes of registering the bundle's fonts: fallback to a system font when the files
 * are absent, and the named families when they are there. Registration lasts as long as the
 * process, so the case without files runs in a fresh one, where no earlier test can have
 * registered them.
 */
#include "ui/fonts.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>
#include <QTemporaryDir>

#include "fresh_process.h"
#include "platform/bundle.h"

using namespace pelm;

TEST(Fonts, WithoutTheFilesTextFallsBackToTheSystemFont) {
    inFreshProcess([] {
        QTemporaryDir empty;
        const Bundle bare(empty.path());
        registerSpaceGroteskFont(bare);
        registerCaveatFont(bare);
        EXPECT_FALSE(spaceGroteskAvailable());
        EXPECT_FALSE(caveatAvailable());
        const QFont hint = handwritingFont(20);
        // Without Caveat the requested 20 is not used: the fallback is 14 pixels at medium weight.
        EXPECT_EQ(QFontInfo(hint).pixelSize(), 14);
        EXPECT_EQ(hint.weight(), QFont::Medium);
        EXPECT_NE(QFontInfo(appFont(12, FontWeight::bold)).family(), "Space Grotesk");
    });
}

TEST(Fonts, TheBundlesFacesGiveFourDistinctWeights) {
    const Bundle bundle(PELM_BUNDLE_DIR);
    registerSpaceGroteskFont(bundle);
    registerCaveatFont(bundle);
    ASSERT_TRUE(spaceGroteskAvailable());
    ASSERT_TRUE(caveatAvailable());
    EXPECT_EQ(QFontInfo(handwritingFont(20)).family(), "Caveat");
    EXPECT_EQ(QFontInfo(handwritingFont(20)).pixelSize(), 20);
    double previous = 0;
    for (auto weight : {FontWeight::regular, FontWeight::medium, FontWeight::semibold, FontWeight::bold}) {
        const QFont font = appFont(15, weight);
        EXPECT_EQ(QFontInfo(font).family(), "Space Grotesk");
        const double width = QFontMetricsF(font).horizontalAdvance("Pelmlight turns the light on");
        // Strictly wider each time, so two weights served by the same face would fail.
        EXPECT_GT(width, previous) << static_cast<int>(weight);
        previous = width;
    }
    registerSpaceGroteskFont(bundle);  // a second call changes nothing
    EXPECT_TRUE(spaceGroteskAvailable());
}
