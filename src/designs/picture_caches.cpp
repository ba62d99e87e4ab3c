/*
 * Three process-wide dictionaries of pictures, each guarded by its own mutex, plus the number
 * format used in their keys. Lookups hand back a copy of the QImage, which shares its pixels until
 * one side changes them, so a caller can go on using it after the lock is released or the entry
 * dropped.
 */
#include "designs/picture_caches.h"

#include <charconv>
#include <cmath>

namespace pelm::ArtPictures {

std::optional<QImage> PictureCache::find(const QString& key) const {
    const std::lock_guard guard(lock_);
    const auto found = pictures_.constFind(key);
    if (found == pictures_.constEnd()) return std::nullopt;
    return *found;
}

void PictureCache::store(const QString& key, const QImage& picture) {
    const std::lock_guard guard(lock_);
    pictures_.insert(key, picture);
}

void PictureCache::removeOthers(const QString& prefix, const QString& keep) {
    const std::lock_guard guard(lock_);
    for (auto entry = pictures_.begin(); entry != pictures_.end();) {
        if (entry.key().startsWith(prefix) && entry.key() != keep) {
            // erase returns the entry after the removed one, so only the other branch steps
            // forward.
            entry = pictures_.erase(entry);
        } else {
            ++entry;
        }
    }
}

QStringList PictureCache::keys() const {
    const std::lock_guard guard(lock_);
    return pictures_.keys();
}

PictureCache& glowCache() {
    static auto* cache = new PictureCache;
    return *cache;
}

PictureCache& pictureCache() {
    static auto* cache = new PictureCache;
    return *cache;
}

PictureCache& maskCache() {
    static auto* cache = new PictureCache;
    return *cache;
}

QString scaleText(double scale) {
    // Infinity and NaN leave here, or ".0" would be added to their names.
    if (!std::isfinite(scale)) return QString::number(scale);
    // Fixed notation can need about 330 characters for the tiniest doubles.
    char text[400];
    const auto written = std::to_chars(text, text + sizeof text, scale, std::chars_format::fixed);
    QString result = QString::fromLatin1(text, static_cast<int>(written.ptr - text));
    if (!result.contains(QLatin1Char('.'))) result += QStringLiteral(".0");
    return result;
}

}  // namespace pelm::ArtPictures
