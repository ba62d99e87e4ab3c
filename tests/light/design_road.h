#pragma once

// The whole road of a design that anyone may write: its folder loaded, the light hung from it in the pull
// engine with a real view and window (off screen), hovered, pulled, let go and drawn, at the first size and
// then at the largest in Click mode. Walked by the light's tests and by the light's fuzzer; a fault on the
// way is a crash or a sanitizer's report, and a window or a picture larger than the screen is told in the
// answer.

#include <QString>
#include <variant>

#include "controller_rig.h"
#include "designs/design.h"
#include "platform/screens.h"

namespace lightfixture {

// What went wrong on the road that is no crash; empty when it held, or when the loader refused the design.
inline QString hangAndPull(const QString& folder) {
    const pelm::Design::LoadResult loaded = pelm::Design::load(folder);
    const pelm::Design* design = std::get_if<pelm::Design>(&loaded);
    if (!design) return {};
    const std::vector<pelm::ScreenInfo> screens = pelm::Screens::all();
    if (screens.empty()) return QStringLiteral("no screen to hang the light on");
    const pelm::Size screen = screens.front().frame.size;
    auto within = [&](pelm::Size size) { return size.width <= screen.width && size.height <= screen.height; };
    for (const bool largest : {false, true}) {
        ControllerRig rig(*design);
        pelm::BulbView& view = *rig.view;
        if (largest) {
            rig.settings->setSizePercent(150);
            view.setDesign(rig.settings->configured(*design), pelm::ClickMode::on);
            rig.controller->setClickMode(true);
            rig.controller->relayout();
        }
        if (!within(rig.panel->window().frame().size) ||
            !within({double(view.width()), double(view.height())}))
            return QStringLiteral("the light's window is larger than the screen");
        // Hovered, then taken by the handle, pulled down and aside, let go and left to swing.
        (void)view.hitShape(0);
        (void)view.hitShape(4);
        const pelm::Point grip = rig.grip();
        rig.press(grip);
        rig.drag({grip.x + 40, grip.y - 60});
        (void)view.hitShape(0);
        rig.release({grip.x + 40, grip.y - 60});
        rig.run(0.3);
        (void)view.hitShape(4);
        const QImage picture = view.picture(2);
        if (picture.width() > 2 * screen.width || picture.height() > 2 * screen.height)
            return QStringLiteral("the light's picture is larger than the screen");
        rig.run(5);
    }
    return {};
}

}  // namespace lightfixture
