#include "platform/linux/quiet_pointer.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>
#include <utility>

#include "platform/pointer.h"

namespace pelm::linux_desktop {
namespace {

class DisplaySight final : public QuietPointerGuess::Sight {
  public:
    explicit DisplaySight(const QWidget& window) : window_(window) {}
    QObject* handle() const override { return window_.windowHandle(); }
    bool buttonHeld() const override { return QGuiApplication::mouseButtons() != Qt::NoButton; }
    QPointF pointer() const override { return QCursor::pos(); }
    QRect window() const override { return window_.geometry(); }

  private:
    const QWidget& window_;
};

}  // namespace

bool QuietPointerGuess::neededOn(const DesktopSession& session) {
    return session.isWayland() && session.kind == DesktopKind::gnome;
}

std::unique_ptr<QuietPointerGuess::Sight> QuietPointerGuess::Sight::of(const QWidget& window) {
    return std::make_unique<DisplaySight>(window);
}

QuietPointerGuess::QuietPointerGuess(const DesktopSession& session, std::unique_ptr<Sight> sight,
                                     std::function<void()> gone)
    : needed_(neededOn(session)), sight_(std::move(sight)), gone_(std::move(gone)) {}

void QuietPointerGuess::heard(const QEvent& event) {
    if (!needed_) return;
    const Seconds now = Clock::shared().uptime();
    switch (event.type()) {
        case QEvent::Enter:
            lastStep_ = {};
            lastSeen_ = sight_->pointer();
            lastSeenAt_ = now;
            break;
        case QEvent::MouseMove: {
            const QPointF at = static_cast<const QMouseEvent&>(event).globalPosition();
            lastStep_ = lastSeenAt_ && now - *lastSeenAt_ < kStepTime ? at - lastSeen_ : QPointF();
            lastSeen_ = at;
            lastSeenAt_ = now;
            break;
        }
        default:
            break;
    }
    switch (event.type()) {
        case QEvent::Enter:
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            if (sight_->buttonHeld()) {
                quiet_.cancel();
            } else {
                quiet_ = Clock::shared().schedule(kQuietTime, [this] { wentQuiet(); });
            }
            break;
        case QEvent::Leave:
            quiet_.cancel();
            break;
        default:
            break;
    }
}

void QuietPointerGuess::wentQuiet() {
    if (sight_->buttonHeld()) return;
    if (rule_ == FloatingWindow::QuietPointer::stays &&
        sight_->window().contains((lastSeen_ + lastStep_).toPoint()))
        return;
    forgetPointerOver(sight_->handle());
    if (gone_) gone_();
}

}  // namespace pelm::linux_desktop
