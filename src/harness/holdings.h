#pragma once

// What the running program holds, so that long use can be shown to leave it flat: resident memory,
// threads, open descriptors, live Qt objects and the timers those objects hold on the main thread.

#include <QString>

namespace pelm::harness {

struct Holdings {
    long residentKilobytes = 0;
    int threads = 0;
    int descriptors = 0;
    // Only the objects made since counting began, and their timers.
    int objects = 0;
    int timers = 0;
};

// Starts keeping the set of live Qt objects, as they are made and destroyed, when the arguments ask for
// a long-use measurement. Before the application object is made, so that the launch's objects count too.
void countObjectsIfAsked(int argc, char** argv);

// On the main thread.
Holdings currentHoldings();
QString holdingsLine(const QString& label, const Holdings& holdings);

}  // namespace pelm::harness
