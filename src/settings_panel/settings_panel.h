#pragma once

// The window of the settings panel and of the welcome: frameless, above the other programs' windows on
// every workspace, placed by us and not by the window manager, and, unlike the light's windows, taking
// the keyboard while it is open. Its content sits on the panel's rounded backing.

#include <QWidget>
#include <functional>
#include <vector>

#include "platform/floating_window.h"
#include "platform/geometry.h"

namespace pelm {

// The rounded backing under the panel's content: translucent over the desktop where the desktop blurs
// what lies behind, and opaque with a fine border where it does not (or the user asked for less
// transparency), so text never sits on a busy picture.
class PanelBackground : public QWidget {
  public:
    enum class Look { translucent, opaque };
    PanelBackground(double cornerRadius, QWidget* parent = nullptr);
    // The look the desktop allows now.
    static Look desktopLook();
    Look look() const { return look_; }
    // The content, laid over the whole backing.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    double radius_;
    Look look_;
    QWidget* content_ = nullptr;
};

class SettingsPanel : public QWidget {
  public:
    explicit SettingsPanel(const QString& title);
    ~SettingsPanel() override;

    // Run by Escape, which never reaches anything else.
    std::function<void()> onCancel;
    // The window lost the keyboard to another window.
    std::function<void()> onResignKey;

    PanelBackground& background() { return *background_; }

    // In points, y upward.
    Rect frame() const;
    void setFrame(const Rect& frame);
    // Shows the window above everything else, without taking the keyboard.
    void orderFront();
    void orderOut();
    // Kept among the floating windows at that level from now on; without a level it opens above them all.
    void setLevel(WindowLevel level);
    // Takes the keyboard.
    void makeKey();
    bool isKey() const;
    // When a button last went down on this window, in seconds of uptime; below zero before any.
    double lastPressAt() const { return lastPressAt_; }

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    static std::vector<SettingsPanel*>& allPanels();
    static std::vector<SettingsPanel*> shownPanels();

    PanelBackground* background_;
    double lastPressAt_ = -1;
};

}  // namespace pelm
