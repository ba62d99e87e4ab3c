#pragma once

// The layer art of one design: its glow, its unlit and lit pictures, its moving pieces and charm chain,
// its fairy lights and its slot machine, and the looks it switches between: lit or dark (with a flicker
// and a warm-up when it comes on), the glow of the dark or the light appearance, and the coffee look.
//
// The light's view makes one art per shown design (the copy with the user's choices applied), puts
// `body` into its content layer and hosts `handle`; the view alone places, turns and scales `body`. The
// art moves nothing by itself except through its animations, and at rest it runs none. Main thread only.

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "designs/design.h"
#include "platform/clock.h"
#include "platform/geometry.h"
#include "platform/layers/animation.h"
#include "platform/layers/layer.h"
#include "platform/layers/picture_layer.h"
#include "platform/layers/transform.h"

namespace pelm {

class FairyLights;
class SlotMachineArt;

class ImageArt {
  public:
    // One swing of a moving piece: when it begins (media time) and its three angles about x, y and z.
    struct Swing {
        Seconds start = 0;
        std::array<double, 3> amplitude{};
    };
    // A piece that swings after a pull: the layer that turns, its motion and its place in the list.
    struct Tilt {
        std::shared_ptr<Layer> layer;
        Design::LayerMotion motion;
        int index = 0;
    };
    // A chilli of a charm chain that turns with the chain's lag, by its share of it.
    struct ChilliHolder {
        std::shared_ptr<Layer> layer;
        double share = 0;
    };
    // An idle dip as planned: (seconds from its start, brightness), eight steps from (0, 1).
    using DipPlan = std::vector<std::pair<Seconds, double>>;

    explicit ImageArt(Design design);
    ~ImageArt();
    ImageArt(const ImageArt&) = delete;
    ImageArt& operator=(const ImageArt&) = delete;

    // ---- The tree ----
    const std::shared_ptr<Layer>& body() const { return body_; }
    // The handle (knob or tassel) with its string; null for a design without one. Never part of `body`.
    const std::shared_ptr<Layer>& handle() const { return handle_; }
    const Design& design() const { return design_; }
    // Its opacity is the lit state.
    const std::shared_ptr<Layer>& onLayer() const { return onLayer_; }
    // Carries the lit state of the glow; part of `body` only when the design has a glow picture.
    const std::shared_ptr<Layer>& glowLayer() const { return glowLayer_; }
    bool hasGlow() const { return glowLayer_->superlayer() == body_.get(); }
    // Shows the glow picture over the glow ellipse's box; its opacity is the appearance's share.
    const std::shared_ptr<PictureLayer>& peakLayer() const { return peakLayer_; }
    const std::shared_ptr<PictureLayer>& offPictureLayer() const { return offPicture_; }
    const std::shared_ptr<PictureLayer>& onPictureLayer() const { return onPicture_; }
    // The additive layer of the coffee look; null while the look is off.
    const std::shared_ptr<PictureLayer>& hotLayer() const { return hotLayer_; }
    const std::shared_ptr<Layer>& piecesLayer() const { return piecesLayer_; }
    FairyLights* lights() const { return lights_.get(); }
    SlotMachineArt* slot() const { return slot_.get(); }

    bool isDark() const { return isDark_; }
    bool coffeeOn() const { return coffeeOn_; }

    // ---- Looks ----
    // Switches the lit state at once. Lit with dips, the lit layers flicker for 0.35 s; lit with a
    // warm-up, the glow stays dark until the flicker is over and then fades in over the warm-up.
    void setLit(bool lit, int dips, Seconds warmUp);
    // The glow of the dark or the light appearance; the coffee look keeps its own glow until it ends.
    void setDark(bool dark);
    void setCoffee(bool on);
    // A short brightening of the lit layers, for the view's pulse check.
    void pulse();
    // Hides every part of the art but the glow, or shows each part again as it was.
    void hideAllButGlow(bool hide);
    // The largest alpha (0 to 1) on the outermost pixels of the glow picture shown; 0 without one.
    double glowEdgeAlpha() const;
    // Whether the desktop shows Dark Mode now.
    static bool systemIsDark();

    // The opacity flicker of a light coming on: 0.35 s, with `dips` dips to 0.4.
    static KeyframeAnimation flickerAnimation(int dips);
    // One random short dip of brightness, as an old bulb gives now and then, on every given layer under
    // "idleDip"; returns its plan.
    static DipPlan idleFlicker(const std::vector<std::shared_ptr<Layer>>& layers);

    // ---- Moving pieces and the charm chain ----
    const std::vector<Tilt>& tilts() const { return tilts_; }
    bool motionAllowed() const { return motionAllowed_; }
    const std::vector<std::vector<Swing>>& swings() const { return swings_; }
    int pullCount() const { return pullCount_; }
    const std::vector<std::shared_ptr<Layer>>& linkClips() const { return linkClips_; }
    const std::vector<std::shared_ptr<Layer>>& linkSlides() const { return linkSlides_; }
    const std::vector<ChilliHolder>& chilliHolders() const { return chilliHolders_; }
    const std::vector<AffineTransform>& linkTransforms() const { return linkTransforms_; }
    double hangingDrop() const { return hangingDrop_; }

    // Swings stop, and every piece snaps back to rest, while motion is not allowed.
    void setMotionAllowed(bool allowed);
    // After every release of a pull, with its strength (0.15 to 1): each swinging piece gets a damped
    // three-axis turn that dies away within two seconds, added to what it still swings.
    void swing(double strength);
    // The angles (radians about x, y and z) of the piece at that index at a media time.
    std::array<double, 3> swingAngles(int index, const Design::LayerMotion& motion, Seconds time) const;
    // Bends the chain's six links for the cord's angle, the drop below rest (art points) and the lag
    // angles of the chillies and the lemon.
    void layoutChain(double angle, double drop, double lagChillies, double lagLemon);
    // Whether a point of the art's space lies on the art, or on a bent chain link or charm.
    bool chainHitTest(Point point) const;

  private:
    void buildGlow();
    void buildPieces();
    void buildChain(bool smoothing);
    std::shared_ptr<Layer> pieceLayer(const Design::MovingPiece& piece, bool smoothing);
    void buildRing();
    void buildHandle();
    void setPictureSettings(PictureLayer& layer) const;

    std::shared_ptr<Layer> body_;
    std::shared_ptr<Layer> handle_;
    Design design_;
    std::shared_ptr<Layer> onLayer_;
    std::shared_ptr<Layer> glowLayer_;
    std::shared_ptr<PictureLayer> peakLayer_;
    std::shared_ptr<PictureLayer> offPicture_;
    std::shared_ptr<PictureLayer> onPicture_;
    std::unique_ptr<FairyLights> lights_;
    std::shared_ptr<PictureLayer> hotLayer_;
    bool isDark_ = false;
    bool coffeeOn_ = false;
    std::shared_ptr<Layer> piecesLayer_;
    std::unique_ptr<SlotMachineArt> slot_;
    std::vector<std::shared_ptr<Layer>> linkFrames_, linkClips_, linkSlides_;
    std::shared_ptr<Layer> chilliFrame_, chilliSlide_, lemonFrame_, lemonSlide_;
    std::vector<ChilliHolder> chilliHolders_;
    std::vector<AffineTransform> linkTransforms_;
    double hangingDrop_ = 0;
    std::vector<Tilt> tilts_;
    bool motionAllowed_ = true;
    std::vector<std::vector<Swing>> swings_;
    int pullCount_ = 0;

    // The hidden state each part of `body` had before hideAllButGlow hid it.
    std::vector<std::pair<std::shared_ptr<Layer>, bool>> hiddenBefore_;
    // Tells a finished swing whether the art still exists.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace pelm
