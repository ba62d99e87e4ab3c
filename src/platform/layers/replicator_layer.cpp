/*
 * Stores how many copies to draw and the step between them, reporting a change only when a value
 * really differs.
 */
#include "platform/layers/replicator_layer.h"

#include <algorithm>

namespace pelm {

void ReplicatorLayer::setInstanceCount(int count) {
    count = std::max(0, count);
    if (count == count_) return;
    count_ = count;
    changedInside();
}

void ReplicatorLayer::setInstanceTransform(const Transform3D& transform) {
    if (transform == step_) return;
    step_ = transform;
    changedInside();
}

}  // namespace pelm
