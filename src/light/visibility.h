#pragma once

// Keeps the light in sight where it belongs and out of the way where it does not:
//  - hover: while the pointer is on the light its window takes the pointer, goes to full opacity and the
//    light leans a little away from the pointer's side; when the pointer leaves, and the hold after a pull
//    has passed, the window fades back to the resting opacity;
//  - full-screen hiding: over another program's full-screen window the light fades out (unless the user
//    wants it there) and comes back when the desktop does, a tiny sensor window noticing the way back early;
//  - repair: after a workspace change, a program's activation, the end of a motion and a change of the
//    screens the light is placed again and what went astray about its window is put back and logged.
//
// Two opacities multiply: hover and rest fade the window, the full-screen hiding fades the view. Main thread.

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "light/placement.h"
#include "light/pull_gesture.h"
#include "platform/clock.h"

namespace pelm {

class BulbPanel;
class BulbView;
class FloatingWindow;
class Settings;
class WindowList;

// ---- The rules, as plain values ----

// The hover test's slack: a hover that has begun holds 4 points beyond the light; one starts only on it.
inline constexpr double hoverHoldSlack = 4;
double hoverSlack(bool hovering);

// Where the hover drift goes: away from the pointer's side, or to the right when the pointer is within a
// point of the light's centre.
double driftGoalAway(double pointerX, double lightCentreX);

// Adds the "window" event "full screen: <state> (after <cause>)".
void logFullScreen(const QString& state, const QString& cause);

// The full-screen hiding as a state machine: shown; hidden (with the sensor); fading in early (the sensor
// saw the way back to the desktop begin and the light is on its way in, waiting for confirmation). Each
// event answers what to do; the caller does it.
class FullScreenHiding {
  public:
    struct Steps {
        std::optional<bool> sensor;  // put the sensor window up (true) or take it away (false)
        bool stopHover = false;      // the window ignores the pointer and the hover ends
        bool refreshHover = false;
        std::optional<double> viewAlpha;  // fade the view to this over fadeDuration
        Seconds fadeDuration = 0;
        bool place = false;  // place the light ("the slide ended"), which runs the check again
        QString state;       // the log's state text; empty for none
    };

    // The check every placement runs, on the refreshed window-list state.
    Steps check(const WindowListState& state, bool showInFullScreenApps);
    // The sensor came back into sight: the slide has ended.
    Steps sensorVisible() const;
    // The sensor went out of sight: a slide between workspaces began. Reads the window list only when
    // `needsWindowList` says so; `refreshed` gives the state after reading it.
    bool needsWindowList() const { return hidden_ && !fadingInEarly_; }
    Steps sensorLeft(const WindowListState& refreshed);

    bool hidden() const { return hidden_; }
    bool fadingInEarly() const { return fadingInEarly_; }

  private:
    bool hidden_ = false;
    bool fadingInEarly_ = false;
};

// What the repair found astray, in the order it puts things back (and names them).
enum class DangleFix { level, place, picture, opacity, shownAfterCovered, shownAfterHidden };
struct DangleCheck {
    bool levelRight = true;
    bool onSomeScreen = true;
    bool sizeRight = true;  // the wanted size is the placed frame's
    bool pictureAttached = true;
    // Idle, the pointer away, no resting fade pending and past the last fade's end.
    bool opacityAtRest = false;
    double alpha = 1;
    double restingOpacity = 1;
    bool nobodyLooks = false;  // displays asleep or the session inactive
    bool visible = true;
    bool covered = false;
};
std::vector<DangleFix> dangleFixes(const DangleCheck& check);
// The "window" log line, none when nothing was put back.
std::optional<QString> dangleText(const QString& reason, const std::vector<DangleFix>& fixes);

// One placement again a while after the last of a burst of repairs.
class BarsRecheck {
  public:
    static constexpr Seconds delay = 0.4;
    explicit BarsRecheck(std::function<void(const QString& reason)> place) : place_(std::move(place)) {}
    void schedule(const QString& reason);
    bool pending() const { return work_.pending(); }

  private:
    std::function<void(const QString&)> place_;
    WorkItem work_;
};

// ---- The visibility of the light ----

// What the visibility asks of the pull engine.
class VisibilityHost {
  public:
    virtual ~VisibilityHost() = default;
    virtual PullGesture::Mode gestureMode() const = 0;
    virtual bool reduceMotionInEffect() const = 0;
    // Until then the light keeps full opacity after a pull (uptime seconds).
    virtual Seconds holdUntil() const = 0;
    virtual double driftGoal() const = 0;
    virtual void setDriftGoal(double goal) = 0;
    virtual void startMotion() = 0;
    // The frame loop runs: the light swings, dips or drifts.
    virtual bool lightMoves() const { return false; }
    // It runs for more than the hover's drift: a pull, a swing, a dip.
    virtual bool lightSwings() const { return false; }
    virtual void updateMotionGating() = 0;
    // The light's picture came loose: stop the motion and the handle, and show the current design again,
    // with the user's choices and Click mode, laid out afresh.
    virtual void rebuildLight() = 0;
    // The displays sleep or the session is locked.
    virtual bool nobodyLooks() const = 0;
    // The pointer came onto the light and Dark/Light is a pull action: the switch readies itself
    // (Appearance::hoverCheck).
    virtual void hoverCheck() = 0;
};

class LightVisibility {
  public:
    struct Links {
        BulbView& view;
        BulbPanel& panel;
        Settings& settings;
        LightPlacement& placement;
        WindowList& windows;
        VisibilityHost& host;
    };
    explicit LightVisibility(Links links);
    ~LightVisibility();
    LightVisibility(const LightVisibility&) = delete;
    LightVisibility& operator=(const LightVisibility&) = delete;

    // Takes the window list's workspace and full-screen changes (their callbacks are ours from now on):
    // the changes of one turn of the event loop are one change of workspace, counted, which repairs the
    // light. A full-screen window leaving the front is the sensor's signal that the way back to the
    // desktop has begun (nothing slides here); the settled change is the sensor in sight again.
    void observeSpaceChanges();
    int spaceChanges() const { return spaceChanges_; }

    // ---- Hover and opacity ----
    // The pointer entered, moved over or left the light, or the light moved under it: whether it is on the
    // light now. The window's input region is brought up to date: the light itself at rest, within the
    // hover's slack while a hover lasts, so that the pointer's arrival is noticed and clicks beside the
    // light reach the windows beneath.
    void refreshHover();
    // The frame loop starts: the window may need its whole room while the light moves.
    void lightStartsMoving();
    void setHovering(bool hovered, std::optional<double> pointerX = std::nullopt);
    bool isHovering() const { return isHovering_; }
    // The fade back to the resting opacity, once the hold after a pull has passed.
    void scheduleRestingFade();
    void fadeToRest();
    // The window's own fade (hover and rest): to `alpha` over `duration`, noting when it ends.
    void fadeWindow(double alpha, Seconds duration);
    // The view's fade (the full-screen hiding).
    void fadeView(double alpha, Seconds duration);
    // Set by the test harness while it drives the hover itself.
    bool hoverTestActive = false;
    // When the last opacity animation of the window ends (uptime seconds).
    Seconds fadeEndsAt = -1e300;

    // ---- Full screen ----
    void updateFullScreenHiding(const QString& reason);
    bool hiddenForFullScreen() const { return hiding_.hidden(); }
    bool fadingInEarly() const { return hiding_.fadingInEarly(); }
    void setShowInFullScreenApps(bool on);
    void setSlideSensor(bool on);
    // The sensor's occlusion changed: it is in sight (`visible`) or not.
    void slideSensorChanged(bool visible);
    FloatingWindow* slideSensor() const { return slideSensor_.get(); }

    // ---- Repair ----
    void repairDangle(const QString& reason);
    void scheduleBarsRecheck(const QString& reason);

  private:
    void apply(const FullScreenHiding::Steps& steps, const QString& reason);
    bool pointerOnLight() const;
    void spaceChangeSeen();

    Links links_;
    FullScreenHiding hiding_;
    BarsRecheck barsRecheck_;
    bool isHovering_ = false;
    WorkItem fadeWork_;
    std::unique_ptr<FloatingWindow> slideSensor_;
    int spaceChanges_ = 0;
    bool observing_ = false;
    WorkItem spaceSettles_;
};

}  // namespace pelm
