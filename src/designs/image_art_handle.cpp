// ImageArt: the ring the pull string hangs from, and the handle (knob or tassel) with its string.

#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "designs/art_pictures.h"
#include "designs/image_art.h"
#include "designs/picture_caches.h"
#include "platform/layers/shape_layer.h"

namespace pelm {

void ImageArt::buildRing() {
    const double scale = std::max(design_.artScale, 0.01);
    const double onScreen = design_.cordFollowsSize ? std::max(1.0, 1.5 * design_.artScale) : 1;
    const double width = onScreen / scale;
    const Point centre = *design_.ringCentre;
    const Point anchor = design_.pullAnchor;
    const double radius = std::max(0.0, design_.ringRadius - width / 2);

    QPainterPath path;
    path.moveTo(anchor.x, anchor.y);
    path.lineTo(centre.x >= anchor.x ? centre.x - radius : centre.x + radius, centre.y);
    path.addEllipse(QPointF(centre.x, centre.y), radius, radius);

    auto ring = std::make_shared<ShapeLayer>();
    ring->setPath(path);
    ring->setFillColor(Qt::transparent);
    ring->setLineWidth(width);
    ring->setLineCap(LineCap::Round);
    QColor colour = design_.stringColor;
    if (design_.cordStyle == CordStyle::black) {
        colour = QColor::fromRgbF(0.067f, 0.067f, 0.067f);
    } else if (design_.wireColorOff) {
        colour = *design_.wireColorOff;
    } else if (design_.wireColor) {
        colour = *design_.wireColor;
    }
    ring->setStrokeColor(colour);
    body_->addSublayer(ring);
}

void ImageArt::buildHandle() {
    const QImage& image = *design_.handleImage;
    const Rect box = *design_.handleBox;
    const Point top = *design_.handleTop;
    const double anchorX = box.width() > 0 ? (top.x - box.minX()) / box.width() : 0.5;

    if (design_.artScale >= 1) {
        auto layer = std::make_shared<PictureLayer>();
        layer->setBounds(Rect::of(0, 0, box.width(), box.height()));
        layer->setAnchorPoint({anchorX, box.height() > 0 ? (top.y - box.minY()) / box.height() : 1});
        layer->setContents(image);
        layer->setContentsGravity(ContentsGravity::Resize);
        layer->setMinificationFilter(design_.fitScale < 1 ? ScalingFilter::Trilinear : ScalingFilter::Linear);
        layer->setMagnificationFilter(ScalingFilter::Linear);
        handle_ = layer;
        return;
    }

    // Shown smaller than its picture, the handle splits into its string, at the art's scale, and its
    // knob, which keeps a scale of its own so that it never gets too small to grab.
    double drop = top.y - box.minY();
    double stringHeight = design_.handleStringHeight;
    if (drop >= 1) {
        stringHeight = std::min(stringHeight, drop);
    } else {
        drop = 1;
        stringHeight = std::min(stringHeight, 1.0);
    }
    const double knobScale = design_.handleScale;
    const double stringScale = design_.handleStringWidthScale;
    const double height = design_.handleSize().height;
    const double width = std::max(knobScale, stringScale) * box.width();
    const double knobHeight = (drop - stringHeight) * knobScale;

    handle_ = std::make_shared<Layer>();
    handle_->setBounds(Rect::of(0, 0, width, height));
    handle_->setAnchorPoint({anchorX, 1});

    const double rows =
        box.height() > 0
            ? std::round(clampNumber(stringHeight / box.height() * image.height(), 0, image.height()))
            : 0;
    const int stringRows = static_cast<int>(rows);
    if (stringRows > 0) {
        const QImage cut = image.copy(0, 0, image.width(), stringRows);
        if (!cut.isNull()) {
            auto string = std::make_shared<PictureLayer>();
            const double stringWidth = stringScale * box.width();
            string->setFrame(Rect::of(anchorX * width - anchorX * stringWidth, knobHeight, stringWidth,
                                      height - knobHeight));
            string->setContents(cut);
            string->setContentsGravity(ContentsGravity::Resize);
            handle_->addSublayer(string);
        }
    }
    if (image.height() - stringRows > 0) {
        const QImage cut = image.copy(0, stringRows, image.width(), image.height() - stringRows);
        if (!cut.isNull()) {
            auto knob = std::make_shared<PictureLayer>();
            const double knobWidth = knobScale * box.width();
            knob->setFrame(Rect::of(anchorX * width - anchorX * knobWidth, 0, knobWidth, knobHeight));
            const QString key = design_.id + QStringLiteral("-handle-") + ArtPictures::scaleText(knobScale);
            knob->setContents(ArtPictures::resampledPicture(cut, key, knobScale));
            knob->setContentsGravity(ContentsGravity::Resize);
            handle_->addSublayer(knob);
        }
    }
}

}  // namespace pelm
