// The whole program on the private test desktop: launching, quitting and keeping the settings.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <random>

#include "program.h"

using pelm::Value;

// The clock starts before the launch, so the measured time holds startup, the one second asked for
// and shutdown. The lower bound leaves 100 ms of slack below that second; the upper one tells a
// timed quit from a launch that got stuck.
TEST(Launch, QuitsAtTheGivenMomentWithEverySettingOnDisk) {
    Program program;
    QElapsedTimer timer;
    timer.start();
    program.start({"--quit-at", "1"});
    ASSERT_TRUE(program.waitForExit(10000));
    EXPECT_EQ(program.exitCode(), 0) << program.errors().toStdString();
    EXPECT_GE(timer.elapsed(), 900);
    EXPECT_LT(timer.elapsed(), 6000);
    const auto settings = program.settingsFile();
    EXPECT_EQ(settings.at("DefaultsRound"), Value(17));
    EXPECT_EQ(settings.at("Design"), Value("00-edison"));
    EXPECT_EQ(settings.at("RestingOpacity"), Value(0.75));
    // The key may be missing or true, but nothing else. `contains` is asked first, so `at` isn't
    // reached for a missing key.
    EXPECT_FALSE(settings.contains("SoundOn") && settings.at("SoundOn") != Value(true));
}

TEST(Launch, QuitMomentsFromOutsideAreMadeSafe) {
    // The flag says whether the program must quit by itself. -5 and 0 count as moments and end it
    // within 8000 ms; "nan" and "soon" give no moment, so it must still be running after 2500 ms.
    const std::pair<const char*, bool> cases[] = {{"-5", true}, {"0", true}, {"nan", false}, {"soon", false}};
    for (const auto& [moment, quits] : cases) {
        Program program;
        program.start({"--quit-at", moment});
        EXPECT_EQ(program.waitForExit(quits ? 8000 : 2500), quits) << moment;
        if (quits) {
            EXPECT_EQ(program.exitCode(), 0) << moment;
        }
        // Ends the program of the "nan" and "soon" rounds, which is still running here.
        program.kill();
    }
}

TEST(Launch, TheSettingsOfTheFormerIdentifierComeAlong) {
    Program program;
    // Has to be there before the start, since the launch is what takes it over. Its keys have
    // different fates: Design and ClickMode are carried across, "NSWindow Frame" is dropped, and
    // Reverse, which it lacks, is filled in as false.
    program.writeFile(program.configFolder() + "/works.brindle.Pelm.json",
                      R"({"Design": "03-oiri", "ClickMode": true, "NSWindow Frame": "x"})");
    program.start({"--quit-at", "0.2"});
    ASSERT_TRUE(program.waitForExit(8000));
    const auto settings = program.settingsFile();
    EXPECT_EQ(settings.at("Design"), Value("03-oiri"));
    EXPECT_EQ(settings.at("ClickMode"), Value(true));
    EXPECT_EQ(settings.at("Reverse"), Value(false));
    EXPECT_FALSE(settings.contains("NSWindow Frame"));
}

TEST(Launch, ADamagedSettingsFileIsSetAsideAndTheLaunchIsAFirstInstall) {
    Program program;
    // The text breaks off inside a string, as a write cut short would leave it, so it doesn't
    // parse. The same bytes must turn up under the second name, while the usual path gets the
    // defaults.
    program.writeFile(program.settingsPath(), "{\"Design\": \"03-oi");
    program.start({"--quit-at", "0.2"});
    ASSERT_TRUE(program.waitForExit(8000));
    EXPECT_EQ(program.exitCode(), 0);
    QFile aside(program.settingsPath() + ".damaged");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), QByteArray("{\"Design\": \"03-oi"));
    EXPECT_EQ(program.settingsFile().at("Design"), Value("00-edison"));
    EXPECT_EQ(program.errors().count("set aside"), 1) << program.errors().toStdString();
}

TEST(Launch, APipeAtTheSettingsPathHoldsUpNothingAndStaysThere) {
    Program program;
    // mkfifo makes no folders, so the one around the pipe must exist first.
    QDir().mkpath(program.configFolder());
    const QByteArray pipe = QFile::encodeName(program.settingsPath());
    // Opening a FIFO for reading normally blocks until somebody opens it for writing, and nobody
    // does here. A program that opened this path like a regular file would hang and miss the waits
    // below.
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    program.start({"--print-design", "--quit-at", "0.3"});
    ASSERT_TRUE(program.waitForOutput("Pelmlight design at launch: 00-edison\n", 8000))
        << program.errors().toStdString();
    ASSERT_TRUE(program.waitForExit(8000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(program.errors().contains("Pelmlight: cannot read the settings file " +
                                          program.settingsPath() + ": it is not a regular file"))
        << program.errors().toStdString();
    struct stat status {};
    // lstat looks at the path itself and follows no link, so a link put in the pipe's place
    // wouldn't pass.
    ASSERT_EQ(::lstat(pipe.constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

TEST(Launch, AKillDuringTheFirstLaunchLeavesNoFileOrAWholeOne) {
    // A fixed seed, so that a failing round comes back with the same pause when the test is run
    // again.
    std::mt19937 random(11);
    for (int round = 0; round < 12; ++round) {
        Program program;
        // Five seconds lie far beyond the longest pause of 400 ms, so it is the kill that ends the
        // program and not its own quitting.
        program.start({"--quit-at", "5"});
        QThread::usleep(std::uniform_int_distribution<int>(20000, 400000)(random));
        program.kill();
        // Killed before the settings were in place. That is one of the two right outcomes; a file
        // that does exist has to parse as a whole object.
        if (!QFile::exists(program.settingsPath())) continue;
        QFile f(program.settingsPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(std::holds_alternative<pelm::ValueDict>(pelm::parseJsonObject(f.readAll()))) << round;
    }
}

TEST(Launch, ASecondOrdinaryLaunchSaysSoAndLeavesTheFirstAlone) {
    Program first;
    first.start({});
    QThread::msleep(700);
    ASSERT_TRUE(first.running()) << first.errors().toStdString();

    Program second;
    // Both launches need the same environment: the second is to meet the first, not to run apart
    // from it.
    second.environment() = first.environment();
    second.start({});
    ASSERT_TRUE(second.waitForExit(8000));
    // Finding another one running is no failure, so the code is 0 and the message goes to standard
    // output.
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(second.output().trimmed(), "Pelmlight is already running.");

    // A test run may run beside it.
    Program test;
    test.environment() = first.environment();
    test.start({"--quit-at", "0.3"});
    ASSERT_TRUE(test.waitForExit(8000));
    EXPECT_EQ(test.exitCode(), 0);
    EXPECT_TRUE(first.running());
    first.kill();

    // Once the first has gone, the next ordinary launch is the one.
    Program third;
    third.environment() = first.environment();
    third.start({});
    // A timeout is the success here: still running after 1000 ms means that the killed first one
    // left nothing behind that turns a new launch away.
    EXPECT_FALSE(third.waitForExit(1000));
    third.kill();
}

TEST(Launch, WithoutADisplayItSaysSoInOneLine) {
    Program program;
    // Both variables must go, as either one could still lead to a display.
    program.environment().remove("DISPLAY");
    program.environment().remove("WAYLAND_DISPLAY");
    program.start({});
    ASSERT_TRUE(program.waitForExit(5000));
    EXPECT_NE(program.exitCode(), 0);
    // Counting line ends catches extra output as well as silence: a second line gives 2, none
    // gives 0.
    EXPECT_EQ(program.errors().count('\n'), 1) << program.errors().toStdString();

    QProcess run;
    auto env = program.environment();
    run.setProcessEnvironment(env);
    // The same launch through the script, whose own output would add to the count.
    run.start(QStringLiteral(PELM_SOURCE_DIR "/scripts/run"), {});
    ASSERT_TRUE(run.waitForFinished(10000));
    EXPECT_NE(run.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(run.readAllStandardError()).count('\n'), 1);
}

TEST(Launch, ItShowsTheDesignOfTheFirstInstallOrTheSavedOne) {
    Program program;
    program.start({"--print-design", "--quit-at", "0.3"});
    ASSERT_TRUE(program.waitForExit(8000));
    EXPECT_EQ(program.exitCode(), 0) << program.errors().toStdString();
    EXPECT_TRUE(program.output().contains("Pelmlight design at launch: 00-edison\n"))
        << program.output().toStdString();

    // The same Program runs twice, so this replaces the settings that the first run left in its
    // folder.
    program.writeFile(program.settingsPath(), R"({"DefaultsRound": 17, "Design": "03-oiri"})");
    program.start({"--print-design", "--quit-at", "0.3"});
    ASSERT_TRUE(program.waitForExit(8000));
    EXPECT_TRUE(program.output().contains("Pelmlight design at launch: 03-oiri\n"))
        << program.output().toStdString();
}

TEST(Launch, ABundleWithoutAUsableDesignStopsWithItsMessage) {
    // A copy of the bundle whose designs folder is empty.
    QTemporaryDir copy;
    const QString bundle = QFileInfo(PELM_EXECUTABLE).absolutePath();
    // The "/." copies what is in the folder rather than the folder itself, so the executable ends
    // up directly under copy.path(). `execute` blocks until the tool has ended, which keeps these
    // steps in order.
    QProcess::execute("cp", {"-a", bundle + "/.", copy.path()});
    QProcess::execute("rm", {"-rf", copy.path() + "/resources/Designs"});
    QDir().mkpath(copy.path() + "/resources/Designs");
    Program program;
    QProcess run;
    run.setProcessEnvironment(program.environment());
    // `program` only lends its environment, since the copied executable is the one to start. A
    // launch that went on regardless would quit after 3 seconds with code 0, so a non-zero code
    // shows that it gave up.
    run.start(copy.path() + "/pelmlight", {"--quit-at", "3"});
    ASSERT_TRUE(run.waitForFinished(8000));
    EXPECT_NE(run.exitCode(), 0);
    const QString errors = QString::fromUtf8(run.readAllStandardError());
    EXPECT_EQ(errors.count('\n'), 1) << errors.toStdString();
}
