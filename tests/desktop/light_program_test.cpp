// The whole program's light seen from outside on the test desktop: it fades out over another program's
// full-screen window and back when that leaves full screen, and it moves with the top bar.

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <optional>

#include "desktop_tools.h"
#include "program.h"

namespace {

// The light's window as the display has it, in pixels from the display's top-left; none until it shows.
std::optional<QRect> lightWindow() {
    // Only mapped windows are searched and the name must match in full. xdotool prints one id per
    // line, so the first line is kept; while the window is unmapped the text is empty and the
    // caller gets nullopt.
    const QString id = desktop::run("xdotool", {"search", "--onlyvisible", "--name", "^Pelmlight light$"})
                           .section('\n', 0, 0);
    if (id.trimmed().isEmpty()) return std::nullopt;
    const QString info = desktop::run("xwininfo", {"-id", id.trimmed()});
    // Reads the number after a label in xwininfo's text, with an optional minus sign for a window
    // partly off the display. A label that isn't found captures nothing and so counts as 0.
    auto number = [&](const char* label) {
        return QRegularExpression(QString(label) + ":\\s+(-?\\d+)").match(info).captured(1).toInt();
    };
    return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
                 number("Height"));
}

// The pixels of the window's rectangle that differ from the colour just left of it.
int shownPixels(const QRect& window) {
    const QImage shot = desktop::screenshot();
    // The reference colour is taken 4 pixels left of the window at mid-height, so the window must
    // start at least 4 pixels in and whatever lies behind it must be one plain colour, or the
    // background itself would be counted.
    const QRgb background = shot.pixel(window.left() - 4, window.center().y());
    int count = 0;
    // QRect's bottom and right are the last pixels inside it, hence <= in both loops.
    for (int y = window.top(); y <= window.bottom(); ++y)
        for (int x = window.left(); x <= window.right(); ++x) count += shot.pixel(x, y) != background;
    return count;
}

// A second bar at the top of the screen that lives as long as the object: tint2 starts in the
// constructor and is killed in the destructor, so a block's end takes the bar away.
class TopBar {
  public:
    explicit TopBar(int height) {
        QFile config(folder_.filePath("tint2rc"));
        config.open(QIODevice::WriteOnly);
        // The strut follows the panel's size, so the bar reserves its height at the top edge and
        // doesn't merely cover it.
        config.write(QString("panel_items = C\npanel_position = top center horizontal\npanel_size = 100% %1\n"
                             "strut_policy = follow_size\npanel_background_id = 0\n")
                         .arg(height)
                         .toUtf8());
        config.close();
        process_.start("tint2", {"-c", config.fileName()});
    }
    ~TopBar() {
        process_.kill();
        // Waits for the end, so that tint2 is gone before the folder with its configuration is
        // removed.
        process_.waitForFinished();
    }

  private:
    QTemporaryDir folder_;
    QProcess process_;
};

}  // namespace

TEST(LightOnTheDesktop, FadesOutOverAFullScreenWindowAndComesBack) {
    Program program;
    program.start({"--log-events"});
    std::optional<QRect> light;
    ASSERT_TRUE(desktop::waitUntil([&] { return (light = lightWindow()).has_value(); }, 10000))
        << program.errors().toStdString();
    EXPECT_EQ(light->top(), 30) << "hangs under the 30-pixel bar";
    // The light must be seen first, or the later count of 0 could pass before it had ever
    // appeared.
    ASSERT_TRUE(desktop::waitUntil([&] { return shownPixels(*light) > 500; }));

    desktop::OtherWindow other(100, 100, 400, 300);
    desktop::run("wmctrl", {"-i", "-r", other.id(), "-b", "add,fullscreen"});
    ASSERT_TRUE(program.waitForOutput("window full screen: fade out starts (after workspace changed)", 5000))
        << program.output().toStdString();
    // The rectangle measured at the start is used again. The full-screen window now lies behind it
    // and also gives the reference colour, so 0 means that nothing of the light is left over it.
    EXPECT_TRUE(desktop::waitUntil([&] { return shownPixels(*light) == 0; }));
    desktop::keep(desktop::screenshot(), "program-light-hidden");

    desktop::run("wmctrl", {"-i", "-r", other.id(), "-b", "remove,fullscreen"});
    ASSERT_TRUE(program.waitForOutput("window full screen: early fade-in confirmed: full screen left", 5000))
        << program.output().toStdString();
    EXPECT_TRUE(desktop::waitUntil([&] { return shownPixels(*light) > 500; }));
    desktop::keep(desktop::screenshot(), "program-light-back");
    program.terminate();
}

TEST(LightOnTheDesktop, MovesWithTheTopBar) {
    Program program;
    program.start({"--log-events"});
    std::optional<QRect> light;
    ASSERT_TRUE(desktop::waitUntil([&] { return (light = lightWindow()).has_value(); }, 10000));
    const QRect before = *light;
    {
        // 60 pixels against the 30 of the bar already there: the light's top goes from 30 to 60,
        // which is the move of 30 checked below.
        TopBar taller(60);
        ASSERT_TRUE(
            program.waitForOutput("window moved down 30 pt below the top bar after screens changed", 5000))
            << program.output().toStdString();
        EXPECT_TRUE(desktop::waitUntil([&] { return lightWindow() == before.translated(0, 30); }));
    }
    // The block's end has removed the taller bar, so the light must return to exactly where it
    // was.
    ASSERT_TRUE(program.waitForOutput("window moved up 30 pt below the top bar after screens changed", 5000));
    EXPECT_TRUE(desktop::waitUntil([&] { return lightWindow() == before; }));
    program.terminate();
}
