/*
 * Places a picture in a layer's bounds and draws it. A setter that really changes something calls
 * changedInside, so kept group pictures are redrawn; an equal value returns early. paintContents
 * takes the picture from the presented state rather than from contents_, so an animated swap
 * shows, then finds its place through contentsBox and placedRect. The scale from picture pixels to
 * device pixels decides the filter and the mipmap level.
 */
#include "platform/layers/picture_layer.h"

#include <algorithm>

#include "platform/layers/mipmaps.h"
#include "platform/layers/render_internals.h"

namespace pelm {

void PictureLayer::setContents(const QImage& picture) {
    // Compares cache keys, not pixels: an equal picture held in separate storage still counts as a
    // change.
    if (picture.cacheKey() == contents_.cacheKey() && picture.isNull() == contents_.isNull()) return;
    contents_ = picture;
    changedInside();
}

void PictureLayer::setContentsGravity(ContentsGravity gravity) {
    if (gravity == gravity_) return;
    gravity_ = gravity;
    changedInside();
}

void PictureLayer::setContentsScale(double scale) {
    // Refuses zero, negative and NaN scales, because placedRect divides by the scale.
    if (!(scale > 0) || scale == contentsScale_) return;
    contentsScale_ = scale;
    changedInside();
}

void PictureLayer::setMinificationFilter(ScalingFilter filter) {
    if (filter == minification_) return;
    minification_ = filter;
    changedInside();
}

void PictureLayer::setMagnificationFilter(ScalingFilter filter) {
    if (filter == magnification_) return;
    magnification_ = filter;
    changedInside();
}

Rect PictureLayer::placedRect(const Rect& bounds, QSize pixels) const {
    if (pixels.isEmpty()) return {};
    const double pw = pixels.width(), ph = pixels.height();
    double w = bounds.width(), h = bounds.height();
    switch (gravity_) {
        case ContentsGravity::Resize:
            return bounds;
        case ContentsGravity::ResizeAspect: {
            // The smaller ratio fits both sides: a 200 x 100 picture in 100 x 100 bounds gets 0.5
            // and lands as 100 x 50.
            const double f = std::min(bounds.width() / pw, bounds.height() / ph);
            w = pw * f, h = ph * f;
            break;
        }
        case ContentsGravity::ResizeAspectFill: {
            // The larger ratio covers both sides: the same picture gets 1, stays 200 x 100 and
            // reaches 50 past the bounds left and right.
            const double f = std::max(bounds.width() / pw, bounds.height() / ph);
            w = pw * f, h = ph * f;
            break;
        }
        case ContentsGravity::Center:
            w = pw / contentsScale_, h = ph / contentsScale_;
            break;
    }
    return Rect::of(bounds.midX() - w / 2, bounds.midY() - h / 2, w, h);
}

Rect PictureLayer::contentsBox(const PresentedLayer& state) const {
    if (state.contents.isNull()) return {};
    return placedRect(state.bounds, state.contents.size());
}

void PictureLayer::paintContents(const detail::PaintContext& context, const PresentedLayer& state) const {
    const QImage& picture = state.contents;
    const Rect target = contentsBox(state);
    if (picture.isNull() || target.isEmpty()) return;
    const double pw = picture.width(), ph = picture.height();
    // Picture pixels (rows from the top) into the layer's space (y upward).
    const QTransform pictureToLayer(target.width() / pw, 0, 0, -target.height() / ph, target.minX(),
                                    target.maxY());
    // The pivot is the middle of the placed picture, so dropping the turn leaves that middle where
    // it was.
    const QTransform toTarget =
        drawsUpright() ? context.uprightAbout({target.midX(), target.midY()}) : context.toTarget;
    const QTransform pictureToTarget = pictureToLayer * toTarget;
    // Taken along the axis that shrinks most, so a picture squeezed in one direction only also
    // gets a halved copy.
    const double devicePerPixel =
        detail::smallestScaleAt(pictureToTarget, QPointF(pw / 2, ph / 2)) * context.deviceScale;

    // The margin keeps rounding errors from treating a picture shown at its own size as shrunk.
    const bool shrinking = devicePerPixel < 0.999;
    const ScalingFilter filter = shrinking ? minification_ : magnification_;
    const int level = shrinking && minification_ == ScalingFilter::Trilinear
                          ? detail::MipmapCache::levelFor(devicePerPixel, picture)
                          : 0;
    // Level 0 goes through the cache too, which supplies the premultiplied format.
    const QImage& source = detail::MipmapCache::shared().level(picture, level);

    QPainter& painter = *context.painter;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, filter != ScalingFilter::Nearest);
    context.prepare(pictureToTarget);
    // A halved copy rounds its size up: its first pw / 2^level pixels hold the whole picture.
    const double shrink = static_cast<double>(1 << std::min(level, 30));
    // A 5 x 5 picture at level 1 is 3 x 3, but only 2.5 x 2.5 of it is drawn; using all 3 would
    // squeeze the picture slightly.
    painter.drawImage(QRectF(0, 0, pw, ph), source, QRectF(0, 0, pw / shrink, ph / shrink));
}

}  // namespace pelm
