/*
 * Checks the battery questions against made-up readings, and Coffee mode against a fake keep-awake
 * service and a clock moved by hand. A start asks the service for a hold, and Coffee is on only
 * once that is granted; a stop, the timer or a low battery then gives the hold back. The event
 * log, pretendLowBattery and coffeeTestSeconds are shared by the whole program, so tests look only
 * at new events and put the two switches back.
 */
#include <gtest/gtest.h>

#include "fakes.h"
#include "store/event_log.h"
#include "system/coffee_mode.h"
#include "system/power_watch.h"

using namespace pelm;

namespace {

// The defaults describe a battery in use and not charging. Pass std::nullopt for a charging flag
// or state that the system does not report.
PowerSource battery(std::int64_t current, std::int64_t max, std::optional<bool> charging = false,
                    std::optional<QString> state = QString::fromLatin1(kBatteryPower)) {
    return {QString::fromLatin1(kInternalBattery), current, max, charging, std::move(state)};
}

PowerSourcesInfo onBattery(std::vector<PowerSource> sources) {
    return {QString::fromLatin1(kBatteryPower), std::move(sources)};
}

// The events added since it was made.
struct NewEvents {
    // Remembers where the log ended, so this has to be made before the step under test. Events
    // from earlier tests are then left out.
    std::size_t from = EventLog::shared().events().size();
    std::vector<QString> texts() const {
        std::vector<QString> made;
        const auto& all = EventLog::shared().events();
        for (std::size_t i = from; i < all.size(); ++i) {
            // An event of another kind fails the test too, so nothing else may log while one of
            // these objects is in use.
            EXPECT_EQ(all[i].kind, "coffee");
            made.push_back(all[i].text);
        }
        return made;
    }
};

}  // namespace

TEST(PowerWatchQuestions, TheFirstReadableInternalBatteryDecides) {
    const PowerSource accessory{QStringLiteral("Accessory"), 5, 100, false, std::nullopt};
    const PowerSource unreadable{QString::fromLatin1(kInternalBattery), std::nullopt, 100, false,
                                 std::nullopt};
    // A maximum of 0 allows no percentage, so this battery is passed over like the unreadable one
    // and the next is tried.
    const PowerSource noMaximum = battery(5, 0);
    // The two answers differ only in charging: 10% and charging is low, but not under 20 and not
    // charging. An unknown charging state counts as not charging, and on mains both are false. In
    // the last case, multiplying the charge by 100 in 64 bits would overflow; the true share is
    // about 50%.
    const struct {
        const char* what;
        std::optional<PowerSourcesInfo> info;
        bool low, under20AndNotCharging;
    } cases[] = {
        {"nothing known", std::nullopt, false, false},
        {"19% on battery", onBattery({battery(19, 100)}), true, true},
        {"exactly 20%", onBattery({battery(20, 100)}), false, false},
        {"10% and charging", onBattery({battery(10, 100, true)}), true, false},
        {"10% on mains", PowerSourcesInfo{QString::fromLatin1(kACPower), {battery(10, 100, false, kACPower)}},
         false, false},
        {"10%, state unknown", onBattery({battery(10, 100, std::nullopt, std::nullopt)}), true, true},
        {"skips what it cannot read", onBattery({accessory, unreadable, noMaximum, battery(50, 100)}), false,
         false},
        {"no battery at all", onBattery({accessory}), false, false},
        {"huge numbers do not overflow", onBattery({battery(INT64_MAX / 2, INT64_MAX)}), false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PowerWatch::isBatteryLow(c.info), c.low) << c.what;
        EXPECT_EQ(PowerWatch::batteryUnder20AndNotCharging(c.info), c.under20AndNotCharging) << c.what;
    }
    // The switch wins even when nothing is known about the power. It has to be put back, or later
    // battery checks in the same run would see a low battery.
    pretendLowBattery = true;
    EXPECT_TRUE(PowerWatch::batteryUnder20AndNotCharging(std::nullopt));
    pretendLowBattery = false;
}

TEST(PowerWatchQuestions, EveryChangeOfTheSourcesOrOfPowerSavingIsPassedOn) {
    fakes::PowerSources sources;
    PowerWatch watch;
    int changes = 0;
    watch.onChange = [&] { ++changes; };
    sources.onSourcesChanged();
    sources.saving = true;
    sources.onLowPowerModeChanged();
    // Both signals end in the same onChange, which carries no detail, so a listener has to ask the
    // watch what is true now.
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(watch.lowPowerMode());
}

// The manual clock is installed before the CoffeeMode is made, so its timers run only when a test
// moves the time. The two callbacks record every change and every reason for an end.
struct Coffee : ::testing::Test {
    ManualClock clock;
    ScopedClock installed{clock};
    fakes::KeepAwake keepAwake;
    fakes::PowerSources sources;
    CoffeeMode coffee{keepAwake};
    std::vector<bool> changes;
    std::vector<QString> ended;
    Coffee() {
        coffee.onChange = [this](bool on) { changes.push_back(on); };
        coffee.onEnded = [this](const QString& reason) { ended.push_back(reason); };
    }
};

TEST_F(Coffee, ATimedHoldEndsWhenItsTimerRunsOut) {
    NewEvents events;
    ASSERT_TRUE(coffee.start(30));
    EXPECT_EQ(keepAwake.reasons, std::vector<QString>{"Pelmlight Coffee mode keeps the computer awake"});
    EXPECT_EQ(coffee.assertion(), 41u);
    ASSERT_TRUE(coffee.endsAt());
    // 30 minutes are 1800 seconds. Below, the hold is still there after 1799 and gone at exactly
    // 1800.
    EXPECT_EQ(clock.now().secsTo(*coffee.endsAt()), 1800);
    // A start while on succeeds without asking for a second hold, which would otherwise need a
    // release of its own.
    EXPECT_TRUE(coffee.start(30)) << "already on";
    EXPECT_EQ(keepAwake.reasons.size(), 1u);
    clock.advance(1799);
    EXPECT_TRUE(coffee.isOn());
    clock.advance(1);
    EXPECT_FALSE(coffee.isOn());
    EXPECT_TRUE(keepAwake.held.empty());
    EXPECT_FALSE(coffee.endsAt());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    EXPECT_EQ(ended, std::vector<QString>{"the 30 minutes timer ran out"});
    EXPECT_EQ(events.texts(),
              (std::vector<QString>{"on (keeping the computer and screen awake, for 30 minutes)",
                                    "off (the 30 minutes timer ran out)"}));
}

TEST_F(Coffee, UntilTheNextPullHasNoTimerAndAStopWhileOffDoesNothing) {
    NewEvents events;
    ASSERT_TRUE(coffee.start(std::nullopt));
    EXPECT_FALSE(coffee.endsAt());
    EXPECT_EQ(clock.pendingCount(), 0);
    coffee.stop(QStringLiteral("pull"));
    // The second stop finds Coffee off and adds neither a change nor an event.
    coffee.stop(QStringLiteral("pull"));
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
    // An explicit stop is not told through onEnded; the timer and the battery rule are.
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(events.texts(),
              (std::vector<QString>{"on (keeping the computer and screen awake until the next pull)",
                                    "off (pull)"}));
}

TEST_F(Coffee, TheTestSecondsShortenTheTimerButNotItsName) {
    coffeeTestSeconds = 5;
    ASSERT_TRUE(coffee.start(60));
    // Clearing the override right after the start does not lengthen the timer: the 5 seconds were
    // taken when it was set. The text still names the 60 minutes that were asked for.
    coffeeTestSeconds.reset();
    clock.advance(5);
    EXPECT_EQ(ended, std::vector<QString>{"the 1 hour timer ran out"});
}

TEST_F(Coffee, ARefusedHoldIsLoggedAndChangesNothing) {
    NewEvents events;
    // The refusal code reaches the event text in brackets. The completion hears false, but
    // onChange stays silent because Coffee was never on, and no timer is left behind.
    keepAwake.refuseWith = 7;
    std::vector<bool> answers;
    EXPECT_FALSE(coffee.start(30, [&](bool on) { answers.push_back(on); }));
    EXPECT_FALSE(coffee.isOn());
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(clock.pendingCount(), 0);
    EXPECT_EQ(events.texts(),
              std::vector<QString>{"the desktop refused the keep-awake request (7): nothing holds"});
}

// Where only a service can hold, Coffee is on once it has, and not before.
TEST_F(Coffee, ALaterAnswerDecidesAndAStartWhileWaitingIsPassedOver) {
    keepAwake.deferred = true;
    std::vector<bool> answers;
    // False here means not on yet, not refused; isStarting() tells the two apart, and the
    // completion brings the real answer later.
    EXPECT_FALSE(coffee.start(30, [&](bool on) { answers.push_back(on); }));
    EXPECT_TRUE(coffee.isStarting());
    EXPECT_FALSE(coffee.isOn());
    // Stores the opposite value on purpose: if this passed-over completion were called in place of
    // the first, answers would hold false and the check below would fail.
    EXPECT_FALSE(coffee.start(30, [&](bool on) { answers.push_back(!on); }));
    EXPECT_EQ(keepAwake.reasons.size(), 1u);
    EXPECT_TRUE(changes.empty());
    keepAwake.answerNow();
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_TRUE(coffee.isOn());
    EXPECT_FALSE(coffee.isStarting());
    EXPECT_EQ(changes, std::vector<bool>{true});

    // A hold that comes after its Coffee mode is gone is given back.
    coffee.stop(QStringLiteral("pull"));
    {
        // Destroyed while its request is still waiting. The answer then arrives with no CoffeeMode
        // left to end the hold, so it must be released at once or the computer would stay awake.
        CoffeeMode gone{keepAwake};
        gone.start(std::nullopt);
    }
    keepAwake.answerNow();
    EXPECT_TRUE(keepAwake.held.empty());
}

TEST_F(Coffee, TheBatteryRuleEndsItUnder20PercentOnly) {
    ASSERT_TRUE(coffee.start(std::nullopt));
    // Exactly 20% is not under 20%, so Coffee stays on; 19% ends it.
    sources.current = onBattery({battery(20, 100)});
    coffee.checkBattery();
    EXPECT_TRUE(coffee.isOn());
    sources.current = onBattery({battery(19, 100)});
    coffee.checkBattery();
    EXPECT_FALSE(coffee.isOn());
    EXPECT_EQ(ended, std::vector<QString>{"battery under 20%"});
    coffee.checkBattery();
    EXPECT_EQ(ended.size(), 1u) << "off already";
}

// Whole hours drop the minutes, 90 is split into 1 hour 30 minutes, and a single unit loses its
// plural s.
TEST(CoffeeDuration, NamesTheChosenTime) {
    const std::pair<int, const char*> cases[] = {
        {30, "30 minutes"}, {60, "1 hour"},  {120, "2 hours"},         {180, "3 hours"},
        {45, "45 minutes"}, {1, "1 minute"}, {90, "1 hour 30 minutes"}};
    for (const auto& [minutes, text] : cases) EXPECT_EQ(CoffeeMode::durationText(minutes), text) << minutes;
}
