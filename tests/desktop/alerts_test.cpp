// An alert is a real window that takes the keyboard, answers with the button pressed and comes in the look
// of the moment.

#include "platform/alerts.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTimer>

#include "desktop_tools.h"
#include "platform/appearance_mode.h"

using namespace pelm;

namespace {

// Presses a key in the alert once it is on screen, from outside the program.
void pressLater(const char* key) {
    QTimer::singleShot(600, [key] {
        QProcess::execute("xdotool", {"search", "--sync", "--name", "^Pelmlight$", "windowactivate", "--sync",
                                      "key", "--clearmodifiers", key});
    });
}

}  // namespace

TEST(Alerts, ReturnTakesTheFirstButtonAndEscapeTheLast) {
    const Alert alert{"Pelmlight can't switch Dark Mode", "Detail", {"Open Privacy Settings", "Cancel"}};
    pressLater("Return");
    EXPECT_EQ(Alerts::shared().run(alert), 0);
    pressLater("Escape");
    EXPECT_EQ(Alerts::shared().run(alert), 1);
}

TEST(Alerts, ComeInTheLookOfTheMoment) {
    const Alert alert{"Pelmlight couldn't switch Light and Dark Mode", "Detail", {"OK"}};
    // The alert's own background, read from the screen while it shows.
    const auto backgroundLightness = [&](bool dark) {
        AppearanceMode::shared().setFixed(dark);
        int lightness = -1;
        QTimer::singleShot(600, [&] {
            const QString id =
                desktop::run("xdotool", {"search", "--sync", "--onlyvisible", "--name", "^Pelmlight$"})
                    .trimmed()
                    .section('\n', 0, 0);
            const QRect frame = desktop::windowGeometry(id);
            // A point inside the alert, below its title bar and left of its text.
            const QPoint inside = frame.topLeft() + QPoint(6, frame.height() / 2);
            lightness = desktop::screenshot().pixelColor(inside).lightness();
            QProcess::execute("xdotool",
                              {"windowactivate", "--sync", id, "key", "--clearmodifiers", "Escape"});
        });
        Alerts::shared().run(alert);
        return lightness;
    };
    const int light = backgroundLightness(false);
    const int dark = backgroundLightness(true);
    AppearanceMode::shared().setFixed(std::nullopt);
    EXPECT_GT(light, 180);
    EXPECT_LT(dark, 80);
}
