#pragma once

// The panel's small buttons, each Qt's own button drawn in the panel's look: the quiet text button,
// pills, chips, links, symbol buttons, the shortcut box and the picture well.

#include <QImage>
#include <optional>

#include "ui/kit_button.h"
#include "ui/symbols.h"

namespace pelm {

// A button that shows one line of text, shrinking to 85 % before it is cut.
class TextButton : public KitButton {
    Q_OBJECT
  public:
    TextButton(const KitContext& kit, QString title, PanelFont font, QWidget* parent = nullptr);
    void setTitle(QString title);
    void setInk(Ink ink);
    // Where the title sits when the button is wider than it: centred unless set.
    void setTitleAlignment(Qt::Alignment alignment);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    // Side padding and height in points; a height of 0 takes the text's own.
    void setMetrics(double padding, double height);
    void setUnderline(bool underline) { underline_ = underline; }
    QFont titleFont() const;
    void paintEvent(QPaintEvent* event) override;
    virtual void paintBacking(QPainter&) {}
    QRectF textRect() const;
    void paintTitle(QPainter& painter, QColor colour);
    virtual QColor titleColour() const { return colours().ink(ink_); }
    const QString& title() const { return title_; }
    PanelFont font_;

  private:
    QString title_;
    Ink ink_ = Ink::strong;
    bool underline_ = false;
    Qt::Alignment titleAlignment_ = Qt::AlignHCenter;
    double padding_ = 0;
    double height_ = 0;
};

// The panel's small text button: a 24-point tinted rounded rectangle that darkens while held.
class PanelButton : public TextButton {
    Q_OBJECT
  public:
    PanelButton(const KitContext& kit, QString title, QWidget* parent = nullptr);

  protected:
    void paintBacking(QPainter& painter) override;
};

// A capsule button: quiet (a card tint with a hairline edge) or prominent (white on the accent).
class PillButton : public TextButton {
    Q_OBJECT
  public:
    enum class Look { quiet, prominent };
    PillButton(const KitContext& kit, QString title, Look look, double height, QWidget* parent = nullptr);

  protected:
    void paintBacking(QPainter& painter) override;
    double shapeRadius() const override { return height() / 2.0; }
    QColor titleColour() const override;

  private:
    Look look_;
};

// One option of a short row of options (the Coffee timer): an accent-washed, accent-edged rounded
// rectangle while chosen, a faint one otherwise.
class ChipButton : public TextButton {
    Q_OBJECT
  public:
    ChipButton(const KitContext& kit, QString title, QWidget* parent = nullptr);

  protected:
    void paintBacking(QPainter& painter) override;
    RingLook ringLook() const override { return {2, 2, 0.55}; }
    void checkStateSet() override { update(); }
};

// An in-panel link: underlined text, or plain text that is pressed like one (the size presets).
class LinkButton : public TextButton {
    Q_OBJECT
  public:
    LinkButton(const KitContext& kit, QString title, PanelFont font, Ink ink, QWidget* parent = nullptr);
    void setUnderlined(bool underlined) {
        setUnderline(underlined);
        updateGeometry();
        update();
    }

  protected:
    double shapeRadius() const override { return px(3); }
};

// A symbol alone in a square that takes the clicks (the clear buttons, the card's hide button).
class SymbolButton : public KitButton {
    Q_OBJECT
  public:
    SymbolButton(const KitContext& kit, Symbol symbol, double symbolSize, double side,
                 QWidget* parent = nullptr);
    void setInk(Ink ink);
    // Draws the symbol in `colour` with `cutOut` inside its circle, in place of its ink.
    void setPalette(QColor colour, QColor cutOut);
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    double shapeRadius() const override { return width() / 2.0; }

  private:
    Symbol symbol_;
    double symbolSize_;
    double side_;
    Ink ink_ = Ink::soft;
    std::optional<std::pair<QColor, QColor>> palette_;
};

// The box that shows a keyboard shortcut, and records one while pressed.
class KeyBox : public TextButton {
    Q_OBJECT
  public:
    enum class State { empty, set, recording };
    KeyBox(const KitContext& kit, QWidget* parent = nullptr);
    void present(QString text, State state);
    State state() const { return state_; }

  protected:
    void paintBacking(QPainter& painter) override;
    QColor titleColour() const override;
    double shapeRadius() const override { return px(5); }

  private:
    State state_ = State::empty;
};

// A well that shows a chosen picture filling it, with a badge naming it, or an invitation to add one.
class PictureWell : public KitButton {
    Q_OBJECT
  public:
    PictureWell(const KitContext& kit, QString placeholder, QString badge, QWidget* parent = nullptr);
    void setPicture(QImage picture);
    // A small clear button in the top-right corner, shown while there is a picture.
    SymbolButton* clearButton() const { return clear_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    double shapeRadius() const override { return px(9); }

  private:
    QString placeholder_;
    QString badge_;
    QImage picture_;
    SymbolButton* clear_;
};

}  // namespace pelm
