/*
 * Lays out a row of buttons on a rounded track and paints both the track and the buttons. Widths
 * start at the buttons: each one measures its title in sizeHint(), the switch adds these up with
 * the insets for its own hint, and place() later divides the width it was really given among them.
 * place() runs after a segment is added, on a resize and on a change of scale, since no layout
 * object does this work. Which segment is chosen is read from the button base while painting.
 */
#include "ui/segment_switch.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ui/symbols.h"
#include "ui/text_view.h"

namespace pelm {
namespace {

constexpr double trackHeight = 24;
constexpr double inset = 2;
constexpr double segmentHeight = 20;
constexpr double sidePadding = 8;
constexpr double arrowSize = 9;
constexpr double arrowGap = 4;
constexpr double titleShrink = 0.8;

}  // namespace

SegmentButton::SegmentButton(const KitContext& kit, QString title, QWidget* parent)
    : KitButton(kit, parent), title_(std::move(title)) {
    setText(title_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SegmentButton::setMarkedNew(bool marked) {
    if (marked == markedNew_) return;
    markedNew_ = marked;
    updateGeometry();
    update();
}

QSize SegmentButton::sizeHint() const {
    // The chosen face is used even for a segment that is not chosen, so choosing another one
    // leaves the widths as they are.
    const QFontMetricsF metrics(PanelStyle::shared().segmentChosen.at(kit().scale()()));
    double width = metrics.horizontalAdvance(title_) + 2 * px(sidePadding);
    if (markedNew_) width += px(arrowGap) + symbolSide(px(arrowSize));
    return {int(std::ceil(width)), int(std::lround(px(segmentHeight)))};
}

QSize SegmentButton::minimumSizeHint() const {
    return {int(std::ceil(px(20))), int(std::lround(px(segmentHeight)))};
}

void SegmentButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& c = colours();
    const bool chosen = isChosen();
    const QRectF box(rect());
    if (!isEnabled()) painter.setOpacity(0.4);
    if (chosen) {
        QPainterPath pill;
        pill.addRoundedRect(box, px(5), px(5));
        painter.fillPath(pill, c.accent);
    }
    if (isDown()) painter.setOpacity(0.7);

    const double arrow = markedNew_ ? symbolSide(px(arrowSize)) + px(arrowGap) : 0;
    // The title may run to 4 points from each edge, though sizeHint() asks for 8, so a slightly
    // narrowed segment still shows it at full size.
    const double room = box.width() - 2 * px(4) - arrow;
    QFont font =
        (chosen ? PanelStyle::shared().segmentChosen : PanelStyle::shared().segment).at(kit().scale()());
    QString shown = title_;
    double advance = QFontMetricsF(font).horizontalAdvance(shown);
    if (advance > room + 0.5) {
        // A title 100 wide with room for 90 gets the factor 0.9; with room for 60 the factor stops
        // at 0.8, which leaves about 80, and the title is elided as well.
        font.setPointSizeF(font.pointSizeF() * std::max(titleShrink, room / advance));
        const QFontMetricsF smaller(font);
        if (smaller.horizontalAdvance(shown) > room + 0.5)
            shown = smaller.elidedText(shown, Qt::ElideRight, room);
        advance = smaller.horizontalAdvance(shown);
    }
    const QFontMetricsF metrics(font);
    const QColor ink = chosen ? QColor(Qt::white) : c.strongText;
    // Title and arrow are centred as one group, so the advance must be that of the text as finally
    // shown.
    const double left = box.center().x() - (advance + arrow) / 2;
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QPointF(left, (box.height() - metrics.height()) / 2 + metrics.ascent()), shown);
    if (markedNew_) {
        const QPointF centre(left + advance + px(arrowGap) + symbolSide(px(arrowSize)) / 2, box.center().y());
        drawSymbol(painter, Symbol::newArrow, centre, px(arrowSize), chosen ? QColor(Qt::white) : c.accent);
    }
}

SegmentSwitch::SegmentSwitch(const KitContext& kit, std::optional<double> width, QWidget* parent)
    : QWidget(parent), kit_(kit), width_(width) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    followKit(this, kit_);
    kit_.scale().onChange(this, [this] { place(); });
}

SegmentButton* SegmentSwitch::addSegment(QString title) {
    auto* segment = new SegmentButton(kit_, std::move(title), this);
    segments_.push_back(segment);
    updateGeometry();
    // Adding a segment need not resize the switch, so a resizeEvent cannot be relied on to place
    // it.
    place();
    return segment;
}

QSize SegmentSwitch::sizeHint() const {
    const int height = int(std::lround(kit_.px(trackHeight)));
    if (width_) return {int(std::lround(kit_.px(*width_))), height};
    double width = 2 * kit_.px(inset);
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        width += segments_[i]->sizeHint().width() + (i > 0 ? kit_.px(inset) : 0);
    }
    return {int(std::ceil(width)), height};
}

QSize SegmentSwitch::minimumSizeHint() const {
    return sizeHint();
}

void SegmentSwitch::resizeEvent(QResizeEvent*) {
    place();
}

void SegmentSwitch::place() {
    if (segments_.empty()) return;
    const double pad = kit_.px(inset);
    const double gap = kit_.px(inset);
    // With three segments in 200 unscaled points, inner is 200 - 4 - 4 = 192, and a given width
    // makes each segment 64.
    const double inner = width() - 2 * pad - gap * double(segments_.size() - 1);
    const int height = int(std::lround(kit_.px(segmentHeight)));
    const int top = (this->height() - height) / 2;
    // Shared equally when the page gives the width; else each segment at its own width.
    double x = pad;
    double natural = 0;
    for (auto* s : segments_) natural += s->sizeHint().width();
    for (auto* segment : segments_) {
        const double share =
            width_ ? inner / double(segments_.size()) : inner * segment->sizeHint().width() / natural;
        // Both edges are rounded from the running x, not the width by itself, so rounding errors
        // do not add up along the row.
        const int left = int(std::lround(x));
        const int right = int(std::lround(x + share));
        segment->setGeometry(left, top, right - left, height);
        x += share + gap;
    }
}

void SegmentSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), kit_.px(7), kit_.px(7));
    painter.fillPath(track, PanelStyle::shared().colours().faintFill);
}

}  // namespace pelm
