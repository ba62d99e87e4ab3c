// Design::thumbnail: the design at its largest look with the default choices, drawn into a small
// picture for the settings panel's list of designs.

#include <QPainter>
#include <cmath>

#include "designs/design.h"
#include "designs/pictures.h"

namespace pelm {
namespace {

// Setting the pixel ratio to 2 lets a painter on the image count in points: 240 by 160 pixels are
// painted as 120 by 80.
QImage emptyImage(int pixelWidth, int pixelHeight) {
    if (!pictures::sizeAllowed(pixelWidth, pixelHeight)) return {};
    QImage image(pixelWidth, pixelHeight, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(2);
    return image;
}

}  // namespace

QImage Design::thumbnail(bool lit, double width, double height) const {
    // The size is checked while still a double, since casting a number beyond int's range is
    // undefined.
    const double pixelWidth = std::floor(2 * width), pixelHeight = std::floor(2 * height);
    if (!pictures::sizeAllowed(pixelWidth, pixelHeight)) return {};
    QImage image = emptyImage(static_cast<int>(pixelWidth), static_cast<int>(pixelHeight));
    if (image.isNull()) return image;

    DesignChoices choices;
    choices.sizePercent = 150;
    choices.cordStyle = CordStyle::classic;
    choices.glowSize = GlowSize::large;
    choices.topCord = defaultTopCord;
    choices.cord = defaultCord;
    choices.pullSideLeft = std::nullopt;  // the side the pictures draw
    choices.pullCordHidden = false;
    choices.slotPlacement = SlotPlacement::menuBar;
    const Design look = configured(choices);

    // A handle hanging below the art makes bottom negative and the content taller. With bottom
    // -30, art height 100 and a picture 65 high that the height limits, r is 65 / 130 = 0.5 and oy
    // is 15, which leaves 15 points under the art for the handle.
    const double bottom = look.handleBox ? std::min(0.0, look.handleBox->minY()) : 0.0;
    const double contentWidth = look.size.width, contentHeight = look.size.height - bottom;
    const double r = std::min(height / contentHeight, width / contentWidth);
    const double ox = (width - contentWidth * r) / 2;
    const double oy = (height - contentHeight * r) / 2 - bottom * r;
    // The test is written as !(r > 0) so that not-a-number fails it too; the caller then gets a
    // clear picture, not a null one.
    if (!std::isfinite(r) || !(r > 0) || !std::isfinite(ox) || !std::isfinite(oy)) return image;

    QPainter painter(&image);
    if (!painter.isActive()) return image;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Drawing in points with y upwards, as the design's geometry counts.
    painter.translate(0, height);
    painter.scale(1, -1);

    if (!look.pullInFront) look.drawHandle(painter, r, ox, oy);
    if (const auto& picture = lit ? look.onImage : look.offImage) {
        const QRectF box(ox, oy, look.size.width * r, look.size.height * r);
        painter.save();
        // Undoes the upward y for the picture alone, which would otherwise come out upside down.
        // Mirroring about the box's own middle keeps it in place: for a box from 15 to 65, y
        // becomes 80 - y.
        painter.translate(0, box.top() + box.bottom());
        painter.scale(1, -1);
        painter.drawImage(box, *picture);
        painter.restore();
    }
    if (look.pullInFront) look.drawHandle(painter, r, ox, oy);
    painter.end();
    return image;
}

}  // namespace pelm
