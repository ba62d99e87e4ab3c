/*
 * Measures and paints the panel's buttons. Most share one base that derives the size from the
 * title, font and metrics, and paints in two steps, first the backing and then the title; the
 * subclasses set metrics in their constructors and override the backing or the title's colour. The
 * symbol button and the picture well paint themselves whole. Lengths are kept in points and
 * converted with px() at each use, so they follow the current scale. A setter that can alter the
 * size calls updateGeometry(); one that alters only the look calls update().
 */
#include "ui/buttons.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <cmath>

#include "ui/rounded.h"

namespace pelm {
namespace {

// Used both for the minimum width and for the painting, which must agree: a button squeezed to its
// minimum then still has room for the whole title at its smallest size.
constexpr double titleShrink = 0.85;

}  // namespace

TextButton::TextButton(const KitContext& kit, QString title, PanelFont font, QWidget* parent)
    : KitButton(kit, parent), font_(font), title_(std::move(title)) {
    // Painting uses title_, while Qt's own text is kept equal to it because the accessibility
    // interface reads the button's name from there. setTitle() keeps the two in step.
    setText(title_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void TextButton::setTitle(QString title) {
    // An unchanged title costs no new layout, so callers may set it as often as they like.
    if (title == title_) return;
    title_ = std::move(title);
    setText(title_);
    updateGeometry();
    update();
}

void TextButton::setInk(Ink ink) {
    ink_ = ink;
    update();
}

void TextButton::setTitleAlignment(Qt::Alignment alignment) {
    titleAlignment_ = alignment;
    update();
}

void TextButton::setMetrics(double padding, double height) {
    padding_ = padding;
    height_ = height;
    updateGeometry();
}

QFont TextButton::titleFont() const {
    // Built anew on each call, so the size follows the scale and the underline its latest setting.
    QFont font = font_.at(kit().scale()());
    font.setUnderline(underline_);
    return font;
}

QSize TextButton::sizeHint() const {
    const QFontMetricsF metrics(titleFont());
    const double height = height_ > 0 ? px(height_) : metrics.height();
    // The extra pixel and the rounding up keep the text box at least as wide as the title, so a
    // button at its natural size is not shrunk. A title 100 pixels wide with 8 pixels of padding a
    // side gives 117.
    return {int(std::ceil(metrics.horizontalAdvance(title_) + 2 * px(padding_) + 1)), int(std::ceil(height))};
}

QSize TextButton::minimumSizeHint() const {
    const QFontMetricsF metrics(titleFont());
    const QSize natural = sizeHint();
    // The same 100-pixel title gives 85 + 16 + 1 = 102 here. The padding does not shrink, only the
    // text.
    return {int(std::ceil(metrics.horizontalAdvance(title_) * titleShrink + 2 * px(padding_) + 1)),
            natural.height()};
}

QRectF TextButton::textRect() const {
    return QRectF(rect()).adjusted(px(padding_), 0, -px(padding_), 0);
}

void TextButton::paintTitle(QPainter& painter, QColor colour) {
    const QRectF box = textRect();
    QFont font = titleFont();
    QString shown = title_;
    double advance = QFontMetricsF(font).horizontalAdvance(shown);
    // Half a pixel of tolerance, so that rounding alone does not shrink a title that fits.
    if (advance > box.width() + 0.5) {
        // Shrinks just as far as needed, but not below the limit. With a title of 100 in a box of
        // 90 the factor is 0.9, and it fits; in a box of 70 it stops at 0.85, and the remaining 85
        // is cut with an ellipsis.
        font.setPointSizeF(font.pointSizeF() * std::max(titleShrink, box.width() / advance));
        const QFontMetricsF smaller(font);
        if (smaller.horizontalAdvance(shown) > box.width() + 0.5)
            shown = smaller.elidedText(shown, Qt::ElideRight, box.width());
        // Measured again, because the alignment below must use the width of what is really drawn.
        advance = smaller.horizontalAdvance(shown);
    }
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(colour);
    // Centres the line's full height, then goes down by the ascent, since drawText() takes the
    // baseline: in a box 24 high, a line of 16 with an ascent of 12 starts at 4 and has its
    // baseline at 16.
    const double baseline = box.top() + (box.height() - metrics.height()) / 2 + metrics.ascent();
    double x = box.center().x() - advance / 2;
    if (titleAlignment_ & Qt::AlignLeft) x = box.left();
    if (titleAlignment_ & Qt::AlignRight) x = box.right() - advance;
    painter.drawText(QPointF(x, baseline), shown);
}

void TextButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before the backing, so a disabled button fades as a whole.
    if (!isEnabled()) painter.setOpacity(0.4);
    paintBacking(painter);
    // Set after the backing, so holding the button dims the title alone and leaves the backing to
    // show the press in its own way. A disabled button keeps its 0.4.
    if (isDown() && isEnabled()) painter.setOpacity(0.7);
    paintTitle(painter, titleColour());
}

PanelButton::PanelButton(const KitContext& kit, QString title, QWidget* parent)
    : TextButton(kit, std::move(title), PanelStyle::shared().button, parent) {
    setMetrics(8, 24);
}

void PanelButton::paintBacking(QPainter& painter) {
    const double share = isDown() ? 0.16 : 0.08;
    painter.fillPath(roundedRect(QRectF(rect()), px(6)), faded(colours().primary, share));
}

PillButton::PillButton(const KitContext& kit, QString title, Look look, double height, QWidget* parent)
    : TextButton(kit, std::move(title), PanelStyle::shared().button, parent), look_(look) {
    setMetrics(look == Look::prominent ? 14 : 12, height);
}

void PillButton::paintBacking(QPainter& painter) {
    const QRectF box(rect());
    // Half the height makes the ends full semicircles; shapeRadius() in the class gives the same
    // value and has to change with it.
    const double radius = box.height() / 2;
    if (look_ == Look::prominent) {
        painter.fillPath(roundedRect(box, radius), colours().accent);
        return;
    }
    painter.fillPath(roundedRect(box, radius), colours().cardFill);
    strokeInside(painter, box, radius, colours().hairline, px(0.5));
}

QColor PillButton::titleColour() const {
    return look_ == Look::prominent ? QColor(Qt::white) : colours().strongText;
}

ChipButton::ChipButton(const KitContext& kit, QString title, QWidget* parent)
    : TextButton(kit, std::move(title), PanelStyle::shared().caption, parent) {
    setMetrics(6, 26);
    // Replaces the base's Preferred width, so that the chips of a row can grow to fill it.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ChipButton::paintBacking(QPainter& painter) {
    const QRectF box(rect());
    const double radius = px(6);
    // The chosen state is read at painting time; checkStateSet() asks for the repaint when it
    // changes.
    painter.fillPath(roundedRect(box, radius), isChosen() ? colours().accentWash : colours().faintFill);
    if (isChosen()) strokeInside(painter, box, radius, colours().accent, px(1.2));
}

// Sets no metrics, so the link has no padding and takes the height of its text.
LinkButton::LinkButton(const KitContext& kit, QString title, PanelFont font, Ink ink, QWidget* parent)
    : TextButton(kit, std::move(title), font, parent) {
    setInk(ink);
    setUnderline(true);
    setCursor(Qt::PointingHandCursor);
}

SymbolButton::SymbolButton(const KitContext& kit, Symbol symbol, double symbolSize, double side,
                           QWidget* parent)
    : KitButton(kit, parent), symbol_(symbol), symbolSize_(symbolSize), side_(side) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolButton::setInk(Ink ink) {
    ink_ = ink;
    // A palette takes precedence over the ink when painting, so it has to go or the new ink would
    // not show.
    palette_.reset();
    update();
}

void SymbolButton::setPalette(QColor colour, QColor cutOut) {
    palette_ = std::make_pair(colour, cutOut);
    update();
}

QSize SymbolButton::sizeHint() const {
    const int side = int(std::ceil(px(side_)));
    return {side, side};
}

void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!isEnabled()) painter.setOpacity(0.4);
    if (isDown()) painter.setOpacity(0.7);
    const QPointF centre = QRectF(rect()).center();
    if (palette_) {
        drawSymbol(painter, symbol_, centre, px(symbolSize_), palette_->first, palette_->second);
    } else {
        drawSymbol(painter, symbol_, centre, px(symbolSize_), colours().ink(ink_));
    }
}

KeyBox::KeyBox(const KitContext& kit, QWidget* parent)
    : TextButton(kit, QString(), PanelStyle::shared().segment, parent) {
    setMetrics(8, 22);
}

void KeyBox::present(QString text, State state) {
    state_ = state;
    // The two fonts may differ in width, so the size can change even where the text does not.
    font_ = state == State::set ? PanelStyle::shared().segmentChosen : PanelStyle::shared().segment;
    setTitle(std::move(text));
    // setTitle() returns early when the text is the same, yet the state and font may have changed,
    // so the layout and repaint are asked for here as well.
    updateGeometry();
    update();
}

void KeyBox::paintBacking(QPainter& painter) {
    const QRectF box(rect());
    const double radius = px(5);
    painter.fillPath(roundedRect(box, radius), colours().faintFill);
    if (state_ == State::recording) {
        strokeInside(painter, box, radius, colours().accent, px(1.5));
    } else {
        strokeInside(painter, box, radius, colours().hairline, px(0.5));
    }
}

QColor KeyBox::titleColour() const {
    switch (state_) {
        case State::recording:
            return colours().accent;
        case State::set:
            return colours().strongText;
        case State::empty:
            return colours().softText;
    }
    // None of the three states gets here, but an enum can hold other values, so the function still
    // needs a result.
    return colours().strongText;
}

PictureWell::PictureWell(const KitContext& kit, QString placeholder, QString badge, QWidget* parent)
    : KitButton(kit, parent),
      placeholder_(std::move(placeholder)),
      badge_(std::move(badge)),
      clear_(new SymbolButton(kit, Symbol::crossCircle, 13, 19, this)) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A white cross on a dark circle, so that it shows on a pale picture as on a dark one.
    clear_->setPalette(QColor::fromRgbF(0, 0, 0, 0.6), QColor(Qt::white));
    // Hidden explicitly, or Qt would show it together with the well, which starts without a
    // picture. As a child of the well it is deleted with it.
    clear_->hide();
}

void PictureWell::setPicture(QImage picture) {
    picture_ = std::move(picture);
    // A null image empties the well and takes the clear button away. The test is on the member,
    // since the parameter has been moved from.
    clear_->setVisible(!picture_.isNull());
    update();
}

QSize PictureWell::sizeHint() const {
    return {int(std::ceil(px(120))), int(std::lround(px(44)))};
}

void PictureWell::resizeEvent(QResizeEvent* event) {
    const QSize side = clear_->sizeHint();
    // No layout holds the clear button, so it is sized and placed by hand at every resize: in a
    // well 120 wide, a button of 19 starts at 101.
    clear_->setGeometry(width() - side.width(), 0, side.width(), side.height());
    KitButton::resizeEvent(event);
}

void PictureWell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (isDown()) painter.setOpacity(0.7);
    const QRectF box(rect());
    const QPainterPath shape = roundedRect(box, px(9));
    painter.fillPath(shape, colours().faintFill);
    // An empty well ends here with its invitation; the badge is drawn only over a picture.
    if (picture_.isNull()) {
        const QFont font = PanelStyle::shared().button.at(kit().scale()());
        painter.setFont(font);
        painter.setPen(colours().strongText);
        painter.drawText(box, Qt::AlignCenter, placeholder_);
        return;
    }
    // The picture fills the well, cut at its rounded edge; what overflows is not drawn.
    painter.save();
    // The clip lies between save() and restore(), so it does not reach the badge drawn afterwards.
    painter.setClipPath(shape);
    // Scales until both sides are covered and keeps the proportions: a square picture in a well of
    // 120 by 44 becomes 120 by 120, and centring it leaves 38 cut off above and below.
    const QSizeF filled = QSizeF(picture_.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
    painter.drawImage(QRectF(box.center() - QPointF(filled.width() / 2, filled.height() / 2), filled),
                      picture_);
    painter.restore();

    const QFont font = PanelStyle::shared().caption.at(kit().scale()());
    const QFontMetricsF metrics(font);
    // The extra 10 and 2 points are split by the centred text: 5 at each end, 1 above and below.
    const QSizeF label(metrics.horizontalAdvance(badge_) + px(10), metrics.height() + px(2));
    const QRectF pill(box.left() + px(4), box.bottom() - px(4) - label.height(), label.width(),
                      label.height());
    // The dark, half-clear pill keeps the white badge readable on a pale picture.
    painter.fillPath(roundedRect(pill, pill.height() / 2), QColor::fromRgbF(0, 0, 0, 0.55));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(pill, Qt::AlignCenter, badge_);
}

}  // namespace pelm
