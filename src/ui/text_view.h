#pragma once

// A text of the panel: one line that shrinks a little and then is cut with an ellipsis, or wrapped
// text as tall as it needs (or a given number of lines). Measured and drawn with the same face at the
// panel's scale, so it is never cut by its own box.

#include <QLabel>

#include "ui/kit_context.h"
#include "ui/panel_style.h"

namespace pelm {

class TextView : public QLabel {
    Q_OBJECT
  public:
    TextView(const KitContext& kit, PanelFont font, QWidget* parent = nullptr);

    const PanelFont& panelFont() const { return font_; }
    void setInk(Ink ink);
    Ink ink() const { return ink_; }
    void setUnderline(bool underline);
    // Wrapped text, at most `maxLines` lines when that is above 0: a text that needs more first shrinks
    // down to `minimumScale` of its size, then its last line ends in an ellipsis.
    void setWraps(int maxLines = 0, double minimumScale = 1);
    // One line, shrinking down to `minimumScale` of its size before it is cut.
    void setOneLine(double minimumScale = 1, Qt::TextElideMode elide = Qt::ElideRight);
    // Digits each take the room of the widest one, so a changing number stands still.
    void setEvenDigits(bool even);
    // Read as a heading by screen readers.
    void setHeading(bool heading);
    bool isHeading() const { return heading_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return wraps_; }
    int heightForWidth(int width) const override;

    // What a one-line text shows in `width` pixels: the font size it ends at and the text, cut or not.
    struct Fitted {
        QFont font;
        QString text;
    };
    Fitted fitted(double width) const;
    // Whether what is drawn at the present size leaves part of the text out.
    bool isCut() const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QFont scaledFont() const;
    // The font a wrapped text is set in at `width`: smaller when it would need too many lines.
    QFont wrappedFont(int width) const;
    double naturalWidth(const QFont& font) const;
    void changed();

    KitContext kit_;
    PanelFont font_;
    Ink ink_ = Ink::strong;
    bool underline_ = false;
    bool wraps_ = false;
    int maxLines_ = 0;
    double minimumScale_ = 1;
    Qt::TextElideMode elide_ = Qt::ElideRight;
    bool evenDigits_ = false;
    bool heading_ = false;
};

// Repaints `widget` when the desktop's mode changes and measures it again when the scale changes.
void followKit(QWidget* widget, const KitContext& kit);

}  // namespace pelm
