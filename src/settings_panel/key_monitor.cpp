/*
 * Watches the keyboard through an event filter on the application object, which Qt asks before an
 * event reaches the object it is meant for. Qt may send a shortcut override ahead of a key press:
 * the filter claims that, and the press that follows goes to the handler, whose answer decides
 * whether the control sees it. The constructor starts the watch; dispose or the destructor ends
 * it.
 */
#include "settings_panel/key_monitor.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace pelm {

namespace {

bool isModifierKey(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
            return true;
        default:
            return false;
    }
}

}  // namespace

KeyMonitor::KeyMonitor(std::function<bool(const HotKey::KeyPress&)> handler) : handler_(std::move(handler)) {
    if (auto* application = QCoreApplication::instance()) application->installEventFilter(this);
}

KeyMonitor::~KeyMonitor() {
    if (auto* application = QCoreApplication::instance()) application->removeEventFilter(this);
}

// The filter comes off at once, but the object goes only when the event loop runs its deferred
// deletions. So the handler may call this on its own monitor without destroying the function it is
// running in.
void KeyMonitor::dispose(std::unique_ptr<KeyMonitor> monitor) {
    if (!monitor) return;
    if (auto* application = QCoreApplication::instance()) application->removeEventFilter(monitor.get());
    monitor.release()->deleteLater();
}

bool KeyMonitor::eventFilter(QObject* watched, QEvent* event) {
    const bool override = event->type() == QEvent::ShortcutOverride;
    if (!override && event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (isModifierKey(key->key())) return false;
    const auto press = HotKey::KeyPress::fromNative(key->nativeScanCode(), key->modifiers());
    // A press without an entry goes on to the focused control, and the handler never hears of it.
    if (!press) return false;
    if (override) {
        // A press the handler would take must not trigger a control's shortcut first; the handler sees
        // the key press that follows.
        key->accept();
        return true;
    }
    return handler_(*press);
}

}  // namespace pelm
