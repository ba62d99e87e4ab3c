/*
 * Keeps the layer tree and its model values, works out what a layer shows at a given time, and
 * asks the host at the root for a frame when something changes. A setter stores its value and then
 * reports either a change inside the layer, which restamps it and its ancestors, or a change of
 * placement, which restamps from the layer above. Running animations leave the model alone:
 * presented() copies the model values and applies the animations to the copy. A layer hangs from a
 * superlayer or from a mask owner, never both, and walks up the tree follow whichever back pointer
 * is set.
 */
#include "platform/layers/layer.h"

#include <QDebug>
#include <algorithm>

#include "platform/layers/layer_host.h"
#include "platform/layers/render_internals.h"
#include "platform/layers/timeline.h"
#include "platform/layers/transaction.h"

namespace pelm {

namespace {

// One counter serves all layers, so no two changes share a stamp, and 0 is never handed out.
std::uint64_t nextStamp() {
    static std::uint64_t stamp = 0;
    return ++stamp;
}

// Tells whether an animation alters what the layer draws within itself, as its size or contents
// do, or just how the finished picture is placed above. An animation without a property counts as
// placement.
bool changesInside(const Animation& animation) {
    switch (animation.property().value_or(AnimatedProperty::Opacity)) {
        case AnimatedProperty::Bounds:
        case AnimatedProperty::BoundsSize:
        case AnimatedProperty::Width:
        case AnimatedProperty::Height:
        case AnimatedProperty::Contents:
            return true;
        default:
            return false;
    }
}

template <typename T>
void animate(const Animation& animation, double share, T& field) {
    // The field's present value goes in as the resting value. The field is written only when the
    // animation yields a value of the same type, and otherwise keeps what it had.
    AnimationValue result;
    if (animation.evaluate(share, AnimationValue(field), result)) {
        if (const T* value = std::get_if<T>(&result)) field = *value;
    }
}

// A part of the transform: the animated amount, over the part's resting amount, acts before the rest.
void animatePart(const Animation& animation, double share, Transform3D& transform) {
    const auto property = *animation.property();
    const bool isScale = property == AnimatedProperty::Scale || property == AnimatedProperty::ScaleX ||
                         property == AnimatedProperty::ScaleY;
    // The neutral amount, which leaves the transform as it is: 1 for a scale, 0 for an angle or a
    // distance.
    double amount = isScale ? 1.0 : 0.0;
    animate(animation, share, amount);
    Transform3D part;
    switch (property) {
        case AnimatedProperty::RotationX:
            part = Transform3D::rotation(amount, 1, 0, 0);
            break;
        case AnimatedProperty::RotationY:
            part = Transform3D::rotation(amount, 0, 1, 0);
            break;
        case AnimatedProperty::RotationZ:
            part = Transform3D::rotation(amount, 0, 0, 1);
            break;
        case AnimatedProperty::Scale:
            part = Transform3D::scale(amount, amount, amount);
            break;
        case AnimatedProperty::ScaleX:
            part = Transform3D::scale(amount, 1, 1);
            break;
        case AnimatedProperty::ScaleY:
            part = Transform3D::scale(1, amount, 1);
            break;
        case AnimatedProperty::TranslationX:
            part = Transform3D::translation(amount, 0);
            break;
        case AnimatedProperty::TranslationY:
            part = Transform3D::translation(0, amount);
            break;
        default:
            return;
    }
    // The part goes first. With a scale of 2 over a resting translation of 10, x = 1 becomes 2 and
    // then 12; the other order would give 22 and scale the translation too.
    transform = part.concatenated(transform);
}

// Writes into the presented copy only. Width and height change one side of the bounds and keep
// their origin; the properties not listed here are parts of the transform and are folded into it.
void apply(const Animation& animation, double share, PresentedLayer& state) {
    switch (*animation.property()) {
        case AnimatedProperty::Opacity:
            animate(animation, share, state.opacity);
            break;
        case AnimatedProperty::Position:
            animate(animation, share, state.position);
            break;
        case AnimatedProperty::PositionX:
            animate(animation, share, state.position.x);
            break;
        case AnimatedProperty::PositionY:
            animate(animation, share, state.position.y);
            break;
        case AnimatedProperty::AnchorPoint:
            animate(animation, share, state.anchorPoint);
            break;
        case AnimatedProperty::Bounds:
            animate(animation, share, state.bounds);
            break;
        case AnimatedProperty::BoundsSize:
            animate(animation, share, state.bounds.size);
            break;
        case AnimatedProperty::Width:
            animate(animation, share, state.bounds.size.width);
            break;
        case AnimatedProperty::Height:
            animate(animation, share, state.bounds.size.height);
            break;
        case AnimatedProperty::Transform:
            animate(animation, share, state.transform);
            break;
        case AnimatedProperty::Contents:
            animate(animation, share, state.contents);
            break;
        default:
            animatePart(animation, share, state.transform);
            break;
    }
}

// The contents are left out, since the geometry helpers have no use for them; presented() adds
// them itself.
PresentedLayer modelState(const Layer& layer) {
    PresentedLayer state;
    state.bounds = layer.bounds();
    state.position = layer.position();
    state.anchorPoint = layer.anchorPoint();
    state.transform = layer.transform();
    state.opacity = layer.opacity();
    state.hidden = layer.isHidden();
    return state;
}

// A layer's sublayer transform as it acts on its sublayers: about its anchor point.
std::optional<Transform3D> sublayerPart(const Layer& layer) {
    // No value for an identity lets placementOf() keep to its shorter affine path.
    if (layer.sublayerTransform().isIdentity()) return std::nullopt;
    return detail::aboutPoint(layer.sublayerTransform(), modelState(layer).anchorInBounds());
}

}  // namespace

namespace detail {

// Moves the point to the origin, transforms, and moves back, so the point itself stays put under a
// scale or rotation. Scaling by 2 about (10, 0) keeps x = 10 and sends x = 15 to 5, then 10, then
// 20.
Transform3D aboutPoint(const Transform3D& transform, Point point) {
    return Transform3D::translation(-point.x, -point.y)
        .concatenated(transform)
        .concatenated(Transform3D::translation(point.x, point.y));
}

// Maps the layer's own coordinates to those of the layer above: the anchor goes to the origin, the
// transform acts there, and the result moves to the position.
QTransform placementOf(const PresentedLayer& state, const Transform3D* superlayerPart) {
    const Point anchor = state.anchorInBounds();
    // A flat transform with nothing from the superlayer needs just its six affine entries, so the
    // 3D products are skipped.
    if (!superlayerPart && state.transform.isAffine()) {
        const Transform3D& t = state.transform;
        return QTransform::fromTranslate(-anchor.x, -anchor.y) *
               QTransform(t.m11, t.m12, t.m21, t.m22, t.m41, t.m42) *
               QTransform::fromTranslate(state.position.x, state.position.y);
    }
    Transform3D m = Transform3D::translation(-anchor.x, -anchor.y)
                        .concatenated(state.transform)
                        .concatenated(Transform3D::translation(state.position.x, state.position.y));
    // This must come before flattening: a superlayer's perspective acts on the depth that the
    // layer's own transform produces, and flattening discards that depth.
    if (superlayerPart) m = m.concatenated(*superlayerPart);
    return m.flattened();
}

}  // namespace detail

// The upright box around the transformed bounds: 100 by 50 turned a quarter becomes 50 by 100. The
// superlayer's sublayer transform is not counted.
Rect PresentedLayer::frame() const {
    const QRectF box = detail::placementOf(*this, nullptr)
                           .mapRect(QRectF(bounds.minX(), bounds.minY(), bounds.width(), bounds.height()));
    return Rect::of(box.x(), box.y(), box.width(), box.height());
}

Layer::Layer() : insideStamp_(nextStamp()) {}

Layer::~Layer() {
    // Sublayers and the mask are shared and may outlive this layer, so their raw pointers to it
    // are cleared first.
    for (auto& sublayer : sublayers_) sublayer->superlayer_ = nullptr;
    if (mask_) mask_->maskOwner_ = nullptr;
    for (auto& running : animations_) {
        // Groups still held here are let go so that they do not wait for animations that are gone.
        // Those already reported have an empty list, so none is released twice. The stop callbacks
        // are not called on this path.
        for (auto& group : running.groups) group->release();
    }
    animations_.clear();
    detail::Timeline::shared().unwatch(this);
}

// ---- Changes ----

void Layer::changedInside() {
    // One stamp is shared along the whole way up, so a change deep in the tree shows in the stamp
    // of each layer that contains it. Only the root's host is asked for a frame.
    const std::uint64_t stamp = nextStamp();
    for (Layer* layer = this;;) {
        layer->insideStamp_ = stamp;
        if (layer->superlayer_) {
            layer = layer->superlayer_;
        } else if (layer->maskOwner_) {
            layer = layer->maskOwner_;
        } else {
            if (layer->host_) layer->host_->setNeedsFrame();
            return;
        }
    }
}

// The layer's own stamp stays as it is, because its inner picture has not changed; the layer above
// is restamped, because that picture now sits differently in it. A root just needs a new frame.
void Layer::changedPlacement() {
    if (Layer* above = superlayer_ ? superlayer_ : maskOwner_) {
        above->changedInside();
    } else if (host_) {
        host_->setNeedsFrame();
    }
}

void Layer::setBounds(const Rect& bounds) {
    if (bounds == bounds_) return;
    bounds_ = bounds;
    changedInside();
}

void Layer::setPosition(Point position) {
    if (position == position_) return;
    position_ = position;
    changedPlacement();
}

void Layer::setAnchorPoint(Point anchor) {
    if (anchor == anchorPoint_) return;
    anchorPoint_ = anchor;
    changedInside();  // the sublayer transform turns about it too
}

void Layer::setZPosition(double z) {
    if (z == zPosition_) return;
    zPosition_ = z;
    // The draw order is cached by the superlayer, which can't notice a new z by itself.
    if (superlayer_) superlayer_->sublayerOrderChanged();
    changedPlacement();
}

Rect Layer::frame() const {
    return modelState(*this).frame();
}

void Layer::setFrame(const Rect& frame) {
    // The bounds keep their origin, so scrolled content stays where it was; only the size comes
    // from the frame.
    setBounds(Rect{bounds_.origin, frame.size});
    // Frame (10, 20, 100, 50) with anchor (0.5, 0.5) gives the position (60, 45). The transform is
    // not undone: under a scale of 2, frame() would then report (-40, -5, 200, 100).
    setPosition(
        {frame.minX() + anchorPoint_.x * frame.width(), frame.minY() + anchorPoint_.y * frame.height()});
}

void Layer::setTransform(const Transform3D& transform) {
    if (transform == transform_) return;
    transform_ = transform;
    changedPlacement();
}

void Layer::setSublayerTransform(const Transform3D& transform) {
    if (transform == sublayerTransform_) return;
    sublayerTransform_ = transform;
    changedInside();
}

void Layer::setOpacity(double opacity) {
    // Clamped before the comparison, so setting 1.5 on an opaque layer counts as no change.
    opacity = clampNumber(opacity, 0, 1);
    if (opacity == opacity_) return;
    opacity_ = opacity;
    changedPlacement();
}

void Layer::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    changedPlacement();
}

void Layer::setMasksToBounds(bool masks) {
    if (masks == masksToBounds_) return;
    masksToBounds_ = masks;
    changedInside();
}

void Layer::setBackgroundColor(const QColor& color) {
    if (color == backgroundColor_) return;
    backgroundColor_ = color;
    changedInside();
}

void Layer::setCornerRadius(double radius) {
    radius = std::max(0.0, radius);
    if (radius == cornerRadius_) return;
    cornerRadius_ = radius;
    changedInside();
}

// Blending concerns how the finished picture is combined with what lies beneath, so it counts as
// placement.
void Layer::setBlendMode(BlendMode mode) {
    if (mode == blendMode_) return;
    blendMode_ = mode;
    changedPlacement();
}

void Layer::setMask(std::shared_ptr<Layer> mask) {
    if (mask == mask_ || mask.get() == this) return;
    // The old mask may live on elsewhere, so it must forget this layer.
    if (mask_) mask_->maskOwner_ = nullptr;
    if (mask) {
        // A layer has one place in the tree, so the new mask first leaves its superlayer or its
        // former owner. The shared pointer passed by value keeps it alive while they drop theirs.
        mask->removeFromSuperlayer();
        if (mask->maskOwner_) {
            Layer* former = mask->maskOwner_;
            former->mask_.reset();
            former->changedInside();
        }
        mask->maskOwner_ = this;
    }
    mask_ = std::move(mask);
    changedInside();
}

void Layer::setDrawsUpright(bool upright) {
    if (upright == drawsUpright_) return;
    drawsUpright_ = upright;
    changedInside();
}

void Layer::setRasterizes(bool rasterizes) {
    if (rasterizes == rasterizes_) return;
    rasterizes_ = rasterizes;
    changedInside();
}

// ---- The tree ----

bool Layer::contains(const Layer* layer) const {
    // Climbs from the given layer instead of searching downward, so the cost is the depth. A layer
    // contains itself, masks count as contained, and null gives false.
    for (const Layer* l = layer; l; l = l->superlayer_ ? l->superlayer_ : l->maskOwner_) {
        if (l == this) return true;
    }
    return false;
}

LayerHost* Layer::host() const {
    // Only the host of the topmost layer counts, so a sublayer or mask finds its host through the
    // root.
    const Layer* top = this;
    while (const Layer* above = top->superlayer_ ? top->superlayer_ : top->maskOwner_) top = above;
    return top->host_;
}

void Layer::addSublayer(std::shared_ptr<Layer> layer) {
    // If the layer is already here, this end still counts it; insertSublayer() lowers the index
    // after taking it out, so it lands last.
    const std::size_t end = sublayers_.size();
    insertSublayer(std::move(layer), end);
}

void Layer::insertSublayer(std::shared_ptr<Layer> layer, std::size_t index) {
    // Refusing a layer that contains this one, itself included, prevents a loop in the tree, on
    // which the upward walks would never end.
    if (!layer || layer->contains(this)) return;
    if (layer->superlayer_ == this) {
        const auto old = std::find(sublayers_.begin(), sublayers_.end(), layer) - sublayers_.begin();
        // The index refers to the list before the removal. Moving A to 2 in A, B, C leaves B, C
        // and an index of 1, giving B, A, C: still just before C.
        if (static_cast<std::size_t>(old) < index) --index;
        sublayers_.erase(sublayers_.begin() + old);
    } else if (layer->superlayer_) {
        layer->superlayer_->detachSublayer(layer.get());
    }
    if (layer->maskOwner_) {
        Layer* owner = layer->maskOwner_;
        // Both links are cut before adopt() sets the superlayer, so that the layer never has two
        // parents.
        layer->maskOwner_ = nullptr;
        owner->mask_.reset();
        owner->changedInside();
    }
    // An index past the end means the end. It is clamped here because the removal above may have
    // shortened the list.
    const std::size_t at = std::min(index, sublayers_.size());
    adopt(std::move(layer), at);
}

void Layer::insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer* sibling) {
    auto found =
        std::find_if(sublayers_.begin(), sublayers_.end(), [&](const auto& l) { return l.get() == sibling; });
    // An unknown sibling puts the layer first in the list, beneath the others of equal z.
    insertSublayer(std::move(layer), found == sublayers_.end() ? 0 : found - sublayers_.begin());
}

// Expects a layer already cut from its former parent and an index within the list;
// insertSublayer() sees to both.
void Layer::adopt(std::shared_ptr<Layer> layer, std::size_t index) {
    layer->superlayer_ = this;
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), std::move(layer));
    sublayerOrderChanged();
    changedInside();
    // The layer may bring running animations with it. With no layer watched there is nothing to
    // plan.
    if (detail::Timeline::shared().watchedCount() > 0) detail::Timeline::shared().reschedule();
}

// Leaves the timeline alone: removeFromSuperlayer() reschedules after it, and insertSublayer()
// does so through adopt().
void Layer::detachSublayer(Layer* layer) {
    auto found =
        std::find_if(sublayers_.begin(), sublayers_.end(), [&](const auto& l) { return l.get() == layer; });
    if (found == sublayers_.end()) return;
    const std::shared_ptr<Layer> keep = *found;  // alive until the end of this call
    sublayers_.erase(found);
    keep->superlayer_ = nullptr;
    sublayerOrderChanged();
    changedInside();
}

void Layer::removeFromSuperlayer() {
    // A mask has no superlayer, so this leaves it in place; it is taken off through its owner's
    // setMask().
    if (!superlayer_) return;
    Layer* above = superlayer_;
    auto found = std::find_if(above->sublayers_.begin(), above->sublayers_.end(),
                              [&](const auto& l) { return l.get() == this; });
    if (found == above->sublayers_.end()) return;
    const std::shared_ptr<Layer> keep = *found;  // this layer lives until the end of this call
    above->detachSublayer(this);
    if (detail::Timeline::shared().watchedCount() > 0) detail::Timeline::shared().reschedule();
}

void Layer::sublayerOrderChanged() {
    // Sorting waits for the next drawOrder(), so a run of insertions costs one sort.
    drawOrderValid_ = false;
}

const std::vector<Layer*>& Layer::drawOrder() const {
    if (!drawOrderValid_) {
        drawOrder_.clear();
        for (const auto& l : sublayers_) drawOrder_.push_back(l.get());
        // The stable sort keeps list order among equal z: A, B, C with z 0, 1, 0 are drawn as A,
        // C, B. The raw pointers hold because changes to the sublayer list mark this cache stale.
        std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                         [](const Layer* a, const Layer* b) { return a->zPosition_ < b->zPosition_; });
        drawOrderValid_ = true;
    }
    return drawOrder_;
}

// ---- Animations ----

bool Layer::addAnimation(const Animation& animation, const std::string& key) {
    if (!animation.isValid()) {
        qWarning("Layer: the animation of \"%s\" is not valid and was not added",
                 animation.keyPath().c_str());
        return false;
    }
    // A key names one animation at most, so a new one replaces the old, which is reported as
    // unfinished. Animations without a key run side by side.
    if (!key.empty()) {
        for (std::size_t i = 0; i < animations_.size(); ++i) {
            if (animations_[i].key == key) {
                stopAnimationAt(i, false);
                break;
            }
        }
    }
    RunningAnimation running;
    running.key = key;
    // A copy, so later edits to the caller's animation do not reach the running one.
    running.animation = animation.clone();
    running.begin = animation.beginTime.value_or(Clock::shared().uptime());
    running.groups = detail::openCompletionGroups();
    // Each retain is matched by one release, in reportStop() or in the destructor.
    for (auto& group : running.groups) group->retain();
    animations_.push_back(std::move(running));
    animationsChanged(animation);
    // Comes last: replacing the only animation above stops the watching, and this starts it again
    // with the new one in the list.
    detail::Timeline::shared().watch(this);
    return true;
}

// The result belongs to the layer and is valid only until that animation is removed or replaced.
const Animation* Layer::animation(std::string_view key) const {
    for (const auto& running : animations_) {
        if (running.key == key) return running.animation.get();
    }
    return nullptr;
}

std::optional<Seconds> Layer::animationBeginTime(std::string_view key) const {
    for (const auto& running : animations_) {
        if (running.key == key) return running.begin;
    }
    return std::nullopt;
}

std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& running : animations_) {
        if (!running.key.empty()) keys.push_back(running.key);
    }
    return keys;
}

void Layer::removeAnimation(std::string_view key) {
    for (std::size_t i = 0; i < animations_.size(); ++i) {
        if (animations_[i].key == key) {
            stopAnimationAt(i, false);
            detail::Timeline::shared().reschedule();
            return;
        }
    }
}

void Layer::removeAllAnimations() {
    // Stops from the back, so that no erase shifts the rest, and reschedules once for the whole
    // batch.
    if (animations_.empty()) return;
    while (!animations_.empty()) stopAnimationAt(animations_.size() - 1, false);
    detail::Timeline::shared().reschedule();
}

void Layer::reportStop(RunningAnimation& running, bool finished) {
    // An animation kept after its end is reported when it ends, and its later removal must not
    // report it again.
    if (running.reported) return;
    running.reported = true;
    if (running.animation->onStop) {
        // The callback is copied and run later from the clock, so it may add or remove animations
        // without disturbing a loop over them, and it does not need the layer to be alive.
        Clock::shared().after(0, nullptr, [stop = running.animation->onStop, finished] { stop(finished); });
    }
    for (auto& group : running.groups) group->release();
    // The emptied list keeps the destructor from releasing these groups again.
    running.groups.clear();
}

void Layer::stopAnimationAt(std::size_t index, bool finished) {
    // Taken out of the list before anything is reported, so the change is announced with the
    // animation already gone; the local copy keeps it alive to the end of the call.
    RunningAnimation running = std::move(animations_[index]);
    animations_.erase(animations_.begin() + static_cast<std::ptrdiff_t>(index));
    reportStop(running, finished);
    animationsChanged(*running.animation);
    if (animations_.empty()) detail::Timeline::shared().unwatch(this);
}

bool Layer::finishAnimationsEndedBy(Seconds time) {
    bool changed = false;
    for (std::size_t i = 0; i < animations_.size();) {
        RunningAnimation& running = animations_[i];
        // The end itself counts as over: an animation that ends at 5 is finished at time 5.
        if (time >= running.end()) {
            if (running.animation->removedOnCompletion) {
                stopAnimationAt(i, true);
                changed = true;
                // The erase moved the next animation into this slot, so the index stays; advancing
                // would skip one. The reference above is no longer valid here.
                continue;
            }
            // An animation that stays in the list counts as a change once, at its first finish;
            // later calls pass over it.
            if (!running.reported) {
                reportStop(running, true);
                animationsChanged(*running.animation);
                changed = true;
            }
        }
        ++i;
    }
    return changed;
}

void Layer::animationsChanged(const Animation& animation) {
    if (changesInside(animation)) {
        changedInside();
    } else {
        changedPlacement();
    }
}

// The layer's own placement animations do not count, but any animation on its mask or on a
// sublayer at any depth does, since even a mere move there alters the picture within this layer.
bool Layer::animatesInside() const {
    for (const auto& running : animations_) {
        if (changesInside(*running.animation)) return true;
    }
    if (mask_ && (mask_->hasAnimations() || mask_->animatesInside())) return true;
    for (const auto& sublayer : sublayers_) {
        if (sublayer->hasAnimations() || sublayer->animatesInside()) return true;
    }
    return false;
}

// ---- What is shown ----

PresentedLayer Layer::presented(Seconds time) const {
    PresentedLayer state = modelState(*this);
    state.contents = modelContents();
    // Animations apply in the order they were added, each on the result of those before it, so for
    // the same property the later one works from the earlier one's value. One with no share at
    // this time leaves the state untouched.
    for (const auto& running : animations_) {
        const auto share = running.animation->passShare(time - running.begin);
        if (share) apply(*running.animation, *share, state);
    }
    return state;
}

bool Layer::drawsOwnContent() const {
    return backgroundColor_.alpha() > 0 || hasContents();
}

void Layer::paintContents(const detail::PaintContext&, const PresentedLayer&) const {}

// A plain layer has no contents beyond its background; subclasses override this together with
// paintContents() and hasContents().
Rect Layer::contentsBox(const PresentedLayer&) const {
    return {};
}

// ---- Points ----

QTransform Layer::transformToRootSpace() const {
    QTransform total;
    for (const Layer* layer = this; layer;) {
        const Layer* above = layer->superlayer_ ? layer->superlayer_ : layer->maskOwner_;
        // Only a superlayer applies a sublayer transform; a mask is placed straight in its owner's
        // coordinates.
        const auto part = layer->superlayer_ ? sublayerPart(*layer->superlayer_) : std::nullopt;
        // Multiplied on the right, so the innermost placement acts first and the root's last.
        // Model values are used, so running animations do not affect converted points.
        total = total * detail::placementOf(modelState(*layer), part ? &*part : nullptr);
        layer = above;
    }
    return total;
}

Point Layer::convertPointTo(Point point, const Layer* other) const {
    const QPointF inRoot = transformToRootSpace().map(QPointF(point.x, point.y));
    // Without another layer, or with one from a different tree, the point stays in root space.
    if (!other || !sameTree(other)) return {inRoot.x(), inRoot.y()};
    // Qt gives the identity for a transform without an inverse, such as a scale of 0, and the
    // point then keeps its root coordinates.
    const QPointF there = other->transformToRootSpace().inverted().map(inRoot);
    return {there.x(), there.y()};
}

Point Layer::convertPointFrom(Point point, const Layer* other) const {
    QPointF inRoot(point.x, point.y);
    // The reverse case: with no layer in the same tree to start from, the point is taken to be in
    // root space already.
    if (other && sameTree(other)) inRoot = other->transformToRootSpace().map(inRoot);
    const QPointF here = transformToRootSpace().inverted().map(inRoot);
    return {here.x(), here.y()};
}

// Two layers are related when their upward walks, through superlayers and mask owners, end at the
// same root. The other layer must not be null.
bool Layer::sameTree(const Layer* other) const {
    auto top = [](const Layer* layer) {
        while (const Layer* above = layer->superlayer_ ? layer->superlayer_ : layer->maskOwner_)
            layer = above;
        return layer;
    };
    return top(this) == top(other);
}

}  // namespace pelm
