#include <QEvent>
#include <QWidget>
#include <cstdlib>

#include "platform/floating_window.h"
#include "platform/linux/window_stack.h"
#include "platform/linux/x11_connection.h"

namespace pelm {
namespace {

using linux_desktop::WindowStack;
using linux_desktop::X11Connection;

// Waits until the display has seen what Qt's own connection asked for, so that ours can speak of it.
void syncWithQt() {
    if (xcb_connection_t* qt = X11Connection::qtConnection()) {
        xcb_flush(qt);
        std::free(xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));
    }
}

// Lives as the widget's child: tells the stack when the widget hides and when it goes.
class LevelKeeper : public QObject {
  public:
    LevelKeeper(QWidget& window, WindowLevel level)
        : QObject(&window), window_(static_cast<xcb_window_t>(window.winId())), level_(level) {
        setObjectName(QStringLiteral("levelKeeper"));
        syncWithQt();
        if (auto* stack = WindowStack::shared()) stack->add(window_, level_);
        window.installEventFilter(this);
    }
    ~LevelKeeper() override {
        if (auto* stack = WindowStack::shared()) stack->remove(window_);
    }

    void setLevel(WindowLevel level) {
        level_ = level;
        if (auto* stack = WindowStack::shared()) stack->setLevel(window_, level);
    }
    void bringFront() {
        syncWithQt();
        if (auto* stack = WindowStack::shared()) stack->bringFront(window_);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) {
            if (auto* stack = WindowStack::shared()) stack->setShown(window_, false);
        }
        return false;
    }

  private:
    xcb_window_t window_;
    WindowLevel level_;
};

LevelKeeper* keeperOf(QWidget& window) {
    return window.findChild<LevelKeeper*>(QStringLiteral("levelKeeper"), Qt::FindDirectChildrenOnly);
}

}  // namespace

void keepAtLevel(QWidget& window, WindowLevel level) {
    if (!WindowStack::shared()) return;
    if (LevelKeeper* keeper = keeperOf(window)) return keeper->setLevel(level);
    new LevelKeeper(window, level);
}

void orderFrontAtLevel(QWidget& window) {
    window.show();
    if (LevelKeeper* keeper = keeperOf(window)) return keeper->bringFront();
    window.raise();
}

}  // namespace pelm
