#include "light_on_desktop.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <cmath>
#include <utility>

#include "app/pelm_app.h"
#include "desktop_tools.h"
#include "light/drag_targets.h"
#include "platform/bundle.h"
#include "store/settings.h"

using namespace pelm;

std::optional<LightWindow> findLight() {
    // Only the program's: this test process may keep light windows of its own from earlier tests.
    QStringList ids;
    for (const QString& found :
         desktop::run("xdotool", {"search", "--name", "^Pelmlight light$"}).split('\n')) {
        if (found.isEmpty()) continue;
        const qint64 pid = desktop::run("xdotool", {"getwindowpid", found}).trimmed().toLongLong();
        if (pid != QCoreApplication::applicationPid()) ids << found;
    }
    if (ids.size() != 1) return std::nullopt;
    const QString id = ids.front();
    return LightWindow{id, desktop::windowGeometry(id)};
}

void DefaultLight::show(const std::optional<QString>& saved) {
    const Bundle bundle(QFileInfo(PELM_EXECUTABLE).absolutePath());
    const Design::List loaded = Design::loadAll(bundle.resourcePath("Designs"));
    Settings settings(*defaults);
    design = settings.configured(PelmApp::chooseStartDesign(loaded.designs, saved));
    geometry = BulbGeometry::of(design, ClickMode::off);
}

QPoint DefaultLight::grip(const QRect& frame) const {
    const ViewGeometry layout = view();
    Point middle = layout.handleBottom({});
    if (layout.showsPullString()) {
        const StringPoints string = layout.stringGeometry({});
        middle = {(string.end.x + string.handle.x) / 2, (string.end.y + string.handle.y) / 2};
    }
    return {frame.left() + int(std::lround(middle.x)), frame.bottom() + 1 - int(std::lround(middle.y))};
}

int DefaultLight::threshold() const {
    return int(std::ceil(pullThreshold(view())));
}

LightOnDesktop::LightOnDesktop()
    : schemeBefore_(
          desktop::run("gsettings", {"get", "org.gnome.desktop.interface", "color-scheme"}).trimmed()) {}

LightOnDesktop::~LightOnDesktop() {
    if (program.running()) program.kill();
    if (!schemeBefore_.isEmpty())
        desktop::run("gsettings", {"set", "org.gnome.desktop.interface", "color-scheme", schemeBefore_});
}

void LightOnDesktop::start(const QStringList& arguments, const QString& executable) {
    if (executable.isEmpty()) {
        program.start(QStringList{"--log-events"} + arguments);
    } else {
        program.start(executable, QStringList{"--log-events"} + arguments);
    }
    ASSERT_TRUE(desktop::waitUntil([&] { return findLight().has_value(); }, 8000))
        << program.errors().toStdString();
    ASSERT_TRUE(program.waitForOutput("Pelm started", 8000));
    desktop::settle(400);
    lookAtLight();
}

void LightOnDesktop::lookAtLight() {
    // Once it has come in: its window slides into place as it appears. A busy display may not answer for
    // a moment.
    std::optional<LightWindow> found;
    ASSERT_TRUE(desktop::waitUntil([&] { return (found = findLight()).has_value(); }, 8000));
    light = *found;
    desktop::waitUntil(
        [&] {
            desktop::settle(100);
            const auto now = findLight();
            return now && std::exchange(light, *now).frame == now->frame;
        },
        2000);
    // The design the program chose: the saved one, or the one it falls back to.
    const ValueDict settings = program.settingsFile();
    const auto saved = settings.find(QStringLiteral("Design"));
    shown.show(saved != settings.end() && saved->second.text() ? std::optional<QString>(*saved->second.text())
                                                               : std::nullopt);
}

void LightOnDesktop::pull(int pixels, const std::function<void()>& held) {
    const QPoint at = shown.grip(light.frame);
    desktop::movePointer(at.x(), at.y());
    desktop::settle(150);
    // The hand takes the light once it hangs still: a swing that the last pull left would carry the handle
    // away from where the hand reaches. Still: the same picture twice in a row.
    QImage last;
    desktop::waitUntil(
        [&] {
            QImage now = desktop::screenshot().copy(light.frame);
            const bool same = !last.isNull() && now == last;
            last = std::move(now);
            return same;
        },
        5000);
    desktop::run("xdotool", {"mousedown", "1"});
    for (int done = 0; done < pixels;) {
        done = std::min(pixels, done + 6);
        desktop::movePointer(at.x(), at.y() + done);
    }
    desktop::settle(100);
    if (held) held();
    desktop::run("xdotool", {"mouseup", "1"});
}
