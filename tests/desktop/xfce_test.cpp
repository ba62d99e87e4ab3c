// The program on a desktop named XFCE, seen from outside through Xfce's own settings store: a pull
// switches Xfce's theme to the dark variant of the user's and back, with GNOME's colour scheme beside it;
// the wallpaper follows through xfce4-desktop's backdrop, and restoring gives back the user's picture.
// Without Xfce's desktop to show a picture, setting one fails and says so. A desktop the program does not
// know keeps its mode in GNOME's settings, even with Xfce's settings store at hand.

#include <gtest/gtest.h>

#include <signal.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QUrl>

#include "desktop_tools.h"
#include "light_on_desktop.h"
#include "outside.h"
#include "service_tools.h"

namespace {

QString xfconf(const QStringList& arguments) {
    return runProgram("xfconf-query", arguments).output.trimmed();
}

QString theme() {
    return xfconf({"-c", "xsettings", "-p", "/Net/ThemeName"});
}

QString colourScheme() {
    return outside::gsettingsGet("org.gnome.desktop.interface", "color-scheme");
}

// Every workspace's picture on every monitor, as Xfce's store has them.
QStringList backdrops() {
    QStringList pictures;
    for (const QString& line : xfconf({"-c", "xfce4-desktop", "-l", "-v"}).split('\n')) {
        if (line.section(' ', 0, 0).endsWith("/last-image")) pictures << line.section(' ', 1).trimmed();
    }
    return pictures;
}

// Whether Xfce's desktop shows `colour` below the middle of the screen, away from its icons and the light.
bool desktopShows(QColor colour) {
    const QImage shot = desktop::screenshot();
    return !shot.isNull() && shot.pixelColor(shot.width() / 2, shot.height() * 3 / 4) == colour;
}

// The event log's last word on the light: lit.
bool lastLit(const QString& output) {
    return output.lastIndexOf(" bulb lit") > output.lastIndexOf(" bulb dark");
}

bool allBackdropsAre(const QString& path) {
    const QStringList now = backdrops();
    return !now.isEmpty() && now.count(path) == now.size();
}

class XfcePull : public LightOnDesktop {
  protected:
    void SetUp() override {
        program.environment().insert("XDG_CURRENT_DESKTOP", "XFCE");
        // The user's own theme, with a dark variant installed beside it.
        const QString themes = program.environment().value("XDG_DATA_HOME") + "/themes";
        for (const char* name : {"Pelmtheme", "Pelmtheme-dark"})
            QDir().mkpath(themes + "/" + name + "/gtk-3.0");
        xfconf({"-c", "xsettings", "-p", "/Net/ThemeName", "-n", "-t", "string", "-s", "Pelmtheme"});
        runProgram("gsettings", {"set", "org.gnome.desktop.interface", "color-scheme", "default"});
        const QString folder = program.environment().value("XDG_DATA_HOME") + "/Pelmlight/Wallpapers";
        chosenLight =
            desktop::pictureFile(folder + "/light-5D2A6C1E-0000-4000-8000-000000000001.png", Qt::white);
        chosenDark =
            desktop::pictureFile(folder + "/dark-5D2A6C1E-0000-4000-8000-000000000002.png", Qt::black);
        program.writeFile(program.settingsPath(), QStringLiteral(R"({"PelmDoes": ["darkLight"],
            "WallpaperLight": "%1", "WallpaperDark": "%2"})")
                                                      .arg(chosenLight, chosenDark)
                                                      .toUtf8());
    }
    void TearDown() override {
        if (program.running()) program.terminate();
        program.waitForExit(5000);
        stopXfdesktop();
        xfconf({"-c", "xsettings", "-p", "/Net/ThemeName", "-r"});
        runProgram("gsettings", {"set", "org.gnome.desktop.interface", "color-scheme", "default"});
    }
    void startXfdesktop() {
        xfdesktop_.start("xfdesktop", {});
        ASSERT_TRUE(xfdesktop_.waitForStarted(5000));
        // It writes each monitor's pictures once it has drawn them.
        ASSERT_TRUE(outside::waitFor([] { return !backdrops().isEmpty(); }, 10000));
    }
    void stopXfdesktop() {
        if (xfdesktop_.state() == QProcess::NotRunning) return;
        xfdesktop_.terminate();
        if (!xfdesktop_.waitForFinished(3000)) xfdesktop_.kill();
        xfdesktop_.waitForFinished(3000);
    }

    QString chosenLight, chosenDark;
    QProcess xfdesktop_;
};

}  // namespace

TEST_F(XfcePull, APullSwitchesXfcesThemeAndBackAndTheWallpaperFollowsAndIsRestored) {
    startXfdesktop();
    const QStringList users = backdrops();
    ASSERT_FALSE(users.isEmpty());
    start();
    EXPECT_EQ(theme(), "Pelmtheme");

    // A pull, and what Xfce then holds and shows for the mode.
    const auto pullTo = [&](const QString& themeName, const char* scheme, const QString& picture,
                            Qt::GlobalColor colour, const QString& shot) {
        pullThatCounts();
        EXPECT_TRUE(outside::waitFor([&] { return theme() == themeName; }, 5000)) << theme().toStdString();
        EXPECT_EQ(colourScheme(), scheme);
        EXPECT_TRUE(outside::waitFor([&] { return allBackdropsAre(picture); }, 5000))
            << backdrops().join(' ').toStdString();
        EXPECT_TRUE(desktop::waitUntil([&] { return desktopShows(colour); }, 8000)) << "xfdesktop shows it";
        desktop::keep(desktop::screenshot(), shot);
    };
    pullTo("Pelmtheme-dark", "'prefer-dark'", chosenDark, Qt::black, "xfce-dark");
    desktop::settle(2000);
    pullTo("Pelmtheme", "'default'", chosenLight, Qt::white, "xfce-light");
    desktop::settle(1500);
    EXPECT_EQ(pulls(), 2);
    EXPECT_FALSE(program.errors().contains("could not set the wallpaper")) << program.errors().toStdString();

    // Another program switches Xfce's theme: the light follows.
    xfconf({"-c", "xsettings", "-p", "/Net/ThemeName", "-s", "Adwaita-dark"});
    EXPECT_TRUE(program.waitForOutput(" bulb dark", 5000)) << program.output().toStdString();
    program.terminate();
    program.waitForExit(5000);

    // Restoring, as another process of the program does it with the same profile.
    const Ran restored = runProgram(PELM_SERVICE_HELPER, {"restore"}, 10000, program.environment());
    EXPECT_EQ(restored.output.trimmed(), "restored 1 failed 0 waiting 0") << restored.errors.toStdString();
    EXPECT_TRUE(allBackdropsAre(users.first())) << backdrops().join(' ').toStdString();
}

TEST_F(XfcePull, WithoutXfcesDesktopToShowItAPictureIsNotSetAndTheFailureIsTold) {
    start();
    pullThatCounts();
    EXPECT_TRUE(outside::waitFor([] { return theme() == "Pelmtheme-dark"; }, 5000)) << theme().toStdString();
    EXPECT_TRUE(
        desktop::waitUntil([&] { return program.errors().contains("could not set the wallpaper"); }, 8000))
        << program.errors().toStdString();
}

// Xfce's settings store stops answering: the switch fails, the alert tells it, GNOME's key stays, and the
// light keeps the mode the desktop shows.
TEST_F(XfcePull, AThemeThatCannotBeSwitchedIsAFailureNotASuccess) {
    start();
    desktop::settle(1500);  // the warm-up has opened the store
    const qint64 store = busNameOwnerProcess("org.xfce.Xfconf", false);
    ASSERT_GT(store, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(store), SIGSTOP), 0);
    pullThatCounts();
    const bool failed = program.waitForOutput("switch (other(", 20000);
    const bool alerted = desktop::alertShownAndClosed("xfce-theme-alert");
    ::kill(static_cast<pid_t>(store), SIGCONT);
    EXPECT_TRUE(failed) << program.output().toStdString();
    EXPECT_TRUE(alerted);
    EXPECT_EQ(colourScheme(), "'default'");
    EXPECT_EQ(theme(), "Pelmtheme");
    // The light shows Light, as the desktop does.
    EXPECT_TRUE(desktop::waitUntil([&] { return lastLit(program.output()); }, 3000))
        << program.output().toStdString();
}

// On a desktop the program does not know, Xfce's settings store being at hand does not make it Xfce: the
// mode goes to GNOME's colour scheme and the picture to GNOME's background, and Xfce's theme stays.
TEST_F(XfcePull, ADesktopItDoesNotKnowIsNotTakenForXfce) {
    program.environment().insert("XDG_CURRENT_DESKTOP", "X-Cinnamon");
    const char* background = "org.gnome.desktop.background";
    start();
    pullThatCounts();
    EXPECT_TRUE(outside::waitFor([] { return colourScheme() == "'prefer-dark'"; }, 5000))
        << colourScheme().toStdString();
    // The picture follows once the whole switch is done.
    const QString dark = "'" + QUrl::fromLocalFile(chosenDark).toString(QUrl::FullyEncoded) + "'";
    EXPECT_TRUE(
        outside::waitFor([&] { return outside::gsettingsGet(background, "picture-uri-dark") == dark; }, 5000))
        << outside::gsettingsGet(background, "picture-uri-dark").toStdString();
    EXPECT_EQ(theme(), "Pelmtheme");
    EXPECT_FALSE(program.errors().contains("could not set the wallpaper")) << program.errors().toStdString();
    for (const char* key : {"picture-uri", "picture-uri-dark", "picture-options", "primary-color"})
        runProgram("gsettings", {"reset", background, key});
}

// With no theme set Xfce shows GTK's own Adwaita, whose dark variant GTK carries too.
TEST_F(XfcePull, WithNoThemeSetDarkIsAdwaitaDarkAndLightAdwaita) {
    xfconf({"-c", "xsettings", "-p", "/Net/ThemeName", "-r"});
    ASSERT_TRUE(theme().isEmpty());
    start();
    pullThatCounts();
    EXPECT_TRUE(outside::waitFor([] { return theme() == "Adwaita-dark"; }, 5000)) << theme().toStdString();
    desktop::settle(2000);
    pullThatCounts();
    EXPECT_TRUE(outside::waitFor([] { return theme() == "Adwaita"; }, 5000)) << theme().toStdString();
}

// With no theme set at launch, a theme that another program sets later still moves the light, each way.
TEST_F(XfcePull, AThemeSetOnlyAfterLaunchMovesTheLight) {
    xfconf({"-c", "xsettings", "-p", "/Net/ThemeName", "-r"});
    ASSERT_TRUE(theme().isEmpty());
    start();
    xfconf({"-c", "xsettings", "-p", "/Net/ThemeName", "-n", "-t", "string", "-s", "Adwaita-dark"});
    EXPECT_TRUE(program.waitForOutput(" bulb dark", 5000)) << program.output().toStdString();
    xfconf({"-c", "xsettings", "-p", "/Net/ThemeName", "-s", "Pelmtheme"});
    EXPECT_TRUE(desktop::waitUntil([&] { return lastLit(program.output()); }, 5000))
        << program.output().toStdString();
    EXPECT_FALSE(program.errors().contains("cannot listen")) << program.errors().toStdString();
}
