#include "ui/observable.h"

#include <QPointer>
#include <algorithm>

#include "platform/main_thread.h"

namespace pelm {

struct Observable::Watcher {
    QPointer<const QObject> owner;
    std::function<void()> callback;
    QMetaObject::Connection ownerGone;
    bool live = true;
};

Observable::~Observable() {
    for (auto& watcher : watchers_) {
        watcher->live = false;
        QObject::disconnect(watcher->ownerGone);
    }
}

void Observable::onChange(const QObject* owner, std::function<void()> callback) const {
    assertMainThread();
    auto watcher = std::make_shared<Watcher>();
    watcher->owner = owner;
    watcher->callback = std::move(callback);
    const Watcher* key = watcher.get();
    // The watcher goes as soon as its owner does, so a value that outlives many views stays small.
    watcher->ownerGone = QObject::connect(owner, &QObject::destroyed, [this, key] { forget(key); });
    watchers_.push_back(std::move(watcher));
}

std::size_t Observable::watcherCount() const {
    return watchers_.size();
}

void Observable::forget(const Watcher* watcher) const {
    auto it = std::find_if(watchers_.begin(), watchers_.end(),
                           [watcher](const auto& candidate) { return candidate.get() == watcher; });
    if (it == watchers_.end()) return;
    (*it)->live = false;
    QObject::disconnect((*it)->ownerGone);
    watchers_.erase(it);
}

void Observable::notify() {
    assertMainThread();
    // A callback may destroy other watchers' owners, add watchers or rebuild views; it works on a copy,
    // and a watcher that went meanwhile is skipped.
    const auto snapshot = watchers_;
    for (const auto& watcher : snapshot) {
        if (!watcher->live || watcher->owner.isNull()) continue;
        watcher->callback();
    }
}

}  // namespace pelm
