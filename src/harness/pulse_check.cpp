/*
 * Measures how far a bulb view's layers stray from their places while the art pulses.
 * startPulseCheck first records the layer tree as it stands, then starts the pulse and queues
 * thirty samples on the shared clock. Each sample compares the presented layers with the record,
 * and the last one prints the result and quits. The queued steps share one PulseWatch, which lives
 * until the last of them is gone.
 */
#include "harness/pulse_check.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "designs/desktop_state.h"
#include "designs/image_art.h"
#include "harness/runner_tools.h"
#include "light/bulb_view.h"
#include "platform/clock.h"
#include "platform/layers/animation.h"
#include "platform/layers/layer.h"
#include "platform/system_log.h"

namespace pelm::harness {
namespace {

struct PulseWatch {
    struct Watched {
        const Layer* layer;
        // The sublayers are held, so that the watch outlives a tree that changes under it.
        std::shared_ptr<const Layer> kept;
        Rect frame;
        Transform3D transform;
    };
    std::vector<Watched> layers;
    std::set<std::string> keyPaths;
    double largest = 0;

    // Walks the tree depth first and records each layer's frame and transform once. The root comes
    // with a null kept, so its lifetime stays with the view; layers added afterwards are not
    // watched.
    void collect(const Layer& layer, std::shared_ptr<const Layer> kept) {
        layers.push_back({&layer, std::move(kept), layer.frame(), layer.transform()});
        for (const auto& sublayer : layer.sublayers()) collect(*sublayer, sublayer);
    }

    void sample() {
        for (const Watched& watched : layers) {
            for (const std::string& key : watched.layer->animationKeys()) {
                if (const Animation* animation = watched.layer->animation(key))
                    keyPaths.insert(animation->keyPath());
            }
            const PresentedLayer now = watched.layer->presented();
            const Rect frame = now.frame();
            const Transform3D& t = now.transform;
            const Transform3D& t0 = watched.transform;
            // Differences are taken from the record, not from the previous sample. Scale changes
            // are multiplied by 100 to compare with points: m11 going from 1 to 1.02 counts as 2,
            // as much as a 100 pt wide layer growing by 2 pt.
            largest = std::max({largest, std::abs(frame.minX() - watched.frame.minX()),
                                std::abs(frame.minY() - watched.frame.minY()),
                                std::abs(frame.width() - watched.frame.width()),
                                std::abs(frame.height() - watched.frame.height()),
                                100 * std::max(std::abs(t.m11 - t0.m11), std::abs(t.m22 - t0.m22)),
                                std::max(std::abs(t.m41 - t0.m41), std::abs(t.m42 - t0.m42))});
        }
    }
};

}  // namespace

void startPulseCheck(BulbView& view) {
    auto watch = std::make_shared<PulseWatch>();
    watch->collect(view.contentLayer(), nullptr);
    // The record must come before the pulse, or a layer already moving would be taken as at rest.
    // Under reduced motion no pulse starts, yet the samples run and the line is printed.
    if (!desktopReducesMotion()) view.art().pulse();
    constexpr int samples = 30;
    for (int i = 1; i <= samples; ++i) {
        Clock::shared().after(0.01 * i, &view, [&view, watch, last = i == samples] {
            watch->sample();
            if (!last) return;
            QStringList keyPaths;
            for (const std::string& key : watch->keyPaths) keyPaths << QString::fromStdString(key);
            printLine(QStringLiteral("Pelmlight pulse: ") + view.design().id + QStringLiteral(" size ") +
                      QString::number(view.sizeScale(), 'f', 2) + QStringLiteral(", ") +
                      QString::number(watch->layers.size()) +
                      QStringLiteral(" layers, largest change in size or place ") +
                      QString::number(watch->largest, 'f', 3) + QStringLiteral(" pt, click mode ") +
                      (view.geometry().isClickMode ? QStringLiteral("on") : QStringLiteral("off")) +
                      QStringLiteral(", animated: ") + keyPaths.join(QStringLiteral(", ")));
            quit();
        });
    }
}

}  // namespace pelm::harness
