#include "harness/runner_tools.h"

#include <QObject>

#include "platform/main_thread.h"

namespace pelm::harness {

void later(Seconds delay, std::function<void()> work) {
    // Never freed: work may still be due while the program ends.
    static QObject* const owner = new QObject;
    Clock::shared().after(delay, owner, [work = std::move(work)] {
        assertMainThread();
        work();
    });
}

}  // namespace pelm::harness
