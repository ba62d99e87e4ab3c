// Loads whatever the fuzzer makes of a design.json beside the pictures of a shipped design: the first
// byte picks the design, the rest is the file. Run by hand: scripts/fuzz design [seconds]
// A case that finds a fault goes into the designs tests.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "designs/design.h"

namespace {

// One folder per shipped design, holding links to its pictures and no design.json of its own.
struct Folders {
    QTemporaryDir root;
    std::vector<QString> paths;
    Folders() {
        const QDir shipped(QStringLiteral(PELM_DESIGNS_DIR));
        for (const QString& id : shipped.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString folder = root.filePath(id);
            QDir().mkpath(folder);
            const QDir design(shipped.filePath(id));
            for (const QString& entry : design.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
                if (entry != QLatin1String("design.json"))
                    QFile::link(design.filePath(entry), folder + QLatin1Char('/') + entry);
            }
            paths.push_back(folder);
        }
        if (paths.empty()) std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Folders folders;
    if (size == 0) return 0;
    const QString& folder = folders.paths[data[0] % folders.paths.size()];
    QFile file(folder + QStringLiteral("/design.json"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(reinterpret_cast<const char*>(data + 1), static_cast<qint64>(size - 1));
    file.close();
    (void)pelm::Design::load(folder);
    return 0;
}
