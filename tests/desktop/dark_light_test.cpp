// The Dark/Light switch on the test desktop's real settings store, checked from other programs.

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <iostream>
#include <optional>

#include "outside.h"
#include "service_tools.h"
#include "system/appearance.h"

using pelm::Appearance;

namespace {

const QString kSchema = QStringLiteral("org.gnome.desktop.interface");
const QString kKey = QStringLiteral("color-scheme");

// The tool prints a string with its single quotes, which is why the tests compare with "'default'"
// and not with the bare word. Only the line end is trimmed.
QString seenByAnotherProgram() {
    return runProgram(QStringLiteral("gsettings"), {QStringLiteral("get"), kSchema, kKey}).output.trimmed();
}

// ASSERT leaves only this helper, not the test that called it: the test goes on with its failure
// already recorded.
void setByAnotherProgram(const QString& value) {
    ASSERT_EQ(runProgram(QStringLiteral("gsettings"), {QStringLiteral("set"), kSchema, kKey, value}).status,
              0);
}

// Switches and waits for the answer, measuring the longest time the main thread was kept from running.
struct Switched {
    bool answered = false;
    // Empty after a success, but also while no answer has come, so look at answered first.
    std::optional<Appearance::Failure> failure;
    qint64 longestStall = 0;
};

// The condition given to waitFor doubles as the stall meter: it is called again and again on the
// main thread, and the longest gap between two calls is the longest time that thread was held.
// Calls at 10, 20 and 180 ms give a stall of 160.
Switched switchAndWait(Appearance& appearance, bool dark, int milliseconds = 20000,
                       const std::function<void()>& meanwhile = {}) {
    Switched switched;
    appearance.switchTo(dark, [&](std::optional<Appearance::Failure> failure) {
        switched.answered = true;
        switched.failure = failure;
    });
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    bool didMeanwhile = false;
    waitFor(
        [&] {
            const qint64 now = clock.elapsed();
            switched.longestStall = std::max(switched.longestStall, now - last);
            last = now;
            // Runs once, after 1.5 seconds without an answer. The clock is read again afterwards,
            // so the time meanwhile itself takes doesn't count as a stall.
            if (meanwhile && !didMeanwhile && now > 1500) {
                didMeanwhile = true;
                meanwhile();
                last = clock.elapsed();
            }
            return switched.answered;
        },
        milliseconds);
    return switched;
}

// A process of its own, because the settings libraries take their backend, profile and bus from
// the environment once and keep them. Changing the variables in this process could come too late
// and would touch the other tests.
Ran runHelperSwitch(const QString& mode, const QProcessEnvironment& environment) {
    return runProgram(QStringLiteral(PELM_SERVICE_HELPER), {QStringLiteral("switch"), mode}, 30000,
                      environment);
}

// Takes a copy, so the caller's order stays. It needs at least one value; with an even count it
// gives the upper of the middle two, the fifth smallest of eight.
qint64 median(std::vector<qint64> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

TEST(DarkLight, AnotherProgramSeesEachSwitchAndTheModeIsReadBack) {
    Appearance appearance;
    // Three switches in turn make at least two real changes, whichever mode the desktop starts in.
    for (const bool dark : {true, false, true}) {
        const Switched switched = switchAndWait(appearance, dark);
        ASSERT_TRUE(switched.answered);
        // The text after << is evaluated only if the check fails, which is when there is a failure
        // to describe.
        EXPECT_FALSE(switched.failure) << switched.failure->description().toStdString();
        // Light is stored as 'default', not as a preference for light.
        EXPECT_EQ(seenByAnotherProgram(), dark ? "'prefer-dark'" : "'default'");
        EXPECT_TRUE(waitFor([&] { return appearance.isDark() == dark; }, 2000));
        EXPECT_LT(switched.longestStall, 100);
    }
    EXPECT_TRUE(appearance.knownAllowed());
}

TEST(DarkLight, AChangeMadeByAnotherProgramComesBackAsTheNewMode) {
    Appearance appearance;
    std::vector<bool> reported;
    appearance.onChange = [&](bool dark) { reported.push_back(dark); };
    const auto lastReported = [&](bool dark) { return !reported.empty() && reported.back() == dark; };
    setByAnotherProgram(QStringLiteral("'default'"));
    // If the desktop was already light no change is reported, so being light with nothing reported
    // counts as well. The short spin then lets late reports arrive before the loop, whose first
    // step is dark and so a real change.
    waitFor([&] { return lastReported(false) || (!appearance.isDark() && reported.empty()); }, 3000);
    spin(200);

    for (const bool dark : {true, false, true, false}) {
        setByAnotherProgram(dark ? QStringLiteral("'prefer-dark'") : QStringLiteral("'default'"));
        EXPECT_TRUE(waitFor([&] { return lastReported(dark); }, 3000)) << dark;
        EXPECT_EQ(appearance.isDark(), dark);
    }
}

TEST(DarkLight, FromRequestToAnotherProgramSeeingItIsNoSlowerThanTheGsettingsTool) {
    Appearance appearance;
    // Opens the store ahead, as the launch does.
    ASSERT_FALSE(switchAndWait(appearance, false).failure);
    SettingMonitor monitor(kSchema, kKey);
    ASSERT_TRUE(monitor.started());
    // Gives the monitor time to listen, so that the first timed switch isn't missed.
    spin(500);
    const auto sawValue = [&](const QString& value) { return monitor.saw(value); };

    std::vector<qint64> ours, tool;
    QElapsedTimer clock;
    // Each round our switch changes the mode and the tool changes it back; every other round starts
    // from the other mode, so that both directions are timed.
    bool current = false;
    // Our switch goes dark, light, light, dark, dark, light, light, dark over the eight rounds:
    // four times each way. The tool always goes the opposite way, so it is timed four times each
    // way too.
    for (int round = 0; round < 8; ++round) {
        if (round % 2 == 1) {
            ASSERT_FALSE(switchAndWait(appearance, !current).failure);
            current = !current;
            // The switch that isn't timed must have reached the monitor first, or its change could
            // fall into the measurement.
            ASSERT_TRUE(waitFor(
                [&] { return sawValue(current ? QStringLiteral("prefer-dark") : QStringLiteral("default")); },
                5000));
        }
        const bool dark = !current;
        const QString value = dark ? QStringLiteral("prefer-dark") : QStringLiteral("default");
        clock.start();
        appearance.switchTo(dark, [](std::optional<Appearance::Failure>) {});
        ASSERT_TRUE(waitFor([&] { return sawValue(value); }, 5000));
        // Nanoseconds to microseconds.
        ours.push_back(clock.nsecsElapsed() / 1000);

        const QString back = dark ? QStringLiteral("default") : QStringLiteral("prefer-dark");
        clock.start();
        QProcess set;
        // The tool's time includes starting its process, as it would for anyone calling it.
        set.start(QStringLiteral("gsettings"), {QStringLiteral("set"), kSchema, kKey, back});
        ASSERT_TRUE(waitFor([&] { return sawValue(back); }, 5000));
        tool.push_back(clock.nsecsElapsed() / 1000);
        set.waitForFinished(5000);
        spin(50);
    }
    std::cout << "[ figures  ] switch to another program seeing it: median " << median(ours)
              << " us; gsettings set: median " << median(tool) << " us\n";
    // The instrumented build slows its own switch and not the tool beside it: the plain build times them.
    if (outside::timingScale() == 1) {
        EXPECT_LE(median(ours), median(tool));
    }
}

TEST(DarkLight, AHungStoreHoldsOnlyTheSwitchQueueAndTheSwitchEndsWhenItAnswers) {
    Appearance appearance;
    // Begins in light mode, so the later switch to dark has something to write.
    ASSERT_FALSE(switchAndWait(appearance, false).failure);
    const qint64 writer = busNameOwnerProcess(QStringLiteral("ca.desrt.dconf"), false);
    // This check has to come before the signal: kill with 0 or a negative number reaches whole
    // groups of processes, this one possibly among them.
    ASSERT_GT(writer, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(writer), SIGSTOP), 0);
    // The writer stays stopped until meanwhile wakes it after 1.5 seconds. It is woken once more
    // after the wait in case meanwhile never ran; a running process takes no harm from that.
    const Switched switched =
        switchAndWait(appearance, true, 20000, [&] { ::kill(static_cast<pid_t>(writer), SIGCONT); });
    ::kill(static_cast<pid_t>(writer), SIGCONT);
    ASSERT_TRUE(switched.answered);
    EXPECT_FALSE(switched.failure) << switched.failure->description().toStdString();
    // The store was silent for over a second, yet the main thread may not have been held for even
    // a tenth of one.
    EXPECT_LT(switched.longestStall, 100);
    EXPECT_EQ(seenByAnotherProgram(), "'prefer-dark'");
}

TEST(DarkLight, ALockedSettingIsRefusedAsNotAllowed) {
    QTemporaryDir folder;
    const QString profile =
        lockedDconfProfile(folder.path(), QStringLiteral("/org/gnome/desktop/interface/color-scheme"),
                           QStringLiteral("'default'"));
    ASSERT_FALSE(profile.isEmpty());
    setByAnotherProgram(QStringLiteral("'default'"));
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DCONF_PROFILE"), profile);
    // The lock exists only in the helper's profile, so the test's own programs still see and set
    // the real store. The helper ends with status 0 here too: a refusal is an answer it prints,
    // not a crash.
    const Ran ran = runHelperSwitch(QStringLiteral("dark"), environment);
    EXPECT_EQ(ran.status, 0) << ran.errors.toStdString();
    EXPECT_TRUE(ran.output.startsWith(QStringLiteral("notAllowed\n"))) << ran.output.toStdString();
    EXPECT_EQ(seenByAnotherProgram(), "'default'");
}

TEST(DarkLight, AMissingSettingOrStoreIsTheOtherFailureAndNeverASuccess) {
    QTemporaryDir empty;
    struct Case {
        const char* what;
        std::vector<std::pair<QString, QString>> environment;
        const char* code;
    };
    // Each case takes away one thing the switch needs: the schema, by pointing both search paths
    // at an empty folder; a store that others can see, since the memory backend keeps values
    // inside its own process; and the session bus, through a socket path where nothing exists. The
    // code in the text tells the cases apart.
    const Case cases[] = {
        {"no schema",
         {{QStringLiteral("XDG_DATA_DIRS"), empty.path()},
          {QStringLiteral("GSETTINGS_SCHEMA_DIR"), empty.path()}},
         "(code -1728)"},
        {"memory only", {{QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory")}}, "(code -10000)"},
        {"no session bus",
         {{QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + empty.filePath("bus")}},
         "(code -600)"},
    };
    setByAnotherProgram(QStringLiteral("'default'"));
    for (const auto& c : cases) {
        auto environment = QProcessEnvironment::systemEnvironment();
        for (const auto& [name, value] : c.environment) environment.insert(name, value);
        const Ran ran = runHelperSwitch(QStringLiteral("dark"), environment);
        EXPECT_EQ(ran.status, 0) << c.what << ran.errors.toStdString();
        EXPECT_TRUE(ran.output.startsWith(QStringLiteral("other(\"")))
            << c.what << ": " << ran.output.toStdString();
        EXPECT_TRUE(ran.output.contains(QLatin1String(c.code))) << c.what << ": " << ran.output.toStdString();
        // The main thread in question is the helper's, so it measures the stall itself and prints
        // it. A missing figure ends the test before the number is read.
        const auto stall = QRegularExpression(QStringLiteral("longest stall (\\d+) ms")).match(ran.output);
        ASSERT_TRUE(stall.hasMatch()) << c.what;
        EXPECT_LT(stall.captured(1).toInt(), 100) << c.what;
        EXPECT_EQ(seenByAnotherProgram(), "'default'") << c.what;
    }
}
