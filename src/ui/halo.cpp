/*
 * Makes halos and rims by treating a picture's alpha as a plane of floats, blurring it, and
 * tinting the result. blurAlpha discards the colours and leaves black with the new alpha. Both
 * callers then fill with SourceIn, which keeps that alpha as a mask for the wanted colour. The
 * blur works in pixels, so callers convert from points first.
 */
#include "ui/halo.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace pelm {
namespace {

// One pass of a box blur along rows (or columns) of the alpha channel.
void boxPass(std::vector<float>& alpha, int width, int height, int radius, bool rows) {
    if (radius <= 0) return;
    // Results go to a scratch line because the running sum still has to subtract original values
    // after their pixels have been averaged.
    std::vector<float> line(static_cast<std::size_t>(std::max(width, height)));
    const int count = rows ? height : width;
    const int length = rows ? width : height;
    // The divisor stays the full width at the borders, where pixels outside count as transparent,
    // so shapes touching an edge fade there.
    const float span = static_cast<float>(2 * radius + 1);
    for (int i = 0; i < count; ++i) {
        auto at = [&](int j) -> float& {
            return rows ? alpha[static_cast<std::size_t>(i) * width + j]
                        : alpha[static_cast<std::size_t>(j) * width + i];
        };
        float sum = 0;
        for (int j = -radius; j <= radius; ++j) sum += (j >= 0 && j < length) ? at(j) : 0.0f;
        // The window slides by dropping one pixel and adding one, so the cost does not grow with
        // the radius. With radius 1, the row 0 0 255 0 0 becomes 0 85 85 85 0.
        for (int j = 0; j < length; ++j) {
            line[static_cast<std::size_t>(j)] = sum / span;
            const int out = j - radius, in = j + radius + 1;
            if (out >= 0) sum -= at(out);
            if (in < length) sum += at(in);
        }
        for (int j = 0; j < length; ++j) at(j) = line[static_cast<std::size_t>(j)];
    }
}

}  // namespace

void blurAlpha(QImage& image, double radiusPixels) {
    if (image.isNull() || !(radiusPixels > 0)) return;
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width(), height = image.height();
    std::vector<float> alpha(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x)
            alpha[static_cast<std::size_t>(y) * width + x] = static_cast<float>(qAlpha(row[x]));
    }
    // Three box passes of this width come close to a Gaussian of sigma = radius / 2.
    const double sigma = radiusPixels / 2;
    // A radius of 8 gives sigma 4, the root of 65 is about 8.06, and half of it rounds to 4: a box
    // 9 pixels wide. Even a tiny radius gives 1.
    const int box = std::max(1, static_cast<int>(std::lround(std::sqrt(12 * sigma * sigma / 3 + 1) / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(alpha, width, height, box, true);
        boxPass(alpha, width, height, box, false);
    }
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int a = std::clamp(
                static_cast<int>(std::lround(alpha[static_cast<std::size_t>(y) * width + x])), 0, 255);
            row[x] = qRgba(0, 0, 0, a);
        }
    }
}

QImage rimUnderDarkParts(const QImage& picture, QColor colour, double radiusPixels, double darkerThan) {
    // `darkerThan` is the divisor of the weight below, so zero, negative and NaN limits end here.
    if (picture.isNull() || !(darkerThan > 0)) return {};
    // Not premultiplied, so a translucent pixel's lightness is that of its real colour.
    QImage rim = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < rim.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(rim.scanLine(y));
        for (int x = 0; x < rim.width(); ++x) {
            const double lightness = QColor(row[x]).lightnessF();
            // With a limit of 0.35, black weighs 1, a lightness of 0.175 weighs 0.5, and 0.35 or
            // lighter weighs 0.
            const double weight = std::clamp((darkerThan - lightness) / darkerThan, 0.0, 1.0);
            row[x] = qRgba(0, 0, 0, static_cast<int>(std::lround(qAlpha(row[x]) * weight)));
        }
    }
    blurAlpha(rim, radiusPixels);
    // A thin line spreads thin: the blur is raised so that a wire's rim is about as strong as its colour.
    for (int y = 0; y < rim.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(rim.scanLine(y));
        // An alpha of 40 becomes 160, and from 64 up it is capped at 255.
        for (int x = 0; x < rim.width(); ++x) row[x] = qRgba(0, 0, 0, std::min(255, qAlpha(row[x]) * 4));
    }
    QPainter p(&rim);
    // The colour's own opacity multiplies the mask: 0.45 over an alpha of 160 leaves 72.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(rim.rect(), colour);
    p.end();
    rim.setDevicePixelRatio(picture.devicePixelRatio());
    return rim;
}

QImage drawnWithHalo(QSize size, double scale, const std::function<void(QPainter&)>& draw, QColor halo,
                     double blurRadius) {
    // Rounded up so that a fractional size loses no edge: 33 points at 1.5 take 50 pixels. The
    // halo is cut off at this size, so `draw` should leave a margin for it.
    const QSize pixels(static_cast<int>(std::ceil(size.width() * scale)),
                       static_cast<int>(std::ceil(size.height() * scale)));
    QImage shape(pixels, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        // The block ends the painter before the image is copied and read.
        QPainter p(&shape);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(scale, scale);
        draw(p);
    }
    // Shares pixels with `shape` until blurAlpha writes, which detaches the copy and leaves
    // `shape` sharp.
    QImage glow = shape;
    blurAlpha(glow, blurRadius * scale);
    {
        // Tint the blurred alpha with the halo colour.
        QPainter p(&glow);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(glow.rect(), halo);
    }
    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawImage(0, 0, glow);
    p.drawImage(0, 0, shape);
    p.end();
    // Set last, as the layers above are composed pixel for pixel.
    out.setDevicePixelRatio(scale);
    return out;
}

}  // namespace pelm
