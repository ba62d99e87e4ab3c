#pragma once

// Two pieces that the update card and the tour's strip share: the box tinted with the accent that holds
// the row, and the accent tile with a white symbol at the row's start.

#include <QWidget>

#include "ui/kit_context.h"
#include "ui/layout.h"
#include "ui/observable.h"
#include "ui/symbols.h"

namespace pelm {

// A rounded box (radius 12) of the accent at 8% with a hairline of it at 22%, `outside` points in from
// the widget's edges.
class AccentBox final : public QWidget {
  public:
    AccentBox(const KitContext& kit, layout::Margins outside, QWidget* parent);
    // A box holding `content`, which fills it and brings its own padding.
    static AccentBox* holding(const layout::Item& content, layout::Margins outside, const KitContext& kit,
                              QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    KitContext kit_;
    layout::Margins outside_;
};

// A 32-point tile (radius 8) of the accent, lighter at the top, with a white symbol of 14 points.
class AccentTile final : public QWidget {
  public:
    AccentTile(const KitContext& kit, Watch<Symbol> symbol, QWidget* parent);
    QSize sizeHint() const override;
    Symbol symbol() const { return symbol_(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    KitContext kit_;
    Watch<Symbol> symbol_;
};

}  // namespace pelm
