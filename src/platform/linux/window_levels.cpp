#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "platform/floating_window.h"
#include "platform/linux/desktop_session.h"
#include "platform/linux/gesture_keyboard.h"
#include "platform/linux/window_manager_echo.h"
#include "platform/linux/window_stack.h"
#include "platform/linux/x11_connection.h"

namespace pelm {
namespace {

using linux_desktop::WindowManagerEcho;
using linux_desktop::WindowStack;
using linux_desktop::X11Connection;
using linux_desktop::XcbReply;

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

// KWin under Wayland gives the keyboard only to the X windows it manages (measured: a window past it that
// asks for the keyboard gets none, and typing goes to the window beneath).
bool onlyManagedWindowsType() {
    const auto desktop = linux_desktop::DesktopSession::current();
    return desktop.isWayland() && desktop.kind == linux_desktop::DesktopKind::plasma;
}

// The compositor decides which window has the keyboard, and gives it to X windows it does not manage.
bool compositorFollowsXFocus() {
    return linux_desktop::DesktopSession::current().isWayland() && !onlyManagedWindowsType();
}

// The window that had the keyboard before one of ours took it, given it back when ours hides (unless the
// keyboard went elsewhere meanwhile). Lives as the widget's child.
class KeyboardLoan : public QObject {
  public:
    explicit KeyboardLoan(QWidget& window)
        : QObject(&window), window_(static_cast<xcb_window_t>(window.winId())) {
        setObjectName(QStringLiteral("keyboardLoan"));
        window.installEventFilter(this);
    }

    void take(QWidget& window) {
        auto* borrowed = linux_desktop::GestureKeyboard::shared();
        if (X11Connection* x = X11Connection::shared()) {
            const auto active = x->numbers(x->root(), x->atom("_NET_ACTIVE_WINDOW"));
            xcb_window_t was = active.empty() ? 0 : active.front();
            if (borrowed) was = borrowed->activeWindow(was);
            // Asked again while it has the keyboard, the window that had it before stays the one to return
            // to.
            if (was != 0 && was != window_) previous_ = was;
        }
        if (borrowed) borrowed->handOver();
        if (!compositorFollowsXFocus()) return window.activateWindow();
        echo_.then(*this, [this, &window] {
            if (window.isVisible()) window.activateWindow();
        });
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Once the display has taken the window away, so that the window manager sees it gone.
        if (event->type() == QEvent::Hide) QTimer::singleShot(0, this, [this] { giveBack(); });
        return false;
    }

  private:
    void giveBack() {
        const xcb_window_t previous = std::exchange(previous_, 0);
        X11Connection* x = X11Connection::shared();
        xcb_connection_t* c = X11Connection::qtConnection();
        if (!x || !c || previous == 0) return;
        xcb_flush(c);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        // Not when the person has gone on to another window meanwhile.
        const auto active = x->numbers(x->root(), x->atom("_NET_ACTIVE_WINDOW"));
        const xcb_window_t now = active.empty() ? 0 : active.front();
        if (now != 0 && now != previous && now != window_) return;
        // Asked of the window manager as a pager would, so that it raises and focuses the window its way.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = previous;
        message.type = x->atom("_NET_ACTIVE_WINDOW");
        message.data.data32[0] = 2;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c, 0, x->root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(c);
    }

    xcb_window_t window_;
    xcb_window_t previous_ = 0;
    WindowManagerEcho echo_;
};

LevelKeeper* keeperOf(QWidget& window) {
    return window.findChild<LevelKeeper*>(QStringLiteral("levelKeeper"), Qt::FindDirectChildrenOnly);
}

}  // namespace

Qt::WindowFlags typingWindowFlags() {
    const Qt::WindowFlags shared =
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint;
    return onlyManagedWindowsType() ? shared : shared | Qt::X11BypassWindowManagerHint;
}

void takeKeyboard(QWidget& window) {
    auto* loan = window.findChild<KeyboardLoan*>(QStringLiteral("keyboardLoan"), Qt::FindDirectChildrenOnly);
    if (!loan) loan = new KeyboardLoan(window);
    loan->take(window);
}

void keepAtLevel(QWidget& window, WindowLevel level) {
    if (!WindowStack::shared()) return;
    if (LevelKeeper* keeper = keeperOf(window)) return keeper->setLevel(level);
    new LevelKeeper(window, level);
}

void orderFrontAtLevel(QWidget& window) {
    // Such a window asks for the keyboard as it shows.
    if (auto* borrowed = linux_desktop::GestureKeyboard::shared()) borrowed->handOver();
    window.show();
    if (LevelKeeper* keeper = keeperOf(window)) return keeper->bringFront();
    window.raise();
}

}  // namespace pelm
