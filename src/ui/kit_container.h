#pragma once

// The widget every row, column and box of a composition is: it lays out its children, may draw a
// rounded backing, and draws the soft shadows of its children under them (a shadow lies outside its
// control, where the control itself cannot paint).

#include <QColor>
#include <QPainterPath>
#include <QWidget>
#include <optional>

#include "ui/kit_context.h"
#include "ui/panel_style.h"

namespace pelm {

struct Shadow {
    QRectF rect;  // a rounded rectangle in the caster's coordinates
    double radius = 0;
    QColor colour;
    double blur = 0;  // pixels
    QPointF offset;
};

class ShadowCaster {
  public:
    virtual ~ShadowCaster() = default;
    virtual std::optional<Shadow> shadow() const = 0;
};

// A role colour of the panel for a backing, or none.
enum class Fill { none, faint, card, chosenCard, hairline, accentWash };
QColor fillColour(Fill fill, const PanelColours& colours);

class KitContainer : public QWidget {
    Q_OBJECT
  public:
    explicit KitContainer(const KitContext& kit, QWidget* parent = nullptr);

    struct Backing {
        Fill fill = Fill::none;
        double radius = 0;  // points; a capsule when at least half the height
        Fill border = Fill::none;
        double borderWidth = 0.5;
    };
    void setBacking(Backing backing);
    const KitContext& kit() const { return kit_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    KitContext kit_;
    Backing backing_;
};

// Asks the container under `widget` to draw the area of its shadow again.
void shadowChanged(QWidget* widget);

}  // namespace pelm
