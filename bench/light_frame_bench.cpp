// One frame of the swinging light, as the frame loop makes it: the view's layers laid out for a new pose,
// then the whole window painted at the screen's pixel ratio. Every shipped design at size 150 %, at
// ratio 1 and 2. Run by hand: light_frame_bench [--benchmark_filter=...].

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QPainter>
#include <cmath>
#include <memory>

#include "designs/fairy_lights.h"
#include "designs/image_art.h"
#include "light/bulb_geometry.h"
#include "light/bulb_view.h"
#include "platform/bundle.h"
#include "platform/layers/renderer.h"

#include "shipped_designs.h"

using namespace pelm;

namespace {

// A pull's swing: the cord leans and dips, the charms lag behind, a lever is pulled.
void swingPose(LightPose& pose, const BulbGeometry& geometry, int frame) {
    const double t = frame / 60.0;
    pose.angle = 0.3 * std::sin(t * 5.1);
    pose.stretch = geometry.maxDip * 0.5 * (1 + std::sin(t * 3.3));
    pose.hoverDrift = 2 * std::sin(t * 1.7);
    pose.handleOffset = {3 * std::sin(t * 4.2), -10 * (1 + std::sin(t * 2.9))};
    pose.swingAngle = 0.2 * std::sin(t * 6.3);
    pose.chainLag = {0.2 * std::sin(t * 4.4), 0.25 * std::sin(t * 4.0)};
    pose.leverPull = 10 * (1 + std::sin(t * 2.0));
}

// `chasing`: the fairy lights run their chase and step on every frame, their worst case.
void frame(benchmark::State& state, const QString& id, double ratio, bool chasing) {
    const Design* found = nullptr;
    for (const Design& d : shippedDesigns()) {
        if (d.id == id) found = &d;
    }
    if (!found) {
        state.SkipWithError("design not found");
        return;
    }
    DesignChoices choices;
    choices.sizePercent = 150;
    const Design design = found->configured(choices);
    const BulbGeometry geometry = BulbGeometry::of(design, ClickMode::off);
    const Size size = ViewGeometry(design, geometry, 1, {}).preferredSize();
    BulbView view(design, ClickMode::off, size);
    view.setLit(true, 0, 0);
    FairyLights* lights = chasing ? view.art().lights() : nullptr;
    if (lights) lights->setPattern(FairyLights::Pattern::chase);

    QImage window(static_cast<int>(std::ceil(size.width * ratio)),
                  static_cast<int>(std::ceil(size.height * ratio)), QImage::Format_ARGB32_Premultiplied);
    window.setDevicePixelRatio(ratio);
    int n = 0;
    for (auto _ : state) {
        swingPose(view.pose, view.geometry(), n++);
        view.updateLayers();
        if (lights) lights->tick();
        window.fill(Qt::transparent);
        QPainter painter(&window);
        paintLayerTree(painter, view.rootLayer(), size.height, Clock::shared().uptime());
        painter.end();
        benchmark::DoNotOptimize(window.constBits());
    }
    state.counters["width"] = size.width;
    state.counters["height"] = size.height;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    auto add = [](const QString& id, double ratio, bool chasing) {
        const std::string name =
            "frame/" + id.toStdString() + (chasing ? "-chasing" : "") + "/ratio" + std::to_string(int(ratio));
        benchmark::RegisterBenchmark(name.c_str(), [id, ratio, chasing](benchmark::State& s) {
            frame(s, id, ratio, chasing);
        })->Unit(benchmark::kMillisecond);
    };
    for (const double ratio : {1.0, 2.0}) {
        for (const QString id :
             {"00-edison", "01-fairy-lights", "02-bauble", "03-oiri", "04-charm", "05-slot-machine"}) {
            add(id, ratio, false);
        }
        add(QStringLiteral("01-fairy-lights"), ratio, true);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
