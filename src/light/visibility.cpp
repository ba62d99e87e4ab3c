/*
 * Decides when the light fades for a full-screen window and which repairs its window needs, and
 * hands both back as values for the caller to carry out. FullScreenHiding keeps two flags between
 * calls: sensorLeft may begin a fade-in early, and the next check confirms it or takes it back.
 * dangleFixes picks the repairs and dangleText puts them into words.
 */
#include "light/visibility.h"

#include <QStringList>
#include <cmath>

#include "platform/enum_names.h"
#include "store/event_log.h"

namespace pelm {

namespace {

constexpr Seconds hidingFade = 0.25;
// Taking an early fade-in back is meant to be seen as no fade at all.
constexpr Seconds takeBackFade = 0.01;

}  // namespace

double hoverSlack(bool hovering) {
    return hovering ? hoverHoldSlack : 0;
}

// With the light at 500, a pointer at 480 gives 1 and one at 530 gives -1; less than a point apart
// there is no side to flee, and 1 is the fixed choice.
double driftGoalAway(double pointerX, double lightCentreX) {
    if (std::abs(pointerX - lightCentreX) < 1) return 1;
    return lightCentreX > pointerX ? 1 : -1;
}

void logFullScreen(const QString& state, const QString& cause) {
    EventLog::shared().add("window", "full screen: " + state + " (after " + cause + ")");
}

// ---- FullScreenHiding ----

namespace {

using Steps = FullScreenHiding::Steps;

Steps logged(const char* state) {
    Steps steps;
    steps.state = state;
    return steps;
}

Steps fadingView(double alpha, Seconds duration, const char* state) {
    Steps steps = logged(state);
    steps.viewAlpha = alpha;
    steps.fadeDuration = duration;
    return steps;
}

}  // namespace

Steps FullScreenHiding::check(const WindowListState& state, bool showInFullScreenApps) {
    // Once hidden the light waits for the desktop itself, even when the full-screen window is no longer
    // recognised as one.
    const bool shouldHide =
        (state.fullScreenInFront || (hidden_ && !state.desktopVisible)) && !showInFullScreenApps;
    // An early fade-in is settled before the comparison with hidden_ below. That flag has not
    // changed since the fade began, so a light that should stay hidden would compare equal there,
    // return no steps and be left showing.
    if (fadingInEarly_) {
        fadingInEarly_ = false;
        if (!shouldHide && state.desktopVisible) {
            hidden_ = false;
            Steps steps = logged("early fade-in confirmed: full screen left");
            steps.sensor = false;
            steps.refreshHover = true;
            return steps;
        }
        return fadingView(0, takeBackFade,
                          "stayed hidden (no desktop in sight: another full-screen app, or still sliding)");
    }
    // Checks may repeat freely: a fade starts only when the answer changes.
    if (shouldHide == hidden_) return {};
    hidden_ = shouldHide;
    if (hidden_) {
        Steps steps = fadingView(0, hidingFade, "fade out starts");
        steps.sensor = true;
        steps.stopHover = true;
        return steps;
    }
    Steps steps = fadingView(1, hidingFade, "fade in starts");
    steps.sensor = false;
    steps.refreshHover = true;
    return steps;
}

Steps FullScreenHiding::sensorVisible() const {
    Steps steps;
    steps.place = fadingInEarly_ || hidden_;
    return steps;
}

Steps FullScreenHiding::sensorLeft(const WindowListState& refreshed) {
    if (!needsWindowList()) return {};
    if (refreshed.desktopVisible && !refreshed.fullScreenInFront) {
        // hidden_ is left alone here, since only check, with a later window list, may declare the
        // light shown.
        fadingInEarly_ = true;
        return fadingView(1, hidingFade, "fade in starts early (the slide away from full screen began)");
    }
    return logged("slide started, no desktop coming: stays hidden");
}

// ---- The repair's rules ----

std::vector<DangleFix> dangleFixes(const DangleCheck& check) {
    std::vector<DangleFix> fixes;
    if (!check.levelRight) fixes.push_back(DangleFix::level);
    // Two causes share one repair, so a window both off screen and of the wrong size is placed
    // once.
    if (!check.onSomeScreen || !check.sizeRight) fixes.push_back(DangleFix::place);
    if (!check.pictureAttached) fixes.push_back(DangleFix::picture);
    // During a fade the opacity rightly differs from its resting value, so it is compared only at
    // rest: 0.80 against 0.85 is repaired, 0.845 is not.
    if (check.opacityAtRest && std::abs(check.alpha - check.restingOpacity) > 0.01)
        fixes.push_back(DangleFix::opacity);
    // Being hidden goes before being covered, so the list holds at most one of the two showing
    // repairs.
    if (!check.visible)
        fixes.push_back(DangleFix::shownAfterHidden);
    else if (check.covered && !check.nobodyLooks)
        // With the displays asleep or the session locked, being covered says nothing.
        fixes.push_back(DangleFix::shownAfterCovered);
    return fixes;
}

namespace {

constexpr EnumNames<DangleFix, 6> dangleFixNames{
    {{{DangleFix::level, "level"},
      {DangleFix::place, "place"},
      {DangleFix::picture, "picture"},
      {DangleFix::opacity, "opacity"},
      {DangleFix::shownAfterCovered, "shown again (it was covered or off screen)"},
      {DangleFix::shownAfterHidden, "shown again (it was hidden)"}}}};

}  // namespace

std::optional<QString> dangleText(const QString& reason, const std::vector<DangleFix>& fixes) {
    if (fixes.empty()) return std::nullopt;
    QStringList names;
    for (DangleFix fix : fixes) names << dangleFixNames.raw(fix);
    return "dangle put back after " + reason + ": " + names.join(", ");
}

void BarsRecheck::schedule(const QString& reason) {
    work_ = Clock::shared().schedule(delay, [this, reason] {
        // Cleared before place_ runs: if that call schedules another recheck, clearing afterwards
        // would throw the new one away.
        work_ = WorkItem();
        // The wait is spelled out in this text, so a change to delay must be made here as well.
        place_(reason + ", checked again 0.4 s later");
    });
}

}  // namespace pelm
