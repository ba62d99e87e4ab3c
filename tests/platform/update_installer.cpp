// A helper the kill test starts and kills: it installs a newer build of a bundle from its own loopback
// server, or, told "clean", only starts an updater there, which removes what a killed one left.
//   update_installer FOLDER [clean]
// FOLDER gets lib/pelmlight (the installed bundle) and expected/ (the bundle the update brings).

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "updater_rig.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString root = QString::fromLocal8Bit(argv[1]);
    const bool clean = argc > 2;
    const QString installed = root + "/lib/pelmlight";
    UpdaterRig rig(std::nullopt, installed);
    if (clean) {
        // Whichever build is installed has a key and a build number, all that starting needs.
        if (rig.start()) return 1;
        spinUntil([] { return false; }, 300);
        std::puts("clean");
        return 0;
    }
    writeBundle(installed, UpdaterRig::kInstalledBuild, rig.keys.publicBase64(), 300, 2000);
    writeBundle(root + "/expected", 22, rig.keys.publicBase64(), 300, 2000);
    rig.offer(makeArchive(entriesOf(root + "/expected")), 22);
    std::puts("ready");
    std::fflush(stdout);
    if (rig.start()) return 1;
    rig.updater().checkForUpdates();
    if (!rig.waitForStep("installed")) return 1;
    std::puts("installed");
    return 0;
}
