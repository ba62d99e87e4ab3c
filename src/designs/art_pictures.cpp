/*
 * Makes altered copies of a design's pictures, working on premultiplied ARGB pixels, and keeps
 * them in the shared picture cache. The drawing functions, such as blackenCord and resample, know
 * nothing of the cache; a keyed wrapper looks there first, draws on a miss and stores the result.
 * A shown picture is blackened first and resampled second. Both picture() and prewarm() go through
 * shownPicture, so what one stores under a key the other can find.
 */
#include "designs/art_pictures.h"

#include <cmath>

#include "designs/picture_caches.h"
#include "designs/pictures.h"
#include "platform/geometry.h"

namespace pelm::ArtPictures {
namespace {

int byteOf(double value) {
    return static_cast<int>(std::lround(clampNumber(value, 0, 255)));
}

// The pixel index of the first and of the last column whose centre lies in [from, to], clamped to the
// picture.
std::pair<int, int> columnsWithin(double from, double to, int width) {
    // A column's centre is its index plus 0.5, so from 10 to 20 gives columns 10 to 19. A range
    // wholly left of the picture gives 0 and -1, which the caller's loop runs through zero times.
    const double first = clampNumber(std::ceil(from - 0.5), 0, width);
    const double last = clampNumber(std::floor(to - 0.5), -1, width - 1);
    return {static_cast<int>(first), static_cast<int>(last)};
}

QString styleName(bool black) {
    return black ? QStringLiteral("black") : QStringLiteral("classic");
}

// What picture() gives for a design of that id, socket region, cord style and art scale.
QImage shownPicture(const QImage& image, const QString& name, const Design& design, bool black,
                    double scale) {
    QImage shown = image;
    const QString key = design.id + QLatin1Char('-') + name;
    // Blackening has to precede resampling because the socket region is measured in pixels of the
    // full-size picture.
    if (black && design.socketRegion) shown = blackCordPicture(image, key, design.socketRegion);
    // The style belongs in the key: resampledPicture forgets other entries under the same prefix,
    // so without it the classic and black copies would share one entry.
    if (scale < 1) return resampledPicture(shown, key + QLatin1Char('-') + styleName(black), scale);
    return shown;
}

}  // namespace

std::optional<QImage> blackenCord(const QImage& image, const std::optional<Design::PixelRect>& region) {
    QImage picture = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return std::nullopt;
    const int W = picture.width(), H = picture.height();
    auto [firstColumn, lastColumn] =
        region ? columnsWithin(region->x, region->x + region->width, W) : std::pair{0, W - 1};
    for (int i = 0; i < H; ++i) {
        const double m = i + 0.5;
        double strength = 1;
        if (region) {
            if (m < region->y) continue;
            const double below = m - (region->y + region->height);
            if (below >= 2) continue;
            // The effect fades out over four rows across the region's lower edge: full at 2 pixels
            // above, 0.5 on the edge, gone at 2 below. A row centred 0.5 below the edge gets
            // 0.375. The upper edge is a hard cut.
            if (below > -2) strength = 0.5 - 0.25 * below;
            if (strength <= 0) continue;
        }
        // The non-const scanLine detaches shared pixel data, so the caller's image stays unchanged
        // even when it already had this format.
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(i));
        for (int j = firstColumn; j <= lastColumn; ++j) {
            const int a = qAlpha(line[j]);
            // Clear pixels have nothing to recolour, and dividing by their alpha would be a
            // division by zero.
            if (a == 0) continue;
            const double r = double(qRed(line[j])) / a, g = double(qGreen(line[j])) / a,
                         b = double(qBlue(line[j])) / a;
            const double luma = std::max(0.0, 0.3 * r + 0.59 * g + 0.11 * b);
            // Compresses brightness into a dark range while keeping some shading: luma 0 gives
            // 0.035 and luma 1 gives 0.365, or bytes 9 and 93 in an opaque pixel.
            const double grey = std::pow(std::min(luma, 1.0), 1.6) * 0.33 + 0.035;
            // Mixes in unpremultiplied colour, then multiplies by alpha again as the format
            // requires.
            auto blended = [&](double c) { return byteOf(((grey - c) * strength + c) * a); };
            line[j] = qRgba(blended(r), blended(g), blended(b), a);
        }
    }
    return picture;
}

QImage blackCordPicture(const QImage& image, const QString& key,
                        const std::optional<Design::PixelRect>& region) {
    const QString fullKey = QStringLiteral("black-") + key;
    // The region is not part of the key, so one key must always stand for the same picture and
    // region.
    if (auto cached = pictureCache().find(fullKey)) return *cached;
    const auto drawn = blackenCord(image, region);
    // A failure is not cached, so the next request tries again.
    if (!drawn) return image;
    pictureCache().store(fullKey, *drawn);
    return *drawn;
}

std::optional<QImage> resample(const QImage& image, double scale) {
    if (image.isNull()) return std::nullopt;
    // At least one pixel each way, so a tiny scale cannot ask for an empty picture.
    const double width = std::max(1.0, std::round(image.width() * scale));
    const double height = std::max(1.0, std::round(image.height() * scale));
    if (!pictures::sizeAllowed(width, height)) return std::nullopt;
    QImage copy = image
                      .scaled(static_cast<int>(width), static_cast<int>(height), Qt::IgnoreAspectRatio,
                              Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (copy.isNull()) return std::nullopt;
    return copy;
}

QImage resampledPicture(const QImage& image, const QString& key, double scale) {
    const QString prefix = QStringLiteral("resampled-") + key + QLatin1Char('-');
    const QString fullKey = prefix + scaleText(scale);
    // Runs before the lookup, so older scales are dropped on a hit too.
    pictureCache().removeOthers(prefix, fullKey);
    if (auto cached = pictureCache().find(fullKey)) return *cached;
    const auto copy = resample(image, scale);
    if (!copy) return image;
    pictureCache().store(fullKey, *copy);
    return *copy;
}

QImage tintHot(const QImage& image, const std::array<double, 3>& colour) {
    QImage picture = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return image;
    for (int i = 0; i < picture.height(); ++i) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(i));
        for (int j = 0; j < picture.width(); ++j) {
            const int alphaByte = qAlpha(line[j]);
            if (alphaByte == 0) continue;
            const double r = double(qRed(line[j])) / alphaByte, g = double(qGreen(line[j])) / alphaByte,
                         b = double(qBlue(line[j])) / alphaByte;
            const double luma = 0.299 * r + 0.587 * g + 0.114 * b;
            const double l = clampNumber((luma - 0.55) / 0.3, 0, 1);
            // Smoothstep between luma 0.55 and 0.85, with opacity capped at 0.7. For an opaque
            // pixel of luma 0.7, l is 0.5, the curve gives 0.5 and a is 0.35, stored as alpha 89.
            // Darker pixels than 0.55 become fully clear.
            const double a = alphaByte / 255.0 * l * l * (3 - 2 * l) * 0.7;
            line[j] = qRgba(byteOf(colour[0] * a * 255), byteOf(colour[1] * a * 255),
                            byteOf(colour[2] * a * 255), byteOf(a * 255));
        }
    }
    return picture;
}

std::optional<QImage> hotPicture(const QImage& onImage, const QString& colourText, const Design& design) {
    const auto colour = Design::colour(colourText);
    if (!colour) return std::nullopt;
    // The text is used as written, so two spellings of one colour get separate entries.
    const QString key = QStringLiteral("hot-") + design.id + QLatin1Char('-') + colourText;
    if (auto cached = pictureCache().find(key)) return cached;
    const QImage tinted = tintHot(onImage, {colour->redF(), colour->greenF(), colour->blueF()});
    pictureCache().store(key, tinted);
    return tinted;
}

QImage picture(const QImage& image, const QString& name, const Design& design) {
    return shownPicture(image, name, design, design.cordStyle == CordStyle::black, design.artScale);
}

void prewarm(const Design& design, double sizePercent) {
    // This is at most 0.99, so shownPicture resamples every picture here. The returned images are
    // dropped; filling the cache is the purpose.
    const double scale = design.shownScale(sizePercent).scale;
    std::vector<bool> styles{false};
    if (design.socketRegion) styles.push_back(true);
    for (const bool black : styles) {
        if (design.offImage) shownPicture(*design.offImage, QStringLiteral("off"), design, black, scale);
        if (design.onImage) shownPicture(*design.onImage, QStringLiteral("on"), design, black, scale);
    }
}

}  // namespace pelm::ArtPictures
