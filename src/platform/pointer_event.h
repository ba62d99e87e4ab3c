#pragma once

// What a window hears of the pointer, in our points: y upward, both in the window and on the screens.

#include <cstdint>

#include "platform/geometry.h"

namespace pelm {

enum class PointerPhase { entered, exited, moved, pressed, dragged, released };

enum class PointerButton { none, left, right, middle };

// The keys held with a pointer event, named as on the keyboards the settings speak of: Option is Alt and
// Command is Super.
struct Modifiers {
    enum Key : std::uint8_t { shift = 1, control = 2, option = 4, command = 8 };
    std::uint8_t keys = 0;

    bool has(Key key) const { return (keys & key) != 0; }
    friend bool operator==(const Modifiers&, const Modifiers&) = default;
};

struct PointerEvent {
    PointerPhase phase = PointerPhase::moved;
    // The button that went down or up; for a drag, the one held.
    PointerButton button = PointerButton::none;
    // From the window's bottom-left corner.
    Point location;
    Point screenLocation;
    Modifiers modifiers;
    // 1 for a single click, 2 for a double click, and so on; the release carries its press's count.
    int clickCount = 0;
};

}  // namespace pelm
