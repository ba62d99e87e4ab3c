#pragma once

// The root of the panel's content: the update card while it shows, the body, and the tour's strip while
// a tour runs, one on another at the panel's one scale, with the resize grip over the bottom-right
// corner at its own fixed size.

#include <QWidget>
#include <functional>

#include "platform/geometry.h"
#include "settings_panel/panel_model.h"

namespace pelm {

class ResizeGrip;

class SettingsView final : public QWidget {
  public:
    SettingsView(PanelModel& model, QWidget* parent = nullptr);
    ResizeGrip* grip() const { return grip_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    ResizeGrip* grip_;
};

// The three strokes of the grip, softer until the pointer is over it.
class ResizeGrip final : public QWidget {
  public:
    ResizeGrip(PanelModel& model, QWidget* parent);
    static constexpr int side = 22;
    // The grip moved (false) or was let go (true), with the pointer there then, on the screen; the panel's
    // controller resizes the panel.
    std::function<void(bool ended, Point at)> onDrag = [](bool, Point) {};

  protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void adjust(double by);
    PanelModel& model_;
    bool hovering_ = false;
    bool dragging_ = false;
};

// The update card's title and subtitle for the driver's phase now.
struct UpdateCardText {
    QString title;
    QString subtitle;
};
UpdateCardText updateCardText(const Updates& updates);

}  // namespace pelm
