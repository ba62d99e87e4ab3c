/*
 * Puts one of each thing a path can name into a temporary folder and checks what readRegularFile
 * answers: the bytes, or a FileReadFailure with its kind. The steps share the file plain, so its
 * permissions are taken away last.
 */
#include "platform/regular_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>

using namespace pelm;

namespace {

QByteArray name(const QString& path) {
    return QFile::encodeName(path);
}

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST(RegularFile, OnlyARegularFileIsReadAndNeverMoreThanItsBound) {
    QTemporaryDir dir;
    using Kind = FileReadFailure::Kind;
    // Gives nullopt for a read that succeeded, so a comparison with nullopt below means the bytes
    // came back.
    const auto kind = [](const QString& path, qint64 largest) {
        auto read = readRegularFile(path, largest);
        const auto* failure = std::get_if<FileReadFailure>(&read);
        return failure ? std::optional<Kind>(failure->kind) : std::nullopt;
    };
    write(dir.filePath("plain"), "12345");
    ASSERT_EQ(::symlink("plain", name(dir.filePath("link")).constData()), 0);
    const auto throughLink = readRegularFile(dir.filePath("link"), 5);
    ASSERT_TRUE(std::holds_alternative<QByteArray>(throughLink));
    EXPECT_EQ(std::get<QByteArray>(throughLink), "12345");
    EXPECT_EQ(kind(dir.filePath("plain"), 5), std::nullopt);
    // The bound is inclusive: five bytes pass with 5, and with 4 the read fails instead of
    // returning the first four.
    EXPECT_EQ(kind(dir.filePath("plain"), 4), Kind::tooLarge);
    EXPECT_EQ(kind(dir.filePath("missing"), 5), Kind::absent);
    EXPECT_EQ(kind(dir.filePath("plain/under"), 5), Kind::absent);
    // A pipe with no writer would hold a read for ever.
    ASSERT_EQ(::mkfifo(name(dir.filePath("pipe")).constData(), 0600), 0);
    EXPECT_EQ(kind(dir.filePath("pipe"), 5), Kind::notRegular);
    EXPECT_EQ(kind(dir.path(), 5), Kind::notRegular);
    // Root may open a file whatever its mode, so the refusal shows only for other users.
    if (geteuid() != 0) {
        ASSERT_EQ(::chmod(name(dir.filePath("plain")).constData(), 0), 0);
        EXPECT_EQ(kind(dir.filePath("plain"), 5), Kind::cannotOpen);
    }
}
