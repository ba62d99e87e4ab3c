#pragma once

// A part of a page that scrolls up and down: its content keeps its own height and is seen through the room
// the page leaves it, with a thin bar of the panel's look beside it while there is more than shows. It takes
// as much room as it is offered, up to its content's height, and asks for no more than its least height, so
// a page around it fits however long its content grows. A control that takes the keyboard inside it is
// scrolled into view, ring and all.

#include <QScrollArea>

#include "ui/kit_context.h"

namespace pelm {

class ScrollView : public QScrollArea {
  public:
    // `leastHeight`: the points it shows at the least. Takes `content`.
    ScrollView(const KitContext& kit, QWidget* content, double leastHeight, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Never taller than the content: a short content leaves what follows right under it.
    void followContent();
    // The bar shows at once when the content, laid out as it will be, is taller than the view at `size`,
    // and never otherwise: left to Qt, it comes and goes only once the event loop runs, and a picture taken
    // before that shows a bar beside content that fits, laid out under the bar at the view's whole width.
    void placeBar(QSize size);
    void rescale();

    KitContext kit_;
    double leastHeight_;
};

}  // namespace pelm
