#pragma once

// A segmented switch: a faint track with one segment per option; the chosen segment is an accent pill
// with white text. Each segment is a button of its own, reachable by Tab, read by its own name and
// announced as chosen.

#include <QWidget>
#include <optional>
#include <vector>

#include "ui/kit_button.h"

namespace pelm {

class SegmentButton : public KitButton {
    Q_OBJECT
  public:
    SegmentButton(const KitContext& kit, QString title, QWidget* parent = nullptr);
    // Shows the what's-new arrow after the title.
    void setMarkedNew(bool marked);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void checkStateSet() override { update(); }
    double shapeRadius() const override { return px(5); }
    RingLook ringLook() const override { return {2, 2, 0.55}; }

  private:
    QString title_;
    bool markedNew_ = false;
};

class SegmentSwitch : public QWidget {
    Q_OBJECT
  public:
    // A width in points that the segments share equally, or none for the segments' own widths.
    SegmentSwitch(const KitContext& kit, std::optional<double> width, QWidget* parent = nullptr);
    SegmentButton* addSegment(QString title);
    const std::vector<SegmentButton*>& segments() const { return segments_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void place();
    KitContext kit_;
    std::optional<double> width_;
    std::vector<SegmentButton*> segments_;
};

}  // namespace pelm
