/*
 * Prints the wall-clock time of the first paint event that reaches the watched widget, then ends
 * the program. An event filter sees the event before the widget does, so the time marks the start
 * of painting.
 */
#include "harness/launch_frame.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <chrono>

#include "harness/runner_tools.h"
#include "platform/system_log.h"

namespace pelm::harness {
namespace {

class FirstPaint : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return QObject::eventFilter(watched, event);
        const auto since = std::chrono::system_clock::now().time_since_epoch();
        printLine(firstFrameLine(std::chrono::duration<double>(since).count()));
        watched->removeEventFilter(this);
        // Deferred, because this object is still running its own method; deleting it here would
        // pull it away mid-call.
        deleteLater();
        quit();
        return false;
    }
};

}  // namespace

QString firstFrameLine(double wallSeconds) {
    return QStringLiteral("Pelmlight measure: the light's first frame at %1 s").arg(wallSeconds, 0, 'f', 6);
}

void measureLaunch(QWidget& content) {
    content.installEventFilter(new FirstPaint(&content));
}

}  // namespace pelm::harness
