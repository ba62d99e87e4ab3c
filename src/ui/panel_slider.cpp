/*
 * Maps real numbers onto Qt's integer slider in hundredths, and replaces its drawing and
 * left-button handling. Geometry runs both ways: knobRect turns the slider position into pixels
 * for painting and the focus ring, and valueAt turns a mouse position back, so both must use the
 * same knob side. User moves reach the action through valueChanged, while setNumber raises
 * fromModel_ so that a value coming from the model is not reported back to it.
 */
#include "ui/panel_slider.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ui/panel_style.h"
#include "ui/text_view.h"

namespace pelm {
namespace {

constexpr double hundredths = 100;
constexpr double knobSide = 15;
constexpr double trackThickness = 3.5;
constexpr double sliderHeight = 20;

}  // namespace

PanelSlider::PanelSlider(const KitContext& kit, double minimum, double maximum, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), kit_(kit) {
    // Rounded, not cut: 0.29 * 100 lands just under 29 in floating point, and a plain cast would
    // make it 28.
    setRange(int(std::lround(minimum * hundredths)), int(std::lround(maximum * hundredths)));
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setKeyStep(1);
    followKit(this, kit_);
}

double PanelSlider::number() const {
    return value() / hundredths;
}

void PanelSlider::setNumber(double number) {
    // valueChanged fires inside setValue, so the flag must be up before that call and down only
    // after it.
    fromModel_ = true;
    setValue(int(std::lround(number * hundredths)));
    fromModel_ = false;
}

void PanelSlider::setAction(std::function<void(double)> action) {
    connect(this, &QAbstractSlider::valueChanged, this, [this, action = std::move(action)] {
        if (!fromModel_) action(number());
    });
}

void PanelSlider::setKeyStep(double step) {
    setSingleStep(int(std::lround(step * hundredths)));
    setPageStep(int(std::lround(step * 10 * hundredths)));
}

void PanelSlider::setValueText(QString text) {
    if (text == valueText_) return;
    valueText_ = std::move(text);
    QAccessibleValueChangeEvent event(this, valueText_);
    QAccessible::updateAccessibility(&event);
}

QSize PanelSlider::sizeHint() const {
    return {int(std::ceil(kit_.px(160))), int(std::ceil(kit_.px(sliderHeight)))};
}

QSize PanelSlider::minimumSizeHint() const {
    return {int(std::ceil(kit_.px(40))), int(std::ceil(kit_.px(sliderHeight)))};
}

QRectF PanelSlider::knobRect() const {
    const double side = kit_.px(knobSide);
    const double span = width() - side;
    // An empty range puts the knob at the left end instead of dividing by zero. In a width of 160
    // with a 15 pixel knob, the middle position gives a left edge of 0.5 * 145 = 72.5.
    const double share =
        maximum() > minimum() ? double(sliderPosition() - minimum()) / (maximum() - minimum()) : 0;
    return QRectF(share * span, (height() - side) / 2, side, side);
}

// Returns fractional hundredths, which the callers round. Half a knob is taken off so the knob
// centres under the pointer: x = 80 gives 72.5 / 145 = 0.5. The least span of 1 keeps the division
// valid when the widget is no wider than its knob.
double PanelSlider::valueAt(double x) const {
    const double side = kit_.px(knobSide);
    const double span = std::max(1.0, width() - side);
    const double share = std::clamp((x - side / 2) / span, 0.0, 1.0);
    return minimum() + share * (maximum() - minimum());
}

Ring PanelSlider::focusRing() const {
    // The rectangle is already in pixels; the radius stays in points because ringAround scales it.
    return ringAround(knobRect(), knobSide / 2, 3, 2, 0.55, kit_.scale()());
}

void PanelSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QSlider::mousePressEvent(event);
    // A press anywhere on the track moves the knob there, then the drag carries it.
    setSliderDown(true);
    setSliderPosition(int(std::lround(valueAt(event->position().x()))));
    event->accept();
}

void PanelSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!isSliderDown()) return QSlider::mouseMoveEvent(event);
    setSliderPosition(int(std::lround(valueAt(event->position().x()))));
    event->accept();
}

void PanelSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (!isSliderDown()) return QSlider::mouseReleaseEvent(event);
    setSliderDown(false);
    event->accept();
}

void PanelSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& c = PanelStyle::shared().colours();
    const bool dark = PanelStyle::currentMode() == Mode::dark;
    if (!isEnabled()) painter.setOpacity(0.4);
    const QRectF knob = knobRect();
    const double thick = kit_.px(trackThickness);
    // Each end reaches half a thickness past the knob's outermost centre, so the rail's round caps
    // sit on those centres.
    const QRectF track(knob.width() / 2 - thick / 2, (height() - thick) / 2, width() - knob.width() + thick,
                       thick);
    QPainterPath rail;
    rail.addRoundedRect(track, thick / 2, thick / 2);
    painter.fillPath(rail, faded(c.primary, dark ? 0.22 : 0.12));
    QPainterPath filled;
    filled.addRoundedRect(QRectF(track.left(), track.top(), knob.center().x() - track.left(), thick),
                          thick / 2, thick / 2);
    painter.fillPath(filled, c.accent);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0, 0, 0, dark ? 0.3 : 0.16));
    painter.drawEllipse(knob.adjusted(-kit_.px(0.5), -kit_.px(0.25), kit_.px(0.5), kit_.px(0.75)));
    painter.setBrush(isSliderDown() ? QColor(236, 236, 236) : QColor(Qt::white));
    painter.drawEllipse(knob);
}

}  // namespace pelm
