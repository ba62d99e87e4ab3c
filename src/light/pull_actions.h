#pragma once

// What a counted pull does: it tells the application, spins a slot machine, logs itself, runs the chosen
// pull actions in their fixed order (Coffee alone; else Play/Pause, then the website and item checks),
// flips the light's wanted state with the Dark/Light switch, plays the pull sound and changes the light
// after fixed delays counted from the pull, and opens the website and the item last. It also brings the
// light back in line when the desktop's mode changes by other means, and when Coffee ends by itself.
//
// The light, its motion and its windows belong to the pull controller; this class reaches them through
// PullActionsHost. Main thread only.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "light/music_pull.h"
#include "light/pull_feedback.h"
#include "light/pull_services.h"
#include "platform/clock.h"
#include "platform/geometry.h"
#include "store/settings.h"
#include "system/appearance.h"

namespace pelm {

class BrowserWatch;
class CoffeeMode;
class ImageArt;
class MusicKey;
class PowerWatch;
class Sound;
class Wallpaper;
class Workspace;
struct Design;

// What the pull's actions need of the pull controller: the light as it shows now, its motion and the
// application's callbacks. The controller implements it.
class PullActionsHost {
  public:
    virtual ~PullActionsHost() = default;

    // The light as it shows now (the view's lit state), and the change of it (BulbView::setLit).
    virtual bool isLit() const = 0;
    virtual void setLit(bool lit, int flickerDips, Seconds warmUp) = 0;
    // The design shown now, as configured, and its art (slot machine, the glow's Dark look).
    virtual const Design& design() const = 0;
    virtual ImageArt& art() const = 0;

    // Of the flicker dips asked for, how many may play now (the rate limit shared with idle flicker).
    virtual int allowedDips(int requested) = 0;
    virtual void updateMotionGating() = 0;
    // Reduce Motion as the light obeys it (a measurement's override, else the desktop's).
    virtual bool reduceMotionInEffect() const = 0;
    // The desktop's own Reduce Motion setting, whatever a measurement overrides.
    virtual bool desktopReducesMotion() const = 0;
    // Until this uptime the light stays at full opacity (the resting fade and idle flicker wait).
    virtual void holdUntil(Seconds uptime) = 0;

    // The application's onPull, fired first in every counted pull that is not a test.
    virtual void pulled() = 0;
    // The application's onOpenSettings (the caption's right-click).
    virtual void openSettings() = 0;

    // Workspace changes since launch, for the pull log.
    virtual int spaceChanges() const = 0;

    // Where notes and the caption hang, in screen points (y up): the lowest point of what hangs (the
    // bottom of the pull handle with its string, else the end of the cord lowered by the object's hang;
    // see lowestHangingPoint), and the light window's frame with the depth of the light below its top
    // ((rest cord length + hang height) × size scale).
    virtual Point noteAnchor() const = 0;
    virtual Rect lightFrame() const = 0;
    virtual double lightDepth() const = 0;
    // The frame of the screen that shows the light, for the wallpaper of the new mode.
    virtual std::optional<Rect> lightScreen() const = 0;
};

class PullActions {
  public:
    // What the actions work on besides their services; all of it outlives them.
    struct Links {
        Settings& settings;
        Appearance& appearance;
        Sound& sound;
    };
    PullActions(PullActionsHost& host, Links links, PullServices services);
    ~PullActions();
    PullActions(const PullActions&) = delete;
    PullActions& operator=(const PullActions&) = delete;

    // The lit state the light starts in: dark with only Coffee chosen; with Dark/Light the desktop's
    // mode (through Reverse); else the saved "PictureLit".
    static bool initialWantsLit(const Settings& settings, bool desktopIsDark);

    // A counted pull. A test pull logs itself, spins a slot machine and flips the light after 0.3 s, and
    // does nothing else.
    void performPullAction(bool test);
    void toggleCoffee();
    void coffeeAnswered(bool on);
    // Flips the wanted state; sends the switch (Dark/Light, not a test), schedules the pull sound at
    // 0.1 s and the light change at 0.3 s from now.
    void toggleBulb(bool test, bool darkLight);
    void changeBulb(bool lit, bool afterRealPull);
    // The Dark/Light switch's answer for the pull whose light change is `bulbChange`.
    void switchFinished(const std::optional<Appearance::Failure>& failure, bool dark,
                        std::uint64_t bulbChange);
    void switchBlocked(const Appearance::Failure& failure, std::uint64_t bulbChange);
    void playPullSound();
    // The pull sound and the caption, with no change of the light: for a pull whose action cannot run.
    void pullFeedback();
    // Reads the desktop's mode again 1 s from now, or once the switches under way have been answered.
    void scheduleVerify();
    void verify();
    // The desktop's mode is now dark or light: the glow follows, and the light too with Dark/Light.
    void systemAppearanceChanged(bool isDark);
    // Coffee mode ended by itself (its timer, the battery): with only Coffee chosen the light goes dark.
    void coffeeEnded(const QString& reason);

    // Six lines on the state of the pull for the head of the pull log.
    QStringList statusText() const;

    bool wantsLit() const { return wantsLit_; }
    void setWantsLit(bool lit) { wantsLit_ = lit; }
    bool bulbChangePending() const { return pendingBulbChange_.pending(); }
    bool verifyPending() const { return verifyWork_.pending(); }

    MusicPull& music() { return music_; }
    PullFeedback& feedback() { return feedback_; }
    const PullServices& services() const { return services_; }

    // Set by the test harness: while set, a change of the desktop's mode shows this lit state.
    std::optional<bool> testHeldLit;

  private:
    // What a pull keeps from the checks before the light flips, for what follows it.
    struct PullPlan {
        std::optional<QUrl> website;
        std::optional<QString> item;
    };
    // What each action does in a pull. An action that runs alone does all of it in runAlone. Otherwise
    // prepare runs before the light flips and ends the pull by returning false; finish runs after it.
    void runAlone(Settings::Action action);
    bool prepare(Settings::Action action, PullPlan& plan);
    void finish(Settings::Action action, const PullPlan& plan);
    // An action's lines in the pull log's head.
    QStringList statusLines(Settings::Action action) const;

    Settings::Actions actions() const;
    bool litForMode(bool isDark) const;
    void logSlotSpin();
    void openChosenWebsite(const QUrl& url);
    void openItem(const QString& path);

    PullActionsHost& host_;
    Settings& settings_;
    Appearance& appearance_;
    Sound& sound_;
    PullServices services_;
    PullFeedback feedback_;
    MusicPull music_;

    bool wantsLit_ = false;
    WorkItem pendingBulbChange_;
    // Which pull the pending light change belongs to, so that a late switch answer finds its own.
    std::uint64_t pendingBulbChangeId_ = 0;
    std::uint64_t nextBulbChangeId_ = 0;
    WorkItem pendingPullSound_;
    WorkItem verifyWork_;
    // Switches sent and not yet answered; the check of the desktop's mode waits for them, since a store
    // that is slow to confirm still shows the mode from before.
    int switchesUnderWay_ = 0;
    bool verifyAfterSwitch_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// "Fidget" for no action, else the actions' raw names sorted and joined with ", ".
QString actionsLabel(const Settings::Actions& actions);

}  // namespace pelm
