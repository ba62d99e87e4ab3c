#pragma once

// The gesture on the light, from the press to the release: a pull (a drag down that counts once it goes
// far enough), a click in Click mode, or an Option-drag that moves the light along the top of the screen.
// Points are screen points, y upward. It keeps only the gesture's own state; what a drag asks of the
// light comes back as values for the motion, and what a release means comes back as an outcome.

#include <optional>

#include "light/drag_targets.h"
#include "platform/pointer_event.h"

namespace pelm {

class PullGesture {
  public:
    enum class Mode { idle, pulling, clicking, moving };

    // A press on the light (the caller has hit-tested it). With Option the gesture moves the light from
    // its saved cord offset; in Click mode it is a click; otherwise a pull.
    Mode press(Point pointer, Modifiers modifiers, ClickMode clickMode, double savedCordOffset);

    struct PullDrag {
        MotionTargets targets;
        double pulledDown = 0;  // content points
        bool slotDing = false;  // a slot machine's pull first reached the threshold: play its ding now
    };
    // A drag while pulling; nothing in any other mode.
    std::optional<PullDrag> pullTo(Point pointer, const DragSetting& setting);

    // The room a moved light has: the first screen's width (none without a screen) and the fixed half
    // width of the design, when placement gives one.
    struct MoveRoom {
        std::optional<double> screenWidth;
        std::optional<double> fixedHalfWidth;
    };
    struct Move {
        double cordOffset = 0;  // from the screen's right edge
        bool place = false;     // there is a screen to place the light on at that offset
    };
    // A drag while moving; nothing in any other mode. Dragging right brings the cord nearer the right edge.
    std::optional<Move> moveTo(Point pointer, const MoveRoom& room);

    struct Release {
        // The gesture that ended; idle when there was none, and then nothing follows.
        Mode ended = Mode::idle;
        // A pull that reached the threshold, or a click that stayed in place: the pull action runs.
        bool counts = false;
        bool slotDing = false;
        enum class Move { none, moved, positionReset };
        // An Option-drag moved the light (save cordOffset, and the light was placed) or an Option
        // double-click asked for its default place.
        Move move = Move::none;
        double cordOffset = 0;
    };
    Release release(Point pointer, int clickCount, const DragSetting& setting);

    // The pull shortcut's pull, in three steps a short time apart: it starts where the light is, dips as
    // a drag of 90 points would, and lets go as a pull that counts. Each step after the first does
    // nothing once another gesture took over. Returns false, and does nothing, during a gesture.
    bool startShortcutPull(Point pointer);
    std::optional<PullDrag> shortcutDip(const DragSetting& setting);
    std::optional<Release> shortcutRelease(const Design& design);

    // A pull that measurements script, without a press: held `pulledDown` content points down and
    // `sideways` across, until drop() ends it.
    PullDrag hold(double pulledDown, double sideways, const DragSetting& setting);
    void drop() { mode_ = Mode::idle; }

    // The end of a pull with or without a drag (a release, the shortcut's, the harness's test pull):
    // whether a slot machine's ding is still due for it.
    enum class Kind { user, test };
    bool finishPull(bool counted, Kind kind, const Design& design);

    Mode mode() const { return mode_; }
    double pulledDown() const { return pulledDown_; }
    double cordOffset() const { return movedOffset_; }

    // Screen points a click may move and still count.
    static constexpr double clickSlop = 6;
    static constexpr double shortcutDrag = 90;

  private:
    PullDrag pullDrag(double pulledDown, double sideways, const DragSetting& setting);

    Mode mode_ = Mode::idle;
    Point start_;
    double startOffset_ = 0;
    double movedOffset_ = 0;
    double pulledDown_ = 0;
    bool slotDingPlayed_ = false;
};

}  // namespace pelm
