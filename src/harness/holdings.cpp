#include "harness/holdings.h"

#include <QAbstractEventDispatcher>
#include <QFile>
#include <QObject>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <unordered_set>

#include "platform/main_thread.h"

// Qt's hooks for tools that follow objects: a table of function pointers that every QObject's
// constructor and destructor call when set. It is exported for such tools but has no public header.
QT_BEGIN_NAMESPACE
extern Q_CORE_EXPORT quintptr qtHookData[];
QT_END_NAMESPACE

namespace pelm::harness {
namespace {

// The table's layout, stable since Qt 5.4.
enum HookIndex { hookDataVersion = 0, addObjectHook = 3, removeObjectHook = 4 };
using ObjectHook = void (*)(QObject*);

struct LiveObjects {
    std::mutex lock;
    std::unordered_set<QObject*> objects;
};

// Never destroyed: objects destroyed during the process's exit still report to it.
LiveObjects& liveObjects() {
    static auto* live = new LiveObjects;
    return *live;
}

void added(QObject* object) {
    LiveObjects& live = liveObjects();
    const std::lock_guard guard(live.lock);
    live.objects.insert(object);
}

void removed(QObject* object) {
    LiveObjects& live = liveObjects();
    const std::lock_guard guard(live.lock);
    live.objects.erase(object);
}

// A field of /proc/self/status, in the units it gives.
long statusField(const char* name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    const QByteArray prefix = QByteArray(name) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ').front().toLong();
    }
    return -1;
}

}  // namespace

void countObjectsIfAsked(int argc, char** argv) {
    bool asked = false;
    for (int i = 1; i < argc; ++i) asked = asked || std::strcmp(argv[i], "--measure-long-use") == 0;
    if (!asked || qtHookData[hookDataVersion] < 1) return;
    liveObjects();
    qtHookData[addObjectHook] = reinterpret_cast<quintptr>(static_cast<ObjectHook>(added));
    qtHookData[removeObjectHook] = reinterpret_cast<quintptr>(static_cast<ObjectHook>(removed));
}

Holdings currentHoldings() {
    assertMainThread();
    Holdings holdings;
    holdings.residentKilobytes = statusField("VmRSS");
    holdings.threads = static_cast<int>(statusField("Threads"));
    // The listing's own descriptor is open while it reads, and not counted.
    std::error_code failed;
    for (std::filesystem::directory_iterator entry("/proc/self/fd", failed), end; !failed && entry != end;
         entry.increment(failed))
        ++holdings.descriptors;
    holdings.descriptors = std::max(0, holdings.descriptors - 1);
    const auto* dispatcher = QAbstractEventDispatcher::instance();
    LiveObjects& live = liveObjects();
    const std::lock_guard guard(live.lock);
    holdings.objects = static_cast<int>(live.objects.size());
    // The main thread's dispatcher knows only its own timers; objects of other threads have none there.
    if (dispatcher) {
        for (QObject* object : live.objects)
            holdings.timers += static_cast<int>(dispatcher->registeredTimers(object).size());
    }
    return holdings;
}

QString holdingsLine(const QString& label, const Holdings& holdings) {
    return QStringLiteral(
               "Pelmlight holdings: %1: resident %2 kB, threads %3, descriptors %4, objects %5, "
               "timers %6")
        .arg(label)
        .arg(holdings.residentKilobytes)
        .arg(holdings.threads)
        .arg(holdings.descriptors)
        .arg(holdings.objects)
        .arg(holdings.timers);
}

}  // namespace pelm::harness
