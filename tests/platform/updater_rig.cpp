/*
 * Runs the network updater against a loopback server and records what it tells its driver. The rig
 * writes a bundle holding its public key, offer signs a feed with the matching secret key, and
 * start hands bundle and driver to a new updater. Progress comes through the Qt event loop, so a
 * test has to wait with spinUntil or waitForStep for it to go on.
 */
#include "updater_rig.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>

#include "platform/update_feed.h"

void RecordingDriver::updateFound(const pelm::UpdateItem& item,
                                  std::function<void(pelm::UpdateChoice)> reply) {
    steps << QStringLiteral("found %1").arg(item.build);
    // Kept even when the answer is given at once; with installWhenFound off, a test can answer
    // later through it.
    foundReply = reply;
    if (installWhenFound) reply(pelm::UpdateChoice::install);
}

bool spinUntil(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds succeeds without running
    // any events. The short sleep keeps the wait from using a whole core.
    while (!done()) {
        if (timer.elapsed() > milliseconds) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::usleep(500);
    }
    return true;
}

UpdaterRig::UpdaterRig(std::optional<TlsIdentity> tls, QString bundleFolder)
    : server(std::move(tls)), bundleFolder_(std::move(bundleFolder)) {
    // Installed the way `cmake --install` lays it out: the folder's name is not the archive's.
    if (bundleFolder_.isEmpty()) {
        bundleFolder_ = dir.filePath("lib/pelmlight");
        writeBundle(bundleFolder_, kInstalledBuild, keys.publicBase64());
    }
    driver.feed = server.url("/feed.json").toString();
}

QString UpdaterRig::parentFolder() const {
    return QFileInfo(bundleFolder_).absolutePath();
}

QByteArray UpdaterRig::bundleArchive(std::int64_t build, int files, int fileBytes) {
    QTemporaryDir source;
    writeBundle(source.filePath("b"), build, keys.publicBase64(), files, fileBytes);
    return makeArchive(entriesOf(source.filePath("b")));
}

void UpdaterRig::offer(const QByteArray& archive, std::int64_t build, LoopbackServer::Answer archiveAnswer) {
    const QUrl url = server.url(QStringLiteral("/Pelmlight-%1.tar.gz").arg(build));
    server.answer("/feed.json", {pelm::writeUpdateFeed(itemFor(archive, build, url), "site.pelm.Pelmlight",
                                                       keys.secretKey)});
    // The signed length and hash describe `archive`, whatever is served. A test that sets a body
    // of its own therefore delivers bytes the feed does not vouch for.
    if (archiveAnswer.body.isEmpty()) archiveAnswer.body = archive;
    server.answer(url.path(), archiveAnswer);
}

std::optional<QString> UpdaterRig::start(pelm::UpdaterOptions options) {
    // Replaces any relaunch the caller passed: the program and its arguments are noted in
    // `relaunched` and nothing is launched.
    options.relaunch = [this](const QString& executable, const QStringList& arguments) {
        relaunched.emplace(executable, arguments);
    };
    updater_ = std::make_unique<pelm::NetworkUpdater>(bundle(), driver, QStringList{"--welcome"}, options);
    return updater_->start();
}

bool UpdaterRig::waitForStep(const QString& step, int milliseconds) {
    // Matches a whole entry, such as "found 22", and one recorded before the call counts as well.
    return spinUntil([&] { return driver.steps.contains(step); }, milliseconds);
}

QStringList UpdaterRig::leftBeside() const {
    QStringList names =
        QDir(parentFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll(QFileInfo(bundleFolder_).fileName());
    return names;
}
