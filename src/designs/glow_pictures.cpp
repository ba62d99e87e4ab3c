/*
 * Paints a design's glow pixel by pixel and keeps it in the glow cache. glowPicture picks the
 * colours of the look, has litColour sample the lit picture, and blends both over an ellipse whose
 * radii come from radiiAt. prewarmGlow takes the same path only to fill the cache.
 * glowLooksSameTurned uses radiiAt as well, so its answer matches the ellipse that is drawn.
 */
#include "designs/glow_pictures.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <future>
#include <vector>

#include "designs/picture_caches.h"
#include "designs/pictures.h"
#include "platform/geometry.h"

namespace pelm::ArtPictures {
namespace {

// Expects t within 0 to 1, as the callers clamp it. Slope and curvature are zero at both ends, so
// a fade starts and stops without a visible line.
double smootherstep(double t) {
    return t * t * t * (t * (6 * t - 15) + 10);
}

// The glow's radii at a size, in pixels: between the glass and the full glow.
std::array<double, 2> radiiAt(const Design::GlowShape& shape, GlowSize size) {
    // With gx 20, rx 60 and a scale of 0.5, the horizontal radius is 40.
    const double s = glowScale(size);
    return {shape.gx + (shape.rx - shape.gx) * s, shape.gy + (shape.ry - shape.gy) * s};
}

// A share turned into a byte, without handing the cast a number outside 0 to 255.
int byteOf(double share, int highest = 255) {
    return static_cast<int>(std::lround(clampNumber(share * 255, 0, highest)));
}

// Coffee wins over dark, so both appearances share one cached coffee glow.
const char* lookName(bool dark, bool coffee) {
    if (coffee) return "hot";
    return dark ? "dark" : "light";
}

}  // namespace

std::optional<std::array<double, 3>> litColour(const Design& design, const Design::GlowShape& shape) {
    if (!design.onImage) return std::nullopt;
    const QImage picture = design.onImage->convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return std::nullopt;
    // Picture pixels per unit of the glow shape. A picture 800 wide with art 200 wide and a fit of
    // 0.5 gives 800 / 800 = 1; a picture half as wide gives 0.5.
    const double c = picture.width() / (2 * design.artSize.width / design.fitScale);
    const double firstY = shape.top + shape.fade;
    double red = 0, green = 0, blue = 0, alpha = 0;
    for (int i = 0; i < picture.height(); ++i) {
        const double y = (i + 0.5) / c;
        if (!(y >= firstY)) continue;
        const double w = (y - shape.centre.y) / shape.ry;
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(i));
        for (int j = 0; j < picture.width(); ++j) {
            const double u = ((j + 0.5) / c - shape.centre.x) / shape.rx;
            // 0.25 is 0.5 squared: the inside of the ellipse with half the radii.
            if (!(u * u + w * w < 0.25) || qAlpha(line[j]) <= 128) continue;
            red += qRed(line[j]);
            green += qGreen(line[j]);
            blue += qBlue(line[j]);
            alpha += qAlpha(line[j]);
        }
    }
    // Without a single counted pixel there is nothing to divide by, and glowPicture falls back on
    // the inner colour.
    if (!(alpha > 0)) return std::nullopt;
    // The channels are premultiplied, so dividing by the summed alpha gives the plain colour,
    // weighted by opacity: reds 200 and 100, both at alpha 200, give 300 / 400 = 0.75.
    return std::array<double, 3>{red / alpha, green / alpha, blue / alpha};
}

std::optional<QImage> glowPicture(const Design& design, GlowSize size, bool dark, bool coffee) {
    QString innerText, outerText;
    double mix = 0;
    if (coffee) {
        if (!design.coffeeLook) return std::nullopt;
        innerText = design.coffeeLook->glowInner;
        outerText = design.coffeeLook->glowOuter;
        mix = 0.1;
    } else {
        // The light appearance uses the ordinary colours when the design has none of its own for
        // it.
        const auto& colours = !dark && design.glowColoursLight ? design.glowColoursLight : design.glowColours;
        if (!colours) return std::nullopt;
        innerText = colours->inner;
        outerText = colours->outer;
        mix = colours->artColour.value_or(0.15);
    }
    if (!design.glowShape) return std::nullopt;
    const auto innerColour = Design::colour(innerText);
    const auto outerColour = Design::colour(outerText);
    if (!innerColour || !outerColour) return std::nullopt;

    // The key holds no colours or radii, so a design whose glow changes under the same id would
    // still get the cached picture.
    const QString key = design.id + QLatin1Char('-') + glowSizeNames.raw(size) + QLatin1Char('-') +
                        QLatin1String(lookName(dark, coffee));
    if (auto cached = glowCache().find(key)) return cached;

    const Design::GlowShape& shape = *design.glowShape;
    const auto [Rx, Ry] = radiiAt(shape, size);
    const double width = std::max(2.0, std::ceil(2 * Rx));
    const double height = std::max(2.0, std::ceil(2 * Ry));
    // A glow too large to make is no glow at all; the size is known before anything is drawn.
    if (!pictures::sizeAllowed(width, height)) return std::nullopt;
    const int W = static_cast<int>(width), H = static_cast<int>(height);

    const std::array<double, 3> inner{innerColour->redF(), innerColour->greenF(), innerColour->blueF()};
    const std::array<double, 3> outer{outerColour->redF(), outerColour->greenF(), outerColour->blueF()};
    const std::array<double, 3> art = litColour(design, shape).value_or(inner);

    const double cx = shape.centre.x, cy = shape.centre.y;
    // The fade covers at least 0.6 of what the full ellipse has beyond the limit: with limitTop
    // 100, cy 150 and ry 120, 70 lie above it and the fade is 42, unless shape.fade is longer. It
    // uses the full radii, so the length is the same at every glow size.
    const double topFade = std::max(shape.fade, 0.6 * (shape.limitTop - (cy - shape.ry)));
    const double bottomFade = shape.bottom ? std::max(shape.fade, 0.6 * (cy + shape.ry - *shape.bottom)) : 0;

    QImage picture(W, H, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return std::nullopt;
    // Taken once, before any thread starts: the non-const bits() may detach the image's data,
    // which must not happen while bands are writing.
    uchar* const bits = picture.bits();
    const qsizetype bytesPerLine = picture.bytesPerLine();
    auto drawRows = [&](int firstRow, int endRow) {
        for (int i = firstRow; i < endRow; ++i) {
            // Spreads the whole ellipse over the rounded-up pixel count: an Ry of 10.2 gives 21
            // rows, each 20.4 / 21 high.
            const double y = cy - Ry + (i + 0.5) * 2 * Ry / H;
            const double w = (y - cy) / Ry;
            auto* line = reinterpret_cast<QRgb*>(bits + i * bytesPerLine);
            for (int j = 0; j < W; ++j) {
                const double x = cx - Rx + (j + 0.5) * 2 * Rx / W;
                const double u = (x - cx) / Rx;
                // The ellipse's relative half height in this column, which shortens the fade
                // toward the sides: at u = 0.6 it is 0.8, so a fade of 42 becomes 33.6.
                const double v = std::sqrt(std::max(0.0, 1 - u * u));
                double fade = 1;
                if (y < shape.limitTop) {
                    const double length = topFade * v;
                    fade = length <= 0.5 ? 0
                                         : 1 - smootherstep(clampNumber((shape.limitTop - y) / length, 0, 1));
                }
                if (shape.bottom && y > *shape.bottom) {
                    const double length = bottomFade * v;
                    fade *=
                        length <= 0.5 ? 0 : 1 - smootherstep(clampNumber((y - *shape.bottom) / length, 0, 1));
                }
                const double d = std::sqrt(u * u + w * w);
                if (!(d < 1) || !(fade > 0)) {
                    line[j] = 0;
                    continue;
                }
                // Shifts alpha by up to half a byte step in a pattern that depends on the pixel's
                // place alone. It breaks up visible rings in the slow falloff, and the bands join
                // without a seam.
                const int k = 151 * i + 73 * j;
                const double dither = ((k % 97) / 97.0 - 0.5) / 255;
                // Alpha falls with the square of the distance from the rim: halfway out, at d =
                // 0.5, it is 0.25 before dither and fade.
                const double a = clampNumber(dither + (1 - d) * (1 - d) * fade, 0, 1);
                const int alphaByte = byteOf(a);
                int bytes[3];
                for (int n = 0; n < 3; ++n) {
                    double colour = inner[n] + (outer[n] - inner[n]) * d;
                    // Moves the colour toward the art's by the share mix: 0.8 toward 0.4 with 0.15
                    // gives 0.74.
                    colour += (art[n] - colour) * mix;
                    // An art colour share outside 0 to 1 pushes the colour out of range: held to the alpha.
                    bytes[n] = byteOf(colour * a, alphaByte);
                }
                line[j] = qRgba(bytes[0], bytes[1], bytes[2], alphaByte);
            }
        }
    };
    // The rows share nothing: a large glow, such as the one the light shows at launch, is drawn in bands
    // side by side.
    const int bands = W * H >= 40000 ? 4 : 1;
    // Bands meet exactly and the last ends at H: 202 rows split at 50, 101 and 151. This thread
    // draws the first band itself.
    std::vector<std::future<void>> drawing;
    for (int band = 1; band < bands; ++band)
        drawing.push_back(std::async(std::launch::async, drawRows, H * band / bands, H * (band + 1) / bands));
    drawRows(0, H / bands);
    // Waits for every band, since they write into this picture through references to locals; only
    // a finished picture may be stored.
    for (auto& band : drawing) band.get();
    glowCache().store(key, picture);
    return picture;
}

double edgeAlpha(const QImage& source, int inset) {
    const QImage picture = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull()) return 1;
    const int W = picture.width(), H = picture.height();
    // Holds the inset to half the shorter side, so a large one reads the middle rather than pixels
    // outside the picture.
    const int n = std::clamp(inset, 0, std::min(W, H) / 2);
    const int rows[] = {n, std::max(n, H - 1 - n)};
    const int columns[] = {n, std::max(n, W - 1 - n)};
    int largest = 0;
    // Both rows, and both columns below, are read over their full length, so pixels outside the
    // ring's corners count too.
    for (const int row : rows) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(std::min(row, H - 1)));
        for (int j = 0; j < W; ++j) largest = std::max(largest, qAlpha(line[j]));
    }
    for (int i = 0; i < H; ++i) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(i));
        for (const int column : columns) largest = std::max(largest, qAlpha(line[std::min(column, W - 1)]));
    }
    return largest / 255.0;
}

bool glowLooksSameTurned(const Design& design, GlowSize size) {
    if (!design.glowShape) return false;
    const Design::GlowShape& shape = *design.glowShape;
    const auto [Rx, Ry] = radiiAt(shape, size);
    // Radii within 2 percent count as round: 100 and 98 do, 100 and 97 don't.
    const bool round = std::abs(Rx - Ry) <= 0.02 * std::max(Rx, Ry);
    // Compares with the radius at this size, so a small glow can be uncut where the large one is
    // cut.
    const bool cutAtTop = shape.limitTop > shape.centre.y - Ry;
    const bool cutAtBottom = shape.bottom && *shape.bottom < shape.centre.y + Ry;
    return round && !cutAtTop && !cutAtBottom;
}

// The pictures returned are dropped; the calls matter for what they store. A glow that can't be
// made is passed over.
void prewarmGlow(const Design& design) {
    for (const GlowSize size : {GlowSize::small, GlowSize::medium, GlowSize::large}) {
        for (const bool dark : {true, false}) glowPicture(design, size, dark, false);
    }
}

}  // namespace pelm::ArtPictures
