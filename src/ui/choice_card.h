#pragma once

// The selectable card every picture choice of the pages is drawn as: the picture over a one-line
// caption on a tinted rounded rectangle; the chosen card is lighter, edged, lifted by a soft shadow and
// badged with a check mark.

#include <QImage>
#include <QPainterPath>
#include <functional>

#include "ui/kit_button.h"
#include "ui/kit_container.h"
#include "ui/observable.h"
#include "ui/symbols.h"

namespace pelm {

// The picture of a choice, drawn in the area the card leaves above its caption.
struct CardIcon {
    // Draws into `area` (logical pixels) at `scale`; `ink` is the card's text colour, for icons that
    // take it.
    std::function<void(QPainter& painter, const QRectF& area, QColor ink, double scale)> draw;
    QSizeF size;                             // its own size in points
    std::vector<const Observable*> sources;  // what its picture follows

    // A system symbol at a size in points.
    static CardIcon symbol(Symbol symbol, double size);
    // A line drawing stroked 1.5 points wide with round ends, in a square frame.
    static CardIcon outline(std::function<QPainterPath(const QRectF&)> path, double side = 26,
                            double lineWidth = 1.5);
    // A picture kept at its aspect ratio, fitted into a frame; nothing while it is null.
    static CardIcon picture(Watch<QImage> picture, QSizeF frame);
    // A filled circle with a faint edge.
    static CardIcon swatch(QColor fill, double side = 18);
    // A short text, such as a letter.
    static CardIcon text(QString text, PanelFont font);
};

class ChoiceCard : public KitButton, public ShadowCaster {
    Q_OBJECT
  public:
    ChoiceCard(const KitContext& kit, CardIcon icon, QString caption, double height,
               QWidget* parent = nullptr);

    const QString& caption() const { return caption_; }
    // The caption as it is drawn in the card's width: shrunk to 85 % at most, then cut.
    QString shownCaption() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    std::optional<Shadow> shadow() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    double shapeRadius() const override { return px(radius); }
    void checkStateSet() override;

  private:
    static constexpr double radius = 11;
    QFont captionFont(double width, QString* shown) const;

    CardIcon icon_;
    QString caption_;
    double height_;
};

}  // namespace pelm
