#pragma once

// The pointer, asked for when needed. There is no watching of its every move: over other programs the
// display may not show it (Xwayland does not), so hover comes from the windows' input regions instead.

#include <functional>

class QObject;
#include <memory>

#include "platform/geometry.h"
#include "platform/pointer_event.h"

namespace pelm {

// Where the pointer is now, in our points; the origin when there is no display. Where the display shows
// the pointer only over the program's own windows (Xwayland), far off every screen while it is elsewhere.
Point pointerLocation();
// Starts following which of the program's windows have the pointer; the first floating window does.
void watchPointerOverWindows();
// The pointer has left that window of ours, though the display did not say so.
void forgetPointerOver(QObject* window);

// Hears every click anywhere on the desktop, over other programs too, for as long as it lives; made only
// while something must close on a click elsewhere.
class RawClickWatch {
  public:
    // Null where the display cannot tell such clicks.
    static std::unique_ptr<RawClickWatch> make();
    virtual ~RawClickWatch() = default;

    std::function<void(PointerButton button, Point screenLocation)> onClick;
};

}  // namespace pelm
