/*
 * Turns vector drawing functions into icons. An accessor passes a drawing to make(), which wraps
 * it in an icon engine and also keeps it in the result, so that tinted() can build another engine
 * from it in a different colour. Whichever way Qt asks the engine for a picture, render() runs the
 * drawing on a transparent image and then recolours it, so only the opacity a drawing leaves
 * behind matters, not its colours.
 */
#include "ui/menu_bar_icon.h"

#include <QIconEngine>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>
#include <functional>

#include "ui/icon_shapes.h"

namespace pelm {
namespace {

using Drawing = std::function<void(QPainter&)>;

// Draws a picture of 18 points afresh for each size and density it is asked for.
class DrawnIconEngine : public QIconEngine {
  public:
    DrawnIconEngine(Drawing drawing, QColor colour) : drawing_(std::move(drawing)), colour_(colour) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override {
        // The paint engine's device is asked for its density first, the painter's own only when
        // there is no engine; with no device the ratio is 1.
        const QPaintDevice* device =
            painter->paintEngine() ? painter->paintEngine()->paintDevice() : painter->device();
        const double ratio = device ? device->devicePixelRatioF() : 1.0;
        painter->drawImage(QRectF(rect), render(rect.size(), ratio));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        return QPixmap::fromImage(render(size, 1.0));
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode, QIcon::State, qreal scale) override {
        QPixmap pixmap = QPixmap::fromImage(render(size, scale));
        return pixmap;
    }

    // The drawing scales to any size, so the full request is granted.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine* clone() const override { return new DrawnIconEngine(drawing_, colour_); }
    QString key() const override { return QStringLiteral("pelm.drawn"); }

  private:
    QImage render(QSize size, double ratio) const {
        // At least one pixel each way, because a QImage with a zero side is null and cannot be
        // painted on. A side of 18 at ratio 1.25 is 22.5, which rounds to 23.
        const QSize pixels(std::max(1, int(std::lround(size.width() * ratio))),
                           std::max(1, int(std::lround(size.height() * ratio))));
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            const double side = std::min(pixels.width(), pixels.height());
            // Centres the square drawing in an oblong image: 40 by 36 pixels gives a side of 36, a
            // shift of (2, 0) and a scale of 2.
            painter.translate((pixels.width() - side) / 2, (pixels.height() - side) / 2);
            painter.scale(side / MenuBarIcon::side, side / MenuBarIcon::side);
            drawing_(painter);
            // SourceIn keeps the alpha already drawn and replaces the colour. The transform is
            // reset first because the fill rectangle is in image pixels.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.resetTransform();
            painter.fillRect(image.rect(), colour_);
        }
        // Set only after painting: a painter opened on an image that already had a ratio would
        // apply it on top of the scale above.
        image.setDevicePixelRatio(ratio);
        return image;
    }

    Drawing drawing_;
    QColor colour_;
};

// The engine gets a copy of the drawing; the original is moved only in the last step, into the
// result.
MenuBarImage make(Drawing drawing, QString description) {
    QIcon icon(new DrawnIconEngine(drawing, Qt::black));
    icon.setIsMask(true);
    return MenuBarImage{icon, std::move(description), std::move(drawing)};
}

// The light's drawing is given with y upward in its 18-point square; this turns it the screen's way.
QPointF up(double x, double y) {
    // For example, the top of the glass at (9, 16.5) becomes (9, 1.5).
    return {x, MenuBarIcon::side - y};
}

// Runs from the left of the neck over the top to the right, and closing it draws the neck's lower
// edge. The points mirror each other about x = 9, so a change on one side needs its match on the
// other.
QPainterPath glass() {
    QPainterPath path;
    path.moveTo(up(7, 6.5));
    path.cubicTo(up(7, 8.5), up(4, 9.5), up(4, 11.5));
    path.cubicTo(up(4, 14.3), up(6.2, 16.5), up(9, 16.5));
    path.cubicTo(up(11.8, 16.5), up(14, 14.3), up(14, 11.5));
    path.cubicTo(up(14, 9.5), up(11, 8.5), up(11, 6.5));
    path.closeSubpath();
    return path;
}

// Left open at the bottom, so it is meant for stroking, not filling.
QPainterPath filament() {
    QPainterPath path;
    path.moveTo(up(8, 7));
    path.lineTo(up(8, 10.5));
    path.lineTo(up(10, 10.5));
    path.lineTo(up(10, 7));
    return path;
}

void drawBase(QPainter& painter) {
    QPen pen(Qt::black, 1.3);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawLine(up(7, 4.6), up(11, 4.6));
    painter.drawLine(up(7, 2.8), up(11, 2.8));
}

void drawLight(QPainter& painter, bool lit) {
    if (lit) {
        painter.fillPath(glass(), Qt::black);
        // The filament is cut out of the solid glass as a clear line.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        painter.strokePath(filament(), QPen(Qt::black, 1));
        // Without this the base drawn below would erase instead of paint.
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    } else {
        painter.strokePath(glass(), QPen(Qt::black, 1.4));
        painter.strokePath(filament(), QPen(Qt::black, 1));
    }
    drawBase(painter);
}

void drawCoffee(QPainter& painter) {
    const QRectF rect(0.5, 0.5, MenuBarIcon::side - 1, MenuBarIcon::side - 1);
    // The cup alone is filled; the stroke below then outlines the whole shape, so the parts
    // outside the cup stay as lines.
    painter.fillPath(coffeeIconPath(rect, CoffeeParts::cupOnly), Qt::black);
    QPen pen(Qt::black, 1.4);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(coffeeIconPath(rect, CoffeeParts::whole), pen);
}

}  // namespace

namespace MenuBarIcon {

const MenuBarImage& bulbDark() {
    static const MenuBarImage image =
        make([](QPainter& p) { drawLight(p, false); }, QStringLiteral("Pelmlight settings, bulb dark"));
    return image;
}

const MenuBarImage& bulbLit() {
    static const MenuBarImage image =
        make([](QPainter& p) { drawLight(p, true); }, QStringLiteral("Pelmlight settings, bulb lit"));
    return image;
}

const MenuBarImage& coffee() {
    static const MenuBarImage image = make(drawCoffee, QStringLiteral("Pelmlight settings, Coffee mode on"));
    return image;
}

}  // namespace MenuBarIcon

QIcon MenuBarImage::tinted(QColor colour) const {
    // Not marked as a mask, unlike the icon from make(), so the colour given here is kept.
    return QIcon(new DrawnIconEngine(drawing, colour));
}

}  // namespace pelm
