// An alert is a real window that takes the keyboard and answers with the button pressed.

#include "platform/alerts.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTimer>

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
