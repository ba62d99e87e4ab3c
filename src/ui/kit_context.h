#pragma once

// What every control of one window shares: the one scale it is drawn at, and whether the keyboard has
// been used there since the last click, which decides whether focus rings show.

#include "ui/observable.h"

class QWidget;

namespace pelm {

class KitContext {
  public:
    // The values belong to the caller (the panel's model, say) and outlive every control made with them.
    KitContext(const Published<double>& scale, const Published<bool>& keyboardUsed)
        : scale_(&scale), keyboardUsed_(&keyboardUsed) {}

    // A context of its own, at scale 1, for a window that shares nothing.
    static KitContext standalone();

    const Published<double>& scale() const { return *scale_; }
    const Published<bool>& keyboardUsed() const { return *keyboardUsed_; }
    // Points at the current scale, in logical pixels.
    double px(double points) const { return points * scale_->value(); }

  private:
    const Published<double>* scale_;
    const Published<bool>* keyboardUsed_;
};

// Sets `flag` on any key press in `window` and clears it on any mouse press there, until the window goes.
void watchKeyboardUse(QWidget* window, Published<bool>& flag);

}  // namespace pelm
