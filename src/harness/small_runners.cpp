/*
 * Carries out small switches that test, hold, dump or report something of the running app. Rows
 * that return Then::readOn leave the scan free to take further switches, so several can act in one
 * run; their delayed steps then fire by their delays, and an early quit cuts off the later ones.
 * Delayed steps capture the app or a part of it, not the scan, which they must not rely on once
 * the row has returned. Results go out as printed lines or, from dumpGlows, as files and an exit
 * status.
 */
#include "harness/small_runners.h"

#include <QDir>
#include <QImage>
#include <QPointer>
#include <algorithm>
#include <cmath>

#include "app/pelm_app.h"
#include "designs/choices.h"
#include "designs/glow_pictures.h"
#include "harness/pane_check.h"
#include "harness/panel_self_tests.h"
#include "harness/pulse_check.h"
#include "harness/runner_tools.h"
#include "harness/switch_table.h"
#include "light/bulb_panel.h"
#include "light/bulb_view.h"
#include "light/pull_controller.h"
#include "onboarding/updates.h"
#include "platform/atomic_file.h"
#include "platform/floating_window.h"
#include "platform/system_log.h"
#include "platform/user_defaults.h"
#include "settings_panel/settings_controller.h"
#include "settings_panel/settings_model.h"
#include "store/keys.h"
#include "system/music_key.h"

namespace pelm::harness {
namespace {

// Halves away from zero, as the report's percentages are written.
QString percent(double share) {
    // A share of 0.125 is 12.5 percent and is written as 13.
    return QString::number(static_cast<long long>(std::round(share * 100)));
}

void openBesideLight(PelmApp& app) {
    app.openSettingsNearBulb();
}

// Sets the tab in the model and in the settings together, so that the two agree; settingsLine
// looks it up in the settings' defaults, not in the model.
void selectTab(PelmApp& app, MenuTab tab) {
    app.settingsModel()->menuTab.set(tab);
    app.settings().setMenuTab(tab);
}

QString settingsLine(PelmApp& app) {
    Settings& settings = app.settings();
    const UserDefaults& defaults = settings.defaults();
    const auto flicker = Settings::flickerSoundNames.raw(settings.flickerSound()).toUpper();
    QStringList actions;
    for (const auto action : actionsOrDefault(settings.actions()))
        actions << QLatin1Char('"') + Settings::actionNames.raw(action) + QLatin1Char('"');
    // Sorted, so that the line does not depend on the order in which the actions come.
    actions.sort();
    const double scale = settings.menuScale();
    const auto tabText = defaults.value(keys::MenuTab);
    const auto* tabName = tabText ? tabText->text() : nullptr;
    // A missing tab, a value that is not text and a name that menuTabNamed does not know all end
    // as pullAction.
    const MenuTab tab = tabName ? menuTabNamed(*tabName).value_or(MenuTab::pullAction) : MenuTab::pullAction;
    const Rect frame = app.panel()->window().frame();
    // The design and the window size are read from the light as it stands, the other fields from
    // the settings. Size and window numbers lose their fraction, so a width of 149.9 prints as
    // 149, while the fields that go through percent are rounded.
    const QStringList fields{
        QStringLiteral("design ") + app.panel()->view().design().id,
        QStringLiteral("size %1%").arg(static_cast<long long>(settings.sizePercent())),
        QStringLiteral("cord ") + (settings.cordStyle() == CordStyle::black ? "black" : "classic"),
        QStringLiteral("glow ") + glowSizeNames.raw(settings.glowSize()),
        QStringLiteral("sound ") + (defaults.boolValue(keys::SoundOn) ? flicker : QStringLiteral("off")),
        QStringLiteral("opacity ") + percent(defaults.doubleValue(keys::RestingOpacity)),
        QStringLiteral("reverse ") + trueFalse(defaults.boolValue(keys::Reverse)),
        QStringLiteral("flicker ") + trueFalse(defaults.boolValue(keys::IdleFlicker)),
        QStringLiteral("click mode ") + trueFalse(defaults.boolValue(keys::ClickMode)),
        QStringLiteral("swing ") + swingPresetNames.raw(settings.swing()),
        QStringLiteral("pull action [") + actions.join(QStringLiteral(", ")) + QLatin1Char(']'),
        QStringLiteral("menu size ") + percent(scale) + QLatin1Char('%'),
        QStringLiteral("menu tab ") + menuTabNames.raw(tab),
        QStringLiteral("bulb window %1x%2")
            .arg(static_cast<long long>(frame.size.width))
            .arg(static_cast<long long>(frame.size.height)),
    };
    return QStringLiteral("Pelmlight uses: ") + fields.join(QStringLiteral("; "));
}

}  // namespace

Then resetTest(Scan& scan) {
    SettingsModel* model = scan.app().settingsModel();
    later(1.0, [model] {
        model->resetToDefaults();
        // The note is read in the same step as the reset, before other queued work can change it.
        printLine(QStringLiteral("Pelmlight reset test: note shown: ") + trueFalse(model->resetNote.value()));
        quitAfter(1.0);
    });
    return Then::readOn;
}

Then holdLight(Scan& scan) {
    // Without "--lit" the light is held unlit. The test flag is set while the switches are read,
    // ahead of both timed steps.
    const bool lit = scan.has(u"--lit");
    scan.app().pull()->actions().testHeldLit = lit;
    // Once start-up has set the light, and again once its first changes are done.
    for (const double at : {0.5, 1.8}) {
        later(at, [&app = scan.app(), lit] {
            app.panel()->view().setLit(lit, 0, 0);
            app.pull()->updateMotionGating();
        });
    }
    return Then::readOn;
}

Then playPauseTest(Scan& scan) {
    later(1.0, [&app = scan.app()] {
        MusicKey& music = app.pull()->music();
        printLine(QStringLiteral("Pelmlight play/pause test: allowed to press keys: ") +
                  trueFalse(music.isAllowed()));
        // Pressed whatever the answer, so that a refusal shows as what the desktop does with it.
        music.press(MusicKey::playPauseKey);
        printLine("Pelmlight play/pause test: pressed");
        quitAfter(1.0);
    });
    return Then::readOn;
}

Then printDesign(Scan& scan) {
    // Read at once, so the line shows the design before the delayed step of any row has run.
    printLine(QStringLiteral("Pelmlight design at launch: ") + scan.app().panel()->view().design().id);
    return Then::readOn;
}

Then pulseCheck(Scan& scan) {
    later(1.5, [&app = scan.app()] { startPulseCheck(app.panel()->view()); });
    return Then::readOn;
}

Then dumpGlows(Scan& scan) {
    const auto folder = scan.path(u"--dump-glows");
    if (!folder) return Then::readOn;
    QDir().mkpath(*folder);
    struct Variant {
        const char* name;
        bool dark;
        bool coffee;
    };
    // Each name stands for a pair of flags; coffee without dark is not dumped.
    constexpr Variant variants[] = {{"dark", true, false}, {"light", false, false}, {"hot", true, true}};
    bool allWritten = true;
    for (const Design& design : scan.app().pull()->designs()) {
        for (const GlowSize size : {GlowSize::small, GlowSize::medium, GlowSize::large}) {
            for (const Variant& variant : variants) {
                const auto picture = ArtPictures::glowPicture(design, size, variant.dark, variant.coffee);
                // A combination without a picture is left out and does not count as a failure.
                if (!picture) continue;
                // Design, size and variant all go into the name, so that the up to nine pictures
                // of a design do not overwrite one another.
                const QString path =
                    QDir(*folder).filePath(design.id + QLatin1Char('-') + glowSizeNames.raw(size) +
                                           QLatin1Char('-') + variant.name + QStringLiteral(".png"));
                if (const auto error = writePNGAtomically(*picture, path)) {
                    // A dump with holes must not pass for a whole one.
                    systemLog(QStringLiteral("Pelmlight: could not write ") + path + QStringLiteral(": ") +
                              *error);
                    // A failed write does not stop the loops: the remaining pictures are still
                    // tried, and the status becomes 1 at the end.
                    allWritten = false;
                }
            }
        }
    }
    quit(allWritten ? 0 : 1);
    return Then::stop;
}

Then panelHeightShare(Scan& scan) {
    // A share of nothing or less would leave no room for the panel at all.
    const auto share = scan.number(u"--panel-height-share");
    if (share && *share > 0) scan.app().settingsController()->setHeightShare(*share);
    return Then::readOn;
}

Then panelHeight(Scan& scan) {
    later(2.5, [&app = scan.app()] {
        // The tab is chosen before the panel is opened, so that the guide is what it opens with;
        // the size is read a second later, to give the panel time to take its height.
        selectTab(app, MenuTab::guide);
        openBesideLight(app);
        later(1.0, [&app] {
            printLine(QStringLiteral("Pelmlight panel with the guide open: ") +
                      app.settingsController()->sizeReport());
            quit();
        });
    });
    return Then::readOn;
}

Then showPanel(Scan& scan) {
    later(2.5, [&app = scan.app()] {
        openBesideLight(app);
        // Unlike panelHeight, this row does not quit, so the program runs on after the line is
        // printed.
        later(0.5, [&app] {
            printLine(QStringLiteral("Pelmlight panel: ") + app.settingsController()->sizeReport());
        });
    });
    return Then::readOn;
}

Then reportSettings(Scan& scan) {
    later(1.5, [&app = scan.app()] {
        printLine(settingsLine(app));
        quit();
    });
    return Then::readOn;
}

Then checkPanes(Scan& scan) {
    later(1.0, [&app = scan.app()] {
        for (const QString& line : paneCheck(*app.settingsModel(), Updates::shared()))
            printLine(QStringLiteral("Pelmlight pane: ") + line);
        quit();
    });
    return Then::readOn;
}

// Returns nothing and does not quit: the caller decides how the scan goes on and what ends the
// run.
void scheduleStatusItemMeasure(Scan& scan) {
    later(1.0, [&app = scan.app()] {
        printLine(QStringLiteral("Pelmlight measure: ") + statusItemState(*app.settingsController()));
    });
}

}  // namespace pelm::harness
