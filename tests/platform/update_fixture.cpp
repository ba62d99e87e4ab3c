/*
 * Builds real input for the updater's tests with libsodium, libarchive and plain files. A bundle
 * is written to disk, entriesOf turns it into a list of entries by way of snapshot, makeArchive
 * packs the list in memory, and itemFor measures and hashes the packed bytes for a feed. The list
 * can be altered before packing, which is how archives of odd shapes come about.
 */
#include "update_fixture.h"

#include <archive.h>
#include <archive_entry.h>
#include <sodium.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

// sodium_init gives 0 the first time and 1 when it has run before, so only a negative result is a
// failure, and the keys are then empty. libsodium fills the buffers it is handed, so both arrays
// need their full size beforehand.
UpdateKeys UpdateKeys::make() {
    if (sodium_init() < 0) return {};
    UpdateKeys keys{QByteArray(crypto_sign_PUBLICKEYBYTES, '\0'),
                    QByteArray(crypto_sign_SECRETKEYBYTES, '\0')};
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(keys.publicKey.data()),
                        reinterpret_cast<unsigned char*>(keys.secretKey.data()));
    return keys;
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

void writeBundle(const QString& folder, std::int64_t build, const QString& publicKey, int files,
                 int fileBytes) {
    QDir().mkpath(folder + "/resources");
    // The first arg() fills both places marked %1 and the second fills %2: build 22 gives the
    // versions "1.22" and "22".
    writeFile(folder + "/resources/Info.json",
              QStringLiteral(
                  R"({"CFBundleIdentifier": "site.pelm.Pelmlight", "CFBundleShortVersionString": "1.%1",)"
                  R"( "CFBundleVersion": "%1", "UpdateFeed": "", "UpdatePublicKey": "%2"})")
                  .arg(build)
                  .arg(publicKey)
                  .toUtf8());
    writeFile(folder + "/pelmlight", "#!/bin/sh\necho build " + QByteArray::number(build) + "\n");
    // Mode 0755. entriesOf reads the executable bit back from the disk, so without this the
    // program would be packed as 0644.
    QFile::setPermissions(folder + "/pelmlight", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                     QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                                     QFile::ExeOther);
    // The filler letter moves with build and index: for build 22, file 0 holds 'w' and file 4
    // holds 'a', as 26 % 26 is 0. Builds 21 and 22 thus differ in each of these files.
    for (int i = 0; i < files; ++i)
        writeFile(folder + QStringLiteral("/resources/Designs/%1/art.png").arg(i),
                  QByteArray(fileBytes, char('a' + (build + i) % 26)));
}

// Keys are relative paths, so bundles in different places compare equal. The folder marker makes
// empty folders count; permissions are not recorded.
std::map<QString, QByteArray> snapshot(const QString& folder) {
    std::map<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        files[relative] = QFileInfo(path).isDir() ? QByteArray("<folder>") : readFile(path);
    }
    return files;
}

std::vector<ArchiveEntry> entriesOf(const QString& folder, const QString& top) {
    std::vector<ArchiveEntry> entries{{top, {}, ArchiveEntry::Kind::folder, 0755}};
    // The map is sorted, so a folder precedes what it holds: `resources` comes before
    // `resources/Info.json`.
    for (const auto& [relative, bytes] : snapshot(folder)) {
        const QFileInfo info(folder + "/" + relative);
        if (info.isDir())
            entries.push_back({top + "/" + relative, {}, ArchiveEntry::Kind::folder, 0755});
        else
            entries.push_back(
                {top + "/" + relative, bytes, ArchiveEntry::Kind::file, info.isExecutable() ? 0755 : 0644});
    }
    return entries;
}

QByteArray makeArchive(const std::vector<ArchiveEntry>& entries) {
    archive* writer = archive_write_new();
    archive_write_add_filter_gzip(writer);
    archive_write_set_format_pax_restricted(writer);
    // libarchive writes into this fixed block of 64 MiB, so the compressed archive has to fit, and
    // the array must keep its storage until writing is over.
    QByteArray buffer(64 << 20, '\0');
    size_t used = 0;
    archive_write_open_memory(writer, buffer.data(), static_cast<size_t>(buffer.size()), &used);
    for (const ArchiveEntry& e : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, e.path.toUtf8().constData());
        archive_entry_set_perm(entry, static_cast<mode_t>(e.mode));
        switch (e.kind) {
            case ArchiveEntry::Kind::file:
                archive_entry_set_filetype(entry, AE_IFREG);
                // A tar header states the length of the data after it, so the size must be known
                // before the header is written.
                archive_entry_set_size(entry, e.data.size());
                break;
            case ArchiveEntry::Kind::folder:
                archive_entry_set_filetype(entry, AE_IFDIR);
                break;
            case ArchiveEntry::Kind::symlink:
                archive_entry_set_filetype(entry, AE_IFLNK);
                archive_entry_set_symlink(entry, e.data.constData());
                break;
            case ArchiveEntry::Kind::hardlink:
                archive_entry_set_filetype(entry, AE_IFREG);
                archive_entry_set_hardlink(entry, e.data.constData());
                break;
            case ArchiveEntry::Kind::fifo:
                archive_entry_set_filetype(entry, AE_IFIFO);
                break;
        }
        archive_write_header(writer, entry);
        if (e.kind == ArchiveEntry::Kind::file) archive_write_data(writer, e.data.constData(), e.data.size());
        archive_entry_free(entry);
    }
    // Closing flushes the compressor and writes the end of the tar, which still moves `used`; the
    // buffer can be cut to length only afterwards.
    archive_write_close(writer);
    archive_write_free(writer);
    buffer.resize(static_cast<qsizetype>(used));
    return buffer;
}

pelm::UpdateItem itemFor(const QByteArray& archive, std::int64_t build, const QUrl& url) {
    QByteArray hash(crypto_hash_sha256_BYTES, '\0');
    crypto_hash_sha256(reinterpret_cast<unsigned char*>(hash.data()),
                       reinterpret_cast<const unsigned char*>(archive.constData()),
                       static_cast<unsigned long long>(archive.size()));
    return {build, QStringLiteral("1.%1").arg(build), url, archive.size(), hash};
}
