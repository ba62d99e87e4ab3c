#include "ui/scroll_view.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <algorithm>
#include <cmath>

#include "platform/appearance_mode.h"
#include "ui/panel_style.h"

namespace pelm {
namespace {

// The bar's room beside the content, and its thumb within that room, in points: clear of the focus ring
// that a control at the content's edge draws 3 points outside itself.
constexpr double barRoom = 12;
constexpr double thumbWidth = 5;
constexpr double thumbRightInset = 2;
constexpr double thumbLeast = 28;
// How far outside a control its ring may lie; the view keeps that much of it in sight too.
constexpr double ringRoom = 4;

int pixels(const KitContext& kit, double points) {
    return int(std::lround(kit.px(points)));
}

// A quiet thumb and no arrows; the bar's geometry, its clicks and its drags are Qt's own.
class PanelScrollBar final : public QScrollBar {
  public:
    PanelScrollBar(const KitContext& kit, QWidget* parent) : QScrollBar(Qt::Vertical, parent), kit_(kit) {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
        rescale();
        kit_.scale().onChange(this, [this] { rescale(); });
        QObject::connect(&AppearanceMode::shared(), &AppearanceMode::changed, this, [this] { update(); });
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QStyleOptionSlider option;
        initStyleOption(&option);
        const QRect handle =
            style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
        if (handle.isEmpty()) return;
        const double width = kit_.px(thumbWidth);
        const double right = width + kit_.px(thumbRightInset);
        const QRectF thumb(rect().right() + 1 - right, handle.top(), width, handle.height());
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const bool active = isSliderDown() || underMouse();
        painter.setBrush(faded(PanelStyle::shared().colours().softText, active ? 0.75 : 0.45));
        painter.drawRoundedRect(thumb, width / 2, width / 2);
    }

  private:
    // The sheet sets only the bar's geometry (its width, no arrow buttons, the thumb's least length), so
    // that where Qt finds the thumb for a click is where it is drawn.
    void rescale() {
        setStyleSheet(
            QStringLiteral("QScrollBar:vertical { width: %1px; margin: 0; border: none; background: "
                           "transparent; }"
                           "QScrollBar::handle:vertical { min-height: %2px; }"
                           "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: "
                           "0; border: none; background: none; }")
                .arg(pixels(kit_, barRoom))
                .arg(pixels(kit_, thumbLeast)));
    }

    KitContext kit_;
};

}  // namespace

ScrollView::ScrollView(const KitContext& kit, QWidget* content, double leastHeight, QWidget* parent)
    : QScrollArea(parent), kit_(kit), leastHeight_(leastHeight) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Until placeBar finds the content taller than the view.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBar(new PanelScrollBar(kit_, this));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    setWidgetResizable(true);
    setWidget(content);
    // The page's backing shows through; a scroll area would fill its view and its content in its own.
    content->setAutoFillBackground(false);
    content->installEventFilter(this);
    kit_.scale().onChange(this, [this] { rescale(); });
    rescale();
    // The keyboard's way through the content, by Tab or otherwise, brings each control it reaches in sight;
    // a click does not move what it presses away from under the pointer.
    QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (!now || !widget() || !widget()->isAncestorOf(now)) return;
        if (QGuiApplication::mouseButtons() != Qt::NoButton) return;
        const int room = pixels(kit_, ringRoom);
        ensureWidgetVisible(now, room, room);
    });
}

QSize ScrollView::sizeHint() const {
    const QSize content = widget() ? widget()->sizeHint() : QSize();
    return {content.width() + pixels(kit_, barRoom), minimumSizeHint().height()};
}

QSize ScrollView::minimumSizeHint() const {
    const int content = widget() ? widget()->sizeHint().height() : 0;
    return {0, std::min(content, pixels(kit_, leastHeight_))};
}

bool ScrollView::event(QEvent* event) {
    // Before the view lays out its bar and its view for the new size.
    if (event->type() == QEvent::Resize) placeBar(static_cast<QResizeEvent*>(event)->size());
    return QScrollArea::event(event);
}

bool ScrollView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && event->type() == QEvent::LayoutRequest) followContent();
    return QScrollArea::eventFilter(watched, event);
}

void ScrollView::followContent() {
    if (!widget()) return;
    const int natural = widget()->sizeHint().height();
    if (maximumHeight() != natural) setMaximumHeight(natural);
    updateGeometry();
    placeBar(size());
}

void ScrollView::placeBar(QSize size) {
    const QWidget* content = widget();
    if (!content) return;
    // As the scroll area lays its content out: never shorter than its least height, or its height for the
    // width when it has one.
    const int least = content->hasHeightForWidth()
                          ? content->heightForWidth(size.width())
                          : std::max(content->minimumSizeHint().height(), content->minimumHeight());
    const auto policy = least > size.height() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (verticalScrollBarPolicy() != policy) setVerticalScrollBarPolicy(policy);
}

void ScrollView::rescale() {
    followContent();
    // A notch of the wheel, three steps, moves about one row of the panel's tallest tiles.
    verticalScrollBar()->setSingleStep(pixels(kit_, 40));
}

}  // namespace pelm
