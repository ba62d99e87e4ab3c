/*
 * Starts its clock at the first line rather than at creation; the start time sits in shared state,
 * so copies of the returned function count from one zero.
 */
#include "harness/music_log.h"

#include <memory>
#include <optional>

#include "platform/clock.h"
#include "platform/system_log.h"

namespace pelm::harness {

std::function<void(const QString& text)> musicLineEcho() {
    return [start = std::make_shared<std::optional<Seconds>>()](const QString& text) {
        const Seconds now = Clock::shared().uptime();
        if (!*start) *start = now;
        printLine(QStringLiteral("Pelmlight music: t=") + QString::number(now - **start, 'f', 2) +
                  QStringLiteral(" pull: ") + text);
    };
}

}  // namespace pelm::harness
