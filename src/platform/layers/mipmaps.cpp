/*
 * Builds and keeps chains of halved pictures, one per QImage cache key. levelFor picks a level
 * from the scale a picture is shown at, level() lengthens the chain only as far as asked, and
 * evictBeyondBudget then drops the chains used longest ago. They share one running count of bytes,
 * which must change whenever a chain grows or goes. A reference from level() points into the
 * cache, so a later level() or clear() may end it.
 */
#include "platform/layers/mipmaps.h"

#include <algorithm>
#include <cmath>

namespace pelm::detail {

MipmapCache& MipmapCache::shared() {
    static auto* cache = new MipmapCache;
    return *cache;
}

QImage halved(const QImage& source) {
    const int w = source.width(), h = source.height();
    // Rounded up, so an odd last row or column is kept: 5 pixels become 3, and the third reads
    // column 4 twice.
    QImage out((w + 1) / 2, (h + 1) / 2, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull()) return source;
    for (int y = 0; y < out.height(); ++y) {
        const auto* row0 = reinterpret_cast<const quint32*>(source.constScanLine(std::min(2 * y, h - 1)));
        const auto* row1 = reinterpret_cast<const quint32*>(source.constScanLine(std::min(2 * y + 1, h - 1)));
        auto* target = reinterpret_cast<quint32*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            const quint32 p[4] = {row0[x0], row0[x1], row1[x0], row1[x1]};
            quint32 result = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                // Starting at 2 rounds the mean to the nearest value: 1, 1, 1, 0 gives 5 >> 2 = 1,
                // where cutting off would give 0.
                quint32 sum = 2;
                for (quint32 v : p) sum += (v >> shift) & 0xff;
                result |= (sum >> 2) << shift;
            }
            target[x] = result;
        }
    }
    return out;
}

int MipmapCache::levelFor(double devicePerPixel, const QImage& picture) {
    // Written as a negation so that NaN also yields level 0.
    if (!(devicePerPixel < 0.5) || picture.isNull()) return 0;
    const int most = static_cast<int>(std::floor(std::log2(std::max(picture.width(), picture.height()))));
    // At 0.2 device pixels per picture pixel, log2(5) is 2.3 and level 2 is chosen, whose pixels
    // show at 0.8. The floor of 1e-6 keeps a zero scale finite.
    const double wanted = std::floor(std::log2(1 / std::max(devicePerPixel, 1e-6)));
    return std::clamp(static_cast<int>(wanted), 0, std::max(0, most));
}

const QImage& MipmapCache::level(const QImage& picture, int level) {
    static const QImage none;
    if (picture.isNull()) return none;
    const std::int64_t key = picture.cacheKey();
    auto found = chains_.find(key);
    if (found == chains_.end()) {
        Chain chain;
        chain.source = picture;
        chain.levels.push_back(picture.format() == QImage::Format_ARGB32_Premultiplied
                                   ? picture
                                   : picture.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        chain.bytes = chain.levels.front().sizeInBytes();
        found = chains_.emplace(key, std::move(chain)).first;
        bytes_ += found->second.bytes;
    }
    Chain& chain = found->second;
    chain.lastUse = ++uses_;
    level = std::max(0, level);
    while (static_cast<int>(chain.levels.size()) <= level) {
        const QImage& last = chain.levels.back();
        // A 1 x 1 picture halves to itself, so a longer chain would hold only copies.
        if (last.width() <= 1 && last.height() <= 1) break;
        QImage next = halved(last);
        chain.bytes += next.sizeInBytes();
        bytes_ += next.sizeInBytes();
        chain.levels.push_back(std::move(next));
    }
    evictBeyondBudget(key);
    return chain.levels[std::min<std::size_t>(level, chain.levels.size() - 1)];
}

void MipmapCache::evictBeyondBudget(std::int64_t keep) {
    // The chain just asked for stays even when it alone exceeds the budget, since level() is about
    // to return a reference into it.
    while (bytes_ > budget_ && chains_.size() > 1) {
        auto oldest = chains_.end();
        for (auto it = chains_.begin(); it != chains_.end(); ++it) {
            if (it->first == keep) continue;
            if (oldest == chains_.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
        }
        if (oldest == chains_.end()) return;
        bytes_ -= oldest->second.bytes;
        chains_.erase(oldest);
    }
}

void MipmapCache::clear() {
    chains_.clear();
    bytes_ = 0;
}

}  // namespace pelm::detail
