// The screens as the program sees them on the test desktop: 1600 x 1000 with a 30-point bar on top.

#include "platform/screens.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "desktop_tools.h"

#include "designs/choices.h"

using namespace pelm;

TEST(Screens, ThePrimaryScreenAndItsWorkAreaCountUpwardFromTheBottom) {
    const auto screens = Screens::all();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].frame, Rect::of(0, 0, 1600, 1000));
    // The bar takes the top 30 points: in y-up points the work area ends 30 below the top.
    EXPECT_EQ(screens[0].visibleFrame, Rect::of(0, 0, 1600, 970));
    EXPECT_EQ(Screens::toQt(Rect::of(10, 900, 100, 50)), QRect(10, 50, 100, 50));
    EXPECT_EQ(Screens::fromQt(QRect(10, 50, 100, 50)), Rect::of(10, 900, 100, 50));
    EXPECT_EQ(refreshPrimaryScreenHeight(), 1000);
}

TEST(Screens, ABottomPanelIsTheDockAtTheStretchItsStrutGives) {
    auto watch = ScreenWatch::make();
    int changes = 0;
    watch->onChange = [&] { ++changes; };

    QTemporaryDir folder;
    QFile config(folder.filePath("tint2rc"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write(
        "panel_items = C\npanel_position = bottom center horizontal\npanel_size = 50% 40\n"
        "strut_policy = follow_size\npanel_background_id = 0\n");
    config.close();
    QProcess panel;
    panel.start("tint2", {"-c", config.fileName()});
    ASSERT_TRUE(desktop::waitUntil([] { return Screens::all()[0].bottomPanel.has_value(); }, 5000));
    // The watch hears of it through the event loop, a moment after the screen shows it.
    EXPECT_TRUE(desktop::waitUntil([&] { return changes > 0; }));
    const ScreenInfo screen = Screens::all()[0];
    EXPECT_EQ(screen.visibleFrame, Rect::of(0, 40, 1600, 930));
    EXPECT_EQ(screen.bottomPanel, Rect::of(400, 0, 800, 40));

    const int before = changes;
    panel.kill();
    panel.waitForFinished();
    ASSERT_TRUE(desktop::waitUntil([] { return !Screens::all()[0].bottomPanel.has_value(); }, 5000));
    EXPECT_TRUE(desktop::waitUntil([&] { return changes > before; }));
    EXPECT_EQ(Screens::all()[0].visibleFrame, Rect::of(0, 0, 1600, 970));
}
