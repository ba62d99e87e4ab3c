// Coffee mode and the power services on the test desktop: the X screen saver seen from another
// connection, logind's inhibitors, and the simulated battery, profiles and login sessions.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <variant>

#include "outside.h"
#include "platform/linux/async_bus.h"
#include "platform/linux/desktop_keep_awake.h"
#include "platform/linux/logind_session.h"
#include "platform/linux/upower_sources.h"
#include "service_tools.h"
#include "system/coffee_mode.h"
#include "system/power_watch.h"

using namespace pelm;

namespace {

// Drives coffee mode, the power watch, the UPower reader, the login session watch and the desktop
// hold, and judges them by what others can see: the X saver's state, logind's inhibitor list and
// the calls a mock has recorded. A typical test changes a service from outside with gdbus or xset,
// waits until the object under test has noticed, then compares its answers and the callbacks it
// gave. The ScreenSaver tests share one X server and one system bus, so what they set there is put
// back for the tests that follow. Tests that need services to be absent start a bus daemon in a
// temporary folder, and the last fixture adds an X server of its own.
const QString kUPower = QStringLiteral("org.freedesktop.UPower");
const QString kUPowerPath = QStringLiteral("/org/freedesktop/UPower");
const QString kLogin = QStringLiteral("org.freedesktop.login1");
const QString kLoginPath = QStringLiteral("/org/freedesktop/login1");

// Gives a mocked screen saver service its two methods, Inhibit running `inhibit`; `call` runs a method
// of the mock.
void addScreenSaverMethods(const std::function<Ran(const QString&, const QStringList&)>& call,
                           const QString& inhibit) {
    // AddMethod takes the interface, the method's name, its input signature, its output signature
    // and a Python body. Here two strings go in, the program's name and the reason, and one uint32
    // comes out, the cookie. The body sets the answer through `ret`, so "ret = 7" makes every
    // Inhibit return cookie 7.
    ASSERT_EQ(call(QStringLiteral("org.freedesktop.DBus.Mock.AddMethod"),
                   {QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("Inhibit"),
                    QStringLiteral("ss"), QStringLiteral("u"), inhibit})
                  .status,
              0);
    // The cookie goes in and nothing comes out. With an empty body the mock still records the
    // call, and that record is what the tests look for.
    ASSERT_EQ(call(QStringLiteral("org.freedesktop.DBus.Mock.AddMethod"),
                   {QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("UnInhibit"),
                    QStringLiteral("u"), QString(), QString()})
                  .status,
              0);
}

// Coffee mode is judged here by its effect on the server's saver rather than by its own word. The
// short timeout is set once for the whole suite, and every check starts the idle time afresh, so
// the tests do not depend on when the last input came.
class ScreenSaver : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // The shortest time the server knows: the saver comes on one second after the last input.
        ASSERT_EQ(runProgram(QStringLiteral("xset"),
                             {QStringLiteral("s"), QStringLiteral("1"), QStringLiteral("1")})
                      .status,
                  0);
    }
    // The saver would otherwise come on a second after each input in the tests that follow, and wake
    // every program that watches it; one that shows now goes.
    static void TearDownTestSuite() {
        runProgram(QStringLiteral("xset"), {QStringLiteral("s"), QStringLiteral("default")});
        runProgram(QStringLiteral("xset"), {QStringLiteral("s"), QStringLiteral("reset")});
    }

    // After a fresh start of the idle time: whether the saver came on when it should have.
    static int stateAfterTimeout() {
        // The reset also takes down a saver that is already showing, so a state left by an earlier
        // check cannot be read as the result of this one.
        runProgram(QStringLiteral("xset"), {QStringLiteral("s"), QStringLiteral("reset")});
        // The timeout of 1000 ms plus 700 ms for the server to act on it. A test that holds the
        // saver for a limited time has to hold it for longer than this.
        spin(1700);
        return screenSaverState();
    }
    // The X extension reports 0 for off and 1 for on. Both helpers compare with the exact number,
    // so any other state fails the two of them instead of passing for one.
    static bool heldOff() { return stateAfterTimeout() == 0; }
    static bool cameOn() { return stateAfterTimeout() == 1; }

    // Looks for the holder's name with both its quotes. The reason text begins with the same word
    // but goes on after it, so it does not match by itself. The list covers the whole system: an
    // inhibitor held by a helper process is found as well as one of this process.
    static bool idleInhibitorHeld() {
        return systemBusCall(kLogin, kLoginPath,
                             QStringLiteral("org.freedesktop.login1.Manager.ListInhibitors"))
            .output.contains(QStringLiteral("'Pelmlight'"));
    }
};

// Starts dbusmock's stand-in for the desktop's screen saver service on the session bus.
void startScreenSaverMock(QProcess& service) {
    // The last three arguments are the bus name, the object path and the interface. This returns
    // before the mock has taken its name on the bus, so callers have to wait for the service
    // before they add methods to it.
    service.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
         QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
         QStringLiteral("org.freedesktop.ScreenSaver")});
}

}  // namespace

TEST_F(ScreenSaver, CoffeeKeepsItOffUntilStoppedAndHoldsAnIdleInhibitorOnly) {
    // The counter-check for all that follows: on a server whose saver did not come on by itself,
    // the test that coffee holds it off would pass without proving anything.
    ASSERT_TRUE(cameOn());
    CoffeeMode coffee;
    std::vector<bool> changes;
    coffee.onChange = [&](bool on) { changes.push_back(on); };
    ASSERT_TRUE(coffee.start(std::nullopt));
    EXPECT_NE(coffee.assertion(), 0u);
    EXPECT_TRUE(heldOff());
    // The inhibitor is asked for without waiting for logind's answer, so it may show up in the
    // list a little after start() has returned.
    EXPECT_TRUE(waitFor(idleInhibitorHeld, 3000));
    const QString inhibitors =
        systemBusCall(kLogin, kLoginPath, QStringLiteral("org.freedesktop.login1.Manager.ListInhibitors"))
            .output;
    // The closing quote right after idle matters: an inhibitor for several things is listed as one
    // string such as 'idle:sleep', which would not match.
    EXPECT_TRUE(inhibitors.contains(QStringLiteral("('idle', 'Pelmlight'"))) << inhibitors.toStdString();
    // The reason the desktop lists names this computer.
    EXPECT_TRUE(inhibitors.contains(QStringLiteral("'Pelmlight Coffee mode keeps the computer awake'")))
        << inhibitors.toStdString();
    // The whole list is searched, so this needs a test desktop where no other program holds a
    // sleep inhibitor either.
    EXPECT_FALSE(inhibitors.contains(QStringLiteral("'sleep'"))) << inhibitors.toStdString();

    coffee.stop(QStringLiteral("pull"));
    EXPECT_EQ(coffee.assertion(), 0u);
    EXPECT_TRUE(cameOn());
    EXPECT_TRUE(waitFor([] { return !idleInhibitorHeld(); }, 3000));
    // One report for the start and one for the stop; a repeated report would make the list longer
    // and fail.
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(ScreenSaver, TheEndTimerGivesItBack) {
    // Longer than the check that the saver is held off, also on a busy machine.
    coffeeTestSeconds = 2.0 * outside::timingScale();
    CoffeeMode coffee;
    QString ended;
    coffee.onEnded = [&](const QString& reason) { ended = reason; };
    // Asks for 60 minutes, as the reason checked below confirms, but the test value set above
    // shortens the run to about 2 seconds times the machine's scale.
    ASSERT_TRUE(coffee.start(60));
    // The running timer took its length at the start, so clearing the value now does not lengthen
    // it, and coffee modes started later get their real time again.
    coffeeTestSeconds.reset();
    // This check takes 1.7 seconds and must end before the timer does. At a scale of 1 the timer
    // runs for 2.0 seconds, which leaves 0.3 to spare.
    EXPECT_TRUE(heldOff());
    ASSERT_TRUE(waitFor([&] { return !coffee.isOn(); }, 3000));
    EXPECT_EQ(ended, "the 1 hour timer ran out");
    EXPECT_TRUE(cameOn());
}

// Walks one mocked battery through four stages: 50% and discharging, 19% and charging, 19% and
// discharging, then mains. Coffee has to survive the second stage and end in the third, which
// shows that a low charge alone does not end it.
TEST_F(ScreenSaver, ABatteryUnder20PercentEndsCoffeeAndCharging) {
    const QString device = QStringLiteral("/org/freedesktop/UPower/devices/pelm_battery");
    // The arguments are the device's name, its model, the charge in percent and the seconds until
    // it is empty.
    ASSERT_EQ(
        systemBusCall(kUPower, kUPowerPath, QStringLiteral("org.freedesktop.DBus.Mock.AddDischargingBattery"),
                      {QStringLiteral("pelm_battery"), QStringLiteral("Pelm"), QStringLiteral("50.0"),
                       QStringLiteral("3600")})
            .status,
        0);
    // OnBattery belongs to UPower itself and not to the battery device, so it has to be set apart
    // from the device's own state. The angle brackets are GVariant text for a variant value.
    systemBusCall(kUPower, kUPowerPath, QStringLiteral("org.freedesktop.DBus.Properties.Set"),
                  {kUPower, QStringLiteral("OnBattery"), QStringLiteral("<true>")});
    // Changes just the properties named and leaves the others of the device as they are; the later
    // change of State alone relies on this to keep the 19%.
    const auto setBattery = [&](const QString& properties) {
        ASSERT_EQ(systemBusCall(kUPower, kUPowerPath,
                                QStringLiteral("org.freedesktop.DBus.Mock.SetDeviceProperties"),
                                {device, properties})
                      .status,
                  0);
    };

    PowerWatch power;
    CoffeeMode coffee;
    int changes = 0;
    // PowerWatch says that something changed but not what, so coffee mode is asked to look at the
    // battery for itself each time.
    power.onChange = [&] {
        ++changes;
        coffee.checkBattery();
    };
    QString ended;
    coffee.onEnded = [&](const QString& reason) { ended = reason; };
    // Gives no value both when UPower has not answered and when it lists no battery. Comparing an
    // empty optional with a number is simply false, so the waits below can poll this from the
    // start.
    const auto battery = [] {
        const auto info = PowerSources::shared().info();
        return info && !info->sources.empty() ? info->sources.front().currentCapacity : std::nullopt;
    };
    ASSERT_TRUE(waitFor([&] { return battery() == 50; }, 5000));
    EXPECT_FALSE(PowerWatch::isBatteryLow());
    ASSERT_TRUE(coffee.start(std::nullopt));

    // State 1 is UPower's charging and 2 its discharging. 19 is the first whole percentage under
    // the limit of 20, so from here only the charging keeps coffee going.
    setBattery(QStringLiteral("{'Percentage': <19.0>, 'State': <uint32 1>}"));
    ASSERT_TRUE(waitFor([&] { return battery() == 19; }, 5000));
    EXPECT_TRUE(PowerWatch::isBatteryLow());
    // The two questions differ at this point: isBatteryLow() says yes to 19% while it charges, and
    // this one, the condition for ending coffee, says no.
    EXPECT_FALSE(PowerWatch::batteryUnder20AndNotCharging()) << "charging";
    EXPECT_TRUE(coffee.isOn());

    // The charge stays at 19%, so this one change completes the condition. Nobody calls stop():
    // coffee has to end by itself through the change callback.
    setBattery(QStringLiteral("{'State': <uint32 2>}"));
    ASSERT_TRUE(waitFor([&] { return !coffee.isOn(); }, 5000));
    EXPECT_TRUE(PowerWatch::batteryUnder20AndNotCharging());
    EXPECT_EQ(ended, "battery under 20%");
    EXPECT_GT(changes, 0);
    EXPECT_TRUE(cameOn());

    // The device still says 19% and discharging; OnBattery alone changes, and it is enough to turn
    // both answers to no.
    systemBusCall(kUPower, kUPowerPath, QStringLiteral("org.freedesktop.DBus.Properties.Set"),
                  {kUPower, QStringLiteral("OnBattery"), QStringLiteral("<false>")});
    ASSERT_TRUE(waitFor([] { return !PowerWatch::isBatteryLow(); }, 5000)) << "on mains";
    EXPECT_FALSE(PowerWatch::batteryUnder20AndNotCharging());
    // The mocked UPower outlives this test, and a battery left in it would be seen by later ones.
    systemBusCall(kUPower, kUPowerPath, QStringLiteral("org.freedesktop.DBus.Mock.RemoveDevice"), {device});
}

TEST_F(ScreenSaver, AKilledProgramHoldsNothing) {
    QProcess holder;
    holder.start(QStringLiteral(PELM_SERVICE_HELPER), {QStringLiteral("hold")});
    ASSERT_TRUE(holder.waitForStarted(5000));
    // Waits for the helper's line or for its early end, so a helper that fails at once shows up in
    // the next check without using up the five seconds.
    ASSERT_TRUE(
        waitFor([&] { return holder.canReadLine() || holder.state() == QProcess::NotRunning; }, 5000));
    ASSERT_EQ(holder.readLine().trimmed(), "holding");
    EXPECT_TRUE(heldOff());
    EXPECT_TRUE(waitFor(idleInhibitorHeld, 3000));
    // QProcess sends SIGKILL here, so no code of the helper can run to let go. Both holds have to
    // vanish because the X server and logind notice that the process is gone.
    holder.kill();
    holder.waitForFinished(5000);
    EXPECT_TRUE(cameOn());
    EXPECT_TRUE(waitFor([] { return !idleInhibitorHeld(); }, 3000));
}

TEST_F(ScreenSaver, AHungLoginServiceKeepsNoCallWaiting) {
    const qint64 logind = busNameOwnerProcess(kLogin, true);
    // Checked before the number goes to kill(): zero or a negative value would address a whole
    // group of processes instead of one.
    ASSERT_GT(logind, 0);
    // A stopped process keeps its bus name and its connection but answers nothing. Calls to it
    // therefore do not fail at once as they would without a service; they stay open, which is the
    // case to test.
    ASSERT_EQ(::kill(static_cast<pid_t>(logind), SIGSTOP), 0);
    CoffeeMode coffee;
    QElapsedTimer held;
    held.start();
    const bool started = coffee.start(std::nullopt);
    const qint64 startMilliseconds = held.elapsed();
    // The start counts as a success without logind's answer, because the X server's saver is
    // already held off.
    EXPECT_TRUE(started);
    EXPECT_TRUE(heldOff());
    // The clock starts again so that the 1.7 seconds of the saver check are not counted as part of
    // the stop.
    held.restart();
    coffee.stop(QStringLiteral("pull"));
    // The slower of the two calls must stay under 50 ms, which leaves no room for a wait on the
    // stopped service.
    EXPECT_LT(std::max(startMilliseconds, held.elapsed()), 50);
    ::kill(static_cast<pid_t>(logind), SIGCONT);
    EXPECT_TRUE(cameOn());
    // Once it runs again, logind may grant the inhibitor that start() asked for, although coffee
    // has been stopped since. That late grant has to be given back too, so the wait is longer than
    // in the other tests.
    EXPECT_TRUE(waitFor([] { return !idleInhibitorHeld(); }, 8000));
}

TEST(PowerProfiles, PowerSaverIsLowPowerMode) {
    PowerWatch power;
    int changes = 0;
    power.onChange = [&] { ++changes; };
    // Sets the property as a client of the profiles service would. "power-saver" becomes
    // <'power-saver'>, a variant that holds a string.
    const auto setProfile = [](const char* profile) {
        systemBusCall(QStringLiteral("net.hadess.PowerProfiles"), QStringLiteral("/net/hadess/PowerProfiles"),
                      QStringLiteral("org.freedesktop.DBus.Properties.Set"),
                      {QStringLiteral("net.hadess.PowerProfiles"), QStringLiteral("ActiveProfile"),
                       QStringLiteral("<'%1'>").arg(QLatin1String(profile))});
    };
    setProfile("power-saver");
    ASSERT_TRUE(waitFor([&] { return power.lowPowerMode(); }, 5000));
    EXPECT_GT(changes, 0);
    // Checks the way back, and also leaves the shared mock in the profile that does not save
    // power.
    setProfile("balanced");
    EXPECT_TRUE(waitFor([&] { return !power.lowPowerMode(); }, 5000));
}

// On a bus of its own, so that its UPower can be taken away and brought back.
TEST(PowerSourcesService, AMissingServiceIsADesktopWithoutABatteryUntilItComesBack) {
    QTemporaryDir folder;
    const QString address = QStringLiteral("unix:path=") + folder.filePath(QStringLiteral("bus"));
    QProcess daemon;
    // The session configuration lets a client own any name, while the system one would refuse
    // UPower's by policy. With --nofork the daemon stays the process that QProcess knows, so the
    // kill at the end reaches it.
    daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                 QStringLiteral("--address=") + address});
    ASSERT_TRUE(daemon.waitForStarted(5000));
    // The daemon is running before it listens; its socket file appears once clients can connect.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(folder.filePath(QStringLiteral("bus"))); }, 5000));
    auto environment = QProcessEnvironment::systemEnvironment();
    // dbusmock finds its system bus through this variable. It is set for the mock alone: this
    // process keeps its own system bus and reaches the private one by address.
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
    const auto startMock = [&](QProcess& mock) {
        mock.setProcessEnvironment(environment);
        mock.start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--system"),
                    QStringLiteral("--template"), QStringLiteral("upower")});
        ASSERT_TRUE(mock.waitForStarted(5000));
    };
    const auto onPrivateBus = [&](const QStringList& arguments) {
        return runProgram(
            QStringLiteral("gdbus"),
            QStringList{QStringLiteral("call"), QStringLiteral("--address"), address, QStringLiteral("-d"),
                        kUPower, QStringLiteral("-o"), kUPowerPath, QStringLiteral("-m")} +
                arguments);
    };

    linux_desktop::AsyncBus bus(address, QStringLiteral("private"));
    linux_desktop::UPowerSources sources(bus);
    int changes = 0;
    sources.onSourcesChanged = [&] { ++changes; };
    EXPECT_FALSE(sources.info()) << "nothing answers yet";

    QProcess mock;
    startMock(mock);
    // An empty info() means that no service answers, while an info() with an empty list means a
    // service without a battery. The test passes through both, so the two must not be merged.
    ASSERT_TRUE(waitFor([&] { return sources.info().has_value(); }, 8000));
    EXPECT_TRUE(sources.info()->sources.empty());
    onPrivateBus({QStringLiteral("org.freedesktop.DBus.Mock.AddDischargingBattery"), QStringLiteral("b1"),
                  QStringLiteral("Pelm"), QStringLiteral("12.0"), QStringLiteral("600")});
    ASSERT_TRUE(waitFor([&] { return sources.info() && sources.info()->sources.size() == 1; }, 5000));
    EXPECT_EQ(sources.info()->sources[0].currentCapacity, 12);

    // Hung: nothing on the main thread waits for it.
    ASSERT_EQ(::kill(static_cast<pid_t>(mock.processId()), SIGSTOP), 0);
    QElapsedTimer clock;
    clock.start();
    // The stopped mock cannot answer now, so a value that comes within 5 ms has to be one kept
    // from earlier messages.
    EXPECT_TRUE(sources.info().has_value());
    EXPECT_LT(clock.elapsed(), 5);
    ::kill(static_cast<pid_t>(mock.processId()), SIGCONT);

    mock.kill();
    mock.waitForFinished(5000);
    // The kill closes the mock's connection and frees its name, and the kept 12% has to go with it
    // instead of staying as an old reading.
    ASSERT_TRUE(waitFor([&] { return !sources.info().has_value(); }, 8000));
    // Without a service the battery does not count as low, although the last one seen was at 12%
    // and discharging.
    EXPECT_FALSE(PowerWatch::isBatteryLow(sources.info()));

    QProcess again;
    startMock(again);
    EXPECT_TRUE(waitFor([&] { return sources.info().has_value(); }, 8000));
    // Four things happened: the service came, a battery was added, the service went and it came
    // back. The bound of 3 leaves room for two of them to be told as one.
    EXPECT_GE(changes, 3);
    again.kill();
    again.waitForFinished(5000);
    daemon.kill();
    daemon.waitForFinished(5000);
}

TEST(LoginSession, ALockedSessionIsInactiveAndSleepIsTold) {
    // The process id keeps the sessions of separate runs apart when they meet the same mock.
    const QString session = QStringLiteral("pelm%1").arg(QCoreApplication::applicationPid());
    // The arguments are the session, its seat, the user's id and name, and whether it is active.
    // The id is this process's own, so the session belongs to the user who runs the test.
    ASSERT_EQ(systemBusCall(kLogin, kLoginPath, QStringLiteral("org.freedesktop.DBus.Mock.AddSession"),
                            {session, QStringLiteral("seat0"), QString::number(getuid()),
                             QStringLiteral("pelm"), QStringLiteral("true")})
                  .status,
              0);
    const QString sessionPath = QStringLiteral("/org/freedesktop/login1/session/") + session;
    linux_desktop::LogindSession watch(linux_desktop::AsyncBus::system());
    std::vector<bool> active, asleep;
    watch.onActiveChanged = [&](bool value) { active.push_back(value); };
    watch.onSleepChanged = [&](bool value) { asleep.push_back(value); };
    // A fixed time instead of a wait for a condition: active() is expected to be true and does not
    // tell whether the first answers have come in.
    spin(500);
    EXPECT_TRUE(watch.active());

    // Only the lock hint changes; the session was added as active and nothing here alters that.
    // The lock by itself has to make active() false.
    systemBusCall(kLogin, sessionPath, QStringLiteral("org.freedesktop.login1.Session.SetLockedHint"),
                  {QStringLiteral("true")});
    ASSERT_TRUE(waitFor([&] { return !watch.active(); }, 5000));
    systemBusCall(kLogin, sessionPath, QStringLiteral("org.freedesktop.login1.Session.SetLockedHint"),
                  {QStringLiteral("false")});
    ASSERT_TRUE(waitFor([&] { return watch.active(); }, 5000));
    // The state found at the beginning is not reported; the list holds just the lock and the
    // unlock.
    EXPECT_EQ(active, (std::vector<bool>{false, true}));

    // logind sends this signal with true just before the computer sleeps and with false after it
    // wakes. The text "[<true>]" is a list with one variant, the signal's single argument.
    const auto sleep = [&](const char* going) {
        systemBusCall(kLogin, kLoginPath, QStringLiteral("org.freedesktop.DBus.Mock.EmitSignal"),
                      {QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("PrepareForSleep"),
                       QStringLiteral("b"), QStringLiteral("[<%1>]").arg(QLatin1String(going))});
    };
    sleep("true");
    ASSERT_TRUE(waitFor([&] { return watch.asleep(); }, 5000));
    sleep("false");
    ASSERT_TRUE(waitFor([&] { return !watch.asleep(); }, 5000));
    EXPECT_EQ(asleep, (std::vector<bool>{true, false}));
}

// The session's screen saver service, where a desktop has one, is asked to hold off as well.
TEST(ScreenSaverService, IsAskedToHoldOffAndToLetGo) {
    QProcess service;
    startScreenSaverMock(service);
    ASSERT_TRUE(service.waitForStarted(5000));
    const auto call = [](const QString& method, const QStringList& arguments) {
        return runProgram(
            QStringLiteral("gdbus"),
            QStringList{QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("-d"),
                        QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("-o"),
                        QStringLiteral("/org/freedesktop/ScreenSaver"), QStringLiteral("-m"), method} +
                arguments);
    };
    ASSERT_TRUE(waitFor(
        [&] { return busNameOwnerProcess(QStringLiteral("org.freedesktop.ScreenSaver"), false) > 0; }, 8000));
    // The cookie is a number the test picks, so that it can be recognised when it comes back in
    // UnInhibit.
    addScreenSaverMethods(call, QStringLiteral("ret = 7"));
    const auto calls = [&] { return call(QStringLiteral("org.freedesktop.DBus.Mock.GetCalls"), {}).output; };

    CoffeeMode coffee;
    ASSERT_TRUE(coffee.start(std::nullopt));
    EXPECT_TRUE(waitFor(
        [&] {
            // The pattern stops inside the second argument, with no closing quote, so the rest of
            // the reason may change without breaking this.
            return calls().contains(QStringLiteral("'Inhibit', [<'Pelmlight'>, <'Pelmlight Coffee mode"));
        },
        5000))
        << calls().toStdString();
    // The record proves that the mock has run Inhibit, not that its answer has arrived here. The
    // pause gives the cookie time to come in, so that stop() has a number to hand back.
    spin(200);
    coffee.stop(QStringLiteral("pull"));
    EXPECT_TRUE(waitFor([&] { return calls().contains(QStringLiteral("'UnInhibit', [<uint32 7>]")); }, 5000))
        << calls().toStdString();
    service.kill();
    service.waitForFinished(5000);
}

// A hold counts only where something really holds: here an X server without the screen saver extension
// (as Xwayland is) and a bus of its own on which services come and go.
class WithoutXScreenSaver : public ::testing::Test {
  protected:
    void SetUp() override {
        // With -displayfd the server picks a free display number itself and writes it to standard
        // output once it is ready. That one line is both the sign to go on and the name to connect
        // to: "5" becomes ":5".
        server_.start(
            QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-extension"),
             QStringLiteral("MIT-SCREEN-SAVER"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        ASSERT_TRUE(server_.waitForStarted(5000));
        ASSERT_TRUE(waitFor([&] { return server_.canReadLine(); }, 8000));
        display_ = QStringLiteral(":") + QString::fromLatin1(server_.readLine().trimmed());
        address_ = QStringLiteral("unix:path=") + folder_.filePath(QStringLiteral("bus"));
        daemon_.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                      QStringLiteral("--address=") + address_});
        ASSERT_TRUE(daemon_.waitForStarted(5000));
        ASSERT_TRUE(waitFor([&] { return QFile::exists(folder_.filePath(QStringLiteral("bus"))); }, 5000));
        bus_ = std::make_unique<linux_desktop::AsyncBus>(address_, QStringLiteral("keep-awake"));
        usualDisplay_ = qgetenv("DISPLAY");
        // The hold connects to the X server named here at its first use.
        qputenv("DISPLAY", display_.toLocal8Bit());
        // The private bus stands in for both buses that the hold uses, so neither the desktop's
        // own screen saver service nor the system's logind can grant it anything.
        keepAwake_ = std::make_unique<linux_desktop::DesktopKeepAwake>(*bus_, *bus_);
    }
    void TearDown() override {
        // The hold goes first, while its X server and its bus are still there and DISPLAY still
        // names that server.
        keepAwake_.reset();
        qputenv("DISPLAY", usualDisplay_);
        for (QProcess* process : {&service_, &daemon_, &server_}) {
            ::kill(static_cast<pid_t>(process->processId()), SIGCONT);
            process->kill();
            process->waitForFinished(5000);
        }
    }

    // A screen saver service on the private bus whose Inhibit runs `inhibit` (dbusmock's Python).
    void startScreenSaverService(const QString& inhibit) {
        // Only the mock's environment points to the private bus; the variables of this process
        // stay as they are.
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        service_.setProcessEnvironment(environment);
        startScreenSaverMock(service_);
        ASSERT_TRUE(service_.waitForStarted(5000));
        const auto call = [&](const QString& method, const QStringList& arguments) {
            return runProgram(
                QStringLiteral("gdbus"),
                QStringList{QStringLiteral("call"), QStringLiteral("--address"), address_,
                            QStringLiteral("-d"), QStringLiteral("org.freedesktop.ScreenSaver"),
                            QStringLiteral("-o"), QStringLiteral("/org/freedesktop/ScreenSaver"),
                            QStringLiteral("-m"), method} +
                    arguments);
        };
        // Ping needs no mocked method, so this wait also works for a service that is to be left
        // without Inhibit.
        ASSERT_TRUE(waitFor(
            [&] { return call(QStringLiteral("org.freedesktop.DBus.Peer.Ping"), {}).status == 0; }, 8000));
        // With no Inhibit wanted, the service merely owns its name. calls_ is then not set here,
        // so a test of that case must not call it.
        if (inhibit.isEmpty()) return;
        addScreenSaverMethods(call, inhibit);
        // The helper is copied because this outlives the function. It reaches the address through
        // the fixture, so it works for as long as the fixture lives.
        calls_ = [call] { return call(QStringLiteral("org.freedesktop.DBus.Mock.GetCalls"), {}).output; };
    }

    // The answer to one hold, and how long it took.
    std::optional<KeepAwake::Answer> holdAndWait(qint64* milliseconds = nullptr) {
        std::optional<KeepAwake::Answer> answer;
        QElapsedTimer clock;
        clock.start();
        // The answer comes through a callback, so the result starts empty. Nothing within 12
        // seconds returns an empty optional, which tests can tell from a refusal, since that is an
        // answer. The limit must stay above the time the hold itself waits for a silent service.
        keepAwake_->hold(QStringLiteral("Pelmlight test hold"), [&](KeepAwake::Answer a) { answer = a; });
        waitFor([&] { return answer.has_value(); }, 12000);
        if (milliseconds) *milliseconds = clock.elapsed();
        return answer;
    }

    // Members go in reverse order: the hold before the bus it was built on, and the folder with
    // the bus socket last.
    QTemporaryDir folder_;
    QProcess server_, daemon_, service_;
    QString display_, address_;
    QByteArray usualDisplay_;
    std::unique_ptr<linux_desktop::AsyncBus> bus_;
    std::unique_ptr<linux_desktop::DesktopKeepAwake> keepAwake_;
    std::function<QString()> calls_;
};

TEST_F(WithoutXScreenSaver, NoServiceAtAllIsARefusalThatSaysSo) {
    // Makes sure that the server really lacks the extension; otherwise the refusal below could
    // have some other cause.
    ASSERT_EQ(runProgram(QStringLiteral("xdpyinfo"), {QStringLiteral("-display"), display_})
                  .output.contains(QStringLiteral("MIT-SCREEN-SAVER")),
              false);
    const auto answer = holdAndWait();
    ASSERT_TRUE(answer);
    const auto* refused = std::get_if<KeepAwake::Refused>(&*answer);
    ASSERT_TRUE(refused);
    // A refusal has to name all three ways that were tried: the X server, the screen saver service
    // and logind.
    EXPECT_TRUE(refused->why.contains(QStringLiteral("no screen saver to suspend")))
        << refused->why.toStdString();
    EXPECT_TRUE(refused->why.contains(QStringLiteral("screen saver service gave no hold")))
        << refused->why.toStdString();
    EXPECT_TRUE(refused->why.contains(QStringLiteral("logind gave no idle inhibitor")))
        << refused->why.toStdString();
}

TEST_F(WithoutXScreenSaver, AServiceThatIsThereButGivesNoCookieHoldsNothing) {
    struct Case {
        const char* what;
        QString inhibit;  // empty: the service has no Inhibit at all
        bool hung;
    };
    const Case cases[] = {{"present without Inhibit", QString(), false},
                          {"present but not answering", QStringLiteral("ret = 7"), true}};
    // Both cases go through the same hold object, so the second also shows that a refusal does not
    // spoil the next attempt.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        startScreenSaverService(c.inhibit);
        if (c.hung) {
            // Stopped only after Inhibit has been added, since the mock must be able to answer
            // while it is being set up.
            ASSERT_EQ(::kill(static_cast<pid_t>(service_.processId()), SIGSTOP), 0);
        }
        qint64 took = 0;
        const auto answer = holdAndWait(&took);
        ASSERT_TRUE(answer);
        EXPECT_TRUE(std::holds_alternative<KeepAwake::Refused>(*answer));
        if (c.hung) {
            // A refusal at first sight would be quicker than this. At least 4 seconds show that
            // the call was made and given time.
            EXPECT_GE(took, 4000) << "it waited for the service's answer";
        }
        ::kill(static_cast<pid_t>(service_.processId()), SIGCONT);
        service_.kill();
        service_.waitForFinished(5000);
    }
}

TEST_F(WithoutXScreenSaver, TheScreenSaverServicesCookieIsAHoldUntilReleased) {
    startScreenSaverService(QStringLiteral("ret = 7"));
    const auto answer = holdAndWait();
    ASSERT_TRUE(answer);
    const auto* id = std::get_if<KeepAwake::HoldID>(&*answer);
    ASSERT_TRUE(id);
    EXPECT_TRUE(calls_().contains(QStringLiteral("'Inhibit', [<'Pelmlight'>, <'Pelmlight test hold'>]")))
        << calls_().toStdString();
    // The id is the program's own number for the hold. The service has to get its cookie, 7, and
    // not this id.
    keepAwake_->release(*id);
    EXPECT_TRUE(waitFor([&] { return calls_().contains(QStringLiteral("'UnInhibit', [<uint32 7>]")); }, 5000))
        << calls_().toStdString();
}
