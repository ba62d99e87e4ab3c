// Where the pointer is. Under Wayland, Xwayland knows the pointer only while it is over one of its own
// windows, and keeps the last place it saw once the pointer has gone elsewhere; a window of ours mapped
// over that place even hears the pointer enter. There the pointer counts as nowhere near us until a window
// of ours has seen it come to a new place, move or press, and again once it left.

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QSet>
#include <QWindow>
#include <limits>

#include "platform/linux/desktop_session.h"
#include "platform/pointer.h"
#include "platform/screens.h"

namespace pelm {
namespace {

// Which of the program's windows the pointer is in, as their enter and leave events tell.
class PointerWatch final : public QObject {
  public:
    static PointerWatch& shared() {
        static auto* watch = [] {
            auto* w = new PointerWatch;
            w->stale_ = QCursor::pos();
            QCoreApplication::instance()->installEventFilter(w);
            return w;
        }();
        return *watch;
    }
    bool overOurWindows() const { return !inside_.isEmpty(); }
    void forget(QObject* window) {
        if (inside_.remove(window)) stale_ = QCursor::pos();
    }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (!qobject_cast<QWindow*>(object)) return false;
        switch (event->type()) {
            case QEvent::Enter:
                if (QCursor::pos() != stale_) enter(object);
                break;
            case QEvent::MouseMove:
            case QEvent::MouseButtonPress:
                enter(object);
                break;
            case QEvent::Leave:
            case QEvent::Hide:
                inside_.remove(object);
                stale_ = QCursor::pos();
                break;
            default:
                break;
        }
        return false;
    }

  private:
    void enter(QObject* window) {
        if (inside_.contains(window)) return;
        inside_.insert(window);
        connect(window, &QObject::destroyed, this, [this, window] { inside_.remove(window); });
    }

    QSet<QObject*> inside_;
    // Where the display last saw the pointer before it went elsewhere.
    QPoint stale_;
};

}  // namespace

void watchPointerOverWindows() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) PointerWatch::shared();
}

void forgetPointerOver(QObject* window) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) PointerWatch::shared().forget(window);
}

Point pointerLocation() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
    if (linux_desktop::DesktopSession::current().isWayland() && !PointerWatch::shared().overOurWindows()) {
        constexpr double far = -1e6;
        return {far, far};
    }
    return Screens::fromQt(QPointF(QCursor::pos()));
}

}  // namespace pelm
