#pragma once

// A layer that draws its sublayers several times: copy i is moved
// by the instance transform applied i times, about this layer's anchor point. The slot machine's chain
// is one tile repeated upward by a translation of one tile's height.

#include "platform/layers/layer.h"

namespace pelm {

class ReplicatorLayer : public Layer {
  public:
    // At least 0; 1 unless set.
    int instanceCount() const override { return count_; }
    void setInstanceCount(int count);
    void setInstanceTransform(const Transform3D& transform);

  protected:
    Transform3D instanceStep() const override { return step_; }

  private:
    int count_ = 1;
    Transform3D step_;
};

}  // namespace pelm
