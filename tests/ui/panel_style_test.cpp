/*
 * Checks the fonts and colours of the shared panel style. Sizes depend on whether the Space
 * Grotesk face was registered before the style was first asked for, so those tests register first
 * and then call shared(). Colours are looked up by mode on each call and can be tested on whatever
 * style the process has.
 */
#include "ui/panel_style.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "fresh_process.h"
#include "platform/appearance_mode.h"
#include "platform/bundle.h"

using namespace pelm;

// The style is made once a process, with or without the face: each of these makes it in a process of its
// own.
TEST(PanelStyle, WithSpaceGroteskTheSizesAreOnePointSmaller) {
    inFreshProcess([] {
        registerSpaceGroteskFont(Bundle(PELM_BUNDLE_DIR));
        ASSERT_TRUE(spaceGroteskAvailable());
        const auto& style = PanelStyle::shared();
        EXPECT_EQ(style.tabTitle.size(), 13);
        EXPECT_EQ(style.pageTitle.size(), 21);
        EXPECT_EQ(style.caption.size(), 9.5);
        EXPECT_EQ(style.label.at(1.15).family(), "Space Grotesk");
    });
}

TEST(PanelStyle, WithTheSystemFontTheSizesAreTheLargerOfEachPair) {
    inFreshProcess([] {
        // An empty folder stands in for the bundle, so there is no font file to register and the
        // style falls back.
        QTemporaryDir empty;
        registerSpaceGroteskFont(Bundle(empty.path()));
        const auto& style = PanelStyle::shared();
        EXPECT_EQ(style.tabTitle.size(), 14);
        EXPECT_EQ(style.pageTitle.size(), 22);
        EXPECT_EQ(style.segmentChosen.size(), 11);
        EXPECT_EQ(style.segmentChosen.weight(), FontWeight::semibold);
    });
}

TEST(PanelStyle, ColoursFollowTheModeAtOnce) {
    const auto& style = PanelStyle::shared();
    const auto& dark = style.colours(Mode::dark);
    EXPECT_EQ(dark.strongText, QColor(Qt::white));
    // Both sides pass through QColor, whose stored alpha is coarser than a double, so they round
    // alike.
    EXPECT_EQ(dark.softText.alphaF(), QColor::fromRgbF(1, 1, 1, 0.8).alphaF());
    EXPECT_EQ(style.colours(Mode::light).chosenCardFill, QColor::fromRgbF(1, 1, 1, 0.95));
    EXPECT_EQ(style.colours(Mode::light).cardFill, QColor::fromRgbF(0, 0, 0, 0.05));

    // Fixing the mode at true selects dark; the same style object then answers with other colours,
    // without being made again.
    AppearanceMode::shared().setFixed(true);
    EXPECT_EQ(style.colours().strongText, dark.strongText);
    AppearanceMode::shared().setFixed(false);
    EXPECT_EQ(style.colours().strongText, QColor::fromRgbF(0, 0, 0, 0.9));
}
