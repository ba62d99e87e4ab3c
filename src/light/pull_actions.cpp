#include "light/pull_actions.h"

#include <algorithm>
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

constexpr Seconds pullSoundDelay = 0.1;
constexpr Seconds bulbChangeDelay = 0.3;
constexpr Seconds verifyDelay = 1;
// A cause of the light's change is used only this long after it was set.
constexpr qint64 reasonFreshMs = 1500;

void setReason(const QString& reason) {
    EventLog::shared().setReason(reason);
}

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

PullActions::PullActions(PullActionsHost& host, PullServices services)
    : host_(host),
      services_(std::move(services)),
      feedback_(host, services_.browsers),
      music_(host, feedback_, services_.music, services_.browsers, services_.probes) {}

PullActions::~PullActions() = default;

bool PullActions::initialWantsLit(const Settings& settings, bool desktopIsDark) {
    const Settings::Actions actions = actionsOrDefault(settings.actions());
    if (actions == Settings::Actions{Settings::Action::coffee}) return false;
    if (actions.count(Settings::Action::darkLight))
        return desktopIsDark != !settings.defaults().boolValue(keys::Reverse);
    return settings.defaults().boolValue(keys::PictureLit);
}

Settings::Actions PullActions::actions() const {
    return actionsOrDefault(services_.settings.actions());
}

bool PullActions::litForMode(bool isDark) const {
    return isDark != !services_.settings.defaults().boolValue(keys::Reverse);
}

void PullActions::logSlotSpin() {
    SlotMachineArt* slot = host_.art().slot();
    if (!slot) return;
    const SlotMachineArt::Results result =
        slot->spin(services_.settings.defaults().boolValue(keys::AlwaysStill));
    const QStringList& symbols = slot->spec().layout.symbols;
    QStringList names;
    for (int index : result)
        names << (index >= 0 && index < symbols.size() ? symbols[index] : QStringLiteral("?"));
    QString text = QStringLiteral("slot machine: ") + names.join(QStringLiteral(", "));
    if (std::adjacent_find(result.begin(), result.end(), std::not_equal_to<>()) == result.end())
        text += QStringLiteral(" (three the same: a win)");
    EventLog::shared().add(QStringLiteral("pull"), text);
}

void PullActions::performPullAction(bool test) {
    assertMainThread();
    if (!test) host_.pulled();
    logSlotSpin();
    const Settings::Actions chosen = actions();
    EventLog::shared().add(QStringLiteral("pull"),
                           QStringLiteral("pull") +
                               (test ? QStringLiteral(" (test, changes nothing)") : QString()) +
                               QStringLiteral(" with Pull action ") + actionsLabel(chosen));
    using Action = Settings::Action;
    if (test) {
        toggleBulb(true, chosen.count(Action::darkLight) > 0);
        return;
    }
    if (chosen.count(Action::coffee)) {
        toggleCoffee();
        return;
    }
    if (chosen.count(Action::music) && !music_.checkHiddenSequence() && !music_.runMusicPull()) return;

    UserDefaults& defaults = services_.settings.defaults();
    std::optional<QUrl> website;
    if (chosen.count(Action::website)) {
        const auto stored = defaults.value(keys::WebsiteAddress);
        const QString address = stored && stored->text() ? *stored->text() : web::productSiteText();
        website = Settings::websiteURL(address);
        if (!website) {
            feedback_.showNote(QStringLiteral("Add a website first"), 3);
            EventLog::shared().add(QStringLiteral("website"), QStringLiteral("no website address yet"));
            return;
        }
    }
    std::optional<QString> item;
    if (chosen.count(Action::openItem)) {
        const auto bookmark = defaults.value(keys::OpenItemBookmark);
        if (!bookmark || !bookmark->data()) {
            feedback_.showNote(QStringLiteral("Pick an app or file first"), 3);
            EventLog::shared().add(QStringLiteral("open item"), QStringLiteral("nothing chosen yet"));
            return;
        }
        item = services_.settings.openItemPath();
        if (!item) {
            feedback_.showNote(QStringLiteral("Not found. Pick it again."), 3);
            EventLog::shared().add(QStringLiteral("open item"),
                                   QStringLiteral("the chosen item was not found"));
            return;
        }
    }

    const bool darkLight = chosen.count(Action::darkLight) > 0;
    toggleBulb(false, darkLight);
    if (!darkLight) defaults.set(keys::PictureLit, wantsLit_);
    if (website) openChosenWebsite(*website);
    if (item) openItem(*item);
}

void PullActions::openChosenWebsite(const QUrl& url) {
    const auto browser = services_.browsers.targetBrowser();
    const QString opened = browser && !browser->name.isEmpty()
                               ? QStringLiteral("opened the chosen website in ") + browser->name +
                                     QStringLiteral(" (already running)")
                               : QStringLiteral("opened the chosen website in the default browser");
    // The desktop answers later; only then is it known whether the address opened.
    services_.browsers.open(
        url, [life = std::weak_ptr<int>(life_), opened](const std::optional<QString>& error) {
            if (life.expired()) return;
            EventLog::shared().add(
                QStringLiteral("website"),
                error ? QStringLiteral("could not open the chosen website (") + *error + ")" : opened);
        });
}

void PullActions::openItem(const QString& path) {
    // The desktop answers later; only then is it known whether the item opened.
    services_.workspace.openDefault(path, [life = std::weak_ptr<int>(life_)](std::optional<QString> error) {
        if (life.expired()) return;
        EventLog::shared().add(QStringLiteral("open item"),
                               error ? QStringLiteral("could not open the chosen item (") + *error + ")"
                                     : QStringLiteral("opened the chosen item"));
    });
}

void PullActions::toggleCoffee() {
    CoffeeMode& coffee = services_.coffee;
    if (coffee.isOn()) {
        coffee.stop(QStringLiteral("pull"));
        setReason(QStringLiteral("pull: Coffee mode off"));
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
    const std::optional<int> duration = services_.settings.coffeeMinutes();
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
    if (!wantsLit_) toggleBulb(false, false);
}

void PullActions::toggleBulb(bool test, bool darkLight) {
    Clock& clock = Clock::shared();
    const Seconds start = clock.uptime();
    const bool old = wantsLit_;
    wantsLit_ = !old;
    pendingBulbChange_.cancel();
    pendingPullSound_.cancel();
    const bool warming = !old && !host_.desktopReducesMotion();
    host_.holdUntil(start + (warming ? host_.design().lightOn.warmUp + 0.35 + 0.3 + 0.3 : 0.6));

    const bool lit = wantsLit_;
    const std::uint64_t id = ++nextBulbChangeId_;
    std::weak_ptr<int> life = life_;
    if (!test) {
        if (darkLight) {
            const bool reverse = services_.settings.defaults().boolValue(keys::Reverse);
            const bool dark = reverse ? lit : old;
            ++switchesUnderWay_;
            services_.appearance.switchTo(
                dark, [this, life, dark, id](const std::optional<Appearance::Failure>& failure) {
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
        setReason(reasonIsFresh() ? *EventLog::shared().reason() : QStringLiteral("pull"));
        if (!life.expired()) changeBulb(lit, !test);
    });
}

void PullActions::changeBulb(bool lit, bool afterRealPull) {
    pendingBulbChange_ = WorkItem();
    pendingBulbChangeId_ = 0;
    if (lit) {
        const Design& design = host_.design();
        const bool still = host_.reduceMotionInEffect();
        const int dips = still ? 0
                               : host_.allowedDips(static_cast<int>(
                                     std::clamp<std::int64_t>(design.lightOn.flickerDips, 0, 100)));
        const Seconds warmUp = still ? 0 : design.lightOn.warmUp;
        host_.setLit(true, dips, warmUp);
        if (dips > 0 && afterRealPull) services_.sound.play(Sound::Kind::flicker);
    } else {
        host_.setLit(false, 0, 0);
    }
    host_.updateMotionGating();
    if (!afterRealPull) return;
    feedback_.showCaption();
    if (actions().count(Settings::Action::darkLight)) scheduleVerify();
}

void PullActions::switchFinished(const std::optional<Appearance::Failure>& failure, bool dark,
                                 std::uint64_t bulbChange) {
    assertMainThread();
    --switchesUnderWay_;
    if (!failure) {
        services_.wallpaper.apply(dark, host_.lightScreen());
    } else {
        switchBlocked(*failure, bulbChange);
    }
    if (switchesUnderWay_ == 0 && verifyAfterSwitch_) verify();
}

void PullActions::switchBlocked(const Appearance::Failure& failure, std::uint64_t bulbChange) {
    if (pendingBulbChange_.pending() && pendingBulbChangeId_ == bulbChange) {
        pendingBulbChange_.cancel();
        pendingBulbChangeId_ = 0;
        pendingPullSound_.cancel();
    }
    // A newer pull's change is on its way: that pull decides.
    if (pendingBulbChange_.pending()) return;
    wantsLit_ = litForMode(services_.appearance.isDark());
    EventLog::shared().add(
        QStringLiteral("pull"),
        QStringLiteral("the desktop blocked the Dark / Light switch (") + failure.description() + ")");
    setReason(QStringLiteral("the switch was blocked, so the bulb shows the desktop's real mode"));
    if (host_.isLit() != wantsLit_) host_.setLit(wantsLit_, 0, 0);
    host_.holdUntil(Clock::shared().uptime() + 0.3);
    services_.appearance.showFailure(failure);
}

void PullActions::playPullSound() {
    pendingPullSound_ = WorkItem();
    if (!host_.design().slot) services_.sound.play(Sound::Kind::pull);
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
        verifyAfterSwitch_ = true;
        if (switchesUnderWay_ == 0) verify();
    });
}

void PullActions::verify() {
    verifyAfterSwitch_ = false;
    systemAppearanceChanged(services_.appearance.isDark());
}

void PullActions::systemAppearanceChanged(bool isDark) {
    host_.art().setDark(isDark);
    if (pendingBulbChange_.pending()) return;
    if (testHeldLit) {
        if (host_.isLit() != *testHeldLit) host_.setLit(*testHeldLit, 0, 0);
        host_.updateMotionGating();
        return;
    }
    if (!actions().count(Settings::Action::darkLight)) return;
    wantsLit_ = litForMode(isDark);
    if (host_.isLit() != wantsLit_) {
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

void PullActions::coffeeEnded(const QString& reason) {
    if (actions() != Settings::Actions{Settings::Action::coffee}) return;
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

QStringList PullActions::statusText() const {
    UserDefaults& defaults = services_.settings.defaults();
    const std::int64_t minutes = defaults.integerValue(keys::CoffeeMinutes);
    const auto onOff = [](bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); };
    return {
        QStringLiteral("Pull action: ") + actionsLabel(actions()) +
            (defaults.boolValue(keys::ClickMode) ? QStringLiteral(" (Click mode)") : QString()),
        QStringLiteral("Bulb now: ") + (host_.isLit() ? "lit" : "dark") + QStringLiteral("; Reverse ") +
            onOff(defaults.boolValue(keys::Reverse)) + QStringLiteral("; desktop in ") +
            (services_.appearance.isDark() ? "Dark" : "Light") + QStringLiteral(" Mode"),
        QStringLiteral("Coffee: ") + onOff(services_.coffee.isOn()) + QStringLiteral("; timer ") +
            (minutes < 1 ? QStringLiteral("until the next pull") : CoffeeMode::durationText(minutes)),
        QStringLiteral("Permission: ") + MusicKey::permissionName() + QStringLiteral(" (Play/Pause key) ") +
            (services_.music.isAllowed() ? QStringLiteral("allowed") : QStringLiteral("not allowed")),
        QStringLiteral(
            "How a Music pull works (round 24): it presses the Play/Pause key; Pelm picks the player. Pelm "
            "listens to no sound and opens no app."),
        QStringLiteral("Power: Low Power Mode ") + onOff(services_.power.lowPowerMode()) +
            QStringLiteral("; battery under 20% and not charging: ") +
            (PowerWatch::batteryUnder20AndNotCharging() ? QStringLiteral("yes") : QStringLiteral("no")),
    };
}

}  // namespace pelm
