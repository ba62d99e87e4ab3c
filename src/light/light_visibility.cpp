#include <QPainter>
#include <algorithm>

#include "designs/image_art.h"
#include "light/bulb_panel.h"
#include "light/bulb_view.h"
#include "light/visibility.h"
#include "platform/floating_window.h"
#include "platform/layers/layer.h"
#include "platform/pointer.h"
#include "platform/screens.h"
#include "platform/user_defaults.h"
#include "platform/window_list.h"
#include "store/event_log.h"
#include "store/keys.h"
#include "store/settings.h"

namespace pelm {

namespace {

constexpr Seconds hoverFade = 0.25;
constexpr Seconds restingFade = 0.35;
const QString spaceChanged = QStringLiteral("workspace changed");

}  // namespace

// ---- LightVisibility ----

LightVisibility::LightVisibility(Links links)
    : links_(links), barsRecheck_([this](const QString& reason) { links_.placement.place(reason); }) {}

LightVisibility::~LightVisibility() {
    if (observing_) {
        links_.windows.onWorkspaceChange = nullptr;
        links_.windows.onFullScreenChange = nullptr;
    }
}

void LightVisibility::observeSpaceChanges() {
    observing_ = true;
    links_.windows.onWorkspaceChange = [this](int) { spaceChangeSeen(); };
    links_.windows.onFullScreenChange = [this](bool inFront) {
        // Here a full-screen window is what a workspace of its own is elsewhere, and nothing slides: a
        // full-screen window leaving the front is the moment the sensor learns that the way back to the
        // desktop has begun.
        if (!inFront && slideSensor_) slideSensorChanged(false);
        spaceChangeSeen();
    };
}

void LightVisibility::spaceChangeSeen() {
    // The window manager reports one switch as several changes in a row (the workspace, then the windows'
    // states): they settle as one change, once the event loop has taken them all.
    spaceSettles_ = Clock::shared().schedule(0, [this] {
        spaceSettles_ = WorkItem();
        // The switch is over: the sensor is in sight again.
        if (slideSensor_) slideSensorChanged(true);
        ++spaceChanges_;
        repairDangle(spaceChanged);
    });
}

// ---- Hover and opacity ----

bool LightVisibility::pointerOnLight() const {
    return links_.view.hitPart(pointerLocation(), 0);
}

void LightVisibility::refreshHover() {
    if (links_.host.gestureMode() != PullGesture::Mode::idle) return;
    FloatingWindow& window = links_.panel.window();
    const bool hidden = hiding_.hidden();
    const bool hovered = !hidden && links_.view.hitPart(pointerLocation(), hoverSlack(isHovering_));
    const double slack = hoverSlack(hovered);
    // The window takes the pointer only on the light, and while a hover lasts within its slack; clicks
    // beside it reach the windows beneath. A light in motion takes the looser room round its parts, counted
    // quicker; a swing may take the whole window; hidden, the window notices nothing.
    if (hidden) {
        window.setHoverShape(InputRegion::none());
        window.setRestingBox(Rect{});
    } else if (links_.host.lightSwings()) {
        window.setHoverShape(links_.view.reachShape(slack));
        window.setRestingBox(std::nullopt);
    } else if (links_.host.lightMoves()) {
        // Only drifting under the pointer: the box stays as it is while a hover comes and goes, since a
        // window that changes its size under the pointer hears it leave and come back.
        window.setHoverShape(links_.view.reachShape(slack));
    } else {
        window.setRestingBox(links_.view.shownBox(0).united(links_.view.hitShape(0).bounds()));
        window.setHoverShape(links_.view.hitShape(slack));
    }
    window.setIgnoresMouse(true);
    if (!hoverTestActive) setHovering(hovered);
}

void LightVisibility::lightStartsMoving() {
    // Where the compositor knows the window only by its box, the box grows back to the whole window.
    if (!hiding_.hidden()) links_.panel.window().setRestingBox(std::nullopt);
}

void LightVisibility::setHovering(bool hovered, std::optional<double> pointerX) {
    if (hovered == isHovering_) return;
    isHovering_ = hovered;
    VisibilityHost& host = links_.host;
    const bool gestureRuns = host.gestureMode() != PullGesture::Mode::idle;
    if (!hovered) {
        scheduleRestingFade();
        if (host.driftGoal() == 0 && std::abs(links_.view.pose.hoverDrift) <= 0.01) {
            host.updateMotionGating();
            return;
        }
        host.setDriftGoal(0);
        if (!gestureRuns) host.startMotion();
        host.updateMotionGating();
        return;
    }
    fadeWork_.cancel();
    fadeWindow(1, hoverFade);
    if (actionsOrDefault(links_.settings.actions()).contains(Settings::Action::darkLight)) host.hoverCheck();
    if (gestureRuns || host.reduceMotionInEffect()) {
        host.updateMotionGating();
        return;
    }
    const double x = pointerX.value_or(pointerLocation().x);
    host.setDriftGoal(driftGoalAway(x, links_.panel.window().frame().midX()));
    host.startMotion();
    host.updateMotionGating();
}

void LightVisibility::scheduleRestingFade() {
    const Seconds wait = std::max(0.0, links_.host.holdUntil() - Clock::shared().uptime());
    fadeWork_ = Clock::shared().schedule(wait, [this] { fadeToRest(); });
}

void LightVisibility::fadeToRest() {
    fadeWork_ = WorkItem();
    if (isHovering_ || links_.host.gestureMode() != PullGesture::Mode::idle) return;
    fadeWindow(links_.settings.restingOpacity(), restingFade);
}

void LightVisibility::fadeWindow(double alpha, Seconds duration) {
    links_.panel.fade(alpha, duration);
    fadeEndsAt = Clock::shared().uptime() + duration;
}

void LightVisibility::fadeView(double alpha, Seconds duration) {
    links_.view.fadeTo(alpha, duration);
}

// ---- Full screen ----

void LightVisibility::updateFullScreenHiding(const QString& reason) {
    const bool show = links_.settings.defaults().boolValue(keys::ShowInFullScreenApps);
    apply(hiding_.check(links_.placement.windowState(), show), reason);
}

void LightVisibility::apply(const FullScreenHiding::Steps& steps, const QString& reason) {
    if (steps.sensor) setSlideSensor(*steps.sensor);
    if (steps.stopHover) {
        links_.panel.window().setIgnoresMouse(true);
        links_.panel.window().setHoverShape(InputRegion::none());
        setHovering(false);
    }
    if (steps.viewAlpha) fadeView(*steps.viewAlpha, steps.fadeDuration);
    if (steps.refreshHover) refreshHover();
    if (!steps.state.isEmpty()) logFullScreen(steps.state, reason);
    if (steps.place) links_.placement.place("the slide ended");
}

void LightVisibility::setShowInFullScreenApps(bool on) {
    links_.settings.defaults().set(keys::ShowInFullScreenApps, Value(on));
    updateFullScreenHiding(on ? "Show in full-screen apps on" : "Show in full-screen apps off");
}

void LightVisibility::setSlideSensor(bool on) {
    if (!on) {
        if (!slideSensor_) return;
        slideSensor_->orderOut();
        slideSensor_.reset();
        return;
    }
    if (slideSensor_) return;
    const std::vector<ScreenInfo> screens = Screens::all();
    if (screens.empty()) return;
    const Point corner = screens.front().frame.origin;
    slideSensor_ =
        FloatingWindow::make("Pelmlight sensor", WindowLevel::status, Rect::of(corner.x, corner.y, 1, 1));
    slideSensor_->setPainter([](QPainter& painter) { painter.fillRect(QRectF(0, 0, 1, 1), Qt::white); });
    slideSensor_->setAlpha(0.01);
    slideSensor_->setIgnoresMouse(true);
    slideSensor_->setHoverShape(InputRegion::none());
    slideSensor_->orderFront();
}

void LightVisibility::slideSensorChanged(bool visible) {
    if (!slideSensor_) return;
    if (visible) {
        apply(hiding_.sensorVisible(), "the slide ended");
        return;
    }
    if (!hiding_.needsWindowList()) return;
    links_.placement.refreshWindowList();
    apply(hiding_.sensorLeft(links_.placement.windowState()), "the sensor went off screen");
}

// ---- Repair ----

void LightVisibility::scheduleBarsRecheck(const QString& reason) {
    barsRecheck_.schedule(reason);
}

void LightVisibility::repairDangle(const QString& reason) {
    links_.placement.place(reason);
    scheduleBarsRecheck(reason);

    BulbView& view = links_.view;
    BulbPanel& panel = links_.panel;
    FloatingWindow& window = panel.window();
    DangleCheck check;
    check.levelRight = window.level() == WindowLevel::status;
    const Rect frame = window.frame();
    const std::vector<ScreenInfo> screens = Screens::all();
    check.onSomeScreen = std::any_of(screens.begin(), screens.end(), [&](const ScreenInfo& screen) {
        return screen.frame.intersects(frame);
    });
    check.sizeRight = view.preferredSize() == panel.placedFrame.size;
    const std::shared_ptr<Layer>& body = view.art().body();
    check.pictureAttached = body && body->superlayer();
    // A light that is hovered (the pointer may rest within the hover's slack, or a test moves it) is not
    // at rest either.
    check.opacityAtRest = links_.host.gestureMode() == PullGesture::Mode::idle && !isHovering_ &&
                          !pointerOnLight() && !fadeWork_.pending() && Clock::shared().uptime() > fadeEndsAt;
    check.alpha = window.alpha();
    check.restingOpacity = links_.settings.restingOpacity();
    check.nobodyLooks = links_.host.nobodyLooks();
    check.visible = window.isVisible();
    check.covered = window.isCovered();

    const std::vector<DangleFix> fixes = dangleFixes(check);
    bool shown = false;
    for (DangleFix fix : fixes) {
        switch (fix) {
            case DangleFix::level:
                window.setLevel(WindowLevel::status);
                break;
            case DangleFix::place:
                links_.placement.placeNow();
                break;
            case DangleFix::picture:
                links_.host.rebuildLight();
                break;
            case DangleFix::opacity:
                window.setAlpha(check.restingOpacity);
                break;
            case DangleFix::shownAfterCovered:
            case DangleFix::shownAfterHidden:
                window.orderFront();
                shown = true;
                break;
        }
    }
    // After a workspace change the light comes to the front in any case, without a note.
    if (!shown && reason == spaceChanged) window.orderFront();
    if (const std::optional<QString> text = dangleText(reason, fixes))
        EventLog::shared().add("window", *text);
}

}  // namespace pelm
