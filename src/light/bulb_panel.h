#pragma once

// The light's own window: translucent, frameless, above other programs on every workspace, never taking
// the keyboard. Its content is the BulbView. It takes the pointer only while the pointer is on the light
// (the pull engine decides); elsewhere clicks reach the windows beneath.

#include <memory>

#include "platform/clock.h"
#include "platform/geometry.h"

namespace pelm {

class BulbView;
class FloatingWindow;
class WindowFade;

class BulbPanel {
  public:
    static constexpr Size initialSize{136, 298};

    // Hidden, ignoring the mouse, at the origin.
    BulbPanel();
    ~BulbPanel();

    FloatingWindow& window() const { return *window_; }
    // The view becomes the window's content, and its pointer events go to it.
    void setView(std::unique_ptr<BulbView> view);
    BulbView& view() const { return *view_; }

    // The frame the placement computed last; the repair compares the light's wanted size with it.
    Rect placedFrame;

    // Fades the window's alpha (hover and rest) with ease-in-ease-out.
    void fade(double alpha, Seconds duration);
    // Moves the window to a frame over the time with ease-in-ease-out; a later move or setFrame replaces it.
    void animateFrame(const Rect& frame, Seconds duration);
    // Sets the frame at once, ending a move under way.
    void setFrame(const Rect& frame);
    bool isMoving() const;

  private:
    void stepMove(Seconds now);

    std::unique_ptr<FloatingWindow> window_;
    std::unique_ptr<WindowFade> fade_;
    BulbView* view_ = nullptr;
    struct Move;
    std::unique_ptr<Move> move_;
};

}  // namespace pelm
