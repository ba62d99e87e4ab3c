/*
 * Draws a layer tree back to front into a QPainter. paintLayer works out a layer's presented state
 * and transform, then either draws straight onto the painter or, when the subtree must first
 * become one picture, goes through paintGroup. That picture is kept in the layer's groupCache_ and
 * renewed by drawInside only when it no longer fits. Both ways use paintOwn and paintSublayers,
 * which calls paintLayer again for each sublayer. Space, opacity and time travel down in copies of
 * PaintContext, so a layer cannot disturb its siblings through it.
 */
#include "platform/layers/renderer.h"

#include <QPaintDevice>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/layers/layer.h"
#include "platform/layers/render_internals.h"

namespace pelm {
namespace detail {

namespace {

// Caps each side of a group's picture in pixels; at 4 bytes a pixel the largest takes 64 MiB.
constexpr int kLargestGroupSide = 4096;

QRectF rectOf(const Rect& r) {
    return QRectF(r.minX(), r.minY(), r.width(), r.height());
}

bool isEmptyBox(const QRectF& r) {
    // The negations make a box with a NaN side count as empty.
    return !(r.width() > 0) || !(r.height() > 0);
}

QRectF unitedBox(const QRectF& a, const QRectF& b) {
    // A box without area covers nothing, so its position must not stretch the union.
    if (isEmptyBox(a)) return b;
    if (isEmptyBox(b)) return a;
    return a.united(b);
}

struct AxisScales {
    double x = 0, y = 0;
};

// Maps a unit step along each axis and measures its length, so a turn does not matter: a scale of
// 3 turned by 90 degrees still gives 3. Under perspective the result holds only near the point.
AxisScales axisScalesAt(const QTransform& transform, QPointF point) {
    const QPointF p = transform.map(point);
    const QPointF ex = transform.map(point + QPointF(1, 0)) - p;
    const QPointF ey = transform.map(point + QPointF(0, 1)) - p;
    return {std::hypot(ex.x(), ex.y()), std::hypot(ey.x(), ey.y())};
}

// Scales of a group's picture come in quarter octaves, so that small changes keep the kept picture.
double bucketed(double scale) {
    // Rounds up to the next quarter octave: 1.1 becomes 2^0.25, about 1.19, and serves until the
    // scale passes that. The 1e-9 keeps a scale that sits on a step, such as 1, from jumping to
    // the next through rounding.
    scale = std::clamp(scale, 1.0 / 64, 64.0);
    return std::exp2(std::ceil(std::log2(scale) * 4 - 1e-9) / 4);
}

// Leaves out the perspective entries; paintGroup uses it only for transforms that at most move and
// scale.
bool nearlyEqual(const QTransform& a, const QTransform& b) {
    const double entries[][2] = {{a.m11(), b.m11()}, {a.m12(), b.m12()}, {a.m21(), b.m21()},
                                 {a.m22(), b.m22()}, {a.m31(), b.m31()}, {a.m32(), b.m32()}};
    for (const auto& e : entries) {
        if (std::abs(e[0] - e[1]) > 1e-6) return false;
    }
    return true;
}

bool within(const QRectF& inner, const QRectF& outer) {
    return isEmptyBox(inner) ||
           (inner.left() >= outer.left() - 1e-9 && inner.right() <= outer.right() + 1e-9 &&
            inner.top() >= outer.top() - 1e-9 && inner.bottom() <= outer.bottom() + 1e-9);
}

}  // namespace

// Replaces the painter's transform rather than adding to it, so `transform` must lead all the way
// to the painter's space, including whatever transform the caller had set.
void PaintContext::prepare(const QTransform& transform) const {
    painter->setTransform(transform);
    painter->setOpacity(opacity);
    painter->setCompositionMode(compositionFor(blend));
}

QTransform PaintContext::uprightAbout(Point centre) const {
    const QPointF c(centre.x, centre.y);
    const AxisScales scales = axisScalesAt(toTarget, c);
    const QPointF p = toTarget.map(c);
    // Factors act from left to right: the centre moves to the origin, is scaled by the measured
    // lengths, and lands where `toTarget` puts it. The minus sign keeps y upward in the layer.
    return QTransform::fromTranslate(-c.x(), -c.y()) * QTransform(scales.x, 0, 0, -scales.y, p.x(), p.y());
}

double smallestScaleAt(const QTransform& transform, QPointF point) {
    const AxisScales scales = axisScalesAt(transform, point);
    return std::min(scales.x, scales.y);
}

QPainter::CompositionMode compositionFor(BlendMode mode) {
    switch (mode) {
        case BlendMode::Plus:
            return QPainter::CompositionMode_Plus;
        case BlendMode::Screen:
            return QPainter::CompositionMode_Screen;
        case BlendMode::Multiply:
            return QPainter::CompositionMode_Multiply;
        case BlendMode::Normal:
            break;
    }
    return QPainter::CompositionMode_SourceOver;
}

class Renderer {
  public:
    // `above` is the superlayer's context: its space, the opacity handed down.
    static void paintLayer(const Layer& layer, const PaintContext& above, const Transform3D* superlayerPart) {
        const PresentedLayer state = layer.presented(above.time);
        if (state.hidden || !(state.opacity > 0)) return;
        PaintContext context = above;
        // The left factor acts first: from the layer to its superlayer, then on to the painter.
        context.toTarget = placementOf(state, superlayerPart) * above.toTarget;
        // A layer turned edge-on collapses to a line and has no area to draw.
        if (!context.toTarget.isInvertible()) return;
        context.blend = layer.blendMode_;
        const bool clips = layer.masksToBounds_ && overflows(layer, state);
        if (needsGroup(layer, state, context.toTarget, clips)) {
            paintGroup(layer, state, context);
            return;
        }
        if (layer.groupCache_) layer.groupCache_.reset();  // no longer drawn as a group
        // Opacity is handed down as a product, which is right only because needsGroup has sent
        // away fades over several drawings.
        context.opacity = above.opacity * std::min(1.0, state.opacity);
        QPainter& painter = *context.painter;
        if (clips) {
            painter.save();
            // The clip is read in the current transform, so that must be set first. Only moved or
            // scaled layers get here, so the clip stays an upright rectangle, and intersecting
            // keeps the clips of the layers above.
            painter.setTransform(context.toTarget);
            painter.setClipRect(rectOf(state.bounds), Qt::IntersectClip);
        }
        paintOwn(layer, state, context);
        paintSublayers(layer, state, context);
        if (clips) painter.restore();
    }

  private:
    static bool overflows(const Layer& layer, const PresentedLayer& state) {
        // Any sublayer counts as overflowing without being measured; at worst a clip is set that
        // cuts nothing.
        if (!layer.sublayers_.empty()) return true;
        if (layer.cornerRadius_ > 0 && layer.drawsOwnContent()) return true;
        return !within(rectOf(layer.contentsBox(state)), rectOf(state.bounds));
    }

    static bool needsGroup(const Layer& layer, const PresentedLayer& state, const QTransform& toTarget,
                           bool clips) {
        if (layer.rasterizes_ || layer.mask_) return true;
        // A rounded or turned edge cannot be an upright clip rectangle, so drawInside erases what
        // lies outside it.
        if (clips && (layer.cornerRadius_ > 0 || toTarget.type() > QTransform::TxScale)) return true;
        // Two overlapping sublayers faded separately to 0.5 would show through each other; faded
        // as one picture they do not. A single drawing can simply take the opacity itself.
        if (state.opacity < 1 && drawings(layer, 2, true) > 1) return true;
        // Sublayers draw with their own blend modes, so this layer's mode can reach them only
        // through a picture of the whole.
        if (layer.blendMode_ != BlendMode::Normal && !layer.sublayers_.empty()) {
            for (const auto& sublayer : layer.sublayers_) {
                if (drawings(*sublayer, 1, false) > 0) return true;
            }
        }
        return false;
    }

    // How many separate drawings a subtree makes, counted up to `limit`. A drawing with a blend of its
    // own counts as the limit: under a faded group it must meet the group's pictures, not the screen.
    static int drawings(const Layer& layer, int limit, bool top) {
        if (layer.hidden_ || !(layer.opacity_ > 0)) return 0;
        if (!top && layer.blendMode_ != BlendMode::Normal) return limit;
        // A masked or rasterized sublayer arrives as one finished picture, however much it holds.
        if (!top && (layer.mask_ || layer.rasterizes_)) return 1;
        int count = layer.drawsOwnContent() ? 1 : 0;
        const int copies = std::max(0, layer.instanceCount());
        for (const auto& sublayer : layer.sublayers_) {
            if (count >= limit) break;
            // With a limit of 2, own content plus one plain sublayer drawn three times counts 1 +
            // 3 and returns 2.
            count += drawings(*sublayer, limit, false) * copies;
        }
        return std::min(count, limit);
    }

    static void paintOwn(const Layer& layer, const PresentedLayer& state, const PaintContext& context) {
        const QColor& background = layer.backgroundColor_;
        if (background.alpha() > 0 && !state.bounds.isEmpty()) {
            const QRectF area = rectOf(state.bounds);
            QPainter& painter = *context.painter;
            context.prepare(layer.drawsUpright_
                                ? context.uprightAbout({state.bounds.midX(), state.bounds.midY()})
                                : context.toTarget);
            if (layer.cornerRadius_ > 0) {
                // At most half the shorter side: a radius of 30 on a 100 x 40 area becomes 20.
                const double radius =
                    std::min(layer.cornerRadius_, std::min(area.width(), area.height()) / 2);
                painter.setPen(Qt::NoPen);
                painter.setBrush(background);
                painter.drawRoundedRect(area, radius, radius);
                painter.setBrush(Qt::NoBrush);
            } else {
                painter.fillRect(area, background);
            }
        }
        layer.paintContents(context, state);
    }

    static void paintSublayers(const Layer& layer, const PresentedLayer& state, const PaintContext& context) {
        const auto& order = layer.drawOrder();
        const int copies = layer.instanceCount();
        if (order.empty() || copies <= 0) return;
        PaintContext inner = context;
        inner.blend = BlendMode::Normal;
        const Point anchor = state.anchorInBounds();
        std::optional<Transform3D> sublayer;
        if (!layer.sublayerTransform_.isIdentity()) sublayer = aboutPoint(layer.sublayerTransform_, anchor);
        const Transform3D step = copies > 1 ? aboutPoint(layer.instanceStep(), anchor) : Transform3D{};
        // Gathers one more step per round: the first copy has none, the third has two.
        Transform3D copy;
        for (int i = 0; i < copies; ++i) {
            std::optional<Transform3D> part;
            // The first copy needs no step, and without a sublayer transform its part stays empty,
            // so paintLayer receives null.
            if (i > 0) part = copy;
            if (sublayer) part = part ? part->concatenated(*sublayer) : *sublayer;
            for (const Layer* child : order) paintLayer(*child, inner, part ? &*part : nullptr);
            copy = copy.concatenated(step);
        }
    }

    // The box, in the layer's space, of everything the layer and its sublayers draw.
    static QRectF subtreeBox(const Layer& layer, const PresentedLayer& state, Seconds time) {
        // Follows the same copies, transforms and visibility tests as paintSublayers. The two must
        // change together, or a group's picture would be too small and cut off what is drawn.
        QRectF box;
        if (layer.backgroundColor_.alpha() > 0) box = rectOf(state.bounds);
        box = unitedBox(box, rectOf(layer.contentsBox(state)));
        const int copies = layer.instanceCount();
        if (copies > 0 && !layer.sublayers_.empty()) {
            const Point anchor = state.anchorInBounds();
            std::optional<Transform3D> sublayer;
            if (!layer.sublayerTransform_.isIdentity())
                sublayer = aboutPoint(layer.sublayerTransform_, anchor);
            const Transform3D step = copies > 1 ? aboutPoint(layer.instanceStep(), anchor) : Transform3D{};
            for (const auto& child : layer.sublayers_) {
                const PresentedLayer childState = child->presented(time);
                if (childState.hidden || !(childState.opacity > 0)) continue;
                const QRectF childBox = subtreeBox(*child, childState, time);
                if (isEmptyBox(childBox)) continue;
                Transform3D copy;
                for (int i = 0; i < copies; ++i) {
                    std::optional<Transform3D> part;
                    if (i > 0) part = copy;
                    if (sublayer) part = part ? part->concatenated(*sublayer) : *sublayer;
                    box = unitedBox(box, placementOf(childState, part ? &*part : nullptr).mapRect(childBox));
                    copy = copy.concatenated(step);
                }
            }
        }
        if (layer.masksToBounds_) box = box.intersected(rectOf(state.bounds));
        // The mask lies in this layer's own space, so its placed bounds can cut the box directly.
        if (layer.mask_) {
            const PresentedLayer maskState = layer.mask_->presented(time);
            box = box.intersected(placementOf(maskState, nullptr).mapRect(rectOf(maskState.bounds)));
        }
        // Extreme transforms can yield infinite or NaN sides, from which no picture could be
        // sized; such a box counts as empty.
        if (!std::isfinite(box.left()) || !std::isfinite(box.top()) || !std::isfinite(box.width()) ||
            !std::isfinite(box.height())) {
            return {};
        }
        return box;
    }

    static void paintGroup(const Layer& layer, const PresentedLayer& state, const PaintContext& context) {
        if (!layer.groupCache_) layer.groupCache_ = std::make_unique<GroupCache>();
        GroupCache& cache = *layer.groupCache_;
        // An animation running inside changes what is presented from frame to frame, so the
        // picture is redrawn whatever the stamp says.
        const bool stale = !cache.valid || cache.stamp != layer.insideStamp_ || layer.animatesInside();
        // An unchanged subtree keeps its measured box and spares the walk through its layers.
        if (stale) cache.box = subtreeBox(layer, state, context.time);
        if (isEmptyBox(cache.box)) {
            // Left invalid, so the next frame measures again.
            cache.valid = false;
            return;
        }

        // Upright at the device's scale, the picture is drawn pixel for pixel; otherwise in the layer's own
        // axes at about the device's resolution, and turned when it is shown.
        const QTransform toDevice =
            context.toTarget * QTransform::fromScale(context.deviceScale, context.deviceScale);
        const bool aligned = context.toTarget.type() <= QTransform::TxScale;
        QTransform layerToImage;
        QPointF origin;
        if (aligned) {
            const QRectF onDevice = toDevice.mapRect(cache.box);
            // Only whole pixels go into the origin; the fraction stays in layerToImage. A left
            // edge at 10.3 gives origin 10, and after a move by 5 pixels origin 15 with the same
            // layerToImage, so the kept picture still fits. The 1e-6 lets 9.9999999 count as 10.
            origin = QPointF(std::floor(onDevice.left() + 1e-6), std::floor(onDevice.top() + 1e-6));
            layerToImage = toDevice * QTransform::fromTranslate(-origin.x(), -origin.y());
        } else {
            const AxisScales scales = axisScalesAt(toDevice, cache.box.center());
            // The larger axis scale decides, so neither axis is drawn too coarsely.
            double scale = bucketed(std::max(scales.x, scales.y));
            // Keeps both sides within the cap: a box 1000 units wide at scale 8 would need 8000
            // pixels, so its scale drops to 4.096.
            scale = std::min({scale, kLargestGroupSide / std::max(1.0, cache.box.width()),
                              kLargestGroupSide / std::max(1.0, cache.box.height())});
            // Image rows run downward, so the box's largest y, which QRectF calls bottom, lands on
            // row 0 and its left edge on column 0.
            layerToImage =
                QTransform(scale, 0, 0, -scale, -cache.box.left() * scale, cache.box.bottom() * scale);
        }
        // The kept picture serves while the inside is unchanged and the drawing would land on the same
        // pixels (an upright group that moved by whole pixels included).
        const bool samePixels = cache.valid && aligned == cache.aligned &&
                                (aligned ? nearlyEqual(layerToImage, cache.layerToImage)
                                         : layerToImage.m11() == cache.layerToImage.m11());
        // For a turned group only the scale is compared, since its box is unchanged when not
        // stale. A still group that spins therefore reuses its picture, and just the final drawing
        // turns.
        if (stale || !samePixels) {
            const QRectF area = layerToImage.mapRect(cache.box);
            const QSize pixels(
                std::clamp(static_cast<int>(std::ceil(area.right() - 1e-6)), 1, kLargestGroupSide),
                std::clamp(static_cast<int>(std::ceil(area.bottom() - 1e-6)), 1, kLargestGroupSide));
            if (cache.image.size() != pixels)
                cache.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            // The picture could not be allocated; the group is skipped now and tried again next
            // frame.
            if (cache.image.isNull()) {
                cache.valid = false;
                return;
            }
            // A new QImage has undefined pixels and a reused one holds the last drawing.
            cache.image.fill(Qt::transparent);
            drawInside(layer, state, cache, layerToImage, context.time);
            cache.stamp = layer.insideStamp_;
            cache.layerToImage = layerToImage;
            cache.aligned = aligned;
            cache.origin = origin;
            cache.valid = true;
        }

        QPainter& painter = *context.painter;
        PaintContext out = context;
        // Applied as the finished picture is put down, so the whole subtree fades together.
        out.opacity = context.opacity * std::min(1.0, state.opacity);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        if (aligned) {
            // Turns device pixels back into logical units: at a device scale of 2, origin (30, 40)
            // lands at (15, 20) and each image pixel covers one device pixel.
            out.prepare(QTransform::fromTranslate(origin.x(), origin.y()) *
                        QTransform::fromScale(1 / context.deviceScale, 1 / context.deviceScale));
        } else {
            // Goes back from the image to the layer with the transform it was drawn with, then out
            // with the current one, turn included.
            out.prepare(cache.layerToImage.inverted() * context.toTarget);
        }
        painter.drawImage(QPointF(0, 0), cache.image);
    }

    static void drawInside(const Layer& layer, const PresentedLayer& state, GroupCache& cache,
                           const QTransform& layerToImage, Seconds time) {
        QPainter painter(&cache.image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // Starts with full opacity and Normal blending; paintGroup applies the layer's own once,
        // to the whole picture.
        PaintContext inner;
        inner.painter = &painter;
        inner.toTarget = layerToImage;
        inner.time = time;
        paintOwn(layer, state, inner);
        paintSublayers(layer, state, inner);
        if (layer.masksToBounds_) {
            // Clipping comes after all drawing: the area between the box and the rounded bounds is
            // erased, with antialiasing for a smooth edge. The box grows by one unit so that its
            // partly covered border pixels are erased too; Clear mode ignores the colour.
            QPainterPath outside;
            outside.addRect(cache.box.adjusted(-1, -1, 1, 1));
            QPainterPath inside;
            const QRectF bounds = rectOf(state.bounds);
            const double radius =
                std::min(layer.cornerRadius_, std::min(bounds.width(), bounds.height()) / 2);
            inside.addRoundedRect(bounds, radius, radius);
            painter.setTransform(layerToImage);
            painter.setOpacity(1);
            painter.setCompositionMode(QPainter::CompositionMode_Clear);
            painter.fillPath(outside.subtracted(inside), Qt::black);
        }
        if (layer.mask_) {
            // Same size and same transform as the group's picture, so the two match pixel for
            // pixel.
            if (cache.mask.size() != cache.image.size()) {
                cache.mask = QImage(cache.image.size(), QImage::Format_ARGB32_Premultiplied);
            }
            cache.mask.fill(Qt::transparent);
            {
                // The inner block ends this painter before its image is read below.
                QPainter maskPainter(&cache.mask);
                maskPainter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
                PaintContext maskContext = inner;
                maskContext.painter = &maskPainter;
                // Painted as a full layer, so a mask may have sublayers, opacity or a mask of its
                // own. Null because this layer's sublayer transform does not apply to its mask.
                paintLayer(*layer.mask_, maskContext, nullptr);
            }
            painter.resetTransform();
            painter.setOpacity(1);
            // Multiplies the picture by the mask's alpha: 0.5 halves it, and where the mask drew
            // nothing, nothing remains.
            painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
            painter.drawImage(0, 0, cache.mask);
        }
    }
};

}  // namespace detail

void paintLayerTree(QPainter& painter, const Layer& root, double hostHeight, Seconds time) {
    const QTransform saved = painter.transform();
    const qreal savedOpacity = painter.opacity();
    const auto savedMode = painter.compositionMode();
    const auto savedHints = painter.renderHints();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    detail::PaintContext context;
    context.painter = &painter;
    // Flips y once for the whole tree, then applies the caller's transform: in a host 600 high, y
    // = 0 lands at 600 and y = 600 at 0.
    context.toTarget = QTransform(1, 0, 0, -1, 0, hostHeight) * saved;
    context.deviceScale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    context.time = time;
    detail::Renderer::paintLayer(root, context, nullptr);
    painter.setTransform(saved);
    painter.setOpacity(savedOpacity);
    painter.setCompositionMode(savedMode);
    // setRenderHints switches only the hints it is given, so one call turns the saved ones on and
    // another turns the rest off.
    painter.setRenderHints(savedHints, true);
    painter.setRenderHints(~savedHints, false);
}

QImage renderLayerTree(const Layer& root, Size size, double scale, Seconds time) {
    // Zero, negative and NaN scales fall back to 1.
    if (!(scale > 0)) scale = 1;
    // Part of a pixel gets a whole one, and an empty size still gives 1. The 1e-6 absorbs
    // rounding: 100 * 1.1 comes out just above 110 and must not become 111.
    const int width = std::max(1, static_cast<int>(std::ceil(std::max(0.0, size.width) * scale - 1e-6)));
    const int height = std::max(1, static_cast<int>(std::ceil(std::max(0.0, size.height) * scale - 1e-6)));
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Set before the painter opens, so that it counts in logical points and paintLayerTree reads
    // the same ratio from the device.
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    paintLayerTree(painter, root, size.height, time);
    painter.end();
    return image;
}

}  // namespace pelm
