#include "settings_panel/settings_controller.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QSystemTrayIcon>
#include <algorithm>
#include <cmath>

#include "light/caption_panel.h"
#include "onboarding/update_note.h"
#include "onboarding/updates.h"
#include "platform/appearance_mode.h"
#include "platform/clock.h"
#include "platform/pointer.h"
#include "platform/screens.h"
#include "settings_panel/settings_panel.h"
#include "settings_panel/settings_view.h"
#include "store/event_log.h"
#include "ui/menu_bar_icon.h"
#include "ui/panel_style.h"

namespace pelm {
namespace {

namespace geometry = panel_geometry;

const ScreenInfo* screenIntersecting(const Rect& rect, const std::vector<ScreenInfo>& screens) {
    for (const auto& screen : screens) {
        if (screen.frame.intersects(rect)) return &screen;
    }
    return screens.empty() ? nullptr : &screens.front();
}

// The window in which Qt shows the icon to a tray of the X11 kind, found by the name Qt gives it; none
// where the desktop's tray draws the icon itself (a status notifier host).
QWidget* trayIconWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String("QSystemTrayIconSys")) return window;
    }
    return nullptr;
}

}  // namespace

std::optional<bool> SettingsController::barIsDark() const {
    const QRect icon = tray_->geometry();
    if (icon.isEmpty()) return std::nullopt;
    // The bar just beside the icon, where nothing of ours is drawn.
    const QRect beside(icon.left() - 2, icon.top() + icon.height() / 2, 1, 1);
    const auto lightness = Screens::lightnessOf(Screens::fromQt(beside));
    if (!lightness) return std::nullopt;
    return *lightness < 0.5;
}

bool SettingsController::barLooksDark() const {
    return barIsDark().value_or(PanelStyle::currentMode() == Mode::dark);
}

bool SettingsController::eventFilter(QObject* watched, QEvent* event) {
    // The icon's first drawing in the bar comes as soon as the tray has taken it in: its ink is picked
    // from the bar just before, rather than from the mode until the warm-up reads the bar.
    if (event->type() == QEvent::Paint && barIsDark()) {
        refreshTrayImage();
        watched->removeEventFilter(this);
    }
    return false;
}

namespace {

Point mouseLocation() {
    return Screens::fromQt(QPointF(QCursor::pos()));
}

}  // namespace

SettingsController::SettingsController(PanelModel& model, double heightShare)
    : model_(model), heightShare_(heightShare) {
    // The panel's content is built on first use, at the latest by the warm-up: the launch does not wait
    // for it.
    panel_ = std::make_unique<SettingsPanel>(QStringLiteral("Pelmlight settings"));
    watchKeyboardUse(panel_.get(), model_.keyboardUsed);

    model_.close = [this] { close(); };
    model_.holdOpen = [this](bool held) { holdOpen(held); };
    model_.onLayoutChange = [this] { scheduleResize(); };
    model_.onMenuSizeChange = [this] { scheduleResize(); };
    if (Updates* updates = model_.updates()) {
        const auto resize = [this] { scheduleResize(); };
        updates->available().onChange(this, resize);
        updates->cardHidden().onChange(this, resize);
        updates->phase().onChange(this, resize);
    }
    model_.tourStep.onChange(this, [this] { scheduleResize(); });

    tray_ = std::make_unique<QSystemTrayIcon>();
    tray_->setToolTip(QStringLiteral("Pelmlight settings"));
    QObject::connect(tray_.get(), &QSystemTrayIcon::activated, this,
                     [this](QSystemTrayIcon::ActivationReason why) {
                         if (why == QSystemTrayIcon::Trigger || why == QSystemTrayIcon::Context)
                             statusItemClicked();
                     });
    refreshTrayImage();
    tray_->show();
    if (QWidget* window = trayIconWindow()) window->installEventFilter(this);
    QObject::connect(&AppearanceMode::shared(), &AppearanceMode::changed, this, [this] {
        refreshTrayImage();
        panel_->update();
    });

    panel_->onCancel = [this] { close(); };
    panel_->onResignKey = [this] {
        // A system window that just closed may hand the keyboard on late, or to no window: the panel
        // it held open takes the keyboard back instead of closing under the user.
        if (holdEndedAt_ >= 0 && Clock::shared().uptime() - holdEndedAt_ < 0.5) return panel_->makeKey();
        close();
    };
    model_.reloadForPanel();
    panelSize_ = sizeForScreen(nullptr);
    panel_->resize(int(panelSize_.width), int(panelSize_.height));
    Clock::shared().after(1.5, this, [this] { warmUp(); });
}

SettingsController::~SettingsController() {
    // The model outlives the panel: its callbacks must not reach a controller that is gone.
    model_.close = [] {};
    model_.holdOpen = [](bool) {};
    model_.onLayoutChange = [] {};
    model_.onMenuSizeChange = [] {};
}

SettingsPanel& SettingsController::panel() {
    if (!view_) {
        view_ = new SettingsView(model_);
        view_->grip()->onDrag = [this](bool ended, Point at) { gripDragged(ended, at); };
        panel_->background().setContent(view_);
    }
    return *panel_;
}

bool SettingsController::isShown() const {
    return panel_->isVisible();
}

double SettingsController::designedHeight() const {
    const Updates* updates = model_.updates();
    return geometry::designedHeight(updates && updates->showsCard(), model_.tourStripShown());
}

std::optional<ScreenInfo> SettingsController::panelScreen() const {
    const auto screens = Screens::all();
    if (screens.empty()) return std::nullopt;
    if (panel_->isVisible()) return *screenIntersecting(panel_->frame(), screens);
    return screens.front();
}

double SettingsController::scaleLimit(const ScreenInfo* screen) const {
    std::optional<ScreenInfo> chosen;
    if (screen)
        chosen = *screen;
    else
        chosen = panelScreen();
    const double visible = chosen ? chosen->visibleFrame.height() : geometry::screenlessHeight;
    return geometry::shownScale(model_.menuScale().value(), visible, heightShare_, designedHeight());
}

Size SettingsController::sizeForScreen(const ScreenInfo* screen) {
    const double scale = scaleLimit(screen);
    model_.shownScale.set(scale);
    return geometry::panelSize(scale, designedHeight());
}

void SettingsController::show(const Placement& placement) {
    EventLog::shared().add(QStringLiteral("menu"), QStringLiteral("menu opened"));
    ++openCount_;
    openedAt_ = Clock::shared().uptime();
    model_.setTourHidMenu(false);
    // A fade for the tour may have been under way.
    panel_->setWindowOpacity(1);
    model_.reloadForPanel();
    model_.keyboardUsed.set(false);
    model_.panelOpened();

    const auto screens = Screens::all();
    const ScreenInfo* sizing = Screens::containing(mouseLocation(), screens);
    panelSize_ = sizeForScreen(sizing);
    Point origin = placement(panelSize_);
    if (const ScreenInfo* fitting = screenIntersecting({origin, panelSize_}, screens)) {
        const auto light = lightFrame ? lightFrame() : std::nullopt;
        const Rect visible = fitting->visibleFrame.insetBy(geometry::screenMargin, geometry::screenMargin);
        origin = geometry::fitPanelFrame(light, {origin, panelSize_}, visible);
        if (light) opensLeftOfBulb_ = light->midX() >= origin.x + panelSize_.width;
    }
    model_.menuLeftOfBulb.set(opensLeftOfBulb_);
    panel().setFrame({origin, panelSize_});
    panel_->orderFront();
    onFrameChange();
    // The keyboard and the watch for clicks elsewhere come a frame later, once the window is mapped.
    Clock::shared().after(0.017, this, [this] { finishShow(); });
}

void SettingsController::finishShow() {
    if (!panel_->isVisible()) return;
    panel_->makeKey();
    installClickWatch();
}

void SettingsController::installClickWatch() {
    if (clicks_) return;
    clicks_ = RawClickWatch::make();
    if (!clicks_) return;
    clicks_->onClick = [this](PointerButton, Point at) {
        if (!panel_->isVisible() || panel_->frame().contains(at)) return;
        if (systemWindows_ > 0) return;
        // On a busy machine the watch reads a press late, and the pointer where it is by then: a drag that
        // began on the panel's grip may be outside it already. The panel hears its own presses, so a press
        // it heard at about the same time was made on it. A press that opened the panel at about the same
        // time (a right-click on the light while it is open) asked for the panel, not for it to go.
        const double heard = Clock::shared().uptime();
        Clock::shared().after(0.1, this, [this, heard] {
            const double touched = std::max(panel_->lastPressAt(), openedAt_);
            if (!panel_->isVisible() || systemWindows_ > 0 || touched >= heard - 0.1) return;
            closedByClickAt_ = heard;
            close();
        });
    };
}

void SettingsController::showUnderStatusItem() {
    Rect icon = Screens::fromQt(tray_->geometry());
    // Many trays do not tell where their icons are: the pointer that clicked it is on it.
    if (icon.isEmpty()) {
        const Point at = mouseLocation();
        icon = Rect::of(at.x - 12, at.y - 12, 24, 24);
    }
    show([icon](Size size) { return geometry::placeUnderIcon(size, icon); });
}

void SettingsController::showBesideLight() {
    const auto light = lightFrame ? lightFrame() : std::nullopt;
    if (!light) return showUnderStatusItem();
    const Rect frame = *light;
    show([this, frame](Size size) { return placeBesideLight(size, frame); });
}

Point SettingsController::placeBesideLight(Size panel, const Rect& light) {
    const auto screens = Screens::all();
    const ScreenInfo* screen = screenIntersecting(light, screens);
    const auto placed =
        geometry::placeBesideLight(panel, light, screen ? std::optional(screen->visibleFrame) : std::nullopt);
    opensLeftOfBulb_ = placed.leftOfLight;
    return placed.origin;
}

void SettingsController::statusItemClicked() {
    if (panel_->isVisible()) return close();
    // The press on the icon already closed the panel: this click was meant to close it.
    if (closedByClickAt_ >= 0 && Clock::shared().uptime() - closedByClickAt_ < 0.6) return;
    showUnderStatusItem();
}

void SettingsController::showUpdateNote(const Rect& fallback) {
    if (!updateNote_) updateNote_ = std::make_unique<UpdateNotePanel>();
    Rect anchor = Rect::of(fallback.midX() - 10, fallback.minY() - 4, 20, 4);
    if (tray_->isVisible()) {
        const Rect icon = Screens::fromQt(tray_->geometry());
        const auto screens = Screens::all();
        if (std::any_of(screens.begin(), screens.end(),
                        [&icon](const ScreenInfo& screen) { return screen.frame.intersects(icon); }))
            anchor = icon;
    }
    updateNote_->show(anchor, 5);
}

void SettingsController::close() {
    if (!panel_->isVisible()) return;
    if (systemWindows_ >= 1) {
        wasOpenBeforeHold_ = true;
        return;
    }
    panel_->orderOut();
    panel_->setWindowOpacity(1);
    model_.panelDidClose();
    clicks_.reset();
    onFrameChange();
}

void SettingsController::holdOpen(bool held) {
    systemWindows_ = std::max(0, systemWindows_ + (held ? 1 : -1));
    if (held || systemWindows_ > 0) return;
    holdEndedAt_ = Clock::shared().uptime();
    if (panel_->isVisible() || wasOpenBeforeHold_) {
        wasOpenBeforeHold_ = false;
        panel_->orderFront();
        panel_->makeKey();
        installClickWatch();
        onFrameChange();
    }
}

void SettingsController::hideForTour() {
    if (!panel_->isVisible()) return;
    model_.setTourHidMenu(true);
    // The panel fades out over 0.15 s, unless it is opened again meanwhile: then it stays as opened.
    constexpr int steps = 9;
    constexpr double fadeSeconds = 0.15;
    const int opening = openCount_;
    for (int step = 1; step <= steps; ++step) {
        Clock::shared().after(fadeSeconds * step / steps, this, [this, opening, step] {
            if (openCount_ != opening) return;
            if (step < steps) return panel_->setWindowOpacity(1 - double(step) / steps);
            close();
            panel_->setWindowOpacity(1);
        });
    }
}

void SettingsController::scheduleResize() {
    if (resizeQueued_) return;
    resizeQueued_ = true;
    Clock::shared().after(0, this, [this] {
        resizeQueued_ = false;
        applyPanelSize();
    });
}

void SettingsController::applyPanelSize() {
    const Size size = sizeForScreen(nullptr);
    if (size == panelSize_) return;
    panelSize_ = size;
    if (!panel_->isVisible()) {
        panel_->resize(int(size.width), int(size.height));
        return;
    }
    const auto screen = panelScreen();
    const Rect old = panel_->frame();
    const auto visible =
        screen ? std::optional(screen->visibleFrame.insetBy(geometry::screenMargin, geometry::screenMargin))
               : std::nullopt;
    const auto fixedLeft = gripStart_ ? std::optional(gripStart_->left) : std::nullopt;
    panel_->setFrame({geometry::resizedOrigin(old, size, fixedLeft, opensLeftOfBulb_, visible), size});
    onFrameChange();
}

void SettingsController::gripDragged(bool ended, Point mouse) {
    if (!gripStart_)
        gripStart_ = geometry::GripStart{mouse, model_.shownScale.value(), panel_->frame().minX()};
    const auto screen = panelScreen();
    const double visible = screen ? screen->visibleFrame.height() : geometry::screenlessHeight;
    const double scale =
        geometry::gripScale(*gripStart_, mouse, designedHeight(), visible, heightShare_, ended);
    model_.setMenuScale(ended, scale);
    // The drag resizes at once, not a turn later: each step shows under the pointer.
    applyPanelSize();
    if (ended) Clock::shared().after(0, this, [this] { gripEnded(); });
}

void SettingsController::gripEnded() {
    gripStart_.reset();
    const auto screen = panelScreen();
    if (!panel_->isVisible() || !screen) return;
    const auto light = lightFrame ? lightFrame() : std::nullopt;
    const Rect frame = panel_->frame();
    const Rect visible = screen->visibleFrame.insetBy(geometry::screenMargin, geometry::screenMargin);
    const Point origin = geometry::fitPanelFrame(light, frame, visible);
    if (origin != frame.origin) {
        panel_->setFrame({origin, frame.size});
        onFrameChange();
    }
    if (light) opensLeftOfBulb_ = light->midX() >= origin.x + frame.width();
    EventLog::shared().add(
        QStringLiteral("menu"),
        QStringLiteral("menu size dragged to %1%").arg(std::lround(model_.menuScale().value() * 100)));
}

void SettingsController::setMenuBarLit(bool lit) {
    menuBarLit_ = lit;
    refreshTrayImage();
}

void SettingsController::setMenuBarCoffee(bool coffee) {
    menuBarCoffee_ = coffee;
    refreshTrayImage();
}

void SettingsController::refreshTrayImage() {
    const MenuBarImage& image = menuBarCoffee_ ? MenuBarIcon::coffee()
                                : menuBarLit_  ? MenuBarIcon::bulbLit()
                                               : MenuBarIcon::bulbDark();
    // The tray does not colour masks itself: the picture takes a light or a dark ink for the bar's colour,
    // which is the bar's own and need not follow the mode.
    tray_->setIcon(image.tinted(barLooksDark() ? QColor(Qt::white) : QColor(20, 20, 20)));
    tray_->setToolTip(QStringLiteral("Pelmlight settings"));
}

void SettingsController::warmUp() {
    // The lit picture and the whole panel drawn once, off screen and never shown: the first opening
    // finds fonts and layouts ready, and nothing takes the keyboard or hides a panel opened meanwhile.
    (void)MenuBarIcon::bulbLit().icon.pixmap(18, 18);
    // The credit caption too, so that its fonts are ready when the first pull shows it.
    const Size caption = CaptionView::contentSize();
    (void)CaptionView(caption.width).picture(caption, PanelStyle::currentMode() == Mode::dark, 1);
    // By now the tray has taken the icon in, so the bar's colour can be read.
    refreshTrayImage();
    if (panel_->isVisible()) return;
    panel().resize(int(panelSize_.width), int(panelSize_.height));
    (void)panel_->grab();
}

QString SettingsController::sizeReport() const {
    const auto screen = panelScreen();
    const double visible = screen ? screen->visibleFrame.height() : 0;
    return QStringLiteral("menu %1 × %2 pt (chosen %3%, shown at %4; limit %5 pt = %6% of the screen)")
        .arg(panelSize_.width, 0, 'f', 0)
        .arg(panelSize_.height, 0, 'f', 0)
        .arg(model_.menuScale().value() * 100, 0, 'f', 0)
        .arg(model_.shownScale.value(), 0, 'f', 2)
        .arg(heightShare_ * visible, 0, 'f', 0)
        .arg(heightShare_ * 100, 0, 'f', 0);
}

}  // namespace pelm
