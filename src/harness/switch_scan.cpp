#include "harness/switch_scan.h"

#include "app/pelm_app.h"
#include "harness/music_log.h"
#include "harness/switch_table.h"
#include "light/pull_controller.h"
#include "platform/arguments.h"

namespace pelm::harness {

void scanSwitches(PelmApp& app, const Arguments& arguments) {
    Scan scan(app, arguments);
    // Before any row acts, so that the music pulls they run are echoed too.
    if (scan.has(u"--log-music") && app.pull()) app.pull()->actions().music().onLogged = musicLineEcho();
    for (const Switch& row : switches()) {
        if (!row.act) continue;
        if (!scan.has(row.name) && (row.also.isEmpty() || !scan.has(row.also))) continue;
        // A row that ends the program at once: what comes after it in the order never acts.
        if (row.act(scan) == Then::stop) return;
    }
}

}  // namespace pelm::harness
