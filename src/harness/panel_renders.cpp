/*
 * Draws widgets and icons into images and hands them to a PictureFiles, which writes them and
 * remembers failures for the exit status. renderMenu moves the live model through its states and
 * calls renderPage after each change; renderPage builds a new body every time, so a picture shows
 * what the model holds then. Look and shown scale are held fixed for the length of one picture,
 * while the model's other values are set back by renderMenu. renderMenuBarIcons needs no model: it
 * colours each icon on its own image and then lays it on a bar.
 */
#include "harness/panel_renders.h"

#include <QDir>
#include <QPainter>
#include <QVBoxLayout>
#include <memory>

#include "harness/picture_files.h"
#include "platform/appearance_mode.h"
#include "platform/system_log.h"
#include "settings_panel/settings_content.h"
#include "settings_panel/settings_model.h"
#include "ui/menu_bar_icon.h"
#include "ui/panel_style.h"

namespace pelm::harness {
namespace {

// The size of the panel's body in the pictures, points.
constexpr int bodyWidth = 756;
constexpr int bodyHeight = 420;
// The pictures' pixels a point.
constexpr double bodyScale = 2;

// The body on the window background of the mode the program draws in.
class BodyHost final : public QWidget {
  public:
    BodyHost() {
        // The body must count as shown to be polished and laid out like a real window; with this
        // attribute show() does that without putting anything on the screen.
        setAttribute(Qt::WA_DontShowOnScreen);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Asked at paint time, so the fixed look must still be in force when render() runs.
        const bool dark = PanelStyle::currentMode() == Mode::dark;
        painter.fillRect(rect(), dark ? QColor(40, 40, 43) : QColor(242, 242, 244));
    }
};

// Holds the program's look fixed for as long as it lives, then gives back the one it had.
class FixedLook {
  public:
    // The old look is read in the initialiser, before the body replaces it; the other way round
    // the destructor would give back the new one.
    explicit FixedLook(bool dark) : before_(AppearanceMode::shared().fixed()) {
        AppearanceMode::shared().setFixed(dark);
    }
    ~FixedLook() { AppearanceMode::shared().setFixed(before_); }
    // A copy would set the old look back a second time, possibly in the middle of another picture.
    FixedLook(const FixedLook&) = delete;
    FixedLook& operator=(const FixedLook&) = delete;

  private:
    // Empty when no look was fixed before; that is given back as it was, so the program does not
    // stay pinned to dark or light.
    std::optional<bool> before_;
};

class MenuRenderer {
  public:
    MenuRenderer(SettingsModel& model, const QString& folder) : model_(model), dir_(folder) {}

    void selectTab(MenuTab tab) { model_.selectTab(tab); }

    // The body drawn once in one look to name + ".png".
    void renderPage(const QString& name, bool dark) {
        // Declared first and so destroyed last: the look holds while the body is built, painted
        // and taken down.
        const FixedLook look(dark);
        const double scaleBefore = model_.shownScale();
        // Scale 1 makes the content match the fixed 756 by 420 body whatever panel size the user
        // has chosen.
        model_.shownScale.set(1.0);
        {
            BodyHost host;
            host.layout()->addWidget(makeSettingsContent(model_, &host));
            host.resize(bodyWidth, bodyHeight);
            host.show();
            // Lays the content out now; otherwise it could wait for the event loop, which does not
            // run between here and the drawing.
            host.layout()->activate();
            // 756 by 420 points at 2 pixels a point give a picture of 1512 by 840 pixels.
            QImage picture(int(bodyWidth * bodyScale), int(bodyHeight * bodyScale),
                           QImage::Format_ARGB32_Premultiplied);
            // Set before painting, so the widgets draw in points and fill the whole picture
            // instead of its top left quarter.
            picture.setDevicePixelRatio(bodyScale);
            picture.fill(Qt::transparent);
            host.render(&picture);
            host.hide();
            files_.writePNG(picture, dir_.filePath(name + QStringLiteral(".png")));
        }
        // The body is gone by now, so the return to the user's scale does not touch it.
        model_.shownScale.set(scaleBefore);
    }

    PictureFiles& files() { return files_; }

  private:
    SettingsModel& model_;
    QDir dir_;
    PictureFiles files_;
};

QString lookName(bool dark) {
    return dark ? QStringLiteral("dark") : QStringLiteral("light");
}

}  // namespace

int renderMenu(SettingsModel& model, const QString& folder) {
    QDir().mkpath(folder);
    MenuRenderer renderer(model, folder);
    const MenuTab tabBefore = model.menuTab();
    // A copy of the value, since the loop below overwrites the actions for every pull choice.
    const Settings::Actions actionsBefore = model.actions()();
    using LookPart = SettingsModel::LookPart;
    for (const bool dark : {true, false}) {
        const QString look = lookName(dark);
        for (const MenuTab tab : menuTabOrder()) {
            renderer.selectTab(tab);
            renderer.renderPage(
                QStringLiteral("render-") + menuTabNames.raw(tab) + QStringLiteral("-") + look, dark);
        }
        for (const LookPart part : SettingsModel::lookPartNames.all()) {
            model.setLookPart(part);
            renderer.selectTab(MenuTab::lookFeel);
            renderer.renderPage(QStringLiteral("render-lookfeel-") + SettingsModel::lookPartNames.raw(part) +
                                    QStringLiteral("-") + look,
                                dark);
        }
        model.setPullActionShowsDarkLight(true);
        renderer.selectTab(MenuTab::pullAction);
        renderer.renderPage(QStringLiteral("render-pullaction-darklight-options-") + look, dark);
        // Off again before the choices are drawn, so that their pictures show the pull action page
        // and not the Dark & Light options.
        model.setPullActionShowsDarkLight(false);
        renderer.selectTab(MenuTab::pullAction);
        for (const PullChoice& choice : pullChoices) {
            model.setActions(choice.set());
            renderer.renderPage(
                QStringLiteral("render-pullaction-") + choice.pictureName() + QStringLiteral("-") + look,
                dark);
        }
        // Put back within the loop, not after it: the light pass starts with the plain tab
        // pictures, which would otherwise show the last choice of the dark pass.
        model.setActions(actionsBefore);
    }
    // renderPage draws whichever tab is selected, so the slot pictures below depend on this one.
    renderer.selectTab(MenuTab::design);

    const QString slotID = QStringLiteral("05-slot-machine");
    const auto& designs = model.designs();
    // The slot machine may not be among the loaded designs; its pictures are then left out, which
    // does not count as a failure.
    const bool hasSlot =
        std::any_of(designs.begin(), designs.end(), [&](const auto& d) { return d.id == slotID; });
    if (hasSlot) {
        const QString designBefore = model.currentDesignID()();
        // Both are read before the slot machine is made current, so they are the values from
        // before this block.
        const SlotPlacement placementBefore = model.slotPlacement();
        model.setCurrentDesignID(slotID);
        for (const SlotPlacement placement : {SlotPlacement::menuBar, SlotPlacement::dock}) {
            model.slotPlacement.set(placement);
            for (const bool dark : {true, false}) {
                renderer.renderPage(QStringLiteral("render-design-slot-") +
                                        slotPlacementNames.raw(placement) + QStringLiteral("-") +
                                        lookName(dark),
                                    dark);
            }
        }
        model.slotPlacement.set(placementBefore);
        model.setCurrentDesignID(designBefore);
    }
    renderer.selectTab(tabBefore);
    model.reload();
    // A picture that fails does not stop the run: the rest are still drawn, and the failure comes
    // out here.
    return renderer.files().failed() ? 1 : 0;
}

int renderMenuBarIcons(const QString& folder) {
    QDir().mkpath(folder);
    const QDir dir(folder);
    PictureFiles files;
    struct Bar {
        const char* name = nullptr;
        QColor background;
        QColor foreground;
    };
    const Bar bars[] = {{"light-bar", QColor::fromRgbF(0.93f, 0.93f, 0.93f), Qt::black},
                        {"dark-bar", QColor::fromRgbF(0.15f, 0.15f, 0.15f), Qt::white}};
    const std::pair<const char*, const MenuBarImage*> icons[] = {{"dark", &MenuBarIcon::bulbDark()},
                                                                 {"lit", &MenuBarIcon::bulbLit()},
                                                                 {"coffee", &MenuBarIcon::coffee()}};
    constexpr int pixels = 144;
    // The icons draw in points on a square of this side, so the scale makes that side fill 144
    // pixels; a side of 18 points would give 8 pixels a point.
    const double scale = pixels / MenuBarIcon::side;
    for (const auto& [iconName, icon] : icons) {
        for (const Bar& bar : bars) {
            // The mask in the bar's colour: its shape alone, filled source-atop.
            QImage tinted(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
            tinted.setDevicePixelRatio(scale);
            tinted.fill(Qt::transparent);
            {
                QPainter painter(&tinted);
                painter.setRenderHint(QPainter::Antialiasing);
                icon->drawing(painter);
                // Source-atop takes the new colour but keeps the alpha already there, so soft
                // edges stay soft. It needs the icon alone on a clear image: on the opaque bar the
                // fill would cover the whole square.
                painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
                painter.fillRect(QRectF(0, 0, MenuBarIcon::side, MenuBarIcon::side), bar.foreground);
            }
            QImage picture(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
            picture.setDevicePixelRatio(scale);
            picture.fill(bar.background);
            {
                // The icon's painter has ended with its block, so the tinted image is finished
                // before it is drawn here.
                QPainter painter(&picture);
                painter.drawImage(QRectF(0, 0, MenuBarIcon::side, MenuBarIcon::side), tinted);
            }
            // The name joins icon and bar, as in "menu_icon_dark_light-bar.png": the dark light on
            // the light bar.
            files.writePNG(picture, dir.filePath(QStringLiteral("menu_icon_") + QLatin1String(iconName) +
                                                 QStringLiteral("_") + QLatin1String(bar.name) +
                                                 QStringLiteral(".png")));
        }
    }
    // The coffee cup is drawn but not asked about; the line speaks for the two light icons.
    const bool masks = MenuBarIcon::bulbDark().icon.isMask() && MenuBarIcon::bulbLit().icon.isMask();
    return files.finish(QStringLiteral("Pelmlight menu bar icons: template ") +
                        (masks ? QStringLiteral("yes (both)") : QStringLiteral("NO")) +
                        QStringLiteral("; written to ") + folder);
}

}  // namespace pelm::harness
