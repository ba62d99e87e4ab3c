#pragma once

// A window that floats above the other programs' windows on every workspace: translucent, without a frame,
// never taking the keyboard, placed by us rather than by the window manager. The light and its small
// companions live in these.
//
// Frames count in our points (y upward from the bottom-left of the primary screen). The content is a
// hosted widget or a paint callback, drawn at the screen's device pixel ratio.

#include <QString>
#include <Qt>
#include <functional>
#include <memory>
#include <optional>

#include "platform/geometry.h"
#include "platform/input_region.h"
#include "platform/pointer_event.h"

class QPainter;
class QWidget;

namespace pelm {

// A small ordered set of stacking levels, all above other programs' ordinary windows; a higher level stands
// above a lower one, and among one level the window ordered front last is on top. Other programs' menus and
// tooltips stay above all of them.
enum class WindowLevel {
    floating,   // a window that asks something of the user, such as the welcome
    status,     // the light and its caption, notes and hint
    popUpMenu,  // the settings panel, which opens over the light
};

// The pointer's look over a window.
enum class PointerCursor { arrow, pointingHand };

class FloatingWindow {
  public:
    // Made hidden, with the whole window taking the pointer. `title` names it for the window list and for
    // tools that look for it.
    static std::unique_ptr<FloatingWindow> make(const QString& title, WindowLevel level, Rect frame);

    virtual ~FloatingWindow() = default;

    // The content: a widget that fills the window and may take the pointer itself (a button, say), or a
    // callback that paints the window in Qt's widget coordinates (points, y downward) on a clear
    // background. Pointer events reach onPointer in either case.
    virtual void setContent(std::unique_ptr<QWidget> content) = 0;
    virtual QWidget* content() const = 0;
    virtual void setPainter(std::function<void(QPainter&)> paint) = 0;
    // Asks for a repaint of the whole window.
    virtual void redraw() = 0;

    virtual Rect frame() const = 0;
    virtual void setFrame(const Rect& frame) = 0;
    // Device pixels per point on the window's screen.
    virtual double devicePixelRatio() const = 0;

    // 0 clear to 1 opaque, over what the window draws.
    virtual double alpha() const = 0;
    virtual void setAlpha(double alpha) = 0;

    virtual WindowLevel level() const = 0;
    virtual void setLevel(WindowLevel level) = 0;

    // Shows the window at the top of its level; it stays above other programs' windows when they are raised.
    virtual void orderFront() = 0;
    virtual void orderOut() = 0;
    // As the display sees it: mapped and viewable, not only meant to be.
    virtual bool isVisible() const = 0;
    // Another program's window stands above this one and overlaps it.
    virtual bool isCovered() const = 0;

    // While the window ignores the mouse it notices the pointer only inside its hover shape: the pointer's
    // arrival there comes as an `entered` event, and presses elsewhere reach the windows beneath. While it
    // does not, the whole window takes the pointer. A window that should notice nothing gets an empty
    // shape and ignores the mouse.
    virtual void setIgnoresMouse(bool ignores) = 0;
    virtual bool ignoresMouse() const = 0;
    virtual void setHoverShape(InputRegion shape) = 0;
    virtual const InputRegion& hoverShape() const = 0;
    // Some compositors pass over a window's input region and give it every click inside its box (KWin's
    // Xwayland windows, say). There a window that ignores the mouse is cut down to this box, in its own
    // points, y upward: what it must show while it rests, with the hover shape inside. Nothing means the
    // whole window; an empty box leaves nothing of it to click while it shows nothing. Desktops that
    // honour the input region leave the window whole.
    virtual void setRestingBox(std::optional<Rect> box) { (void)box; }
    // Over the window, where hosted widgets do not set their own.
    virtual void setCursor(PointerCursor cursor) = 0;
    // Where the display does not say when the pointer leaves for another program's window (GNOME's
    // Wayland session), a window guesses it: after a while without a word from the pointer, or, for one
    // that must stay up under a still pointer, only when its last step would have taken it out.
    enum class QuietPointer { left, stays };
    virtual void setQuietPointer(QuietPointer rule) { (void)rule; }

    std::function<void(const PointerEvent&)> onPointer;
    // The window moved to a screen of another device pixel ratio, or its screen's ratio changed.
    std::function<void()> onScaleChange;
};

// The window flags of a top-level widget of ours that the user types into (the settings panel, the
// welcome): past the window manager, where the desktop gives such a window the keyboard when it asks; an
// ordinary frameless window above the others, placed where we put it, where the desktop gives the keyboard
// only to the windows it manages (KWin under Wayland).
Qt::WindowFlags typingWindowFlags();
// Gives such a window the keyboard; when it hides, the keyboard goes back to the window that had it.
void takeKeyboard(QWidget& window);

// A top-level widget of our own that bypasses the window manager (the settings panel, the welcome) kept at
// a level among the floating windows for as long as it lives, as a floating window is.
void keepAtLevel(QWidget& window, WindowLevel level);
// Shows such a widget at the top of its level; a widget kept at no level is raised above everything.
void orderFrontAtLevel(QWidget& window);

}  // namespace pelm
