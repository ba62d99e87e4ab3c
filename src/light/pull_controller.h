#pragma once

// The one pull engine of the program: it turns the hand's gestures on the light into a pull, a click or
// a move, runs the frame loop that moves the light, decides what may move while nobody looks, and runs
// what a counted pull does. It is a front: each job lives in a small collaborator with its own state (the
// gesture, the motion, the actions, placement, visibility), and this class hands the operations that
// others call to them. Main thread only.

#include <QString>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "designs/choices.h"
#include "designs/design.h"
#include "designs/image_art.h"
#include "designs/swing_physics.h"
#include "light/bulb_view.h"
#include "light/light_motion.h"
#include "light/motion_tuning.h"
#include "light/placement.h"
#include "light/pull_actions.h"
#include "light/pull_gesture.h"
#include "light/shortcut_pull.h"
#include "light/visibility.h"
#include "platform/clock.h"
#include "platform/layers/display_link.h"
#include "store/settings.h"

namespace pelm {

class Appearance;
class BulbPanel;
class CoffeeMode;
class MusicKey;
class PowerWatch;
class Sound;
class Wallpaper;
class WindowList;

// The light's own clock of idle flicker dips: at most three in any rolling second, shared by the idle
// flicker and the flicker of a light coming on.
class DipLimiter {
  public:
    // How many of the requested dips (at most two) may play now; their planned times are kept either way.
    int allow(int requested, Seconds now);

  private:
    std::vector<Seconds> planned_;
};

class PullController : public BulbInput, public PlacementHost, public VisibilityHost, public PullActionsHost {
  public:
    using Mode = PullGesture::Mode;

    // What the controller works on; all of it outlives the controller.
    struct Links {
        BulbView& view;
        BulbPanel& panel;
        Appearance& appearance;
        Settings& settings;
        Sound& sound;
        // Every loaded design, not only the usable ones.
        const std::vector<Design>& designs;
        WindowList& windows;
    };
    PullController(Links links, PullServices services);
    ~PullController() override;
    PullController(const PullController&) = delete;
    PullController& operator=(const PullController&) = delete;

    // Once at launch, after the window and the view exist: the system's observers, motion gating, hover.
    void start();

    // ---- The gesture (the view hands the pointer here) ----
    void pointerPressed(const PointerEvent& event) override;
    void pointerDragged() override;
    void pointerReleased(const PointerEvent& event) override;
    void pointerMoved() override;
    // Control-click or right-click on the light, or a right-click on the caption.
    void openSettings() override;
    // The global pull shortcut's pull: a short scripted dip and release, or a click in Click mode.
    void pullShortcut();
    // The light follows a pull that measurements script, held `pulledDown` points down and `sideways`
    // across, until release().
    void holdPulled(double pulledDown, double sideways);
    // The held light is let go as the hand would let it go: full opacity a moment, the release swing,
    // and for a counted pull the pull action (a test pull's without the actions).
    void release(bool counted, bool test);
    // A pull in Click mode: the light's small bounce and the pull action (a test pull's without them).
    void clickPull(bool test);
    // The bottom of the pull handle on the screens, where the hint points.
    Point handleScreenPoint() const;
    Mode mode() const { return gesture_.mode(); }
    Mode gestureMode() const override { return gesture_.mode(); }

    // ---- The frame loop ----
    void startMotion() override;
    // The frame loop for a motion that takes the light out of its place: a pull, a swing, a dip.
    void startSwing();
    bool lightMoves() const override { return link_.isRunning(); }
    // The light swings, dips or is pulled, rather than only drifting under the pointer.
    bool lightSwings() const override;
    void stopMotion();
    bool isMoving() const { return link_.isRunning(); }
    // The geometry rebuilt and the pose back to rest, after a change of design, size or Click mode.
    void relayout();
    // The swing numbers in force now.
    SwingPhysics motionTuning() const;
    bool reduceMotionInEffect() const override;
    bool desktopReducesMotion() const override;
    bool savingPower() const;

    // ---- What may move while nobody looks ----
    void updateMotionGating() override;
    int allowedDips(int requested) override;
    void setFairyLights(Settings::FairyLights lights);
    // Whether the light's window is in sight (or counted so by a measurement).
    bool onScreen() const;
    // The screens went dark or lit again (the computer's sleep and wake bring this too), and our session
    // stopped or became the active one: nobody looks while either holds.
    void setScreensAsleep(bool asleep);
    void setSessionActive(bool active);

    // ---- Setters for the settings panel: each stores its setting and brings the light in line ----
    void setSwing(SwingPreset preset);
    void chooseDesign(const QString& id);
    void switchDesign(const Design& design, bool save);
    void setClickMode(bool on);
    void setFlickerSound(Settings::FlickerSound sound);
    void setCordLength(double value);
    void setTopCordLength(double value);
    void setSlotPlacement(SlotPlacement placement);
    void setGlowSize(GlowSize size);
    void setPullActions(const Settings::Actions& actions);
    void setReverse(bool on);
    void setShowInFullScreenApps(bool on) { visibility_->setShowInFullScreenApps(on); }

    // ---- What a counted pull does ----
    void performPullAction(bool test) { actions_->performPullAction(test); }
    // The desktop's mode is now dark or light.
    void systemAppearanceChanged(bool isDark) { actions_->systemAppearanceChanged(isDark); }
    QStringList statusText() const { return actions_->statusText(); }
    bool wantsLit() const { return actions_->wantsLit(); }
    PullActions& actions() const { return *actions_; }

    // ---- Placement and visibility ----
    void place(const QString& reason) { placement_->place(reason); }
    void placeNow() { placement_->placeNow(); }
    void repairDangle(const QString& reason) { visibility_->repairDangle(reason); }
    void refreshHover() { visibility_->refreshHover(); }
    bool isHovering() const { return visibility_->isHovering(); }
    bool hiddenForFullScreen() const { return visibility_->hiddenForFullScreen(); }
    LightPlacement& placement() const { return *placement_; }
    LightVisibility& visibility() const { return *visibility_; }

    // ---- Links and state others read ----
    BulbView& view() const { return view_; }
    BulbPanel& panel() const { return panel_; }
    Settings& settings() const { return settings_; }
    Appearance& appearance() const { return appearance_; }
    Sound& sound() const { return sound_; }
    const std::vector<Design>& designs() const { return designs_; }
    CoffeeMode& coffee() const { return *actions_->services().coffee; }
    PowerWatch& power() const { return *actions_->services().power; }
    MusicKey& music() const { return *actions_->services().music; }
    Wallpaper& wallpaper() const { return *actions_->services().wallpaper; }
    const LightMotion& motion() const { return motion_; }
    ClickMode clickMode() const;
    // The loaded design the view's design was made from, else the view's own.
    const Design& baseDesign(const QString& id) const;

    // Until then the light stays at full opacity after a pull (uptime seconds).
    Seconds holdUntil() const override { return holdUntil_; }
    void holdUntil(Seconds uptime) override { holdUntil_ = uptime; }

    // ---- Callbacks the application sets ----
    std::function<void(bool on)> onCoffeeChange;
    std::function<void()> onOpenSettings;
    std::function<void()> onPull;
    std::function<void()> onPlaced;
    std::function<void()> onPositionReset;
    // The computer woke from sleep.
    std::function<void()> onWake;

    // ---- Seams for measurements ----
    // Where the pointer is, in screen points.
    std::function<Point()> pointerSource;
    // Stands in for the desktop's Reduce Motion.
    std::optional<bool> reduceMotionOverride;
    // Counts the window as in sight.
    bool idleForMeasurement = false;
    // From a call with a function until one with none, frames are timed: the loop never comes to rest by
    // itself, and each frame's time goes to the function.
    void timeFrames(std::function<void(Seconds timestamp)> onFrameTime) {
        frameTime_ = std::move(onFrameTime);
    }
    bool measuringFrames() const { return static_cast<bool>(frameTime_); }
    // After every frame of the loop, with what it came to.
    std::function<void(const LightMotion::Outcome&)> onFrame;
    // After each idle flicker, with the brightness steps it plays.
    std::function<void(const ImageArt::DipPlan&)> onIdleFlicker;
    // What the gating allows now: the fairy lights blink; an idle flicker is armed.
    bool isBlinkingNow() const { return isBlinkingNow_; }
    bool idleFlickerArmed() const { return idleTimer_.pending(); }

    // ---- Seams for pictures ----
    // The light is posed for pictures, which are taken at once: the fairy lights show every lamp lit
    // rather than one moment of their pattern.
    bool posedForPictures = false;
    // Where a drag `pulledDown` content points down and `sideways` across would take the light.
    MotionTargets targetsFor(double pulledDown, double sideways) const;
    // The light shown still in `pose`, its handle springs at `knobOffset`: the frame loop stops until
    // letGoStill().
    void holdStill(const LightPose& pose, Point knobOffset);
    // The light held still swings back from its pose, as a pull that does not count; unlike release(), it
    // keeps no full opacity after.
    void letGoStill();

    // ---- What the collaborators ask of the engine ----
    void updateFullScreenHiding(const QString& reason) override {
        visibility_->updateFullScreenHiding(reason);
    }
    void placed() override;
    double driftGoal() const override { return motion_.driftGoal(); }
    void setDriftGoal(double goal) override { motion_.setDriftGoal(goal); }
    void rebuildLight() override;
    bool nobodyLooks() const override { return screensAsleep_ || sessionInactive_; }
    void hoverCheck() override;
    bool isLit() const override;
    void setLit(bool lit, int flickerDips, Seconds warmUp) override;
    const Design& design() const override;
    ImageArt& art() const override;
    void pulled() override;
    int spaceChanges() const override { return visibility_->spaceChanges(); }
    Point noteAnchor() const override;
    Rect lightFrame() const override;
    double lightDepth() const override;
    std::optional<Rect> lightScreen() const override;

  private:
    void step(Seconds timestamp);
    void rebuildLight(const Design& base);
    // Every pull ends here: the slot machine's ding when due, the release swing from the pose the light
    // has, the design's pieces swaying, and a counted pull's action.
    void letGo(bool counted, bool slotDing, bool test);
    // A drag's targets for the light to follow, with the slot machine's ding when the drag brings it.
    void followDrag(const PullGesture::PullDrag& drag);
    // The light stays at full opacity a moment after a pull or a click (see holdUntil).
    void keepFullOpacity();
    // A gesture ended: the hover as the pointer now finds it, the resting fade, the motion gating.
    void gestureEnded();
    void setLookValue(void (Settings::*writer)(const QString&, double), double value);
    void actionsChanged(const Settings::Actions& actions, bool hadDarkLight);
    void idleConditionChanged();
    void updateIdleFlicker(bool visible);
    void idleTimerFired();
    void playSlotDing();
    void moveTo(Point pointer);
    DragSetting dragSetting() const;
    MotionConditions conditions() const;
    void observeSystem();
    void coffeeLookChanged();
    // `handler`, made harmless once this controller is gone: for the callbacks of the process-wide watches,
    // which outlive it.
    template <typename Handler>
    auto whileAlive(Handler handler) {
        return [alive = std::weak_ptr<bool>(alive_), handler = std::move(handler)](auto&&... arguments) {
            if (!alive.expired()) handler(std::forward<decltype(arguments)>(arguments)...);
        };
    }

    BulbView& view_;
    BulbPanel& panel_;
    Appearance& appearance_;
    Settings& settings_;
    Sound& sound_;
    const std::vector<Design>& designs_;
    WindowList& windows_;
    std::unique_ptr<LightPlacement> placement_;
    std::unique_ptr<LightVisibility> visibility_;
    std::unique_ptr<PullActions> actions_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    SwingPreset swingPreset_ = SwingPreset::natural;
    PullGesture gesture_;
    LightMotion motion_;
    FrameTimer frameTimer_;
    DisplayLink link_;
    // The frame loop runs for more than the hover's drift.
    bool swinging_ = false;
    ShortcutPull shortcut_;

    DipLimiter dips_;
    WorkItem idleTimer_;
    bool isBlinkingNow_ = false;
    bool screensAsleep_ = false;
    // What makes the screens sleep: the computer's sleep, or the screen saver with the computer awake.
    bool systemAsleep_ = false;
    bool screensDark_ = false;
    bool sessionInactive_ = false;
    Seconds holdUntil_ = -std::numeric_limits<double>::infinity();
    std::function<void(Seconds)> frameTime_;
    int windowCount_ = 0;
};

}  // namespace pelm
