// The settings model's live setters over a real light window on the test desktop: what a page control
// changes is seen on the display at once.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>

#include "../light/controller_rig.h"
#include "desktop_tools.h"
#include "platform/bundle.h"
#include "platform/user_defaults.h"
#include "settings_panel/settings_model.h"
#include "store/keys.h"

using namespace pelm;

namespace {

// The designs the bundle ships, the first of them shown.
std::vector<Design> shipped() {
    return Design::loadAll(Bundle(QFileInfo(PELM_EXECUTABLE).absolutePath()).resourcePath("Designs")).designs;
}

struct ModelAndLight {
    std::vector<Design> designs = shipped();
    lightfixture::ControllerRig rig{designs.front(), designs};
    fakes::GlobalKeys keys;
    HotKey hotKey{keys};
    SettingsModel model{*rig.settings, rig.designs, &hotKey};

    ModelAndLight() {
        // Away from the light: over it the light shows fully and takes no resting opacity.
        desktop::movePointer(50, 900);
        model.setPull(rig.controller.get());
        model.reload();
        desktop::settle(200);
    }
    // The light's window as the display has it; windows of earlier tests in this process are unmapped.
    QString windowID() const {
        return desktop::run("xdotool", {"search", "--onlyvisible", "--name", "^Pelmlight light$"})
            .section('\n', 0, 0)
            .trimmed();
    }
    QSize windowSize() const {
        const QString info = desktop::run("xwininfo", {"-id", windowID()});
        const auto width = QRegularExpression("Width: (\\d+)").match(info).captured(1).toInt();
        const auto height = QRegularExpression("Height: (\\d+)").match(info).captured(1).toInt();
        return {width, height};
    }
    // The alpha the compositor is asked to show the window at.
    double windowOpacity() const {
        const QString property = desktop::run("xprop", {"-id", windowID(), "_NET_WM_WINDOW_OPACITY"});
        const auto match = QRegularExpression("= (\\d+)").match(property);
        return match.hasMatch() ? match.captured(1).toDouble() / 0xffffffffu : 1.0;
    }
};

}  // namespace

TEST(ModelAndLightOnDesktop, TheSizeAndOpacitySlidersReachTheLightWindow) {
    ModelAndLight shown;
    ASSERT_FALSE(shown.windowID().isEmpty());
    const QSize before = shown.windowSize();

    shown.model.setSizePercent(pelm::snapSizePercent(52));
    shown.rig.run(0.1);
    desktop::settle(200);
    const QSize small = shown.windowSize();
    // Half the size: the picture, not only its margins, shrinks.
    EXPECT_LT(small.height(), before.height() * 3 / 4);
    EXPECT_DOUBLE_EQ(shown.rig.settings->sizePercent(), 50);

    // The opacity slider fades the light at rest to its value.
    shown.model.setOpacity(0.3);
    shown.rig.run(0.5);
    desktop::settle(200);
    EXPECT_NEAR(shown.windowOpacity(), 0.3, 0.01);
}
