#pragma once

// Small pieces that are not controls: the what's-new arrow, the divider line, a symbol, and a picture.

#include <QImage>
#include <QWidget>

#include "ui/kit_context.h"
#include "ui/panel_style.h"
#include "ui/symbols.h"

namespace pelm {

// The arrow that points at what is new in this version: white on the accent, else in the accent.
class NewArrowMark : public QWidget {
    Q_OBJECT
  public:
    NewArrowMark(const KitContext& kit, bool onAccent, QWidget* parent = nullptr);
    void setOnAccent(bool onAccent);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    KitContext kit_;
    bool onAccent_;
};

// A one-pixel line across (or down) its space.
class DividerLine : public QWidget {
    Q_OBJECT
  public:
    DividerLine(const KitContext& kit, Qt::Orientation orientation, QWidget* parent = nullptr);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Qt::Orientation orientation_;
};

// A system symbol in an ink.
class SymbolView : public QWidget {
    Q_OBJECT
  public:
    SymbolView(const KitContext& kit, Symbol symbol, double size, Ink ink, QWidget* parent = nullptr);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    KitContext kit_;
    Symbol symbol_;
    double size_;
    Ink ink_;
};

// A picture fitted into a fixed frame, kept at its aspect ratio; nothing while it is null.
class PictureView : public QWidget {
    Q_OBJECT
  public:
    PictureView(const KitContext& kit, QSizeF frame, QWidget* parent = nullptr);
    void setPicture(QImage picture);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    KitContext kit_;
    QSizeF frame_;
    QImage picture_;
};

}  // namespace pelm
