#pragma once

// A layer that shows a picture, placed in its bounds by a gravity.
// A picture shown much smaller than its pixels is drawn from a halved copy of about the shown size
// (the trilinear filter, the default), so a fine pattern turns to an even tone instead of moiré.
// "contents" can be animated, a keyframe per picture, for frame swaps.

#include <QImage>

#include "platform/layers/layer.h"

namespace pelm {

enum class ContentsGravity {
    Resize,            // stretched over the bounds
    ResizeAspect,      // as large as fits, centred, keeping its shape
    ResizeAspectFill,  // covering the bounds, centred, keeping its shape (it may reach past them)
    Center,            // at its own size (pixels / contents scale), centred
};

enum class ScalingFilter {
    Nearest,    // hard pixels
    Linear,     // bilinear from the picture itself
    Trilinear,  // bilinear from the halved copy nearest the shown size (for minification)
};

class PictureLayer : public Layer {
  public:
    const QImage& contents() const { return contents_; }
    void setContents(const QImage& picture);

    void setContentsGravity(ContentsGravity gravity);
    // Pixels of the picture per point, for the Center gravity.
    void setContentsScale(double scale);
    // Used when the picture is shown smaller than its pixels; Trilinear unless set.
    void setMinificationFilter(ScalingFilter filter);
    // Used when the picture is shown larger; Linear unless set (Trilinear counts as Linear).
    void setMagnificationFilter(ScalingFilter filter);

    // Where a picture of `pixels` lands in `bounds` under this layer's gravity.
    Rect placedRect(const Rect& bounds, QSize pixels) const;

  protected:
    void paintContents(const detail::PaintContext& context, const PresentedLayer& state) const override;
    Rect contentsBox(const PresentedLayer& state) const override;
    QImage modelContents() const override { return contents_; }
    bool hasContents() const override { return !contents_.isNull(); }

  private:
    QImage contents_;
    ContentsGravity gravity_ = ContentsGravity::Resize;
    double contentsScale_ = 1;
    ScalingFilter minification_ = ScalingFilter::Trilinear;
    ScalingFilter magnification_ = ScalingFilter::Linear;
};

}  // namespace pelm
