/*
 * Runs the dark and light switch against a scripted store and a clock that moves when the code
 * sleeps, so retries, waits and printed timings can be checked exactly. Some tests call
 * performSwitch directly and read its outcome; the others go through switchTo, hoverCheck or
 * warmUp, whose effects are awaited by running the event loop. The store's script supplies one
 * answer per write, and its list of writes shows how many attempts were made. Tests that capture
 * printed lines turn the shared switchTimingLog flag on and off again where they need it.
 */
#include "system/appearance.h"

#include <gtest/gtest.h>

#include "fakes.h"
#include "platform/clock.h"

using namespace pelm;
using Result = ColorSchemeStore::Result;
using Kind = Appearance::Failure::Kind;

namespace {

// Members are destroyed in reverse order, so the appearance goes first, while the store it works
// on still exists. Keep it declared last.
struct DarkLightSwitch : ::testing::Test {
    fakes::ColorScheme store;
    fakes::Waiting time;
    std::unique_ptr<Appearance> appearance = std::make_unique<Appearance>(store, time.waiting());

    // Makes the callback form usable in a straight line: it starts the switch, then runs the event
    // loop until the answer has come. No value means that the switch worked; if no answer comes
    // within the five seconds of settle, the expectation fails as well.
    std::optional<Appearance::Failure> switchAndWait(bool dark) {
        bool answered = false;
        std::optional<Appearance::Failure> failure;
        appearance->switchTo(dark, [&](std::optional<Appearance::Failure> f) {
            answered = true;
            failure = f;
        });
        EXPECT_TRUE(fakes::settle([&] { return answered; }));
        return failure;
    }
};

}  // namespace

// notOpen is retried like connectionLost, whereas a locked, missing or unkept setting ends the
// switch at its first write.
TEST_F(DarkLightSwitch, RetriesOnlyAfterALostConnectionAndAtMostTwice) {
    struct Case {
        const char* what;
        std::initializer_list<ColorSchemeStore::Outcome> script;
        std::optional<Appearance::Failure> failure;
        int lastCode, retries, writes;
    };
    // Each script holds one answer per expected write, so writes is retries plus one. In "never
    // open" the first two answers say "No bus." and the third "Still no bus.", which shows that
    // the failure reported is that of the last attempt. In "memory only" the store gives no text,
    // so the message falls back to "Unknown problem" with the code.
    const Case cases[] = {
        {"lost twice, then written",
         {{Result::connectionLost, "x"}, {Result::connectionLost, "x"}, {Result::written, {}}},
         std::nullopt,
         0,
         2,
         3},
        {"never open",
         {{Result::notOpen, "No bus."}, {Result::notOpen, "No bus."}, {Result::notOpen, "Still no bus."}},
         Appearance::Failure{Kind::other, "Still no bus. (code -600)"},
         -600,
         2,
         3},
        {"locked", {{Result::notPermitted, "Locked."}}, Appearance::Failure::notAllowed(), -1743, 0, 1},
        {"no setting",
         {{Result::noSuchSetting, "No such setting."}},
         Appearance::Failure{Kind::other, "No such setting. (code -1728)"},
         -1728,
         0,
         1},
        {"memory only",
         {{Result::notKept, {}}},
         Appearance::Failure{Kind::other, "Unknown problem (code -10000)"},
         -10000,
         0,
         1},
    };
    for (const auto& c : cases) {
        // A store of its own for each case keeps written() down to the writes of that case and
        // leaves no unused answers for the next one.
        fakes::ColorScheme fresh;
        Appearance subject(fresh, time.waiting());
        fresh.setScript(c.script);
        const auto outcome = subject.performSwitch(true);
        EXPECT_EQ(outcome.failure, c.failure) << c.what;
        EXPECT_EQ(outcome.lastCode, c.lastCode) << c.what;
        EXPECT_EQ(outcome.retries, c.retries) << c.what;
        // These stores are open from the start, so this flag can come from nothing but a retry
        // here. The next test shows it set for a store that was closed at first.
        EXPECT_EQ(outcome.startedSystemEvents, c.retries > 0) << c.what;
        EXPECT_EQ(static_cast<int>(fresh.written().size()), c.writes) << c.what;
    }
}

TEST_F(DarkLightSwitch, AClosedStoreIsOpenedFirstAndOneThatCannotOpenIsWaitedForThreeSecondsEachTime) {
    // canOpen is still true, so a single open succeeds and the write that follows is the first and
    // last one.
    store.isOpen = false;
    auto outcome = appearance->performSwitch(false);
    EXPECT_FALSE(outcome.failure);
    EXPECT_TRUE(outcome.startedSystemEvents);
    EXPECT_EQ(store.opens, 1);
    EXPECT_EQ(store.written(), std::vector<bool>{false});

    fakes::ColorScheme closed;
    closed.isOpen = false;
    closed.canOpen = false;
    // The fake's write does not look at isOpen, so the refusals must be scripted; with an empty
    // script it would give its default answer instead.
    closed.setScript({{Result::notOpen, {}}, {Result::notOpen, {}}, {Result::notOpen, {}}});
    Appearance subject(closed, time.waiting());
    // The fake clock is shared with the first half of this test, so the waits are measured as a
    // difference, not from its starting value of 100.
    const double before = *time.seconds;
    outcome = subject.performSwitch(true);
    EXPECT_EQ(outcome.lastCode, -600);
    EXPECT_NEAR(*time.seconds - before, 9.0, 0.2) << "three waits of three seconds";
    // An attempt still writes after its wait has run out, hence three writes to a store that never
    // opened.
    EXPECT_EQ(closed.written().size(), 3u);
}

TEST_F(DarkLightSwitch, TheAnswerComesBackOnTheMainThreadWithItsTimingLine) {
    switchTimingLog = true;
    ::testing::internal::CaptureStdout();
    // One lost connection and then success gives the "retries: 1" and "yes" of the first printed
    // line; the single refusal below gives "retries: 0" and "no".
    store.setScript({{Result::connectionLost, {}}, {Result::written, {}}});
    EXPECT_FALSE(switchAndWait(true));
    store.setScript({{Result::notPermitted, {}}});
    const auto refused = switchAndWait(false);
    // The capture ends right after the second answer, so each line has to be printed by the time
    // its switch has been waited for.
    const std::string printed = ::testing::internal::GetCapturedStdout();
    switchTimingLog = false;
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind, Kind::notAllowed);
    EXPECT_NE(printed.find(
                  "Pelmlight switch: worked after 0 ms; System Events had to be started: yes; retries: 1\n"),
              std::string::npos)
        << printed;
    EXPECT_NE(
        printed.find("Pelmlight switch: FAILED (code -1743) after 0 ms; System Events had to be started: no; "
                     "retries: 0\n"),
        std::string::npos)
        << printed;
    // The refusal came after a switch that had worked, and it does not take back what that one
    // showed.
    EXPECT_TRUE(appearance->knownAllowed());
}

TEST_F(DarkLightSwitch, FailuresAreNamedAsTheLogNamesThem) {
    // Equality with notAllowed() also shows that the text "dropped" does not survive for this
    // code.
    EXPECT_EQ(Appearance::Failure::fromCode(-1744, QStringLiteral("dropped")),
              Appearance::Failure::notAllowed());
    EXPECT_EQ(Appearance::Failure::fromCode(-609, std::nullopt).message, "Unknown problem (code -609)");
    EXPECT_EQ(Appearance::Failure::notAllowed().description(), "notAllowed");
    EXPECT_EQ(Appearance::Failure::fromCode(-600, QStringLiteral("Gone.")).description(),
              "other(\"Gone. (code -600)\")");
}

TEST_F(DarkLightSwitch, TheOtherAlertShowsOncePerMinuteAndTheLockedAlertEveryTime) {
    ManualClock clock;
    ScopedClock installed(clock);
    fakes::Alerts alerts;
    const auto other = Appearance::Failure::fromCode(-609, QStringLiteral("The store did not answer."));
    appearance->showFailure(other);
    // The three calls fall at 0, 30 and 61 seconds. The second is within a minute of the first
    // alert and stays silent; the third is past it, which makes two alerts.
    clock.advance(30);
    appearance->showFailure(other);
    clock.advance(31);
    appearance->showFailure(other);
    ASSERT_EQ(alerts.shown.size(), 2u);
    EXPECT_EQ(alerts.shown[0].message, "Pelmlight couldn't switch Light and Dark Mode");
    EXPECT_EQ(alerts.shown[0].detail,
              "The desktop reported this problem:\nThe store did not answer. (code -609)\n\nYou can still "
              "switch it yourself in the desktop's settings program.");
    EXPECT_EQ(alerts.shown[0].buttons, QStringList{"OK"});

    // A locked setting is no permission to ask for: the alert says so and offers nothing to open.
    alerts.shown.clear();
    appearance->showFailure(Appearance::Failure::notAllowed());
    appearance->showFailure(Appearance::Failure::notAllowed());
    ASSERT_EQ(alerts.shown.size(), 2u);
    EXPECT_EQ(alerts.shown[1].message, "Pelmlight can't switch Light and Dark Mode here");
    EXPECT_TRUE(alerts.shown[1].detail.startsWith("The desktop's Light and Dark setting is locked."));
    EXPECT_FALSE(alerts.shown[1].detail.contains("permission to")) << alerts.shown[1].detail.toStdString();
    EXPECT_EQ(alerts.shown[1].buttons, QStringList{"OK"});
}

TEST_F(DarkLightSwitch, TheHoverCheckWaitsForPermissionAndRunsAtMostEveryFiveSeconds) {
    ManualClock clock;
    ScopedClock installed(clock);
    switchTimingLog = true;
    ::testing::internal::CaptureStdout();
    store.isOpen = false;
    appearance->hoverCheck();
    // Nothing signals that a check was left out, so the test can just give queued work some time
    // before it counts the opens.
    fakes::settleBriefly();
    EXPECT_EQ(store.opens, 0) << "nothing before permission is known";

    // Opened by hand, so that the switch which makes permission known need not open the store and
    // the count starts from zero.
    store.isOpen = true;
    ASSERT_FALSE(switchAndWait(true));
    store.isOpen = false;
    appearance->hoverCheck();
    // Checks are asked for at 0, 3 and 6 seconds: the one at 3 is dropped and the one at 6 runs,
    // which makes two opens.
    clock.advance(3);
    appearance->hoverCheck();
    fakes::settle([&] { return store.opens >= 1; });
    clock.advance(3);
    // The first check left the store open, so it must be closed again for the third to have
    // something to do.
    store.isOpen = false;
    appearance->hoverCheck();
    fakes::settle([&] { return store.opens >= 2; });
    // The check prints after the store opened; let it finish.
    appearance->waitUntilIdle();
    const std::string printed = ::testing::internal::GetCapturedStdout();
    switchTimingLog = false;
    EXPECT_EQ(store.opens, 2);
    EXPECT_NE(printed.find("Pelmlight hover check: System Events had quit; started again: yes\n"),
              std::string::npos)
        << printed;
}

TEST_F(DarkLightSwitch, TheWarmUpOpensTheStoreAndSaysWhetherTheSwitchIsReady) {
    const struct {
        bool open, locked, present;
        const char* printed;
    } cases[] = {
        {false, false, true,
         "Pelmlight warm-up: permission granted; switch ready 0 ms after warm-up began (ok)\n"},
        {true, true, true, "Pelmlight warm-up: skipped, permission not granted yet (status -1743)\n"},
        {false, false, false, ""},
    };
    for (const auto& c : cases) {
        fakes::ColorScheme fresh;
        fresh.isOpen = c.open;
        // Locked and absent differ: a locked store gives a line with the status, an absent one
        // prints nothing, and neither makes permission known.
        fresh.locked = c.locked;
        fresh.present = c.present;
        ::testing::internal::CaptureStdout();
        {
            // The subject is destroyed before the capture is read, so anything it prints up to its
            // end is compared too.
            Appearance subject(fresh, time.waiting());
            subject.warmUp();
            fakes::settleBriefly();
            EXPECT_EQ(subject.knownAllowed(), !c.locked && c.present) << c.printed;
        }
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.printed);
    }
}

TEST_F(DarkLightSwitch, AChangeOfTheStoreReachesOnChangeWithTheNewMode) {
    std::vector<bool> seen;
    appearance->onChange = [&](bool dark) { seen.push_back(dark); };
    // Set before the notice, so that isDark() and the value handed to onChange agree.
    store.darkNow = true;
    // The test never assigns this callback, so the call works because the appearance has hooked
    // itself into the store.
    store.onChange(true);
    EXPECT_TRUE(fakes::settle([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, std::vector<bool>{true});
    EXPECT_TRUE(appearance->isDark());
}
