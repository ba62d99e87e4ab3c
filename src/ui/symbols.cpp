#include "ui/symbols.h"

#include <QFile>
#include <QHash>
#include <QPaintEngine>
#include <QPainter>
#include <QSvgRenderer>
#include <array>
#include <cmath>
#include <memory>

#include "platform/bundle.h"
#include "platform/system_log.h"

namespace pelm {
namespace {

constexpr std::array<const char*, symbolCount> fileNames{
    "circle-half-fill.svg",
    "play-pause.svg",
    "play-pause-fill.svg",
    "globe.svg",
    "arrow-square-out.svg",
    "arrow-down-right.svg",
    "arrow-down-left.svg",
    "sun.svg",
    "prohibit.svg",
    "arrow-circle-up.svg",
    "sparkle.svg",
    "sparkle-fill.svg",
    "speaker-slash.svg",
    "speaker-high-fill.svg",
    "check-circle-fill.svg",
    "x-circle-fill.svg",
    "arrow-fat-left-fill.svg",
    "triangle-fill.svg",
    "hand-tap-fill.svg",
    "lightbulb-fill.svg",
    "paint-brush-fill.svg",
    "question-mark-bold.svg",
    "power-bold.svg",
    "arrow-line-down-bold.svg",
    "arrow-clockwise-bold.svg",
    "check-bold.svg",
    "arrow-right-bold.svg",
    "arrow-left-bold.svg",
    "arrow-up-bold.svg",
    "arrow-up-left-bold.svg",
    "x-bold.svg",
};

// The set draws on a 256-unit square with a margin of about a tenth; a glyph of s points is about as
// tall as the drawing's 208 units at 1.2 s.
constexpr double sideForSize = 1.2;
// The filled circles of the set have a radius of 104 units; what they cut out lies within 96.
constexpr double cutOutRadius = 96.0 / 256;

// The set fills the right half of its half circle; the program's Dark & Light sign has the left one.
bool mirrored(Symbol symbol) {
    return symbol == Symbol::halfCircle;
}

QString& folder() {
    static QString path = Bundle::main().resourcePath(QStringLiteral("Symbols"));
    return path;
}

struct Renderers {
    std::array<std::unique_ptr<QSvgRenderer>, symbolCount> loaded;
    std::array<bool, symbolCount> tried{};
};

Renderers& renderers() {
    static Renderers r;
    return r;
}

QSvgRenderer* renderer(Symbol symbol) {
    auto& r = renderers();
    const auto i = std::size_t(symbol);
    if (!r.tried[i]) {
        r.tried[i] = true;
        const QString path = folder() + QLatin1Char('/') + symbolFileName(symbol);
        auto svg = std::make_unique<QSvgRenderer>(path);
        if (svg->isValid()) {
            r.loaded[i] = std::move(svg);
        } else {
            systemLog(QStringLiteral("Pelmlight: the symbol %1 is missing from the bundle").arg(path));
        }
    }
    return r.loaded[i].get();
}

QHash<QString, QImage>& cache() {
    static QHash<QString, QImage> pictures;
    return pictures;
}

}  // namespace

QString symbolFileName(Symbol symbol) {
    return QString::fromLatin1(fileNames[std::size_t(symbol)]);
}

void setSymbolFolder(const QString& path) {
    folder() = path;
    renderers() = Renderers{};
    cache().clear();
}

void useSymbolsOf(const Bundle& bundle) {
    setSymbolFolder(bundle.resourcePath(QStringLiteral("Symbols")));
}

bool symbolAvailable(Symbol symbol) {
    return renderer(symbol) != nullptr;
}

double symbolSide(double size) {
    return size * sideForSize;
}

QImage symbolImage(Symbol symbol, double size, QColor colour, double pixelRatio,
                   std::optional<QColor> cutOut) {
    const int pixels = std::max(1, int(std::lround(symbolSide(size) * pixelRatio)));
    const QString key = QString::asprintf("%d/%d/%08x/%d/%08x", int(symbol), pixels, colour.rgba(),
                                          int(cutOut.has_value()), cutOut ? cutOut->rgba() : 0u);
    auto& pictures = cache();
    if (auto it = pictures.constFind(key); it != pictures.constEnd()) {
        QImage found = *it;
        found.setDevicePixelRatio(pixelRatio);
        return found;
    }
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (auto* svg = renderer(symbol)) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        if (mirrored(symbol)) {
            painter.translate(pixels, 0);
            painter.scale(-1, 1);
        }
        svg->render(&painter, QRectF(0, 0, pixels, pixels));
        painter.resetTransform();
        // What the shape leaves open within its circle is filled on its own, from the shape as drawn,
        // so that a translucent shape does not let the cut-out colour show through it.
        QImage holes;
        if (cutOut) {
            holes = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
            holes.fill(Qt::transparent);
            QPainter fill(&holes);
            fill.setRenderHint(QPainter::Antialiasing);
            fill.setPen(Qt::NoPen);
            fill.setBrush(*cutOut);
            const double r = cutOutRadius * pixels;
            fill.drawEllipse(QPointF(pixels / 2.0, pixels / 2.0), r, r);
            fill.setCompositionMode(QPainter::CompositionMode_DestinationOut);
            fill.drawImage(0, 0, image);
        }
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), colour);
        if (cutOut) {
            painter.setCompositionMode(QPainter::CompositionMode_Plus);
            painter.drawImage(0, 0, holes);
        }
    }
    // A few hundred pictures at most; the cache is dropped whole when it grows past that.
    if (pictures.size() > 512) pictures.clear();
    pictures.insert(key, image);
    image.setDevicePixelRatio(pixelRatio);
    return image;
}

void drawSymbol(QPainter& painter, Symbol symbol, QPointF centre, double size, QColor colour,
                std::optional<QColor> cutOut) {
    // The engine's device, not the painter's: a widget drawn into a picture (for a render) has the
    // picture's density, not its screen's.
    const QPaintDevice* device =
        painter.paintEngine() ? painter.paintEngine()->paintDevice() : painter.device();
    const double ratio = device ? device->devicePixelRatioF() : 1.0;
    const QImage image = symbolImage(symbol, size, colour, ratio, cutOut);
    const double side = image.width() / ratio;
    // On whole device pixels, so the symbol stays as sharp as it was drawn.
    const QPointF onDevice = painter.transform().map(centre - QPointF(side / 2, side / 2)) * ratio;
    const QPointF snapped(std::round(onDevice.x()) / ratio, std::round(onDevice.y()) / ratio);
    const QPointF origin = painter.transform().inverted().map(snapped);
    painter.drawImage(QRectF(origin, QSizeF(side, side)), image);
}

}  // namespace pelm
