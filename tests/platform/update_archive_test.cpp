// An update's archive unpacks into its folder and nowhere else; links and special files never land.

#include "platform/update_archive.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "update_fixture.h"

using namespace pelm;
using Kind = ArchiveEntry::Kind;

namespace {

// A fresh folder for each attempt. The target lies two levels down, so an entry that climbs a step
// or two out of it still lands inside dir, where the test can find it and the cleanup removes it.
struct Unpacking {
    QTemporaryDir dir;
    QString into() const { return dir.filePath("staging/inside"); }

    // Gives nothing on success and the problem as text on failure, so a true result means the
    // archive was refused.
    std::optional<QString> unpack(const QByteArray& archive, UnpackLimits limits = {}) {
        QDir().mkpath(into());
        writeFile(dir.filePath("staging/archive"), archive);
        return unpackUpdateArchive(dir.filePath("staging/archive"), into(), limits);
    }
};

}  // namespace

TEST(UpdateArchive, ABundleUnpacksWholeWithItsExecutableBit) {
    QTemporaryDir source;
    writeBundle(source.filePath("b"), 22, "key", 5);
    Unpacking u;
    double lastProgress = 0;
    QDir().mkpath(u.into());
    writeFile(u.dir.filePath("staging/archive"), makeArchive(entriesOf(source.filePath("b"))));
    auto problem = unpackUpdateArchive(u.dir.filePath("staging/archive"), u.into(), {},
                                       [&](double p) { lastProgress = p; });
    ASSERT_FALSE(problem) << problem->toStdString();
    // The source folder is called b, yet its content is expected under Pelmlight, the top folder
    // the unpacker accepts.
    EXPECT_EQ(snapshot(u.into() + "/Pelmlight"), snapshot(source.filePath("b")));
    EXPECT_TRUE(QFileInfo(u.into() + "/Pelmlight/pelmlight").isExecutable());
    // A plain resource must not become executable, which shows that the bit comes from each entry
    // and is not set on everything.
    EXPECT_FALSE(QFileInfo(u.into() + "/Pelmlight/resources/Info.json").isExecutable());
    // The last report must be the full 1.0, or a progress bar would stop short of its end.
    EXPECT_DOUBLE_EQ(lastProgress, 1.0);
}

TEST(UpdateArchive, EntriesThatWouldLeaveTheFolderOrAreNotPlainAreRefused) {
    // Each entry is a name, then its content or the target of its link, then a kind where it is no
    // plain file. In the link out, the second entry would be written through the first into /etc.
    // The link in points at a neighbour and is refused all the same: no link is accepted, wherever
    // it leads.
    const std::pair<const char*, std::vector<ArchiveEntry>> cases[] = {
        {"a climb out", {{"Pelmlight/../../escaped", "x"}}},
        {"a climb out through the top", {{"../escaped", "x"}}},
        {"a climb inside a name", {{"Pelmlight/resources/../../../escaped", "x"}}},
        {"an absolute name", {{"/tmp/escaped-by-update-test", "x"}}},
        {"another top folder", {{"Other/pelmlight", "x"}}},
        {"a file beside the top folder", {{"escaped", "x"}}},
        {"a link out", {{"Pelmlight/resources", "/etc", Kind::symlink}, {"Pelmlight/resources/passwd", "x"}}},
        {"a link in", {{"Pelmlight/a", "x"}, {"Pelmlight/b", "a", Kind::symlink}}},
        {"a hard link", {{"Pelmlight/a", "x"}, {"Pelmlight/b", "Pelmlight/a", Kind::hardlink}}},
        {"a hard link out", {{"Pelmlight/b", "/etc/passwd", Kind::hardlink}}},
        {"a pipe", {{"Pelmlight/pipe", "", Kind::fifo}}},
        {"the same file twice", {{"Pelmlight/a", "x"}, {"Pelmlight/a", "y"}}},
    };
    for (const auto& [name, entries] : cases) {
        Unpacking u;
        EXPECT_TRUE(u.unpack(makeArchive(entries))) << name;
        // Nothing landed beside the folder it was unpacked into.
        EXPECT_EQ(
            QDir(u.dir.filePath("staging")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({"archive", "inside"}))
            << name;
        // The same look one level higher, for an entry that climbs two steps.
        EXPECT_EQ(QDir(u.dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList({"staging"}))
            << name;
        // This asks about the path itself and not what it points to, so a link with a missing
        // target would be found too.
        EXPECT_FALSE(QFileInfo(u.into() + "/Pelmlight/b").isSymLink()) << name;
    }
    // An absolute name would land outside the temporary folders, so it is looked for on its own.
    EXPECT_FALSE(QFile::exists("/tmp/escaped-by-update-test"));
}

TEST(UpdateArchive, DamagedOrOversizedArchivesAreRefused) {
    // The two files hold 50001 bytes together: too many for the limit of 40000, but well within 1
    // << 20, where the limit of one entry must do the refusing.
    const QByteArray good = makeArchive({{"Pelmlight/a", QByteArray(50000, 'a')}, {"Pelmlight/b", "b"}});
    const std::tuple<const char*, QByteArray, UnpackLimits> cases[] = {
        {"a cut archive", good.left(good.size() / 2), {}},
        {"no archive", "plain text, not a tar", {}},
        {"more bytes than allowed", good, {.bytes = 40000, .entries = 10}},
        {"more entries than allowed", good, {.bytes = 1 << 20, .entries = 1}},
    };
    for (const auto& [name, archive, limits] : cases) {
        Unpacking u;
        EXPECT_TRUE(u.unpack(archive, limits)) << name;
    }
    // The same archive unpacks whole under the default limits, so the refusals above come from the
    // damage or the tighter limits.
    Unpacking u;
    EXPECT_FALSE(u.unpack(good));
}
