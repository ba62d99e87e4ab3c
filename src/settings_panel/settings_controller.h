#pragma once

// Owns the settings panel and the tray icon: opens the panel under the icon or beside the light, keeps it
// on screen and off the light, closes it on Escape, a click elsewhere or the loss of the keyboard, holds
// it open while a file picker of the panel is up, and sizes it to the user's scale and the screen.

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include "platform/geometry.h"
#include "settings_panel/panel_geometry.h"
#include "settings_panel/panel_model.h"

class QSystemTrayIcon;

namespace pelm {

class RawClickWatch;
class SettingsPanel;
class SettingsView;
class UpdateNotePanel;
struct ScreenInfo;

class SettingsController final : public QObject {
  public:
    // From the panel's size to its origin.
    using Placement = std::function<Point(Size)>;

    // The model outlives the controller.
    explicit SettingsController(PanelModel& model, double heightShare = panel_geometry::defaultHeightShare);
    ~SettingsController() override;

    void show(const Placement& placement);
    void showUnderStatusItem();
    void showBesideLight();
    void statusItemClicked();
    void close();
    void holdOpen(bool held);
    void hideForTour();

    // The light's window frame; none keeps nothing clear.
    std::function<std::optional<Rect>()> lightFrame;
    // The panel came, went, moved or changed its size: what lies beside the light can keep clear of it.
    std::function<void()> onFrameChange = [] {};

    void setMenuBarLit(bool lit);
    void setMenuBarCoffee(bool coffee);

    // The note after an update, under the tray icon, or under `fallback` (the light's window) when the
    // icon is not on a screen. Made on first use and kept.
    void showUpdateNote(const Rect& fallback);
    UpdateNotePanel* updateNote() const { return updateNote_.get(); }

    // The origin beside the light, remembering on which side it came to rest.
    Point placeBesideLight(Size panel, const Rect& light);

    void scheduleResize();
    void applyPanelSize();
    double designedHeight() const;
    // The scale the panel may be shown at on `screen` (none: the screen under the panel or the first).
    double scaleLimit(const ScreenInfo* screen) const;
    Size sizeForScreen(const ScreenInfo* screen);
    void gripDragged(bool ended, Point mouse);

    // "menu W × H pt (chosen …, shown at …; limit …)" for the harness.
    QString sizeReport() const;
    // The share of the screen's visible height the panel may take; a test may give another.
    void setHeightShare(double share) { heightShare_ = share; }

    // The panel, with its content built on first use.
    SettingsPanel& panel();
    bool isShown() const;
    int openCount() const { return openCount_; }
    Size panelSize() const { return panelSize_; }
    QSystemTrayIcon* trayIcon() const { return tray_.get(); }
    // How many windows of the desktop's (file pickers) hold the panel open now.
    int systemWindows() const { return systemWindows_; }

  private:
    void finishShow();
    void gripEnded();
    void warmUp();
    void refreshTrayImage();
    // Whether the bar beside the tray icon is dark; none while the icon is not in a bar that can be read.
    std::optional<bool> barIsDark() const;
    // The bar's, else the mode's.
    bool barLooksDark() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void installClickWatch();
    std::optional<ScreenInfo> panelScreen() const;

    PanelModel& model_;
    double heightShare_;
    std::unique_ptr<SettingsPanel> panel_;
    // Made by the first use of the panel.
    SettingsView* view_ = nullptr;
    std::unique_ptr<QSystemTrayIcon> tray_;
    std::unique_ptr<RawClickWatch> clicks_;
    std::unique_ptr<UpdateNotePanel> updateNote_;
    Size panelSize_;
    bool opensLeftOfBulb_ = true;
    int openCount_ = 0;
    std::optional<panel_geometry::GripStart> gripStart_;
    int systemWindows_ = 0;
    bool wasOpenBeforeHold_ = false;
    // When the last system window let the panel go: the keyboard may still be on its way back.
    double holdEndedAt_ = -1;
    bool menuBarLit_ = false;
    bool menuBarCoffee_ = false;
    bool resizeQueued_ = false;
    // When the panel was last opened, in seconds of uptime.
    double openedAt_ = -1;
    // When a click elsewhere last closed the panel: the same click on the tray icon must not open it again.
    double closedByClickAt_ = -1;
};

}  // namespace pelm
