// Starts the settings on whatever the fuzzer makes of the settings file, and reads every setting back,
// applied to each shipped design too. The first byte says whose file it is: ours, or the one an older
// version left under its former name. Run by hand: scripts/fuzz settings_file [seconds]
// A case that finds a fault goes into the store tests.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <variant>

#include "designs/design.h"
#include "platform/user_defaults.h"
#include "platform/value.h"
#include "store/settings.h"

namespace {

const QString ownDomain = QStringLiteral("site.pelm.Pelmlight");

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(bytes);
}

// What the file holds, as text written back and read again, is what was read.
void checkRoundTrip(const QByteArray& bytes) {
    const auto parsed = pelm::parseJsonObject(bytes);
    const auto* dict = std::get_if<pelm::ValueDict>(&parsed);
    if (!dict) return;
    const auto again = pelm::parseJsonObject(pelm::toJson(*dict));
    const auto* reread = std::get_if<pelm::ValueDict>(&again);
    if (!reread || *reread != *dict) std::abort();
}

void readEverything(const pelm::Settings& settings, const pelm::Design::List& designs) {
    (void)settings.actions();
    (void)settings.designID();
    (void)settings.sizePercent();
    (void)settings.cordStyle();
    (void)settings.glowSize();
    (void)settings.hiddenPullCords();
    (void)settings.pullSideLeft();
    (void)settings.slotPlacement();
    (void)settings.fairyLights();
    (void)settings.swing();
    (void)settings.flickerSound();
    (void)settings.menuSize();
    (void)settings.cordOffsetFromRight(120);
    (void)settings.restingOpacity();
    (void)settings.wallpaperPath(true);
    (void)settings.wallpaperPath(false);
    (void)settings.lastRunBuild();
    (void)settings.whatsNewUnseen();
    (void)settings.openItemPath();
    for (const pelm::Design& design : designs.designs) {
        (void)settings.cordLength(design.id);
        (void)settings.topCordLength(design.id);
        (void)settings.configured(design);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const pelm::Design::List designs = pelm::Design::loadAll(QStringLiteral(PELM_DESIGNS_DIR));
    if (size == 0) return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    checkRoundTrip(bytes);

    const QTemporaryDir folder;
    const QString domain = data[0] & 1 ? QString::fromLatin1(pelm::Settings::oldAppID) : ownDomain;
    writeFile(folder.filePath(domain + QStringLiteral(".json")), bytes);
    pelm::UserDefaults defaults(folder.path(), ownDomain);
    const pelm::Settings settings(defaults);
    readEverything(settings, designs);
    defaults.synchronize();
    return 0;
}
