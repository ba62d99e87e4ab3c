// scripts/release signs what the updater believes, and nothing with a key inside the repository.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/update_archive.h"
#include "platform/update_feed.h"
#include "update_fixture.h"

using namespace pelm;

namespace {

// Gives the script's exit code, or -1 when it did not start or did not end within a minute; errors
// is then left untouched. On any other end it holds what the script wrote to standard error,
// refusals included.
int release(const QStringList& arguments, QString* errors = nullptr) {
    QProcess script;
    script.start(PELM_SOURCE_DIR "/scripts/release", arguments);
    if (!script.waitForFinished(60000)) return -1;
    if (errors) *errors = QString::fromUtf8(script.readAllStandardError());
    return script.exitCode();
}

}  // namespace

TEST(ReleaseScript, PacksAndSignsABundleThatTheUpdaterAccepts) {
    QTemporaryDir dir;
    ASSERT_EQ(release({"keys", dir.filePath("keys")}), 0);
    // The key goes as text both into the bundle and to the feed reader, so the white space around
    // it in the file is cut off first.
    const QString publicKey = QString::fromLatin1(readFile(dir.filePath("keys/update-key.pub"))).trimmed();
    // Asserted, not just expected, because the key is dereferenced further down.
    ASSERT_TRUE(readUpdatePublicKey(publicKey));
    // A second key would orphan every installed copy.
    EXPECT_NE(release({"keys", dir.filePath("keys")}), 0);

    // The bundle must carry the same public key that lies in the keys folder, or pack refuses it,
    // as the next test shows.
    writeBundle(dir.filePath("build/Pelmlight"), 22, publicKey);
    QString errors;
    ASSERT_EQ(release({"pack", dir.filePath("keys"), "https://pelmlight.example/updates/",
                       dir.filePath("out"), dir.filePath("build/Pelmlight")},
                      &errors),
              0)
        << errors.toStdString();

    // The result holds either the item or the reason for refusal as text, which is what a failed
    // assertion prints.
    auto result = readUpdateFeed(readFile(dir.filePath("out/feed.json")), *readUpdatePublicKey(publicKey),
                                 "site.pelm.Pelmlight", qint64(512) << 20);
    ASSERT_TRUE(std::holds_alternative<UpdateItem>(result)) << std::get<QString>(result).toStdString();
    const auto& item = std::get<UpdateItem>(result);
    EXPECT_EQ(item.build, 22);
    EXPECT_EQ(item.displayVersion, "1.22");
    // The address is the base handed to pack followed by the archive's name, which ends in the
    // build number 22.
    EXPECT_EQ(item.archive, QUrl("https://pelmlight.example/updates/Pelmlight-22.tar.gz"));
    const QByteArray archive = readFile(dir.filePath("out/Pelmlight-22.tar.gz"));
    // Size and digest are taken afresh from the archive on disk, so the feed must describe exactly
    // the file that lies beside it.
    EXPECT_EQ(item.length, archive.size());
    EXPECT_EQ(item.sha256, QCryptographicHash::hash(archive, QCryptographicHash::Sha256));

    QDir().mkpath(dir.filePath("unpacked"));
    // A returned value is a problem, so false means the archive unpacked.
    ASSERT_FALSE(unpackUpdateArchive(dir.filePath("out/Pelmlight-22.tar.gz"), dir.filePath("unpacked"), {}));
    EXPECT_EQ(snapshot(dir.filePath("unpacked/Pelmlight")), snapshot(dir.filePath("build/Pelmlight")));
}

TEST(ReleaseScript, RefusesKeysInTheRepositoryAndBundlesThatCarryAnotherKey) {
    QTemporaryDir dir;
    EXPECT_NE(release({"keys", PELM_SOURCE_DIR "/build/keys-here"}), 0);
    EXPECT_FALSE(QFile::exists(PELM_SOURCE_DIR "/build/keys-here"));

    ASSERT_EQ(release({"keys", dir.filePath("keys")}), 0);
    // A freshly made key pair stands in the bundle, so its public key differs from the one the
    // script has just written.
    writeBundle(dir.filePath("build/Pelmlight"), 22, UpdateKeys::make().publicBase64());
    QString errors;
    EXPECT_NE(release({"pack", dir.filePath("keys"), "https://pelmlight.example/", dir.filePath("out"),
                       dir.filePath("build/Pelmlight")},
                      &errors),
              0);
    EXPECT_TRUE(errors.contains("does not carry this public key")) << errors.toStdString();
    // The refusal must leave no feed behind, since one could be published by mistake.
    EXPECT_FALSE(QFile::exists(dir.filePath("out/feed.json")));
}
