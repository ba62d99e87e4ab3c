/*
 * Puts delayed work on the shared clock, passes the program's end to the application object and
 * turns values into the words and numbers that runners print.
 */
#include "harness/runner_tools.h"

#include <numbers>

#include "platform/application.h"
#include "platform/main_thread.h"

namespace pelm::harness {

void later(Seconds delay, std::function<void()> work) {
    Clock::shared().after(delay, nullptr, [work = std::move(work)] {
        assertMainThread();
        work();
    });
}

void quit(int status) {
    // Without an application instance the call does nothing.
    if (auto* application = Application::instance()) application->quit(status);
}

void quitAfter(Seconds delay) {
    later(delay, [] { quit(); });
}

const char* trueFalse(bool value) {
    return value ? "true" : "false";
}

const char* yesNo(bool value) {
    return value ? "yes" : "no";
}

double degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

// Only the first letter changes; an empty name comes back as it is.
QString capitalised(const QString& name) {
    if (name.isEmpty()) return name;
    return name.left(1).toUpper() + name.mid(1);
}

}  // namespace pelm::harness
