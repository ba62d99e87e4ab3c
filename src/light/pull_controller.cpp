/*
 * Turns presses, drags and the pull shortcut into motion of the light and, for a counted pull,
 * into its action. The gesture object decides what a pointer movement means, the motion object
 * holds the pose, and step() copies that pose to the view on each frame while the display link
 * runs. Pulls by hand, by shortcut and by measurement meet in letGo(), while Click mode goes
 * through clickPull(). What may blink, tilt, spin or flicker is worked out afresh in
 * updateMotionGating(), so code that changes the gesture mode, visibility or a related setting has
 * to call it afterwards.
 */
#include "light/pull_controller.h"

#include <QRandomGenerator>
#include <algorithm>

#include "designs/fairy_lights.h"
#include "designs/image_art.h"
#include "designs/slot_machine_art.h"
#include "light/bulb_panel.h"
#include "light/caption_panel.h"
#include "light/release_swing.h"
#include "platform/floating_window.h"
#include "platform/main_thread.h"
#include "platform/motion_preference.h"
#include "platform/pointer.h"
#include "platform/screens.h"
#include "platform/user_defaults.h"
#include "platform/window_list.h"
#include "store/event_log.h"
#include "store/keys.h"
#include "system/appearance.h"
#include "system/power_watch.h"
#include "system/sound.h"

namespace pelm {
namespace {

// After a pull or a click the light keeps full opacity this long.
constexpr Seconds holdAfterGesture = 0.3;

}  // namespace

int DipLimiter::allow(int requested, Seconds now) {
    std::erase_if(planned_, [now](Seconds t) { return t < now - 1; });
    // Never more than three stay planned, so there is always room for none or more.
    const int count = static_cast<int>(planned_.size());
    const int granted = std::min(3 - count, std::min(std::max(requested, 0), 2));
    for (int j = 0; j < granted; ++j) planned_.push_back(now + (j * 0.44 + 0.34) * 0.35);
    return granted;
}

PullController::PullController(Links links, PullServices services)
    : view_(links.view),
      panel_(links.panel),
      appearance_(links.appearance),
      settings_(links.settings),
      sound_(links.sound),
      designs_(links.designs),
      windows_(links.windows),
      link_([this](Seconds timestamp) { step(timestamp); }) {
    pointerSource = [] { return pointerLocation(); };
    // The collaborators are built in this order because visibility takes a reference to the
    // placement. They also receive this controller before its constructor has finished, with the
    // later pointers still null.
    placement_ = std::make_unique<LightPlacement>(
        LightPlacement::Links{view_, panel_, settings_, designs_, windows_, *this});
    visibility_ = std::make_unique<LightVisibility>(
        LightVisibility::Links{view_, panel_, settings_, *placement_, windows_, *this});
    actions_ = std::make_unique<PullActions>(*this, PullActions::Links{settings_, appearance_, sound_},
                                             std::move(services));
    // The wanted state is settled from the settings and the desktop's present mode before any pull
    // can toggle it.
    actions_->setWantsLit(PullActions::initialWantsLit(settings_, appearance_.isDark()));
    swingPreset_ = settings_.swing();
    visibility_->observeSpaceChanges();
    panel_.window().setAlpha(settings_.restingOpacity());
}

PullController::~PullController() {
    // The view outlives the controller and would keep a dangling pointer. An input that has since
    // replaced this one is left in place.
    if (view_.input() == this) view_.setInput(nullptr);
}

ClickMode PullController::clickMode() const {
    return settings_.defaults().boolValue(keys::ClickMode) ? ClickMode::on : ClickMode::off;
}

// The first design with the id wins. The result is a reference into the loaded list or to the
// view's own design, so it must not be kept past a change of either.
const Design& PullController::baseDesign(const QString& id) const {
    for (const Design& design : designs_) {
        if (design.id == id) return design;
    }
    return view_.design();
}

// ---- Conditions ----

bool PullController::reduceMotionInEffect() const {
    if (reduceMotionOverride) return *reduceMotionOverride;
    return MotionPreference::shared().reducesMotion();
}

bool PullController::desktopReducesMotion() const {
    return MotionPreference::shared().reducesMotion();
}

// A test override replaces both real sources; without one, either low power mode or a low battery
// is enough.
bool PullController::savingPower() const {
    if (power().testOverride) return *power().testOverride;
    return power().lowPowerMode() || PowerWatch::isBatteryLow();
}

MotionConditions PullController::conditions() const {
    return {reduceMotionInEffect() ? ReduceMotion::on : ReduceMotion::off, savingPower()};
}

SwingPhysics PullController::motionTuning() const {
    // Click mode is read from the geometry the view was built with, not from the stored setting,
    // so the tuning fits what is shown until relayout() brings the two together.
    return pelm::motionTuning(view_.design(), view_.geometry().isClickMode ? ClickMode::on : ClickMode::off,
                              reduceMotionInEffect() ? ReduceMotion::on : ReduceMotion::off, swingPreset_);
}

DragSetting PullController::dragSetting() const {
    return {view_.layout(), motionTuning(), conditions()};
}

// ---- The gesture ----

void PullController::pointerPressed(const PointerEvent& event) {
    // Where the press was, not where the pointer is by the time it is read: a quick pull on a busy machine
    // may have moved on already.
    const Point pointer = event.screenLocation;
    // A hidden light or a press beside its parts starts no gesture, so the drags and the release
    // that follow find the mode idle.
    if (hiddenForFullScreen() || !view_.hitPart(pointer, 0)) return;
    const double savedOffset = settings_.cordOffsetFromRight(CaptionView::contentSize().width);
    // Only a press that begins a pull takes hold of the motion; a move or a click leaves a running
    // swing alone. The gating follows because fairy lights blink only in the idle and moving
    // modes.
    if (gesture_.press(pointer, event.modifiers, clickMode(), savedOffset) == Mode::pulling) motion_.grab();
    updateMotionGating();
}

void PullController::pointerDragged() {
    const Point pointer = pointerSource();
    switch (gesture_.mode()) {
        case Mode::pulling:
            // The gesture may answer with nothing, and then the light keeps the targets it has.
            if (const auto drag = gesture_.pullTo(pointer, dragSetting())) followDrag(*drag);
            break;
        case Mode::moving:
            moveTo(pointer);
            break;
        case Mode::idle:
        case Mode::clicking:
            break;
    }
}

void PullController::moveTo(Point pointer) {
    const auto screens = Screens::all();
    PullGesture::MoveRoom room;
    // With no screen attached, the room keeps its default width.
    if (!screens.empty()) room.screenWidth = screens.front().frame.size.width;
    room.fixedHalfWidth = placement_->fixedHalfWidth();
    const auto move = gesture_.moveTo(pointer, room);
    if (!move || !move->place) return;
    const auto frame = placement_->frameAt(move->cordOffset);
    if (!frame) return;
    // The intended frame is recorded even when the window already has it; only the window call is
    // skipped then.
    panel_.placedFrame = *frame;
    if (panel_.window().frame() != *frame) panel_.setFrame(*frame);
}

void PullController::pointerReleased(const PointerEvent& event) {
    // The gesture is over once this returns, so the rest works from the returned record and not
    // from the gesture's mode.
    const PullGesture::Release ended = gesture_.release(pointerSource(), event.clickCount, dragSetting());
    switch (ended.ended) {
        case Mode::idle:
            return;
        case Mode::clicking:
            if (ended.counts) clickPull(false);
            break;
        case Mode::moving:
            if (ended.move == PullGesture::Release::Move::positionReset) {
                EventLog::shared().add(QStringLiteral("position"),
                                       QStringLiteral("Alt + double-click: position reset"));
                // Removing the key, rather than storing a number, lets the settings fall back to
                // their default offset, which placeNow() then applies.
                settings_.defaults().remove(keys::CordOffsetFromRight);
                placeNow();
                if (onPositionReset) onPositionReset();
            } else {
                settings_.defaults().set(keys::CordOffsetFromRight, Value(ended.cordOffset));
                // The light moved: whatever hangs beside it (the hint) follows.
                if (onPlaced) onPlaced();
            }
            break;
        case Mode::pulling:
            // The hold is set before the release and before gestureEnded() considers the resting
            // fade.
            keepFullOpacity();
            letGo(ended.counts, ended.slotDing, false);
            break;
    }
    gestureEnded();
}

void PullController::gestureEnded() {
    // The hover is refreshed first because the pointer may have left the light during the gesture,
    // and the fade depends on the new answer.
    refreshHover();
    if (!isHovering()) visibility_->scheduleRestingFade();
    updateMotionGating();
}

void PullController::keepFullOpacity() {
    // A release at uptime 100 s holds until 100.3 s; idleTimerFired() also stays quiet until then.
    holdUntil_ = Clock::shared().uptime() + holdAfterGesture;
}

void PullController::followDrag(const PullGesture::PullDrag& drag) {
    if (drag.slotDing) playSlotDing();
    motion_.follow(drag.targets);
    // Calling this for every drag event is fine, since a loop that already runs is not restarted.
    startSwing();
}

void PullController::holdPulled(double pulledDown, double sideways) {
    // A held pull never rings the slot machine's ding, neither here nor at its release.
    motion_.follow(gesture_.hold(pulledDown, sideways, dragSetting()).targets);
    startSwing();
}

void PullController::release(bool counted, bool test) {
    gesture_.drop();
    keepFullOpacity();
    const bool ding = gesture_.finishPull(counted, test ? PullGesture::Kind::test : PullGesture::Kind::user,
                                          view_.design());
    letGo(counted, ding, test);
}

// Has no pulled pose to swing back from, so it bounces in place and does not pass through letGo().
// It does not arrange the resting fade either; the callers do that.
void PullController::clickPull(bool test) {
    keepFullOpacity();
    motion_.bounce();
    startSwing();
    if (!test && view_.design().slot) playSlotDing();
    performPullAction(test);
}

MotionTargets PullController::targetsFor(double pulledDown, double sideways) const {
    return dragTargets(pulledDown, sideways, dragSetting());
}

void PullController::holdStill(const LightPose& pose, Point knobOffset) {
    // The loop stops first, or its next frame would overwrite the pose placed here.
    stopMotion();
    gesture_.drop();
    motion_.place(pose, knobOffset);
    view_.pose = motion_.pose();
    view_.updateLayers();
}

void PullController::letGoStill() {
    gesture_.drop();
    letGo(false, false, false);
}

void PullController::letGo(bool counted, bool slotDing, bool test) {
    if (slotDing) playSlotDing();
    const DragSetting setting = dragSetting();
    // The release speed is computed from the pose and handle offset at the moment of letting go,
    // before the motion changes state. The action comes last, after the swing has started.
    motion_.letGo(releaseSwingVelocity(motion_.pose(), motion_.knobOffset(), setting));
    startSwing();
    view_.art().swing(
        pieceSwingStrength(motion_.pose(), motion_.knobOffset(), gesture_.pulledDown(), setting.view));
    if (counted) performPullAction(test);
}

void PullController::playSlotDing() {
    sound_.play(Sound::Kind::slotDing);
}

void PullController::pointerMoved() {
    refreshHover();
}

void PullController::openSettings() {
    if (onOpenSettings) onOpenSettings();
}

void PullController::pullShortcut() {
    // A shortcut never interrupts a gesture in progress.
    if (gesture_.mode() != Mode::idle) return;
    if (hiddenForFullScreen() || !panel_.window().isVisible()) {
        EventLog::shared().add(QStringLiteral("pull"),
                               QStringLiteral("pull shortcut while the dangle is hidden: Pull action only"));
        performPullAction(false);
        return;
    }
    EventLog::shared().add(QStringLiteral("pull"), QStringLiteral("pull shortcut"));
    // Click mode needs no scripted dip. As no pointer release follows, the resting fade is
    // scheduled here.
    if (clickMode() == ClickMode::on) {
        clickPull(false);
        if (!isHovering()) visibility_->scheduleRestingFade();
        return;
    }
    panel_.fade(1, 0.25);
    gesture_.startShortcutPull(pointerSource());
    motion_.holdPose();
    updateMotionGating();
    startSwing();
    // The dip and the release run later, and each asks the gesture first: an empty answer means
    // there is nothing left for that step to do. The release then ends as a pull by hand does.
    shortcut_.start(
        [this] {
            if (const auto drag = gesture_.shortcutDip(dragSetting())) followDrag(*drag);
        },
        [this] {
            if (const auto ended = gesture_.shortcutRelease(view_.design())) {
                keepFullOpacity();
                letGo(ended->counts, ended->slotDing, false);
                gestureEnded();
            }
        });
}

Point PullController::handleScreenPoint() const {
    return view_.screenPoint(view_.layout().handleBottom(view_.pose));
}

// ---- The frame loop ----

void PullController::startMotion() {
    if (link_.isRunning()) return;
    motion_.start(view_.design());
    // Restarted so that the time the loop stood still is not counted as the first frame's length.
    frameTimer_.restart();
    link_.start();
}

void PullController::startSwing() {
    // Visibility is told once per swing, not per drag event; the flag falls again in stopMotion().
    // The pointer is null until the constructor has built visibility.
    if (!swinging_) {
        swinging_ = true;
        if (visibility_) visibility_->lightStartsMoving();
    }
    startMotion();
}

bool PullController::lightSwings() const {
    return swinging_ && link_.isRunning();
}

void PullController::stopMotion() {
    link_.stop();
    motion_.stop();
    swinging_ = false;
}

// Advances the motion by the time since the last frame, then hands the pose to the view before
// onFrame, so the callback sees the new pose. The hover is checked last because the light may have
// moved under a resting pointer.
void PullController::step(Seconds timestamp) {
    const bool timed = measuringFrames();
    if (timed) frameTime_(timestamp);
    const Seconds elapsed = frameTimer_.elapsed(timestamp);
    const bool pulling = gesture_.mode() == Mode::pulling;
    const LightMotion::Frame frame{motionTuning(), pulling, conditions(), timed};
    const LightMotion::Outcome outcome = motion_.step(elapsed, view_.layout(), frame);
    view_.pose = motion_.pose();
    if (onFrame) onFrame(outcome);
    if (outcome.cameToRest) {
        stopMotion();
        updateMotionGating();
        // A pull held still can also bring the loop to rest. The light is then out of place on
        // purpose, so no repair is made, and the next drag starts the loop again.
        if (!pulling) repairDangle(QStringLiteral("motion settled"));
    }
    view_.updateLayers();
    refreshHover();
}

void PullController::relayout() {
    // No frame may run while geometry and pose disagree. Geometry and layout come first, then the
    // pose at rest, and only then the placement and the layers that depend on them.
    stopMotion();
    view_.setGeometry(BulbGeometry::of(view_.design(), clickMode()));
    view_.showPullStringIfUsed();
    view_.setSizeScale(1);
    view_.layoutContent();
    view_.updateContentsScale();
    motion_.reset();
    view_.pose = motion_.pose();
    placeNow();
    view_.updateLayers();
    refreshHover();
}

// ---- Motion gating and idle flicker ----

bool PullController::onScreen() const {
    const FloatingWindow& window = panel_.window();
    // The measurement flag stands in for the window's visibility only; sleeping screens or an
    // inactive session still count as out of sight.
    const bool visible = idleForMeasurement || (window.isVisible() && !window.isCovered());
    return visible && !screensAsleep_ && !sessionInactive_;
}

void PullController::updateMotionGating() {
    const bool visible = onScreen();
    const bool reduce = reduceMotionInEffect();
    const bool saving = savingPower();
    ImageArt& art = view_.art();
    if (FairyLights* lights = art.lights()) {
        const Settings::FairyLights setting = settings_.fairyLights();
        const Mode mode = gesture_.mode();
        const bool blink = setting != Settings::FairyLights::off && view_.isLit() && !reduce &&
                           (mode == Mode::idle || mode == Mode::moving) && visible && !saving &&
                           !posedForPictures;
        std::optional<FairyLights::Pattern> pattern;
        if (blink)
            pattern = setting == Settings::FairyLights::a ? FairyLights::Pattern::chase
                                                          : FairyLights::Pattern::random;
        lights->setPattern(pattern);
        isBlinkingNow_ = blink;
    }
    updateIdleFlicker(visible);
    if (!art.tilts().empty()) {
        const bool still = settings_.defaults().boolValue(keys::AlwaysStill);
        art.setMotionAllowed(!reduce && !still && visible && !saving);
    }
    if (SlotMachineArt* slot = art.slot()) {
        // Unlike the blinking and the tilts, the spin does not depend on Reduce Motion. A spin
        // under way is stopped as soon as it is no longer allowed.
        slot->spinAllowed = visible && !saving;
        if (!slot->spinAllowed && slot->isSpinning()) slot->stop(false);
    }
}

void PullController::updateIdleFlicker(bool visible) {
    const bool wanted = settings_.defaults().boolValue(keys::IdleFlicker) && view_.design().canIdleFlicker &&
                        view_.isLit() && visible && !reduceMotionInEffect();
    if (!wanted) {
        idleTimer_.cancel();
        return;
    }
    // A pending timer is left to run; rearming it on each gating call would keep pushing the
    // flicker back.
    if (idleTimer_.pending()) return;
    // Drawn from the closed range 4 to 5 s.
    const Seconds delay = 4 + QRandomGenerator::global()->bounded(1001) / 1000.0;
    idleTimer_ = Clock::shared().schedule(delay, [this] { idleTimerFired(); });
}

void PullController::idleTimerFired() {
    const Seconds now = Clock::shared().uptime();
    const bool quiet = gesture_.mode() == Mode::idle && !isHovering() && now >= visibility_->fadeEndsAt &&
                       now >= holdUntil_ && !actions_->bulbChangePending() && !link_.isRunning();
    // The limiter books whatever it grants, so it is asked only once the light is quiet. The
    // flicker needs both dips and is skipped when fewer are granted.
    if (quiet && allowedDips(2) == 2) {
        ImageArt& art = view_.art();
        const ImageArt::DipPlan plan = ImageArt::idleFlicker({art.onLayer(), art.glowLayer()});
        EventLog::shared().add(QStringLiteral("bulb"),
                               QStringLiteral("flicker (a short dip; the bulb stays lit)"));
        if (onIdleFlicker) onIdleFlicker(plan);
    }
    // Arms the timer for the next flicker if the conditions still hold, whether or not this one
    // played.
    updateMotionGating();
}

int PullController::allowedDips(int requested) {
    return dips_.allow(requested, Clock::shared().uptime());
}

void PullController::setFairyLights(Settings::FairyLights lights) {
    settings_.defaults().set(keys::FairyLights, Value(Settings::fairyLightsNames.raw(lights)));
    // The old pattern is cleared before the gating chooses one for the new setting.
    if (FairyLights* art = view_.art().lights()) art->setPattern(std::nullopt);
    updateMotionGating();
}

// ---- What the collaborators ask of the engine ----

void PullController::placed() {
    if (onPlaced) onPlaced();
}

void PullController::rebuildLight() {
    rebuildLight(baseDesign(view_.design().id));
}

void PullController::hoverCheck() {
    if (actionsOrDefault(settings_.actions()).contains(Settings::Action::darkLight)) appearance_.hoverCheck();
}

bool PullController::isLit() const {
    return view_.isLit();
}

void PullController::setLit(bool lit, int flickerDips, Seconds warmUp) {
    view_.setLit(lit, flickerDips, warmUp);
}

const Design& PullController::design() const {
    return view_.design();
}

ImageArt& PullController::art() const {
    return view_.art();
}

void PullController::pulled() {
    if (onPull) onPull();
}

Point PullController::noteAnchor() const {
    return view_.screenPoint(lowestHangingPoint(view_.layout(), view_.pose));
}

Rect PullController::lightFrame() const {
    return panel_.window().frame();
}

double PullController::lightDepth() const {
    // The unscaled cord and hanging height are added before scaling: 100 and 60 at a scale of 0.5
    // give 80.
    return (view_.geometry().restCordLength + view_.geometry().hangHeight) * view_.sizeScale();
}

std::optional<Rect> PullController::lightScreen() const {
    const auto screens = Screens::all();
    // The middle of the window decides, so a light across two screens belongs to the one holding
    // its centre; a centre outside them all gives no screen.
    const ScreenInfo* screen = Screens::containing({lightFrame().midX(), lightFrame().midY()}, screens);
    if (!screen) return std::nullopt;
    return screen->frame;
}

}  // namespace pelm
