// A Coffee pull in the real program, seen from the X server: the screen saver stays off while Coffee
// holds and comes back after the next pull, the end timer, a simulated battery under 20%, or a kill.

#include <gtest/gtest.h>
#include <signal.h>

#include "action_pull.h"
#include "desktop_tools.h"
#include "service_tools.h"
#include "swing_watch.h"

namespace {

const QString kUPower = QStringLiteral("org.freedesktop.UPower");
const QString kUPowerPath = QStringLiteral("/org/freedesktop/UPower");
// Ends in the name the battery test gives to AddDischargingBattery. The two must match, or the
// later property change and the removal miss the device.
const QString kBattery = QStringLiteral("/org/freedesktop/UPower/devices/pelm_coffee_battery");
const QString kLogin = QStringLiteral("org.freedesktop.login1");
const QString kLoginPath = QStringLiteral("/org/freedesktop/login1");

// The saver's timeout belongs to the X server and not to the program, so it is set once for the
// whole suite and put back to the default after it.
class CoffeePull : public ActionPull {
  protected:
    static void SetUpTestSuite() {
        // The saver comes on two seconds after the last input.
        ASSERT_EQ(runProgram("xset", {"s", "2", "2"}).status, 0);
    }
    static void TearDownTestSuite() { runProgram("xset", {"s", "default"}); }

    // `more` goes in before the closing brace and so has to begin with a comma: `,
    // "CoffeeMinutes": 30` gives {"PelmDoes": ["coffee"], "CoffeeMinutes": 30}.
    void startWithCoffee(const QByteArray& more = {}, const QStringList& arguments = {}) {
        startWith(R"({"PelmDoes": ["coffee"])" + more + "}", arguments);
    }
    void pullAndSettle() { ActionPull::pullAndSettle(300); }
    // After a fresh start of the idle time: whether the saver came on when it should have.
    static int stateAfterTimeout() {
        // The reset starts the idle time at zero. The saver is due after 2 s, and the 2.7 s wait
        // leaves 0.7 s to spare before its state is read.
        runProgram("xset", {"s", "reset"});
        spin(2700);
        return screenSaverState();
    }
    static bool heldOff() { return stateAfterTimeout() == 0; }
    // Not the plain opposite of heldOff(): a state other than 0 or 1 fails both, so it cannot pass
    // for either answer.
    static bool cameOn() { return stateAfterTimeout() == 1; }
    static bool idleInhibitorHeld() {
        return systemBusCall(kLogin, kLoginPath, "org.freedesktop.login1.Manager.ListInhibitors")
            .output.contains("'Pelmlight'");
    }
};

}  // namespace

TEST_F(CoffeePull, APullHoldsTheSaverOffUntilTheNextPull) {
    startWithCoffee();
    ASSERT_TRUE(cameOn()) << "the saver works before Coffee";
    pullAndSettle();
    ASSERT_TRUE(
        program.output().contains("coffee on (keeping the computer and screen awake until the next pull)"))
        << program.output().toStdString();
    EXPECT_TRUE(heldOff());
    // Coffee holds two things, the X screen saver and an idle inhibitor at logind. The second is
    // polled for, as it may show up a little later.
    EXPECT_TRUE(waitFor(idleInhibitorHeld, 3000));
    EXPECT_TRUE(heldOff()) << "still, a while later";

    pullAndSettle();
    EXPECT_TRUE(program.output().contains("coffee off (pull)")) << program.output().toStdString();
    EXPECT_TRUE(cameOn());
    EXPECT_TRUE(waitFor([] { return !idleInhibitorHeld(); }, 3000));
}

TEST_F(CoffeePull, TheEndTimerGivesTheSaverBackAndSaysSo) {
    // Long enough for the check that the saver is held off, which the slower instrumented program needs
    // longer for.
    startWithCoffee(R"(, "CoffeeMinutes": 30)",
                    {"--coffee-test-seconds", QString::number(4 * desktop::timingScale())});
    // The timer really runs for 4 s, stretched by the timing scale, of which heldOff() alone uses
    // 2.7 s. The texts still say 30 minutes, because they follow the setting.
    pullAndSettle();
    ASSERT_TRUE(
        program.output().contains("coffee on (keeping the computer and screen awake, for 30 minutes)"))
        << program.output().toStdString();
    EXPECT_TRUE(heldOff());
    EXPECT_TRUE(noteShows("Coffee mode off: the 30 minutes timer ran out"));
    EXPECT_TRUE(program.output().contains("coffee off (the 30 minutes timer ran out)"));
    EXPECT_TRUE(cameOn());
}

TEST_F(CoffeePull, ABatteryUnder20PercentEndsItAndKeepsItOff) {
    // Starts at 50%, well above the limit, so that Coffee can turn on first and the later drop to
    // 15% is what ends it.
    ASSERT_EQ(systemBusCall(kUPower, kUPowerPath, "org.freedesktop.DBus.Mock.AddDischargingBattery",
                            {"pelm_coffee_battery", "Pelm", "50.0", "3600"})
                  .status,
              0);
    systemBusCall(kUPower, kUPowerPath, "org.freedesktop.DBus.Properties.Set",
                  {kUPower, "OnBattery", "<true>"});
    const auto cleanUp = [] {
        systemBusCall(kUPower, kUPowerPath, "org.freedesktop.DBus.Properties.Set",
                      {kUPower, "OnBattery", "<false>"});
        systemBusCall(kUPower, kUPowerPath, "org.freedesktop.DBus.Mock.RemoveDevice", {kBattery});
    };
    startWithCoffee();
    pullAndSettle();
    ASSERT_TRUE(program.output().contains("coffee on")) << program.output().toStdString();
    EXPECT_TRUE(heldOff());

    systemBusCall(kUPower, kUPowerPath, "org.freedesktop.DBus.Mock.SetDeviceProperties",
                  {kBattery, "{'Percentage': <15.0>, 'State': <uint32 2>}"});
    EXPECT_TRUE(noteShows("Coffee mode off: battery under 20%")) << program.output().toStdString();
    EXPECT_TRUE(program.output().contains("coffee off (battery under 20%)"));
    EXPECT_TRUE(cameOn());

    // While the battery stays low, a pull does not turn it on.
    desktop::settle(3000);
    // The battery still stands at 15%, so this pull must be refused with a note and leave the
    // saver working.
    pullAndSettle();
    EXPECT_TRUE(noteShows("Coffee mode needs more than 20% battery")) << program.output().toStdString();
    EXPECT_TRUE(program.output().contains("coffee not turned on: battery under 20% and not charging"));
    EXPECT_TRUE(cameOn());
    cleanUp();
}

TEST_F(CoffeePull, AKilledProgramGivesTheSaverBack) {
    startWithCoffee();
    pullAndSettle();
    EXPECT_TRUE(heldOff());
    EXPECT_TRUE(waitFor(idleInhibitorHeld, 3000));
    // SIGKILL leaves the program no chance to clean up, so its holds must end with the process
    // itself. logind, for one, drops an inhibitor when its file descriptor closes.
    program.kill();
    EXPECT_TRUE(cameOn());
    EXPECT_TRUE(waitFor([] { return !idleInhibitorHeld(); }, 3000));
}

TEST_F(CoffeePull, HungLoginAndPowerServicesDoNotStopTheSwing) {
    startWithCoffee();
    const qint64 logind = busNameOwnerProcess(kLogin, true);
    const qint64 upower = busNameOwnerProcess(kUPower, true);
    // Has to be above zero before it is used as a target: kill() takes 0 or a negative number as a
    // process group, and 0 would stop the tests themselves.
    ASSERT_GT(logind, 0);
    ASSERT_GT(upower, 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(logind), SIGSTOP), 0);
    ASSERT_EQ(::kill(static_cast<pid_t>(upower), SIGSTOP), 0);
    pullThatCounts();
    // Watched while both services are still stopped: a program that waited for their answer on its
    // main thread would show a light standing still.
    const Swing swing = watchSwing(light.frame);
    ::kill(static_cast<pid_t>(logind), SIGCONT);
    ::kill(static_cast<pid_t>(upower), SIGCONT);
    // Judged only after both services have been told to go on, so a failure here does not leave
    // them stopped.
    EXPECT_TRUE(swungFreely(swing));
    EXPECT_TRUE(heldOff()) << "the X screen saver holds without logind";
}
