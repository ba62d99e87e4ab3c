#pragma once

// A layer filled with a gradient over its bounds. Points are shares
// of the bounds with y upward, (0, 0) the bottom-left. Axial runs from the start point to the end point;
// radial is an ellipse centred on the start point whose radii reach the end point along each axis (start
// (0.5, 0.5) and end (1, 1) fill the bounds' inscribed ellipse). Beyond the last location the last colour
// holds, so a last colour at alpha 0 leaves the corners clear.

#include <QColor>
#include <QGradient>
#include <vector>

#include "platform/layers/layer.h"

namespace pelm {

enum class GradientType { Axial, Radial };

class GradientLayer : public Layer {
  public:
    GradientType type() const { return type_; }
    void setType(GradientType type);
    const std::vector<QColor>& colors() const { return colors_; }
    void setColors(std::vector<QColor> colors);
    // Where each colour sits, 0 to 1; spread evenly when empty or of another count than the colours.
    const std::vector<double>& locations() const { return locations_; }
    void setLocations(std::vector<double> locations);
    void setStartPoint(Point point);
    void setEndPoint(Point point);

  protected:
    void paintContents(const detail::PaintContext& context, const PresentedLayer& state) const override;
    Rect contentsBox(const PresentedLayer& state) const override;
    bool hasContents() const override { return !colors_.empty(); }

  private:
    void rebuildStops();
    void changed();

    GradientType type_ = GradientType::Axial;
    std::vector<QColor> colors_;
    std::vector<double> locations_;
    Point start_{0.5, 0};
    Point end_{0.5, 1};
    QGradientStops stops_;
    // The brush of the last frame, kept while the bounds and the gradient stay the same.
    mutable QBrush brush_;
    mutable Rect brushBounds_;
    mutable bool brushValid_ = false;
};

}  // namespace pelm
