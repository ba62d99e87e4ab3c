#pragma once

// The one view that draws the light: the cord from the top of its window, the design's art hanging from
// it, and for designs that have one the pull string with its handle. It holds the pose, which the pull
// engine writes before every redraw, and the lit state; it draws only what it is told and hands every
// pointer event to its input.
//
// Content coordinates: the view's points divided by its size scale, origin at the bottom-left, y upward;
// the cord hangs from the top centre. The view is the content of the light's window (BulbPanel).

#include <QImage>
#include <QTransform>
#include <functional>
#include <memory>
#include <optional>

#include "designs/design.h"
#include "light/bulb_geometry.h"
#include "light/light_pose.h"
#include "light/view_geometry.h"
#include "platform/input_region.h"
#include "platform/layers/layer_widget.h"
#include "platform/pointer_event.h"

namespace pelm {

class FloatingWindow;
class ImageArt;
class Layer;
class PictureLayer;
class ShapeLayer;

// What the view hands the pointer to (the pull engine). A Control-click and a right-click open the
// settings instead of reaching pointerPressed.
class BulbInput {
  public:
    virtual ~BulbInput() = default;
    virtual void pointerPressed(const PointerEvent& event) = 0;
    virtual void pointerDragged() = 0;
    virtual void pointerReleased(const PointerEvent& event) = 0;
    // Entered, moved or left: the hover is checked again.
    virtual void pointerMoved() = 0;
    virtual void openSettings() = 0;
};

class BulbView : public LayerWidget {
  public:
    // `size` in points: the window's content size.
    BulbView(Design design, ClickMode clickMode, Size size);
    ~BulbView() override;

    // Set once both exist; the input must outlive the view or be cleared first.
    void setInput(BulbInput* input) { input_ = input; }
    BulbInput* input() const { return input_; }
    // The window that shows the view, for turning screen points into the view's; set by BulbPanel.
    void setWindow(FloatingWindow* window) { window_ = window; }
    FloatingWindow* window() const { return window_; }

    // Told the new lit state when it changes.
    std::function<void(bool lit)> onLitChanged;

    // ---- What it shows ----
    const Design& design() const { return design_; }
    ImageArt& art() const { return *art_; }
    const BulbGeometry& geometry() const { return geometry_; }
    void setGeometry(const BulbGeometry& geometry) {
        geometry_ = geometry;
        ++shapeGeneration_;
    }
    double sizeScale() const { return sizeScale_; }
    void setSizeScale(double scale) { sizeScale_ = scale; }
    bool isLit() const { return isLit_; }
    // The pose: written by the pull engine, then updateLayers(). setDesign zeroes it but the hover drift.
    LightPose pose;

    // The view's own layers: the pull engine hides and shows string and handle at relayout.
    const ShapeLayer& cordLayer() const { return *cordLayer_; }
    const PictureLayer& wireLayer() const { return *wireLayer_; }
    ShapeLayer& stringLayer() const { return *stringLayer_; }
    Layer& handleLayer() const { return *handleLayer_; }
    const Layer& contentLayer() const { return *contentLayer_; }

    // The geometry operations for the design, geometry, scale and size as they are now.
    ViewGeometry layout() const;
    bool showsPullString() const { return layout().showsPullString(); }
    Size preferredSize() const { return layout().preferredSize(); }

    // ---- Changes ----
    // Lit or dark, with the design's flicker dips and warm-up (0 and 0 for none). An unchanged state only
    // tells the art (a flicker still plays) and refreshes the cord; a change also tells onLitChanged, logs
    // the "bulb" event and redraws.
    void setLit(bool lit, int flickerDips, Seconds warmUp);
    // Swaps the design: new art and geometry, the pose back to rest (but the drift), the lit state and
    // the coffee look kept.
    void setDesign(Design design, ClickMode clickMode);
    // The same design with other choices (a cord length): it replaces the shown one, keeping the art.
    void replaceDesign(Design design);
    // Redraws cord, strip, art, string and handle from the pose, without implicit animation. Every frame.
    void updateLayers();
    // The cord's colour, its strip picture and which of line and strip shows.
    void updateCordLook();
    // The coffee look; applied again only when it changes.
    void setCoffeeLook(bool on);
    // The content fitted to the view's size and scale, and the layers' rendering scale for the screen.
    void layoutContent();
    void updateContentsScale();
    // The pull string and handle shown only for designs that show them (at relayout).
    void showPullStringIfUsed();
    // For pictures of the glow alone: everything but the glow hidden, or shown again.
    void setCordsHidden(bool hidden);

    // ---- The pointer ----
    // Whether a point on the screens touches the light; `slack` widens the test (the hover uses 4).
    bool hitPart(Point screenPoint, double slack) const;
    // Where the light takes the pointer, in the window's points: the points that `hitPart` finds on the
    // light with `slack`, in the current pose. Counted once for each pose, design and size.
    InputRegion hitShape(double slack) const;
    // How many times the light's points have been tested for a hit shape so far.
    int hitShapesCounted() const { return hitShapesCounted_; }
    // A quicker, looser shape for a light in motion: boxes round its art, cord and string at rest and in
    // the current pose, grown by `margin`.
    InputRegion reachShape(double margin) const;
    // The box that holds what the light draws at rest but its glow (cord, art, string), grown by `margin`,
    // in the window's points.
    Rect shownBox(double margin) const;
    // A content point on the screens.
    Point screenPoint(Point content) const;
    // Hands a pointer event of the window to the input.
    void pointer(const PointerEvent& event);

    // ---- The view's own opacity (the full-screen hiding); it multiplies the window's ----
    void fadeTo(double alpha, Seconds duration);
    double alpha() const;

    // The light as it shows now, at a scale of pixels a point, on a clear background.
    QImage picture(double scale) const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void setupLayers();
    void attachArt();
    // The strip picture of the cord from its top to its end, tapering where it meets the art.
    void layoutStrip(Point top, Point end, double angle);
    Size viewSize() const;
    // The boxes of art, cord and string of `reachShape`, unscaled and ungrown; empty ones left out.
    std::vector<Rect> reachBoxes() const;

    BulbInput* input_ = nullptr;
    FloatingWindow* window_ = nullptr;
    Design design_;
    std::unique_ptr<ImageArt> art_;
    BulbGeometry geometry_;
    double sizeScale_ = 1;
    bool isLit_ = true;
    std::shared_ptr<ShapeLayer> cordLayer_;
    std::shared_ptr<PictureLayer> wireLayer_;
    std::shared_ptr<ShapeLayer> wireMask_;
    std::shared_ptr<ShapeLayer> stringLayer_;
    std::shared_ptr<Layer> handleLayer_;
    std::shared_ptr<Layer> contentLayer_;
    bool coffeeLook_ = false;
    bool pressOpenedSettings_ = false;
    // What the hit shape was last counted for: the light as it hangs, its points, and the shape grown by
    // each slack asked since.
    struct HitShapeKey {
        LightPose pose;
        Size windowSize;
        Size viewSize;
        double sizeScale = 0;
        const ImageArt* art = nullptr;
        int generation = -1;
        friend bool operator==(const HitShapeKey&, const HitShapeKey&) = default;
    };
    struct HitShapeCache {
        HitShapeKey key;
        // The points of the view on the light, one byte each, in a box of the view.
        std::vector<std::uint8_t> on;
        int left = 0, bottom = 0, columns = 0, rows = 0;
        std::vector<std::pair<double, InputRegion>> shapes;
    };
    mutable std::optional<HitShapeCache> hitShape_;
    // The art's solid mask, grown for one look a point, for the art it was made of.
    mutable std::optional<std::pair<std::pair<const ImageArt*, int>, Design::SolidReach>> solidReach_;
    // How a point of the view reaches the content and the art, worked out once for many points.
    struct HitFrame {
        QTransform toContent;
        QTransform toArt;
        ViewGeometry::Touches touches;
        const Design::SolidReach* solid = nullptr;  // for art without a chain, in place of its layers
    };
    HitFrame hitFrame(const ViewGeometry& view) const;
    bool hits(const HitFrame& frame, Point inView, double slack) const;
    void countHitShape(const HitShapeKey& key) const;
    mutable int hitShapesCounted_ = 0;
    // Counts the changes of design and geometry that move the light's outline.
    int shapeGeneration_ = 0;
};

}  // namespace pelm
