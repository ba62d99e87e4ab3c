/*
 * Builds the pictures a card can show and draws the card around them. Each CardIcon factory packs
 * a drawing closure with its unscaled size and the sources it follows. ChoiceCard repaints when a
 * source changes and hands the closure an area and the current scale in paintEvent. The caption is
 * fitted first, because its height decides what is left for the icon. The chosen card's shadow
 * lies outside the widget, so the card only describes it and its parent container paints it.
 */
#include "ui/choice_card.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <cmath>

#include "ui/halo.h"
#include "ui/panel_style.h"
#include "ui/rounded.h"

namespace pelm {
namespace {

constexpr double captionShrink = 0.85;
constexpr double paddingY = 7;
constexpr double paddingX = 4;
constexpr double gap = 4;

// On a dark card, a picture's dark parts (the wire of a string of lights) get a soft light rim, kept
// for each picture.
QImage darkRim(const QImage& picture) {
    // Keyed by QImage::cacheKey(), which changes when the image is altered, so an edited picture
    // gets a new rim instead of a stale one.
    static QHash<qint64, QImage> rims;
    if (const auto found = rims.constFind(picture.cacheKey()); found != rims.constEnd()) return *found;
    // A few pictures per design at most; the cache is dropped whole when it grows past that.
    if (rims.size() > 64) rims.clear();
    // The blur radius is given in image pixels, so one point is 1 pixel at ratio 1 and 2 pixels at
    // ratio 2.
    const double pixelsPerPoint = picture.devicePixelRatio();
    const QImage rim = rimUnderDarkParts(picture, QColor::fromRgbF(1, 1, 1, 0.45), pixelsPerPoint, 0.35);
    rims.insert(picture.cacheKey(), rim);
    return rim;
}

}  // namespace

CardIcon CardIcon::symbol(Symbol symbol, double size) {
    return CardIcon{[symbol, size](QPainter& painter, const QRectF& area, QColor ink, double scale) {
                        drawSymbol(painter, symbol, area.center(), size * scale, ink);
                    },
                    QSizeF(symbolSide(size), symbolSide(size)),
                    {}};
}

CardIcon CardIcon::outline(std::function<QPainterPath(const QRectF&)> path, double side, double lineWidth) {
    return CardIcon{[path = std::move(path), side, lineWidth](QPainter& painter, const QRectF& area,
                                                              QColor ink, double scale) {
                        const double s = side * scale;
                        // The path is built in a square already scaled and centred: side 26 at
                        // scale 2 gives 52 pixels, whatever the shape of the area.
                        const QRectF frame(area.center() - QPointF(s / 2, s / 2), QSizeF(s, s));
                        QPen pen(ink, lineWidth * scale);
                        pen.setCapStyle(Qt::RoundCap);
                        pen.setJoinStyle(Qt::RoundJoin);
                        pen.setMiterLimit(10);
                        painter.strokePath(path(frame), pen);
                    },
                    QSizeF(side, side),
                    {}};
}

CardIcon CardIcon::picture(Watch<QImage> picture, QSizeF frame) {
    // Taken before the watch is moved into the closure below, which leaves `picture` moved from.
    auto sources = picture.sources();
    return CardIcon{
        [picture = std::move(picture), frame](QPainter& painter, const QRectF& area, QColor, double scale) {
            const QImage image = picture();
            if (image.isNull()) return;
            const QSizeF box = frame * scale;
            // Only the proportions of the pixel size matter here: a 400 x 200 image in a 60 x 60
            // box becomes 60 x 30.
            QSizeF fitted = QSizeF(image.size()).scaled(box, Qt::KeepAspectRatio);
            const QRectF target(area.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            // The rim has the picture's pixel size and goes into the same target first, so it
            // lines up and shows only around and through the picture.
            if (PanelStyle::currentMode() == Mode::dark) painter.drawImage(target, darkRim(image));
            painter.drawImage(target, image);
            painter.restore();
        },
        frame, std::move(sources)};
}

CardIcon CardIcon::swatch(QColor fill, double side) {
    return CardIcon{[fill, side](QPainter& painter, const QRectF& area, QColor, double scale) {
                        const double r = side * scale / 2;
                        painter.setPen(Qt::NoPen);
                        painter.setBrush(fill);
                        painter.drawEllipse(area.center(), r, r);
                        const QColor edge = faded(PanelStyle::shared().colours().primary, 0.35);
                        // The edge is one point wide and its circle is pulled in by half of that,
                        // so it stays within the fill: at scale 1 a side of 18 has radius 9 and
                        // the line covers 8 to 9.
                        const double line = scale;
                        painter.setPen(QPen(edge, line));
                        painter.setBrush(Qt::NoBrush);
                        painter.drawEllipse(area.center(), r - line / 2, r - line / 2);
                    },
                    QSizeF(side, side),
                    {}};
}

CardIcon CardIcon::text(QString text, PanelFont font) {
    const QFontMetricsF metrics(font.at(1));
    // Measured at scale 1, as `size` is kept in points, and before the text is moved into the
    // closure.
    const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
    return CardIcon{
        [text = std::move(text), font](QPainter& painter, const QRectF& area, QColor ink, double scale) {
            painter.setFont(font.at(scale));
            painter.setPen(ink);
            painter.drawText(area, Qt::AlignCenter, text);
        },
        size,
        {}};
}

ChoiceCard::ChoiceCard(const KitContext& kit, CardIcon icon, QString caption, double height, QWidget* parent)
    : KitButton(kit, parent), icon_(std::move(icon)), caption_(std::move(caption)), height_(height) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Repainting is enough: icon_.size stays fixed when the picture changes, so the size hint does
    // too.
    for (const auto* source : icon_.sources) source->onChange(this, [this] { update(); });
}

// Fits the caption in three steps: full size, shrunk, then shrunk and cut. A caption 100 wide in a
// width of 90 is scaled by 0.9 and stays whole; in a width of 70 the factor stops at 0.85, and the
// text, still about 85 wide, is elided. Half a pixel of excess is tolerated. `shown` is set on
// each path and must not be null.
QFont ChoiceCard::captionFont(double width, QString* shown) const {
    QFont font = PanelStyle::shared().cardLabel.at(kit().scale()());
    const double natural = QFontMetricsF(font).horizontalAdvance(caption_);
    *shown = caption_;
    if (natural <= width + 0.5) return font;
    font.setPointSizeF(font.pointSizeF() * std::max(captionShrink, width / natural));
    const QFontMetricsF metrics(font);
    if (metrics.horizontalAdvance(caption_) > width + 0.5)
        *shown = metrics.elidedText(caption_, Qt::ElideRight, width);
    return font;
}

QString ChoiceCard::shownCaption() const {
    QString shown;
    // The same width as the content box in paintEvent; the two must change together, or this
    // reports another text than the one drawn.
    captionFont(width() - 2 * px(paddingX), &shown);
    return shown;
}

QSize ChoiceCard::sizeHint() const {
    // Measured with the full-size font, so a card given its hint needs no shrinking. The ceil and
    // the extra pixel absorb rounding: a caption 80 wide at scale 1 asks for 80 + 8 + 1 = 89.
    const QFontMetricsF metrics(PanelStyle::shared().cardLabel.at(kit().scale()()));
    const double content = std::max(metrics.horizontalAdvance(caption_), px(icon_.size.width()));
    return {int(std::ceil(content + 2 * px(paddingX) + 1)), int(std::lround(px(height_)))};
}

QSize ChoiceCard::minimumSizeHint() const {
    // Far narrower than the hint, so a crowded row can squeeze its cards and captionFont shortens
    // the caption.
    return {int(std::ceil(px(24))), int(std::lround(px(height_)))};
}

void ChoiceCard::checkStateSet() {
    // update() reaches only the card's own rectangle; the shadow outside it needs the parent to
    // repaint.
    shadowChanged(this);
    update();
}

std::optional<Shadow> ChoiceCard::shadow() const {
    if (!isChosen()) return std::nullopt;
    // In the card's own coordinates; KitContainer adds the card's position.
    return Shadow{QRectF(rect()), px(radius), QColor::fromRgbF(0, 0, 0, 0.12), px(2), QPointF(0, px(1))};
}

void ChoiceCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& c = colours();
    const double scale = kit().scale()();
    const QRectF box(rect());
    const double r = px(radius);
    if (!isEnabled()) painter.setOpacity(0.4);

    painter.fillPath(roundedRect(box, r), isChosen() ? c.chosenCardFill : c.cardFill);
    if (isChosen()) strokeInside(painter, box, r, c.hairline, px(0.5));

    // A held press dims the content, as a plain button does.
    if (isDown()) painter.setOpacity(painter.opacity() * 0.7);
    const QRectF content = box.adjusted(px(paddingX), px(paddingY), -px(paddingX), -px(paddingY));
    QString shown;
    const QFont font = captionFont(content.width(), &shown);
    const QFontMetricsF metrics(font);
    const double captionHeight = std::ceil(metrics.height());
    // With 66 of content height, a caption of 15 and a gap of 4, the icon gets 47. On a very low
    // card the height stops at zero instead of turning negative.
    const QRectF iconArea(content.left(), content.top(), content.width(),
                          std::max(0.0, content.height() - captionHeight - px(gap)));
    icon_.draw(painter, iconArea, c.strongText, scale);

    // Set after the icon is drawn, as the text and swatch icons leave their own font, pen or brush
    // on the painter.
    painter.setFont(font);
    painter.setPen(c.strongText);
    const double captionWidth = metrics.horizontalAdvance(shown);
    // Centres the line in its rounded-up band: for a height of 14.4 in a band of 15, the baseline
    // lies 0.3 plus the ascent below the band's top.
    const double baseline =
        content.bottom() - captionHeight + (captionHeight - metrics.height()) / 2 + metrics.ascent();
    painter.drawText(QPointF(content.center().x() - captionWidth / 2, baseline), shown);

    if (isChosen()) {
        // Set afresh so that the badge keeps full strength during a press.
        painter.setOpacity(isEnabled() ? 1 : 0.4);
        const double badge = 12;
        // The centre is 5 + 6 = 11 points in from the top and right edges, which is also the
        // centre of the card's corner arc.
        const QPointF centre(box.right() - px(5 + badge / 2), box.top() + px(5 + badge / 2));
        drawSymbol(painter, Symbol::checkCircle, centre, px(badge), c.accent, QColor(Qt::white));
    }
}

}  // namespace pelm
