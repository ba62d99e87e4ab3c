/*
 * Unpacks a tar archive with libarchive, one entry at a time: the header is read, its path and
 * type are checked, its permissions and name are replaced, and only then does the disk writer get
 * it, followed by its data. Entries and bytes are counted as they arrive, not taken from what the
 * headers announce. The first failure ends the work and its reason is returned as text; nullopt
 * means that everything was written and closed.
 */
#include "platform/update_archive.h"

#include <archive.h>
#include <archive_entry.h>

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <memory>

namespace pelm {
namespace {

// These free the libarchive handles on each of the many early returns; freeing also closes a
// handle that is still open.
struct ReaderDeleter {
    void operator()(archive* a) const { archive_read_free(a); }
};
struct WriterDeleter {
    void operator()(archive* a) const { archive_write_free(a); }
};

QString problem(archive* a, const QString& what) {
    // May be null when libarchive has recorded no text; the plain description then stands alone.
    const char* text = archive_error_string(a);
    return text ? QStringLiteral("%1: %2").arg(what, QString::fromLocal8Bit(text)) : what;
}

// The entry's path inside the archive, checked: relative, without "..", inside the one top folder.
std::optional<QString> safePath(archive_entry* entry) {
    const char* raw = archive_entry_pathname_utf8(entry);
    // The UTF-8 form is null when the name cannot be converted; the stored bytes are then used.
    if (!raw) raw = archive_entry_pathname(entry);
    if (!raw || *raw == '\0' || *raw == '/') return std::nullopt;
    QStringList parts;
    for (const QString& part : QString::fromUtf8(raw).split(QLatin1Char('/'))) {
        // With X as the top folder, "./X//lib/" becomes "X/lib". A ".." refuses the entry even
        // where the path would stay inside.
        if (part.isEmpty() || part == u".") continue;
        if (part == u"..") return std::nullopt;
        parts.push_back(part);
    }
    // The whole first part is compared, so a folder whose name merely begins like the top folder's
    // is refused.
    if (parts.isEmpty() || parts.front() != QLatin1String(kUpdateArchiveTop)) return std::nullopt;
    return parts.join(QLatin1Char('/'));
}

}  // namespace

std::optional<QString> unpackUpdateArchive(const QString& archivePath, const QString& into,
                                           const UnpackLimits& limits,
                                           const std::function<void(double)>& progress) {
    std::unique_ptr<archive, ReaderDeleter> reader(archive_read_new());
    std::unique_ptr<archive, WriterDeleter> writer(archive_write_disk_new());
    if (!reader || !writer) return QStringLiteral("cannot unpack: out of memory");
    // Only filters that need no other program.
    archive_read_support_filter_gzip(reader.get());
    archive_read_support_filter_xz(reader.get());
    archive_read_support_filter_zstd(reader.get());
    archive_read_support_format_tar(reader.get());
    // The entries' own names were checked already; these guard the writing as well. The full names
    // written are absolute, being inside `into`.
    archive_write_disk_set_options(writer.get(), ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                                     ARCHIVE_EXTRACT_SECURE_NODOTDOT |
                                                     ARCHIVE_EXTRACT_NO_OVERWRITE);

    const QByteArray path = QFile::encodeName(archivePath);
    if (archive_read_open_filename(reader.get(), path.constData(), std::size_t{64} * 1024) != ARCHIVE_OK)
        return problem(reader.get(), QStringLiteral("cannot open the archive"));
    // At least 1, so the progress division holds for an empty file or an unknown size.
    const double archiveBytes = std::max<double>(1, static_cast<double>(QFileInfo(archivePath).size()));

    qint64 written = 0;
    int entries = 0;
    for (;;) {
        archive_entry* entry = nullptr;
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF) break;
        // Warnings count as damage too, not only errors.
        if (status != ARCHIVE_OK) return problem(reader.get(), QStringLiteral("the archive is damaged"));
        if (++entries > limits.entries) return QStringLiteral("the archive holds too many entries");

        const auto inside = safePath(entry);
        if (!inside) return QStringLiteral("an entry of the archive lies outside its folder");
        const auto type = archive_entry_filetype(entry);
        // A hard link in a tar file can carry the type of a regular file, so the type alone would
        // not show it.
        if (archive_entry_hardlink(entry) || archive_entry_symlink(entry) ||
            (type != AE_IFREG && type != AE_IFDIR))
            return QStringLiteral("the archive holds a link or a special file: %1").arg(*inside);

        // Plain permissions only: the owner's choice of executable or not, nothing set-user or sticky.
        const bool executable = type == AE_IFDIR || (archive_entry_perm(entry) & 0111) != 0;
        // Any execute bit is enough: 0700 becomes 0755 and 0600 becomes 0644. Folders get 0755,
        // without which they could not be entered.
        archive_entry_set_perm(entry, executable ? 0755 : 0644);
        // The name written comes from the checked path, not from the entry's raw one.
        archive_entry_copy_pathname(entry, QFile::encodeName(into + QLatin1Char('/') + *inside).constData());
        if (archive_write_header(writer.get(), entry) != ARCHIVE_OK)
            return problem(writer.get(), QStringLiteral("cannot unpack %1").arg(*inside));

        if (type == AE_IFREG) {
            for (;;) {
                const void* block = nullptr;
                size_t size = 0;
                la_int64_t offset = 0;
                const int read = archive_read_data_block(reader.get(), &block, &size, &offset);
                if (read == ARCHIVE_EOF) break;
                if (read != ARCHIVE_OK)
                    return problem(reader.get(), QStringLiteral("the archive is damaged"));
                written += static_cast<qint64>(size);
                // Tested before the block is written, so no more than limits.bytes of file data is
                // handed to the writer.
                if (written > limits.bytes)
                    return QStringLiteral("the archive unpacks to more than an update may");
                if (archive_write_data_block(writer.get(), block, size, offset) != ARCHIVE_OK)
                    return problem(writer.get(), QStringLiteral("cannot unpack %1").arg(*inside));
            }
        }
        if (archive_write_finish_entry(writer.get()) != ARCHIVE_OK)
            return problem(writer.get(), QStringLiteral("cannot unpack %1").arg(*inside));
        // Filter -1 counts the bytes read from the archive file itself, before decompression,
        // which is what archiveBytes measures.
        if (progress) progress(static_cast<double>(archive_filter_bytes(reader.get(), -1)) / archiveBytes);
    }
    // libarchive puts off some folder attributes until the close, so success is known only after
    // it.
    if (archive_write_close(writer.get()) != ARCHIVE_OK)
        return problem(writer.get(), QStringLiteral("cannot finish unpacking"));
    return std::nullopt;
}

}  // namespace pelm
