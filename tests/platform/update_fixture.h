#pragma once

// What the updater's tests make for themselves: a key pair, small bundles, archives of any shape and
// signed feeds. The repository holds no key; every test makes its own.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <vector>

#include "platform/updater.h"

struct UpdateKeys {
    QByteArray publicKey;
    QByteArray secretKey;
    static UpdateKeys make();
    QString publicBase64() const { return QString::fromLatin1(publicKey.toBase64()); }
};

// A bundle in `folder`: Info.json with the given build and key, an executable, and a few resources
// (`files` of them, each `fileBytes` long).
void writeBundle(const QString& folder, std::int64_t build, const QString& publicKey, int files = 3,
                 int fileBytes = 100);

// Every file and folder below `folder` with its contents, for comparing bundles.
std::map<QString, QByteArray> snapshot(const QString& folder);

struct ArchiveEntry {
    enum class Kind { file, folder, symlink, hardlink, fifo };
    QString path;
    QByteArray data;  // for a link: its target
    Kind kind = Kind::file;
    int mode = 0644;
};

// The entries of a folder, under the top name `top`.
std::vector<ArchiveEntry> entriesOf(const QString& folder, const QString& top = QStringLiteral("Pelmlight"));
// A gzip-compressed tar of the entries.
QByteArray makeArchive(const std::vector<ArchiveEntry>& entries);

pelm::UpdateItem itemFor(const QByteArray& archive, std::int64_t build, const QUrl& url);

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);
