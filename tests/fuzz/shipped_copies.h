#pragma once

// One folder for each shipped design, holding links to its pictures and no design.json of its own: a
// design.json written there is read beside the design's real pictures.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

struct ShippedCopies {
    QTemporaryDir root;
    std::vector<QString> paths;

    explicit ShippedCopies(const QString& designsFolder) {
        const QDir shipped(designsFolder);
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
    }

    // A fuzzer's case: its first byte picks the design, the rest becomes its design.json. The folder, or
    // nothing for an empty case.
    QString take(const std::uint8_t* data, std::size_t size) const {
        if (paths.empty()) std::abort();
        if (size == 0) return {};
        const QString& folder = paths[data[0] % paths.size()];
        if (!write(folder,
                   QByteArray(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1))))
            std::abort();
        return folder;
    }

    // Writes the bytes as the design.json of the copy; false when that fails.
    static bool write(const QString& folder, const QByteArray& bytes) {
        QFile file(folder + QStringLiteral("/design.json"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        return file.write(bytes) == bytes.size() && file.flush();
    }
};
