/*
 * Owns the light's window, and moves it, fades it and passes its events to the view. animateFrame
 * stores the two frames and starts the display link, which calls stepMove until the time is up;
 * setFrame stops that link first, so a running move cannot overwrite the new frame. The window
 * owns the view, while the panel keeps a plain pointer to it.
 */
#include "light/bulb_panel.h"

#include "light/bulb_view.h"
#include "platform/floating_window.h"
#include "platform/layers/display_link.h"
#include "platform/window_fade.h"

namespace pelm {

// A move of the window over a time, one frame at a time on the frame clock.
struct BulbPanel::Move {
    // The link's callback holds a reference to the panel, so a Move must not outlive it.
    explicit Move(BulbPanel& panel) : link([this, &panel](Seconds now) { panel.stepMove(now); }) {}

    DisplayLink link;
    Rect from;
    Rect to;
    Seconds start = 0;
    Seconds duration = 0;
};

BulbPanel::BulbPanel()
    : window_(FloatingWindow::make(QStringLiteral("Pelmlight light"), WindowLevel::status,
                                   Rect{{0, 0}, initialSize})),
      fade_(std::make_unique<WindowFade>(*window_)) {
    move_ = std::make_unique<Move>(*this);
    window_->setIgnoresMouse(true);
    window_->setHoverShape(InputRegion::none());
}

BulbPanel::~BulbPanel() {
    // The move and the fade both act on the window, so they go first.
    move_.reset();
    fade_.reset();
    if (window_) window_->onPointer = nullptr;
}

void BulbPanel::setView(std::unique_ptr<BulbView> view) {
    // Taken before the move below, which empties the unique_ptr.
    view_ = view.get();
    if (!view_) {
        window_->onPointer = nullptr;
        window_->onScaleChange = nullptr;
        window_->setContent(nullptr);
        return;
    }
    view_->setWindow(window_.get());
    window_->setContent(std::move(view));
    window_->onPointer = [this](const PointerEvent& event) {
        if (view_) view_->pointer(event);
    };
    window_->onScaleChange = [this] {
        if (view_) view_->updateContentsScale();
    };
    view_->updateContentsScale();
}

void BulbPanel::fade(double alpha, Seconds duration) {
    fade_->run(alpha, duration, TimingFunction::easeInEaseOut());
}

void BulbPanel::animateFrame(const Rect& frame, Seconds duration) {
    duration = sanitisedDelay(duration);
    if (duration <= 0) {
        setFrame(frame);
        return;
    }
    // Starting from the window's present frame lets a new move take over from a running one
    // without a jump.
    move_->from = window_->frame();
    move_->to = frame;
    move_->start = Clock::shared().uptime();
    move_->duration = duration;
    move_->link.start();
}

void BulbPanel::setFrame(const Rect& frame) {
    move_->link.stop();
    window_->setFrame(frame);
}

bool BulbPanel::isMoving() const {
    return move_->link.isRunning();
}

void BulbPanel::stepMove(Seconds now) {
    const Move& move = *move_;
    // Ticks before the start or past the end are held to 0 and 1. At 1 the target itself is used,
    // so no rounding from the mix is left in the final frame.
    const double share = clampNumber((now - move.start) / move.duration, 0, 1);
    const double eased = TimingFunction::easeInEaseOut().at(share);
    auto mix = [eased](double a, double b) { return a + (b - a) * eased; };
    const Rect frame =
        share < 1
            ? Rect::of(mix(move.from.minX(), move.to.minX()), mix(move.from.minY(), move.to.minY()),
                       mix(move.from.width(), move.to.width()), mix(move.from.height(), move.to.height()))
            : move.to;
    window_->setFrame(frame);
    if (share >= 1) move_->link.stop();
}

}  // namespace pelm
