/*
 * Treats the application object's thread as the main one and queues work onto its event loop.
 */
#include "platform/main_thread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <cassert>

namespace pelm {

bool isMainThread() {
    auto* app = QCoreApplication::instance();
    return app == nullptr || QThread::currentThread() == app->thread();
}

void assertMainThread() {
    assert(isMainThread());
}

void onMainThread(const QObject* owner, std::function<void()> work) {
    auto* app = QCoreApplication::instance();
    if (app == nullptr) return;
    QPointer<const QObject> guard(owner);
    // An empty guard alone could mean either no owner or a destroyed one; only the latter cancels
    // the work.
    const bool owned = owner != nullptr;
    QMetaObject::invokeMethod(
        app,
        [guard, owned, work = std::move(work)] {
            if (owned && !guard) return;
            work();
        },
        Qt::QueuedConnection);
}

}  // namespace pelm
