#pragma once

// The panel's one-line text box: Qt's line edit, so typing, selecting, cut, copy, paste and undo all
// work as everywhere, drawn on a faint rounded field with a hairline edge.

#include <QLineEdit>
#include <functional>

#include "ui/kit_context.h"
#include "ui/panel_style.h"
#include "ui/rings.h"

namespace pelm {

class TextField : public QLineEdit, public RingShape {
    Q_OBJECT
  public:
    TextField(const KitContext& kit, const QString& placeholder, QWidget* parent = nullptr);
    // Called with the text after every edit by the user.
    void setAction(std::function<void(const QString&)> action);
    // Shows what the model holds, leaving the cursor and the undo history alone when it is the same.
    void showText(const QString& text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    Ring focusRing() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void restyle();
    KitContext kit_;
};

}  // namespace pelm
