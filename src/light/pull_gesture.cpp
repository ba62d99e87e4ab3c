/*
 * Turns presses, drags and releases into values the caller applies, without touching the light
 * itself. A press or the shortcut's start sets the mode and the starting point, drags measure from
 * that point, and a release returns the outcome and goes back to idle. Real, shortcut and scripted
 * pulls share one drag calculation, which also remembers whether the slot machine's ding has
 * played.
 */
#include "light/pull_gesture.h"

#include <cmath>

namespace pelm {
namespace {

// A moved cord keeps at least this far from either screen edge.
constexpr double edgeRoom = 20;

bool finite(Point p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// A pointer that reads as nonsense counts as not having moved.
Point saneOr(Point pointer, Point fallback) {
    return finite(pointer) ? pointer : fallback;
}

double distance(Point a, Point b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

// Option is tested before Click mode, so the light can be moved in either mode. A press replaces
// whatever gesture was under way.
PullGesture::Mode PullGesture::press(Point pointer, Modifiers modifiers, ClickMode clickMode,
                                     double savedCordOffset) {
    start_ = saneOr(pointer, {});
    slotDingPlayed_ = false;
    if (modifiers.has(Modifiers::option)) {
        mode_ = Mode::moving;
        // Both offsets start from the saved one, so a release without a drag reports the saved
        // place and not that of an earlier move.
        startOffset_ = movedOffset_ = finiteOr(savedCordOffset, 0);
    } else if (clickMode == ClickMode::on) {
        mode_ = Mode::clicking;
    } else {
        mode_ = Mode::pulling;
        pulledDown_ = 0;
    }
    return mode_;
}

// Expects content points. The distance kept here is what release() later judges the pull by.
PullGesture::PullDrag PullGesture::pullDrag(double pulledDown, double sideways, const DragSetting& setting) {
    pulledDown_ = pulledDown;
    PullDrag drag;
    drag.pulledDown = pulledDown;
    drag.targets = dragTargets(pulledDown, sideways, setting);
    // The ding plays once per pull, when the drag first gets far enough, even if the pull is then taken back.
    if (setting.view.design().slot && !slotDingPlayed_ && pulledDown >= pullThreshold(setting.view)) {
        slotDingPlayed_ = true;
        drag.slotDing = true;
    }
    return drag;
}

std::optional<PullGesture::PullDrag> PullGesture::pullTo(Point pointer, const DragSetting& setting) {
    if (mode_ != Mode::pulling) return std::nullopt;
    const Point p = saneOr(pointer, start_);
    const double scale = setting.view.sizeScale();
    // Screen points become content points: 60 points down at a scale of 2 is a pull of 30. A drag
    // above the start counts as 0, while sideways keeps its sign.
    return pullDrag(std::max(0.0, start_.y - p.y) / scale, (p.x - start_.x) / scale, setting);
}

std::optional<PullGesture::Move> PullGesture::moveTo(Point pointer, const MoveRoom& room) {
    if (mode_ != Mode::moving) return std::nullopt;
    const Point p = saneOr(pointer, start_);
    // The offset is measured from the right edge, so moving right lowers it: from 100, a drag 30
    // to the right gives 70.
    double offset = startOffset_ - (p.x - start_.x);
    Move move;
    if (room.screenWidth && std::isfinite(*room.screenWidth)) {
        // A half width of 35.2 gives a margin of 36, so on a screen 1000 wide the offset stays
        // within 36 to 964. Half widths under 20 fall back to the edge room. Without a usable
        // screen width the offset is kept unclamped and `place` stays false.
        const double margin = room.fixedHalfWidth && std::isfinite(*room.fixedHalfWidth)
                                  ? std::max(edgeRoom, std::ceil(*room.fixedHalfWidth))
                                  : edgeRoom;
        offset = clampNumber(offset, margin, *room.screenWidth - margin);
        move.place = true;
    }
    movedOffset_ = move.cordOffset = offset;
    return move;
}

PullGesture::Release PullGesture::release(Point pointer, int clickCount, const DragSetting& setting) {
    const Point p = saneOr(pointer, start_);
    Release release;
    release.ended = mode_;
    mode_ = Mode::idle;
    // The comparison is strict: a pointer exactly 6 points away is no longer in place.
    const bool inPlace = distance(p, start_) < clickSlop;
    switch (release.ended) {
        case Mode::idle:
            break;
        case Mode::clicking:
            release.counts = inPlace;
            release.slotDing = inPlace && setting.view.design().slot;
            break;
        case Mode::moving:
            // Any other end of an Option press counts as a move, even a single click in place,
            // which reports the unchanged offset.
            if (clickCount > 1 && inPlace) {
                release.move = Release::Move::positionReset;
            } else {
                release.move = Release::Move::moved;
                release.cordOffset = movedOffset_;
            }
            break;
        case Mode::pulling:
            // Judged by the last drag, not by the pointer at release, so a pull taken back above
            // the threshold before letting go does not count.
            release.counts = pulledDown_ >= pullThreshold(setting.view);
            release.slotDing = finishPull(release.counts, Kind::user, setting.view.design());
            break;
    }
    return release;
}

// Sets the mode without a press, so the starting point and the ding flag stay as they were.
PullGesture::PullDrag PullGesture::hold(double pulledDown, double sideways, const DragSetting& setting) {
    mode_ = Mode::pulling;
    return pullDrag(pulledDown, sideways, setting);
}

// The ding is due only if no drag has played it already. The flag is cleared whatever the result,
// ready for the next pull.
bool PullGesture::finishPull(bool counted, Kind kind, const Design& design) {
    const bool ding = counted && kind == Kind::user && design.slot && !slotDingPlayed_;
    slotDingPlayed_ = false;
    return ding;
}

bool PullGesture::startShortcutPull(Point pointer) {
    if (mode_ != Mode::idle) return false;
    start_ = saneOr(pointer, {});
    mode_ = Mode::pulling;
    pulledDown_ = 0;
    slotDingPlayed_ = false;
    return true;
}

std::optional<PullGesture::PullDrag> PullGesture::shortcutDip(const DragSetting& setting) {
    if (mode_ != Mode::pulling) return std::nullopt;
    return pullDrag(shortcutDrag, 0, setting);
}

std::optional<PullGesture::Release> PullGesture::shortcutRelease(const Design& design) {
    if (mode_ != Mode::pulling) return std::nullopt;
    mode_ = Mode::idle;
    Release release;
    release.ended = Mode::pulling;
    // Counts without checking the threshold, unlike a pull ended through release().
    release.counts = true;
    release.slotDing = finishPull(true, Kind::user, design);
    return release;
}

}  // namespace pelm
