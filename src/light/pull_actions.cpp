/*
 * Turns a pull into a flip of the wanted lit state at once and of the light itself 0.3 s later. A
 * pull runs its checks first, then toggleBulb sends the desktop switch and queues the sound and
 * the light change, and last the website or item is opened. Answers from the desktop arrive later
 * and may come in any order relative to the queued light change, so wantsLit_, the pending change
 * with its id and the count of unanswered switches together decide which answer may still touch
 * the light. Queued callbacks hold a weak pointer to life_ and leave the object alone once that
 * has expired.
 */
#include "light/pull_actions.h"

#include <algorithm>
#include <array>
#include <climits>
#include <functional>

#include "designs/design.h"
#include "designs/image_art.h"
#include "designs/slot_machine_art.h"
#include "platform/main_thread.h"
#include "platform/user_defaults.h"
#include "platform/workspace.h"
#include "store/event_log.h"
#include "store/keys.h"
#include "store/web_addresses.h"
#include "system/browser_watch.h"
#include "system/coffee_mode.h"
#include "system/music_key.h"
#include "system/power_watch.h"
#include "system/sound.h"
#include "system/wallpaper.h"

namespace pelm {
namespace {

// Both this delay and the next are counted from the start of the pull, so the sound comes 0.2 s
// ahead of the light change.
constexpr Seconds pullSoundDelay = 0.1;
constexpr Seconds bulbChangeDelay = 0.3;
constexpr Seconds verifyDelay = 1;
// A cause of the light's change is used only this long after it was set.
constexpr qint64 reasonFreshMs = 1500;

void setReason(const QString& reason) {
    EventLog::shared().setReason(reason);
}

// False when no cause was set, and also at exactly 1500 ms, since the comparison is strict. Both
// optionals are checked before either is read.
bool reasonIsFresh() {
    const EventLog& log = EventLog::shared();
    return log.reason() && log.reasonSetAt() &&
           log.reasonSetAt()->msecsTo(Clock::shared().now()) < reasonFreshMs;
}

}  // namespace

QString actionsLabel(const Settings::Actions& actions) {
    if (actions.empty()) return QStringLiteral("Fidget");
    QStringList names;
    for (const Settings::Action action : actions) names << Settings::actionNames.raw(action);
    names.sort();
    return names.join(QStringLiteral(", "));
}

// services_ is filled by a move, so feedback_ and music_ must read from the member and not from
// the emptied parameter. This relies on services_ being declared before them in the class, because
// members are built in declaration order whatever this list says.
PullActions::PullActions(PullActionsHost& host, Links links, PullServices services)
    : host_(host),
      settings_(links.settings),
      appearance_(links.appearance),
      sound_(links.sound),
      services_(std::move(services)),
      feedback_(host, *services_.browsers),
      music_(host, feedback_, *services_.music, *services_.browsers, services_.probes) {}

// life_ is the last member declared and so the first destroyed: callbacks still waiting find it
// expired.
PullActions::~PullActions() = default;

// Static, so the starting state can be worked out before there is a PullActions object.
bool PullActions::initialWantsLit(const Settings& settings, bool desktopIsDark) {
    switch (litWhileChosen(actionsOrDefault(settings.actions()))) {
        case LitWhileChosen::keepAwake:
            // Nothing keeps the computer awake yet.
            return false;
        case LitWhileChosen::desktopMode:
            // The same rule as litForMode; the two must change together, or the light would start
            // in a state that the next mode check reverses.
            return desktopIsDark != !settings.defaults().boolValue(keys::Reverse);
        case LitWhileChosen::ownState:
            return settings.defaults().boolValue(keys::PictureLit);
    }
    // Reached only by a value outside the enum; the light then starts dark.
    return false;
}

Settings::Actions PullActions::actions() const {
    return actionsOrDefault(settings_.actions());
}

// Without Reverse the light is lit in Light mode: isDark false gives false != true, so lit, and
// isDark true gives true != true, so dark. With Reverse the right-hand side becomes false and the
// light is lit exactly when the desktop is dark.
bool PullActions::litForMode(bool isDark) const {
    return isDark != !settings_.defaults().boolValue(keys::Reverse);
}

// Does nothing for a design without a slot machine. An index outside the symbol list is logged as
// "?" instead of being read from the list.
void PullActions::logSlotSpin() {
    SlotMachineArt* slot = host_.art().slot();
    if (!slot) return;
    const SlotMachineArt::Results result = slot->spin(settings_.defaults().boolValue(keys::AlwaysStill));
    const QStringList& symbols = slot->spec().layout.symbols;
    QStringList names;
    for (int index : result)
        names << (index >= 0 && index < symbols.size() ? symbols[index] : QStringLiteral("?"));
    QString text = QStringLiteral("slot machine: ") + names.join(QStringLiteral(", "));
    // adjacent_find looks for the first two neighbours that differ, so reaching the end means that
    // all are equal: 2, 2, 5 stops at the second 2, while 2, 2, 2 runs through and is logged as a
    // win.
    if (std::adjacent_find(result.begin(), result.end(), std::not_equal_to<>()) == result.end())
        text += QStringLiteral(" (three the same: a win)");
    EventLog::shared().add(QStringLiteral("pull"), text);
}

// The order matters: the application is told first, and the spin and the log line come before any
// check that may end the pull, so a refused pull is logged too.
void PullActions::performPullAction(bool test) {
    assertMainThread();
    if (!test) host_.pulled();
    logSlotSpin();
    const Settings::Actions chosen = actions();
    EventLog::shared().add(QStringLiteral("pull"),
                           QStringLiteral("pull") +
                               (test ? QStringLiteral(" (test, changes nothing)") : QString()) +
                               QStringLiteral(" with Pull action ") + actionsLabel(chosen));
    if (test) {
        // With test set, toggleBulb skips both the switch and the sound, so the second argument
        // has no effect here. The saved lit state is not written either.
        toggleBulb(true, chosen.count(Settings::Action::darkLight) > 0);
        return;
    }
    for (const Settings::Action action : chosen) {
        // An action that runs alone ends the pull here, so others chosen beside it are not run and
        // the light is left to that action.
        if (choiceOf(action).runsAlone) return runAlone(action);
    }
    PullPlan plan;
    for (const Settings::Action action : chosen) {
        // Every check has to pass before the light flips. A refusal leaves wantsLit_ and the saved
        // state as they were, but does not undo what an earlier action in the loop has already
        // done, such as the music pull.
        if (!prepare(action, plan)) return;
    }
    const bool darkLight = chosen.count(Settings::Action::darkLight) > 0;
    toggleBulb(false, darkLight);
    // Saved after toggleBulb because that call has already flipped wantsLit_, though the light
    // itself follows 0.3 s later. With the other kinds of choice the state comes from Coffee or
    // the desktop's mode, so nothing is stored.
    if (litWhileChosen(chosen) == LitWhileChosen::ownState)
        settings_.defaults().set(keys::PictureLit, wantsLit_);
    for (const Settings::Action action : chosen) finish(action, plan);
}

// Must cover each action whose choice says runsAlone: performPullAction returns right after this
// call, so an action without a branch of its own would make the pull do nothing.
void PullActions::runAlone(Settings::Action action) {
    switch (action) {
        case Settings::Action::coffee:
            return toggleCoffee();
        case Settings::Action::darkLight:
        case Settings::Action::music:
        case Settings::Action::website:
        case Settings::Action::openItem:
            return;
    }
}

bool PullActions::prepare(Settings::Action action, PullPlan& plan) {
    switch (action) {
        case Settings::Action::darkLight:
            // Its switch goes with the light's flip.
            return true;
        case Settings::Action::music:
            // The hidden sequence is checked first; when it returns true the music pull is not
            // run, yet this pull goes on and flips the light. Otherwise the music pull's own
            // result decides.
            return music_.checkHiddenSequence() || music_.runMusicPull();
        case Settings::Action::coffee:
            // Runs alone, before any of this.
            return true;
        case Settings::Action::website: {
            const auto stored = settings_.defaults().value(keys::WebsiteAddress);
            // A missing value, or one that is not text, falls back to the product's address. Text
            // that gives no URL does not fall back: it ends the pull with a note.
            const QString address = stored && stored->text() ? *stored->text() : web::productSiteText();
            plan.website = Settings::websiteURL(address);
            if (plan.website) return true;
            feedback_.showNote(QStringLiteral("Add a website first"), 3);
            EventLog::shared().add(QStringLiteral("website"), QStringLiteral("no website address yet"));
            return false;
        }
        case Settings::Action::openItem: {
            const auto bookmark = settings_.defaults().value(keys::OpenItemBookmark);
            // Two failures are told apart: no bookmark stored as data means that nothing was
            // chosen, while a bookmark without a path below means that the chosen item can no
            // longer be found.
            if (!bookmark || !bookmark->data()) {
                feedback_.showNote(QStringLiteral("Pick an app or file first"), 3);
                EventLog::shared().add(QStringLiteral("open item"), QStringLiteral("nothing chosen yet"));
                return false;
            }
            plan.item = settings_.openItemPath();
            if (plan.item) return true;
            feedback_.showNote(QStringLiteral("Not found. Pick it again."), 3);
            EventLog::shared().add(QStringLiteral("open item"),
                                   QStringLiteral("the chosen item was not found"));
            return false;
        }
    }
    return true;
}

// The optionals are read without a check. That holds because prepare returned true for the same
// action in the same pull, which it does only with the matching plan field filled.
void PullActions::finish(Settings::Action action, const PullPlan& plan) {
    switch (action) {
        case Settings::Action::website:
            return openChosenWebsite(*plan.website);
        case Settings::Action::openItem:
            return openItem(*plan.item);
        case Settings::Action::darkLight:
        case Settings::Action::music:
        case Settings::Action::coffee:
            return;
    }
}

void PullActions::openChosenWebsite(const QUrl& url) {
    // The browser is looked up before the request, so the log text describes the state at the pull
    // and not at the time of the answer.
    const auto browser = services_.browsers->targetBrowser();
    const QString opened = browser && !browser->name.isEmpty()
                               ? QStringLiteral("opened the chosen website in ") + browser->name +
                                     QStringLiteral(" (already running)")
                               : QStringLiteral("opened the chosen website in the default browser");
    // The desktop answers later; only then is it known whether the address opened.
    services_.browsers->open(
        url, [life = std::weak_ptr<int>(life_), opened](const std::optional<QString>& error) {
            if (life.expired()) return;
            EventLog::shared().add(
                QStringLiteral("website"),
                error ? QStringLiteral("could not open the chosen website (") + *error + ")" : opened);
        });
}

void PullActions::openItem(const QString& path) {
    // The desktop answers later; only then is it known whether the item opened.
    services_.workspace->openDefault(path, [life = std::weak_ptr<int>(life_)](std::optional<QString> error) {
        // The callback captures no pointer to this object, only the life check, so after
        // destruction the answer is simply not logged.
        if (life.expired()) return;
        EventLog::shared().add(QStringLiteral("open item"),
                               error ? QStringLiteral("could not open the chosen item (") + *error + ")"
                                     : QStringLiteral("opened the chosen item"));
    });
}

// Turning off takes effect at once, whereas turning on passes the battery check and then waits for
// coffeeAnswered. wantsLit_ is not touched until one of them flips the light.
void PullActions::toggleCoffee() {
    CoffeeMode& coffee = *services_.coffee;
    if (coffee.isOn()) {
        coffee.stop(QStringLiteral("pull"));
        // The cause is set just before the flip: the light change 0.3 s later finds it younger
        // than 1.5 s and keeps it instead of the plain "pull".
        setReason(QStringLiteral("pull: Coffee mode off"));
        // toggleBulb only inverts, so a light already meant to be dark must be left alone or it
        // would light up as Coffee goes off.
        if (wantsLit_) toggleBulb(false, false);
        return;
    }
    if (PowerWatch::batteryUnder20AndNotCharging()) {
        EventLog::shared().add(QStringLiteral("coffee"),
                               QStringLiteral("not turned on: battery under 20% and not charging"));
        pullFeedback();
        feedback_.showNote(QStringLiteral("Coffee mode needs more than 20% battery"), 3);
        return;
    }
    const std::optional<int> duration = settings_.coffeeMinutes();
    // Coffee is on only once something holds the screen awake; the light waits for that answer.
    coffee.start(duration, [this, life = std::weak_ptr<int>(life_)](bool on) {
        if (!life.expired()) coffeeAnswered(on);
    });
}

void PullActions::coffeeAnswered(bool on) {
    if (!on) {
        pullFeedback();
        feedback_.showNote(QStringLiteral("The desktop did not allow Coffee mode"), 3);
        return;
    }
    setReason(QStringLiteral("pull: Coffee mode on"));
    // As when turning off, the flip is made only if needed: a light already wanted lit would
    // otherwise go dark while Coffee is on.
    if (!wantsLit_) toggleBulb(false, false);
}

void PullActions::toggleBulb(bool test, bool darkLight) {
    Clock& clock = Clock::shared();
    // One start time serves all the delays. If sending the switch takes 0.05 s, the light change
    // is scheduled 0.25 s ahead and still falls 0.3 s after the pull.
    const Seconds start = clock.uptime();
    const bool old = wantsLit_;
    wantsLit_ = !old;
    // A second pull within 0.3 s replaces the first one's light change. From a dark light, the two
    // flips bring wantsLit_ back to dark, and only the later change is carried out.
    pendingBulbChange_.cancel();
    pendingPullSound_.cancel();
    const bool warming = !old && !host_.desktopReducesMotion();
    // The hold covers the delay and the warm-up: a design with a warm-up of 1 s is held for 1.95
    // s. Going dark, or with the desktop's Reduce Motion on, it is 0.6 s.
    host_.holdUntil(start + (warming ? host_.design().lightOn.warmUp + 0.35 + 0.3 + 0.3 : 0.6));

    const bool lit = wantsLit_;
    // Incremented before use, so the first id is 1 and 0 stays free to mean that no change is
    // pending.
    const std::uint64_t id = ++nextBulbChangeId_;
    std::weak_ptr<int> life = life_;
    if (!test) {
        if (darkLight) {
            const bool reverse = settings_.defaults().boolValue(keys::Reverse);
            // The inverse of litForMode, giving the mode in which the new lit state is right.
            // Without Reverse a lit light going out (old true) asks for Dark; with Reverse a light
            // coming on (lit true) asks for Dark.
            const bool dark = reverse ? lit : old;
            // Counted before the call, so that an answer given straight away would not take the
            // count below zero.
            ++switchesUnderWay_;
            appearance_.switchTo(dark,
                                 [this, life, dark, id](const std::optional<Appearance::Failure>& failure) {
                                     if (!life.expired()) switchFinished(failure, dark, id);
                                 });
        }
        const Seconds soundAt = start + pullSoundDelay - clock.uptime();
        pendingPullSound_ = clock.schedule(soundAt, [this, life] {
            assertMainThread();
            if (!life.expired()) playPullSound();
        });
    }
    pendingBulbChangeId_ = id;
    pendingBulbChange_ = clock.schedule(start + bulbChangeDelay - clock.uptime(), [this, life, lit, test] {
        assertMainThread();
        // A recent cause, such as Coffee mode, is carried over to this change; without one the
        // change is put down to the pull.
        setReason(reasonIsFresh() ? *EventLog::shared().reason() : QStringLiteral("pull"));
        if (!life.expired()) changeBulb(lit, !test);
    });
}

void PullActions::changeBulb(bool lit, bool afterRealPull) {
    // The work item is emptied first, because a change that still counted as pending would make
    // systemAppearanceChanged return early and let a late switch answer take it for a newer pull.
    pendingBulbChange_ = WorkItem();
    pendingBulbChangeId_ = 0;
    if (lit) {
        const Design& design = host_.design();
        const bool still = host_.reduceMotionInEffect();
        // Without motion allowedDips is not asked at all. Otherwise the design's number is clamped
        // to 0 to 100 while still 64 bits wide, so the cast to int cannot overflow, and the host
        // may lower it further.
        const int dips = still ? 0
                               : host_.allowedDips(static_cast<int>(
                                     std::clamp<std::int64_t>(design.lightOn.flickerDips, 0, 100)));
        const Seconds warmUp = still ? 0 : design.lightOn.warmUp;
        host_.setLit(true, dips, warmUp);
        if (dips > 0 && afterRealPull) sound_.play(Sound::Kind::flicker);
    } else {
        host_.setLit(false, 0, 0);
    }
    host_.updateMotionGating();
    // A test pull ends here, without the caption and without the check of the desktop's mode.
    if (!afterRealPull) return;
    feedback_.showCaption();
    if (litWhileChosen(actions()) == LitWhileChosen::desktopMode) scheduleVerify();
}

void PullActions::switchFinished(const std::optional<Appearance::Failure>& failure, bool dark,
                                 std::uint64_t bulbChange) {
    assertMainThread();
    // Lowered before anything else, so that the last line sees zero when this was the final answer
    // and can run a check that was put off until then.
    --switchesUnderWay_;
    if (!failure) {
        services_.wallpaper->apply(dark, host_.lightScreen());
    } else {
        switchBlocked(*failure, bulbChange);
    }
    if (switchesUnderWay_ == 0 && verifyAfterSwitch_) verify();
}

// A refusal that comes before the light change cancels that change, and the sound if it still
// waits. One that comes later finds the id already 0, and the light is set back below. If a newer
// pull's change is pending, nothing is touched or logged here.
void PullActions::switchBlocked(const Appearance::Failure& failure, std::uint64_t bulbChange) {
    if (pendingBulbChange_.pending() && pendingBulbChangeId_ == bulbChange) {
        pendingBulbChange_.cancel();
        pendingBulbChangeId_ = 0;
        pendingPullSound_.cancel();
    }
    // A newer pull's change is on its way: that pull decides.
    if (pendingBulbChange_.pending()) return;
    // Taken from the desktop's real mode rather than by flipping back, since several pulls may
    // have changed the wanted state in the meantime.
    wantsLit_ = litForMode(appearance_.isDark());
    EventLog::shared().add(
        QStringLiteral("pull"),
        QStringLiteral("the desktop blocked the Dark / Light switch (") + failure.description() + ")");
    setReason(QStringLiteral("the switch was blocked, so the bulb shows the desktop's real mode"));
    if (host_.isLit() != wantsLit_) host_.setLit(wantsLit_, 0, 0);
    host_.holdUntil(Clock::shared().uptime() + 0.3);
    appearance_.showFailure(failure);
}

void PullActions::playPullSound() {
    pendingPullSound_ = WorkItem();
    // With a slot machine the design makes no pull sound here.
    if (!host_.design().slot) sound_.play(Sound::Kind::pull);
}

void PullActions::pullFeedback() {
    host_.holdUntil(Clock::shared().uptime() + 0.3);
    std::weak_ptr<int> life = life_;
    pendingPullSound_ = Clock::shared().schedule(pullSoundDelay, [this, life] {
        assertMainThread();
        if (!life.expired()) playPullSound();
    });
    feedback_.showCaption();
    host_.updateMotionGating();
}

void PullActions::scheduleVerify() {
    std::weak_ptr<int> life = life_;
    verifyWork_ = Clock::shared().schedule(verifyDelay, [this, life] {
        assertMainThread();
        if (life.expired()) return;
        verifyWork_ = WorkItem();
        // The flag is raised before the count is looked at: with switches unanswered, the last
        // switchFinished finds it and runs the check.
        verifyAfterSwitch_ = true;
        if (switchesUnderWay_ == 0) verify();
    });
}

// Clears the flag first, so a check that was put off runs once, then treats the mode just read
// like a change announced by the desktop. If the light already agrees, it is not set again.
void PullActions::verify() {
    verifyAfterSwitch_ = false;
    systemAppearanceChanged(appearance_.isDark());
}

void PullActions::systemAppearanceChanged(bool isDark) {
    host_.art().setDark(isDark);
    // The pull's own change decides while it is pending, so news of the switch it sent does not
    // move the light ahead of its 0.3 s. The art has already followed the mode by then.
    if (pendingBulbChange_.pending()) return;
    if (testHeldLit) {
        if (host_.isLit() != *testHeldLit) host_.setLit(*testHeldLit, 0, 0);
        host_.updateMotionGating();
        return;
    }
    if (litWhileChosen(actions()) != LitWhileChosen::desktopMode) return;
    wantsLit_ = litForMode(isDark);
    if (host_.isLit() != wantsLit_) {
        // The check comes about 1 s after the light change, so the cause set then is still under
        // 1.5 s old and a correction is logged under it. A later change is put down to the
        // desktop.
        if (reasonIsFresh()) {
            setReason(*EventLog::shared().reason());
        } else {
            setReason(QStringLiteral("Desktop switched to ") + (isDark ? "Dark" : "Light") +
                      QStringLiteral(
                          " Mode (not by a Pelm pull: its settings program, a schedule or another app)"));
        }
        host_.setLit(wantsLit_, 0, 0);
    }
    host_.updateMotionGating();
}

// Applies just when Coffee decides the light. The note is shown even if the light was dark
// already.
void PullActions::coffeeEnded(const QString& reason) {
    if (litWhileChosen(actions()) != LitWhileChosen::keepAwake) return;
    wantsLit_ = false;
    // A light change still on its way would light the light again after Coffee has ended.
    pendingBulbChange_.cancel();
    pendingBulbChangeId_ = 0;
    if (host_.isLit()) {
        setReason(QStringLiteral("Coffee mode ended: ") + reason);
        host_.setLit(false, 0, 0);
        host_.updateMotionGating();
    }
    feedback_.showNote(QStringLiteral("Coffee mode off: ") + reason, 4);
}

namespace {

// The pull log's head has told the actions in this order since before the page's tiles had theirs.
constexpr std::array<Settings::Action, pullActionCount> statusOrder{
    Settings::Action::darkLight, Settings::Action::coffee, Settings::Action::music, Settings::Action::website,
    Settings::Action::openItem};

// Counts how often each action occurs, using its enum value as the index, so the values must run
// from 0 to pullActionCount - 1. A repeated action gives a count of 2 and leaves another at 0, and
// the build stops.
constexpr bool namesEveryActionOnce(const std::array<Settings::Action, pullActionCount>& order) {
    std::array<int, pullActionCount> seen{};
    for (const Settings::Action action : order) ++seen[std::size_t(action)];
    for (const int count : seen)
        if (count != 1) return false;
    return true;
}
static_assert(namesEveryActionOnce(statusOrder), "every pull action has its place in the pull log's head");

QString onOff(bool on) {
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

}  // namespace

QStringList PullActions::statusLines(Settings::Action action) const {
    UserDefaults& defaults = settings_.defaults();
    switch (action) {
        case Settings::Action::darkLight:
            return {QStringLiteral("Bulb now: ") + (host_.isLit() ? "lit" : "dark") +
                    QStringLiteral("; Reverse ") + onOff(defaults.boolValue(keys::Reverse)) +
                    QStringLiteral("; desktop in ") + (appearance_.isDark() ? "Dark" : "Light") +
                    QStringLiteral(" Mode")};
        case Settings::Action::coffee: {
            const std::int64_t minutes = defaults.integerValue(keys::CoffeeMinutes);
            return {
                QStringLiteral("Coffee: ") + onOff(services_.coffee->isOn()) + QStringLiteral("; timer ") +
                (minutes < 1 ? QStringLiteral("until the next pull") : CoffeeMode::durationText(minutes))};
        }
        case Settings::Action::music:
            return {
                QStringLiteral("Permission: ") + MusicKey::permissionName() +
                    QStringLiteral(" (Play/Pause key) ") +
                    (services_.music->isAllowed() ? QStringLiteral("allowed")
                                                  : QStringLiteral("not allowed")),
                QStringLiteral("How a Music pull works (round 24): it presses the Play/Pause key; Pelm picks "
                               "the player. Pelm listens to no sound and opens no app.")};
        case Settings::Action::website:
        case Settings::Action::openItem:
            return {};
    }
    return {};
}

// Six lines in all: the chosen actions, one for Dark/Light, one for Coffee, two for Music, none
// for the website and the item, and the power line.
QStringList PullActions::statusText() const {
    QStringList lines{
        QStringLiteral("Pull action: ") + actionsLabel(actions()) +
        (settings_.defaults().boolValue(keys::ClickMode) ? QStringLiteral(" (Click mode)") : QString())};
    for (const Settings::Action action : statusOrder) lines << statusLines(action);
    lines << QStringLiteral("Power: Low Power Mode ") + onOff(services_.power->lowPowerMode()) +
                 QStringLiteral("; battery under 20% and not charging: ") +
                 (PowerWatch::batteryUnder20AndNotCharging() ? QStringLiteral("yes") : QStringLiteral("no"));
    return lines;
}

}  // namespace pelm
