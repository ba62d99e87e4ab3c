#pragma once

// The retained layer tree that draws the light and its art: each layer
// has bounds, a position in its superlayer, an anchor point (the share of its bounds that sits at the
// position and about which it turns), a 3-D transform, opacity, a mask, and sublayers drawn back to front
// (by z position, then by order). Points count with y upward, as everywhere above the platform layer; the
// host flips once (LayerHost).
//
// A layer holds model values; animations (animation.h) change only what is presented, read with
// presented(). Nothing animates implicitly: a change shows on the next frame exactly as set. Every change
// asks the tree's host for one frame, and the animation timeline asks for frames only while an animation
// runs, so a tree at rest costs no wake-ups at all.
//
// Layers are shared: a superlayer holds its sublayers, and the art may hold the same layers in its
// fields. Main thread only.

#include <QColor>
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/geometry.h"
#include "platform/layers/animation.h"
#include "platform/layers/transform.h"

namespace pelm {

class LayerHost;

namespace detail {
struct PaintContext;
struct GroupCache;
struct CompletionGroup;
class Renderer;
class Timeline;
}  // namespace detail

// How a layer's drawing meets what lies beneath it. Plus is additive ("plus lighter"); Screen
// brightens as two projected pictures do; Multiply darkens.
enum class BlendMode { Normal, Plus, Screen, Multiply };

// A layer as it shows at one moment: its model values with its animations applied.
struct PresentedLayer {
    Rect bounds;
    Point position;
    Point anchorPoint{0.5, 0.5};
    Transform3D transform;
    double opacity = 1;
    bool hidden = false;
    QImage contents;  // a picture layer's picture at that moment; null for other layers

    // Where the anchor point lies inside the bounds.
    Point anchorInBounds() const {
        return {bounds.minX() + anchorPoint.x * bounds.width(),
                bounds.minY() + anchorPoint.y * bounds.height()};
    }
    // The bounds placed in the superlayer: through the transform about the anchor point, boxed.
    Rect frame() const;
};

class Layer {
  public:
    Layer();
    virtual ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // ---- Geometry ----
    const Rect& bounds() const { return bounds_; }
    void setBounds(const Rect& bounds);
    Point position() const { return position_; }
    void setPosition(Point position);
    // A share of the bounds, (0.5, 0.5) the centre and (0, 0) the bottom-left corner.
    Point anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(Point anchor);
    // Orders siblings: higher is drawn later (in front); equal ones keep their order.
    void setZPosition(double z);
    // The bounds' box in the superlayer. Setting it sets the bounds' size and the position (as Core
    // Animation does, meant for a layer whose transform is the identity).
    Rect frame() const;
    void setFrame(const Rect& frame);
    // About the anchor point.
    const Transform3D& transform() const { return transform_; }
    void setTransform(const Transform3D& transform);
    AffineTransform affineTransform() const { return transform_.affine(); }
    void setAffineTransform(const AffineTransform& transform) {
        setTransform(Transform3D::fromAffine(transform));
    }
    // Applied to every sublayer, about this layer's anchor point; the place for perspective (m34).
    const Transform3D& sublayerTransform() const { return sublayerTransform_; }
    void setSublayerTransform(const Transform3D& transform);

    // ---- Look ----
    // 0 to 1; a layer with sublayers fades as one picture.
    double opacity() const { return opacity_; }
    void setOpacity(double opacity);
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    // Clips the sublayers and the contents to the bounds (rounded by the corner radius).
    void setMasksToBounds(bool masks);
    // Filled over the bounds, under the contents; transparent draws nothing.
    void setBackgroundColor(const QColor& color);
    // Rounds the background (and the clip when masking to bounds).
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    // How the layer's drawing is composited onto what lies beneath.
    BlendMode blendMode() const { return blendMode_; }
    void setBlendMode(BlendMode mode);
    // The mask's alpha, laid out in this layer's own space, cuts this layer and its sublayers; outside the
    // mask's bounds nothing shows. The mask has no superlayer.
    const std::shared_ptr<Layer>& mask() const { return mask_; }
    void setMask(std::shared_ptr<Layer> mask);
    // Draws this layer's own contents without the turn of the transforms above it (same centre, same
    // size): for a round glow that looks the same turned, at about half the cost of a turned picture.
    bool drawsUpright() const { return drawsUpright_; }
    void setDrawsUpright(bool upright);
    // Keeps a picture of this layer and its sublayers between frames:
    // a still subtree that moves as a whole then costs one picture per frame.
    bool rasterizes() const { return rasterizes_; }
    void setRasterizes(bool rasterizes);
    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }

    // ---- The tree ----
    Layer* superlayer() const { return superlayer_; }
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    // Each first leaves its former superlayer. Adding a layer to itself or to one of its own sublayers
    // does nothing.
    void addSublayer(std::shared_ptr<Layer> layer);
    void insertSublayer(std::shared_ptr<Layer> layer, std::size_t index);
    void insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer* sibling);
    void removeFromSuperlayer();
    // True for this layer and every layer below it.
    bool contains(const Layer* layer) const;
    // The host that shows this layer's tree, if any.
    LayerHost* host() const;

    // ---- Animations ----
    // Adds a copy under `key`, replacing one with the same key (which stops, not finished). An empty key
    // is never replaced. Returns false, adding nothing, when the key path is unknown or a value does not
    // fit it.
    bool addAnimation(const Animation& animation, const std::string& key);
    const Animation* animation(std::string_view key) const;
    std::vector<std::string> animationKeys() const;
    void removeAnimation(std::string_view key);
    void removeAllAnimations();
    bool hasAnimations() const { return !animations_.empty(); }
    // The media time at which the animation under `key` begins (its begin time, or when it was added).
    std::optional<Seconds> animationBeginTime(std::string_view key) const;

    // ---- What is shown ----
    PresentedLayer presented(Seconds time) const;
    PresentedLayer presented() const { return presented(Clock::shared().uptime()); }

    // ---- Points between layers, with model values ----
    // `other` null, or in another tree, stands for the space of this tree's root's superlayer (the host's).
    Point convertPointTo(Point point, const Layer* other) const;
    Point convertPointFrom(Point point, const Layer* other) const;
    // From this layer's space into the space that holds the root of its tree.
    QTransform transformToRootSpace() const;

  protected:
    // Something this layer draws itself changed: its own picture and every group above it are stale.
    void changedInside();
    // Only where this layer sits changed: the groups above it are stale, its own is not.
    void changedPlacement();

    // For the renderer: this layer's own drawing in its own space, after the background.
    virtual void paintContents(const detail::PaintContext& context, const PresentedLayer& state) const;
    // The box of that drawing, in the layer's space; empty when it draws nothing.
    virtual Rect contentsBox(const PresentedLayer& state) const;
    virtual QImage modelContents() const { return {}; }
    virtual bool hasContents() const { return false; }
    // How many times the sublayers are drawn, and the step between copies (replicator layers).
    virtual int instanceCount() const { return 1; }
    virtual Transform3D instanceStep() const { return {}; }

  private:
    friend class detail::Renderer;
    friend class detail::Timeline;
    friend class LayerHost;

    struct RunningAnimation {
        std::string key;
        std::unique_ptr<Animation> animation;
        Seconds begin = 0;
        std::vector<std::shared_ptr<detail::CompletionGroup>> groups;
        bool reported = false;  // its stop was told (at its end, or when it was taken out)
        Seconds end() const { return begin + animation->activeDuration(); }
    };

    void detachSublayer(Layer* layer);
    void adopt(std::shared_ptr<Layer> layer, std::size_t index);
    void sublayerOrderChanged();
    // Takes an animation out; it stops, finished or not. Its callbacks run soon after, from the clock.
    void stopAnimationAt(std::size_t index, bool finished);
    void reportStop(RunningAnimation& running, bool finished);
    void animationsChanged(const Animation& animation);
    // Removes every animation that is over by `time`, as finished.
    bool finishAnimationsEndedBy(Seconds time);
    const std::vector<Layer*>& drawOrder() const;
    bool drawsOwnContent() const;
    bool animatesInside() const;
    bool sameTree(const Layer* other) const;

    Rect bounds_;
    Point position_;
    Point anchorPoint_{0.5, 0.5};
    double zPosition_ = 0;
    Transform3D transform_;
    Transform3D sublayerTransform_;
    double opacity_ = 1;
    bool hidden_ = false;
    bool masksToBounds_ = false;
    bool drawsUpright_ = false;
    bool rasterizes_ = false;
    QColor backgroundColor_ = Qt::transparent;
    double cornerRadius_ = 0;
    BlendMode blendMode_ = BlendMode::Normal;
    std::shared_ptr<Layer> mask_;
    QString name_;

    Layer* superlayer_ = nullptr;
    Layer* maskOwner_ = nullptr;
    LayerHost* host_ = nullptr;  // on the root that a host shows
    std::vector<std::shared_ptr<Layer>> sublayers_;
    mutable std::vector<Layer*> drawOrder_;
    mutable bool drawOrderValid_ = false;

    std::vector<RunningAnimation> animations_;
    bool watched_ = false;

    std::uint64_t insideStamp_ = 0;
    mutable std::unique_ptr<detail::GroupCache> groupCache_;
};

}  // namespace pelm
