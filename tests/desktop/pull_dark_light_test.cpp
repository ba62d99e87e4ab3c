// Dark/Light pulls in the whole program, seen from outside: another program sees the desktop's colour
// scheme change after a real pull and changes it back, with Reverse on and off; a locked setting or a
// desktop without the setting gives the alert and the light shows the real mode; a hung settings store
// holds neither the light nor its swing; and the time from a counted release to another program seeing
// the new mode is set against the desktop's own tool.

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <algorithm>
#include <iostream>
#include <vector>

#include "desktop_tools.h"
#include "light_on_desktop.h"
#include "outside.h"
#include "service_tools.h"

namespace {

constexpr const char* kSchema = "org.gnome.desktop.interface";
constexpr const char* kKey = "color-scheme";

QString scheme() {
    return outside::gsettingsGet(kSchema, kKey);
}

void setScheme(const QString& value) {
    ASSERT_EQ(runProgram("gsettings", {"set", kSchema, kKey, value}).status, 0);
}

// The light as the program's event log last told it: "lit", "dark", or empty before any change.
QString lastBulb(const QString& output) {
    const qsizetype lit = output.lastIndexOf(" bulb lit");
    const qsizetype dark = output.lastIndexOf(" bulb dark");
    if (lit < 0 && dark < 0) return {};
    return lit > dark ? QStringLiteral("lit") : QStringLiteral("dark");
}

// The light's state after launch, from the launch's own line.
QString startingBulb(const QString& output) {
    if (output.contains("the bulb starts dark")) return QStringLiteral("dark");
    if (output.contains("the bulb starts lit")) return QStringLiteral("lit");
    return {};
}

// The longest time the light's picture stood still over `milliseconds`, from pictures of its window
// taken in this process every few milliseconds.
qint64 longestStill(const QRect& frame, int milliseconds) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const auto grab = [&] {
        return screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()).toImage();
    };
    QElapsedTimer clock;
    clock.start();
    QImage last = grab();
    qint64 changedAt = 0;
    qint64 longest = 0;
    while (clock.elapsed() < milliseconds) {
        const QImage now = grab();
        const qint64 at = clock.elapsed();
        if (now != last) {
            longest = std::max(longest, at - changedAt);
            changedAt = at;
            last = now;
        }
        desktop::settle(5);
    }
    return std::max(longest, clock.elapsed() - changedAt);
}

qint64 median(std::vector<qint64> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

class DarkLightPull : public LightOnDesktop {
  protected:
    void SetUp() override { setScheme("'default'"); }
    void TearDown() override {
        if (program.running()) program.terminate();
        program.waitForExit(5000);
        setScheme("'default'");
    }
    // Writes the settings where the program will look for them, also when a test moves its config folder.
    void startWith(const QByteArray& settings, const QStringList& arguments = {}) {
        program.writeFile(
            program.environment().value("XDG_CONFIG_HOME") + "/pelmlight/site.pelm.Pelmlight.json", settings);
        start(arguments);
    }
    bool bulbBecomes(const QString& state, int milliseconds = 3000) {
        return desktop::waitUntil([&] { return lastBulb(program.output()) == state; }, milliseconds);
    }
};

}  // namespace

TEST_F(DarkLightPull, APullSwitchesWhatAnotherProgramSeesAndItsChangesMoveTheLightWithReverseOnAndOff) {
    for (const bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "Reverse on" : "Reverse off");
        setScheme("'default'");
        startWith(reverse ? R"({"PelmDoes": ["darkLight"], "Reverse": true})"
                          : R"({"PelmDoes": ["darkLight"], "Reverse": false})");
        // In Light Mode the light is lit, and dark with Reverse.
        const QString inLight = reverse ? "dark" : "lit";
        const QString inDark = reverse ? "lit" : "dark";
        EXPECT_EQ(startingBulb(program.output()), inLight);

        pullThatCounts();
        EXPECT_TRUE(outside::waitFor([] { return scheme() == "'prefer-dark'"; }, 3000))
            << scheme().toStdString();
        EXPECT_TRUE(bulbBecomes(inDark)) << program.output().toStdString();

        // Another program switches back: the light follows, as the desktop's change and not a pull.
        setScheme("'default'");
        EXPECT_TRUE(bulbBecomes(inLight)) << program.output().toStdString();
        EXPECT_TRUE(program.output().contains("Desktop switched to Light Mode (not by a Pelm pull"));

        // And the next pull starts from the mode the desktop shows now.
        desktop::settle(1500);
        pullThatCounts();
        EXPECT_TRUE(outside::waitFor([] { return scheme() == "'prefer-dark'"; }, 3000));
        EXPECT_TRUE(bulbBecomes(inDark));
        EXPECT_EQ(pulls(), 2) << program.output().toStdString();
        program.terminate();
        program.waitForExit(5000);
    }
}

TEST_F(DarkLightPull, ARefusedSwitchShowsItsAlertAndTheLightShowsTheRealMode) {
    QTemporaryDir folder, empty, elsewhere;
    struct Case {
        const char* what;
        std::vector<std::pair<QString, QString>> environment;
        const char* logged;
        bool desktopKeepsLight = true;
    };
    const Case cases[] = {
        {"locked setting",
         {{"DCONF_PROFILE",
           lockedDconfProfile(folder.path(), "/org/gnome/desktop/interface/color-scheme", "'default'")}},
         "switch (notAllowed)"},
        {"no such setting",
         {{"XDG_DATA_DIRS", empty.path()}, {"GSETTINGS_SCHEMA_DIR", empty.path()}},
         "(code -1728)"},
        {"settings kept only in memory", {{"GSETTINGS_BACKEND", "memory"}}, "(code -10000)"},
        // The writer takes the change, but the database this program reads never shows it: the program
        // cannot tell that it worked, so it says that it did not, and shows the mode it reads.
        {"a database that never shows the change",
         {{"XDG_CONFIG_HOME", elsewhere.path()}},
         "(code -609)",
         false},
    };
    const QProcessEnvironment usual = program.environment();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, value] : c.environment) program.environment().insert(name, value);
        startWith(R"({"PelmDoes": ["darkLight"]})");
        ASSERT_EQ(startingBulb(program.output()), "lit");

        pullThatCounts();
        EXPECT_TRUE(program.waitForOutput(QString::fromLatin1(c.logged), 5000))
            << program.output().toStdString();
        EXPECT_TRUE(desktop::alertShownAndClosed(QString("dark-light-alert-%1").arg(c.what)));
        // The light shows Light Mode, lit, and never showed the refused mode as the real one.
        desktop::settle(1500);
        const QString now = lastBulb(program.output());  // empty when the light never changed
        EXPECT_EQ(now.isEmpty() ? startingBulb(program.output()) : now, "lit")
            << program.output().toStdString();
        EXPECT_FALSE(program.output().contains("bulb dark (the switch was blocked"));
        if (c.desktopKeepsLight) {
            EXPECT_EQ(scheme(), "'default'");
        }
        EXPECT_TRUE(program.running());

        program.terminate();
        program.waitForExit(5000);
        program.environment() = usual;
        setScheme("'default'");
    }
}

TEST_F(DarkLightPull, AHungSettingsStoreHoldsNeitherTheLightNorItsSwing) {
    startWith(R"({"PelmDoes": ["darkLight"]})");
    // The first pull opens the connection to the store, as the warm-up does.
    pullThatCounts();
    ASSERT_TRUE(outside::waitFor([] { return scheme() == "'prefer-dark'"; }, 3000));
    desktop::settle(2500);

    const qint64 writer = busNameOwnerProcess("ca.desrt.dconf", false);
    ASSERT_GT(writer, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(writer), SIGSTOP), 0);
    pullThatCounts();
    // While the store says nothing, the released light swings on without a gap.
    const qint64 still = longestStill(light.frame, 600);
    desktop::settle(1000);
    ::kill(static_cast<pid_t>(writer), SIGCONT);
    std::cout << "[ figures  ] longest still picture of the swinging light with the store stopped: " << still
              << " ms\n";
    EXPECT_LT(still, 200);
    EXPECT_TRUE(outside::waitFor([] { return scheme() == "'default'"; }, 5000)) << scheme().toStdString();
    EXPECT_TRUE(bulbBecomes("lit"));
    EXPECT_EQ(pulls(), 2);
}

TEST_F(DarkLightPull, FromACountedReleaseToAnotherProgramSeeingTheModeIsNoSlowerThanTheDesktopsTool) {
    startWith(R"({"PelmDoes": ["darkLight"]})");
    SettingMonitor monitor(kSchema, kKey);
    ASSERT_TRUE(monitor.started());
    desktop::settle(1500);
    const auto sawValue = [&](const QString& value) { return monitor.saw(value); };

    // The release comes from a pointer tool that is already running, so that it is timed from the moment
    // the release happens; the desktop's tool is timed from its start, as running it takes.
    QProcess releaser;
    releaser.start("xdotool", {"-"});
    ASSERT_TRUE(releaser.waitForStarted(5000));

    // Each round a pull switches to Dark and the tool switches back to Light.
    std::vector<qint64> ours, tool;
    QElapsedTimer clock;
    for (int round = 0; round < 5; ++round) {
        // The fixture's own release that follows finds the button up already, and the display drops it.
        pull(shown.threshold() + 3, [&] {
            clock.start();
            releaser.write("mouseup 1\n");
            releaser.waitForBytesWritten(1000);
        });
        ASSERT_TRUE(desktop::waitUntil([&] { return sawValue("prefer-dark"); }, 5000)) << round;
        ours.push_back(clock.nsecsElapsed() / 1000);
        desktop::settle(2500);

        clock.start();
        QProcess set;
        set.start("gsettings", {"set", kSchema, kKey, "default"});
        ASSERT_TRUE(desktop::waitUntil([&] { return sawValue("default"); }, 5000)) << round;
        tool.push_back(clock.nsecsElapsed() / 1000);
        set.waitForFinished(5000);
        ASSERT_TRUE(bulbBecomes("lit"));
        desktop::settle(500);
    }
    releaser.closeWriteChannel();
    releaser.waitForFinished(2000);
    std::cout << "[ figures  ] counted release to another program seeing the mode: median " << median(ours)
              << " us; gsettings set: median " << median(tool) << " us\n";
    EXPECT_EQ(pulls(), 5);
    // No slower, within what the waiting here can tell apart: both come to some 16 ms, and on a busy machine
    // either median moves by a percent from run to run.
    EXPECT_LE(double(median(ours)), median(tool) * 1.05);
}

namespace {

// Plasma's own tool is not installed on the test desktop: a stand-in on the path does to kdeglobals what
// the tool does, and the program is told that it runs on Plasma.
struct PlasmaTool {
    // `slowSeconds`: how long the tool takes before it writes, as on a fresh profile or a busy machine.
    explicit PlasmaTool(Program& program, int slowSeconds = 0) : environment(program.environment()) {
        program.writeFile(
            tool, QStringLiteral("#!/bin/sh\nsleep %1\n").arg(slowSeconds).toUtf8() +
                      "printf '[General]\\nColorScheme=%s\\n' \"$1\" > \"$XDG_CONFIG_HOME/kdeglobals.new\"\n"
                      "mv \"$XDG_CONFIG_HOME/kdeglobals.new\" \"$XDG_CONFIG_HOME/kdeglobals\"\n");
        QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
        environment.insert("XDG_CURRENT_DESKTOP", "KDE");
        environment.insert("PATH", tools.path() + ":" + environment.value("PATH"));
    }
    QString schemeInGlobals() const {
        QFile file(globals);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Another program applies a scheme: the same tool, run from outside.
    void applyFromOutside(const char* name) const {
        EXPECT_EQ(runProgram(tool, {name}, 5000, environment).status, 0);
    }

    QTemporaryDir tools;
    QString tool = tools.filePath("plasma-apply-colorscheme");
    QProcessEnvironment& environment;
    QString globals = environment.value("XDG_CONFIG_HOME") + "/kdeglobals";
};

}  // namespace

TEST_F(DarkLightPull, OnPlasmaAPullAppliesTheColourSchemeAndAnotherProgramsSchemeMovesTheLight) {
    PlasmaTool plasma(program);
    const QString& globals = plasma.globals;
    const auto schemeInGlobals = [&] { return plasma.schemeInGlobals(); };
    const auto applyFromOutside = [&](const char* name) { plasma.applyFromOutside(name); };
    applyFromOutside("BreezeLight");
    startWith(R"({"PelmDoes": ["darkLight"]})");
    ASSERT_EQ(startingBulb(program.output()), "lit");

    pullThatCounts();
    EXPECT_TRUE(outside::waitFor([&] { return schemeInGlobals().contains("ColorScheme=BreezeDark"); }, 5000))
        << schemeInGlobals().toStdString();
    EXPECT_TRUE(bulbBecomes("dark")) << program.output().toStdString();

    applyFromOutside("BreezeLight");
    EXPECT_TRUE(bulbBecomes("lit")) << program.output().toStdString();
    applyFromOutside("BreezeDark");
    EXPECT_TRUE(bulbBecomes("dark")) << program.output().toStdString();

    // The administrator locks the scheme: the permission alert, and the light stays with Dark.
    program.writeFile(globals, "[General][$i]\nColorScheme=BreezeDark\n");
    desktop::settle(1500);
    pullThatCounts();
    EXPECT_TRUE(program.waitForOutput("switch (notAllowed)", 5000)) << program.output().toStdString();
    EXPECT_TRUE(desktop::alertShownAndClosed("plasma-locked-alert"));
    desktop::settle(1000);
    EXPECT_EQ(lastBulb(program.output()), "dark");
    EXPECT_TRUE(schemeInGlobals().contains("ColorScheme=BreezeDark"));
}

TEST_F(DarkLightPull, OnPlasmaTwoPullsBringBackTheUsersOwnScheme) {
    PlasmaTool plasma(program);
    plasma.applyFromOutside("Honeycomb");
    startWith(R"({"PelmDoes": ["darkLight"]})");
    ASSERT_EQ(startingBulb(program.output()), "lit");
    pullThatCounts();
    // The user never had a dark scheme: Breeze's stands in.
    EXPECT_TRUE(
        outside::waitFor([&] { return plasma.schemeInGlobals().contains("ColorScheme=BreezeDark"); }, 5000))
        << plasma.schemeInGlobals().toStdString();
    EXPECT_TRUE(bulbBecomes("dark")) << program.output().toStdString();
    desktop::settle(1500);
    pullThatCounts();
    EXPECT_TRUE(
        outside::waitFor([&] { return plasma.schemeInGlobals().contains("ColorScheme=Honeycomb"); }, 5000))
        << plasma.schemeInGlobals().toStdString();
    EXPECT_TRUE(bulbBecomes("lit")) << program.output().toStdString();

    // The user chooses a dark scheme of their own; the next two pulls keep both.
    plasma.applyFromOutside("MidnightDark");
    EXPECT_TRUE(bulbBecomes("dark")) << program.output().toStdString();
    desktop::settle(1500);
    pullThatCounts();
    EXPECT_TRUE(
        outside::waitFor([&] { return plasma.schemeInGlobals().contains("ColorScheme=Honeycomb"); }, 5000));
    desktop::settle(1500);
    pullThatCounts();
    EXPECT_TRUE(
        outside::waitFor([&] { return plasma.schemeInGlobals().contains("ColorScheme=MidnightDark"); }, 5000))
        << plasma.schemeInGlobals().toStdString();
}

// Plasma's tool may take seconds before it writes: the light changes once with the pull and stays, and
// nothing is put down to another program.
TEST_F(DarkLightPull, OnPlasmaASlowToolLeavesTheLightAsThePullSetIt) {
    PlasmaTool plasma(program, 3);
    plasma.applyFromOutside("BreezeLight");
    startWith(R"({"PelmDoes": ["darkLight"]})");
    ASSERT_EQ(startingBulb(program.output()), "lit");
    for (const char* scheme : {"BreezeDark", "BreezeLight"}) {
        SCOPED_TRACE(scheme);
        const qsizetype before = program.output().size();
        pullThatCounts();
        // Written only after the time the check of the mode used to wait.
        EXPECT_TRUE(outside::waitFor(
            [&] { return plasma.schemeInGlobals().contains(QStringLiteral("ColorScheme=") + scheme); },
            10000))
            << plasma.schemeInGlobals().toStdString();
        const QString wanted = QString::fromLatin1(scheme) == "BreezeDark" ? "dark" : "lit";
        EXPECT_TRUE(bulbBecomes(wanted));
        const QString since = program.output().mid(before);
        EXPECT_EQ(since.count(" bulb lit") + since.count(" bulb dark"), 1) << since.toStdString();
        EXPECT_FALSE(since.contains("not by a Pelm pull")) << since.toStdString();
        desktop::settle(1500);
    }
}

// A fresh profile: no kdeglobals until a scheme is first applied. The warm-up finds the switch ready.
TEST_F(DarkLightPull, OnPlasmaAFreshProfileWarmsUpAndSwitches) {
    PlasmaTool plasma(program);
    ASSERT_FALSE(QFile::exists(plasma.globals));
    startWith(R"({"PelmDoes": ["darkLight"]})");
    const auto warmedUp = [&] {
        return program.output().contains(QRegularExpression("warm-up began \\([a-z ]+\\)"));
    };
    ASSERT_TRUE(desktop::waitUntil(warmedUp, 8000)) << program.output().toStdString();
    EXPECT_TRUE(program.output().contains("switch ready")) << program.output().toStdString();
    EXPECT_TRUE(program.output().contains("warm-up began (ok)")) << program.output().toStdString();
    pullThatCounts();
    EXPECT_TRUE(
        outside::waitFor([&] { return plasma.schemeInGlobals().contains("ColorScheme=BreezeDark"); }, 5000))
        << plasma.schemeInGlobals().toStdString();
    EXPECT_TRUE(bulbBecomes("dark")) << program.output().toStdString();
}
