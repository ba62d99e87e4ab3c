#pragma once

// A string of fairy lights: each bulb of the lit picture goes on and off by itself. The lit picture gets
// a mask with a soft hole at every bulb, and each hole is filled again by a black disc in the mask: a disc
// at full opacity shows that bulb lit, a disc at zero lets the unlit picture beneath show through. Each
// bulb also gets a small coloured glow. Steady shows every bulb lit without glows; chase sends a band of
// lit bulbs up the string; random blinks each bulb on its own timing. Main thread only, but for the mask
// picture, which the pre-render also asks for.

#include <QColor>
#include <QImage>
#include <memory>
#include <optional>
#include <vector>

#include "designs/design.h"
#include "platform/clock.h"
#include "platform/geometry.h"
#include "platform/layers/gradient_layer.h"
#include "platform/layers/layer.h"
#include "platform/layers/picture_layer.h"

namespace pelm {

class FairyLights {
  public:
    enum class Pattern { chase, random };

    // The round patch of one light, in art points: about its lit and unlit places together.
    struct Circle {
        Point centre;
        double radius = 0;
    };

    // Masks the lit picture layer and adds one glow per light to `glowParent`; nothing when the design has
    // no unlit picture.
    static std::unique_ptr<FairyLights> make(const Design& design, Layer& glowParent,
                                             PictureLayer& litPicture);
    FairyLights(const FairyLights&) = delete;
    FairyLights& operator=(const FairyLights&) = delete;

    // None is steady. Setting the pattern already running changes nothing.
    void setPattern(std::optional<Pattern> pattern);
    std::optional<Pattern> pattern() const { return pattern_; }

    // The mask of the design's lights, drawn once per design and cached.
    static std::optional<QImage> maskPicture(const Design& design);
    // The circle of every light, in the order of the design's lights.
    static std::vector<Circle> spotCircles(const Design& design);
    // Opaque white but for a clear disc of 0.7 of each circle's radius, feathered out to the radius.
    static std::optional<QImage> drawMask(const std::vector<Circle>& circles, double width, double height,
                                          double scale);
    static std::shared_ptr<GradientLayer> glowLayer(const QColor& colour, double radius, Point centre);

    void setLight(std::size_t index, bool on);
    void showAll();
    void tick();
    void chaseStep();
    void randomStep(Seconds now);

    const std::vector<std::shared_ptr<Layer>>& patches() const { return patches_; }
    const std::vector<std::shared_ptr<GradientLayer>>& glows() const { return glows_; }
    const std::vector<bool>& isOn() const { return isOn_; }
    const std::vector<std::size_t>& order() const { return order_; }
    int step() const { return step_; }
    const std::vector<Point>& centres() const { return centres_; }
    bool ticking() const { return timer_.pending(); }

  private:
    FairyLights() = default;

    std::vector<std::shared_ptr<Layer>> patches_;
    std::vector<std::shared_ptr<GradientLayer>> glows_;
    std::vector<bool> isOn_;
    std::vector<std::size_t> order_;
    std::optional<Pattern> pattern_;
    RepeatingTimer timer_;
    int step_ = 0;
    std::vector<Seconds> nextChange_;
    std::vector<Point> centres_;
};

}  // namespace pelm
