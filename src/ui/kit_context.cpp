/*
 * Backs the context that a window's controls share: a fixed one for a window that shares nothing,
 * and an event filter that records whether the last press there was a key or the mouse.
 */
#include "ui/kit_context.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace pelm {
namespace {

class KeyboardUseFilter : public QObject {
  public:
    KeyboardUseFilter(QWidget* window, Published<bool>& flag)
        : QObject(window), window_(window), flag_(flag) {
        // On the application, because presses go to the focused or clicked child, not to the
        // window widget.
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* receiver, QEvent* event) override {
        const auto type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress &&
            type != QEvent::MouseButtonDblClick)
            return false;
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (!widget || widget->window() != window_) return false;
        flag_.set(type == QEvent::KeyPress);
        // Only watches: false lets the event go on.
        return false;
    }

  private:
    QWidget* window_;
    Published<bool>& flag_;
};

}  // namespace

KitContext KitContext::standalone() {
    // Static, because a KitContext keeps only pointers to them.
    static const Published<double> scale(1.0);
    static const Published<bool> keyboardUsed(false);
    return KitContext(scale, keyboardUsed);
}

void watchKeyboardUse(QWidget* window, Published<bool>& flag) {
    new KeyboardUseFilter(window, flag);
}

}  // namespace pelm
