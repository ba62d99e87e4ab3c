#include "harness/switch_scan.h"

#include "harness/switch_table.h"
#include "platform/arguments.h"

namespace pelm::harness {

void scanSwitches(PelmApp& app, const Arguments& arguments) {
    Scan scan(app, arguments);
    for (const Switch& row : switches()) {
        if (!row.act) continue;
        if (!scan.has(row.name) && (row.also.isEmpty() || !scan.has(row.also))) continue;
        // A row that ends the program at once: what comes after it in the order never acts.
        if (row.act(scan) == Then::stop) return;
    }
}

}  // namespace pelm::harness
