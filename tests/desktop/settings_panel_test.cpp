// The settings panel of the real program, opened and closed as a person would: a right-click on the
// light, Escape, a click elsewhere.

#include <gtest/gtest.h>

#include "desktop_tools.h"
#include "light_on_desktop.h"

namespace {

// The panel's window while the display shows it.
std::optional<QRect> shownPanel() {
    const QString id =
        desktop::run("xdotool", {"search", "--onlyvisible", "--name", "^Pelmlight settings$"}).trimmed();
    if (id.isEmpty() || id.contains('\n')) return std::nullopt;
    QRect frame;
    for (const QString& line : desktop::run("xdotool", {"getwindowgeometry", "--shell", id}).split('\n')) {
        const QStringList pair = line.split('=');
        if (pair.size() != 2) continue;
        const int value = pair[1].toInt();
        if (pair[0] == "X") frame.moveLeft(value);
        if (pair[0] == "Y") frame.moveTop(value);
        if (pair[0] == "WIDTH") frame.setWidth(value);
        if (pair[0] == "HEIGHT") frame.setHeight(value);
    }
    return frame;
}

class SettingsPanelOnDesktop : public LightOnDesktop {
  protected:
    void openFromTheLight() {
        const QPoint at = light.frame.center();
        desktop::movePointer(at.x(), at.y());
        desktop::settle(150);
        desktop::run("xdotool", {"click", "3"});
        ASSERT_TRUE(desktop::waitUntil([] { return shownPanel().has_value(); }, 3000));
        desktop::settle(200);
    }
};

TEST_F(SettingsPanelOnDesktop, OpensBesideTheLightAndClosesOnEscapeOrAClickElsewhere) {
    start();
    openFromTheLight();
    const QRect panel = *shownPanel();
    EXPECT_FALSE(panel.intersects(light.frame)) << "the panel covers the light";
    // At the default scale of 97.5 % the panel is 737 × 410 points.
    EXPECT_EQ(panel.size(), QSize(737, 410));
    EXPECT_TRUE(program.waitForOutput("menu opened", 2000));
    // The panel has the keyboard, so Escape typed at the display reaches it.
    desktop::run("xdotool", {"key", "Escape"});
    EXPECT_TRUE(desktop::waitUntil([] { return !shownPanel(); }, 2000));

    openFromTheLight();
    desktop::movePointer(60, 900);
    desktop::run("xdotool", {"click", "1"});
    EXPECT_TRUE(desktop::waitUntil([] { return !shownPanel(); }, 2000));
    const QImage after = desktop::screenshot();
    desktop::keep(after, "settings-panel-closed");
}

}  // namespace
