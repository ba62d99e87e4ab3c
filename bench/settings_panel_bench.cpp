// The settings panel's hot paths: the first opening painted whole, a tab change, one step of a grip drag,
// and the memory that 200 openings and closings leave. Run by hand: settings_panel_bench.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <cstdio>

#include "platform/bundle.h"
#include "platform/clock.h"
#include "settings_panel/settings_controller.h"
#include "settings_panel/settings_panel.h"
#include "ui/fonts.h"
#include "ui/symbols.h"

using namespace pelm;

namespace {

// The whole window painted, as the display would get it.
void paint(SettingsPanel& panel) {
    QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    panel.render(&image);
}

long residentKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').front().toLong();
    }
    return 0;
}

void firstOpening(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        PanelModelValues values;
        SettingsController controller(values.link());
        state.ResumeTiming();
        controller.showUnderStatusItem();
        paint(controller.panel());
        state.PauseTiming();
        controller.close();
        state.ResumeTiming();
    }
}

void tabChange(benchmark::State& state) {
    PanelModelValues values;
    SettingsController controller(values.link());
    controller.showUnderStatusItem();
    paint(controller.panel());
    int step = 0;
    for (auto _ : state) {
        values.menuTab.set(MenuTab(++step % 5));
        paint(controller.panel());
    }
}

void gripStep(benchmark::State& state) {
    PanelModelValues values;
    SettingsController controller(values.link());
    controller.showUnderStatusItem();
    int step = 0;
    for (auto _ : state) {
        values.link().setMenuScale(false, 0.8 + 0.01 * (++step % 30));
        controller.applyPanelSize();
        paint(controller.panel());
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const Bundle bundle(PELM_BUNDLE_DIR);
    registerSpaceGroteskFont(bundle);
    useSymbolsOf(bundle);
    {
        // The very first opening of the process, before any font or picture was used.
        PanelModelValues values;
        SettingsController controller(values.link());
        QElapsedTimer timer;
        timer.start();
        controller.showUnderStatusItem();
        paint(controller.panel());
        std::printf("first opening of the process painted in %.1f ms\n", timer.nsecsElapsed() / 1e6);
        controller.close();
        // Two rounds: the first fills the caches that stay, the second shows whether anything else grows.
        for (int round = 1; round <= 2; ++round) {
            const long before = residentKilobytes();
            for (int i = 0; i < 200; ++i) {
                controller.showUnderStatusItem();
                paint(controller.panel());
                controller.close();
                QApplication::processEvents();
            }
            std::printf("200 openings and closings, round %d: resident memory %ld kB before, %ld kB after\n",
                        round, before, residentKilobytes());
        }
    }
    benchmark::RegisterBenchmark("settings/first-opening", firstOpening)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("settings/tab-change", tabChange)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("settings/grip-step", gripStep)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
}
