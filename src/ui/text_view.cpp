/*
 * Measures and paints label text itself, in place of QLabel's own drawing. Two paths run side by
 * side: one-line text goes through fitted(), which shrinks and then elides, and wrapped text goes
 * through wrappedFont(), which shrinks until the lines are few enough. Size hints, isCut() and
 * paintEvent() build on the same measuring helpers, so a change to how a path measures has to be
 * matched in how it paints. Setters that affect the size end in changed(), which asks for a new
 * layout and a repaint.
 */
#include "ui/text_view.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

#include "platform/appearance_mode.h"
#include "ui/accessibility.h"
#include "ui/tool_tip_style.h"

namespace pelm {
namespace {

constexpr int tallEnough = 100000;

// Rounds up but forgives float noise: 20.0004 gives 20, 20.4 gives 21.
int up(double value) {
    return int(std::ceil(value - 0.001));
}

double widestDigit(const QFontMetricsF& metrics) {
    double widest = 0;
    for (char digit = '0'; digit <= '9'; ++digit) {
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(digit)));
    }
    return widest;
}

}  // namespace

void followKit(QWidget* widget, const KitContext& kit) {
    installKitAccessibility();
    styleToolTips();
    kit.scale().onChange(widget, [widget] {
        widget->updateGeometry();
        widget->update();
    });
    // The widgets here read their colours at paint time, so a change of mode needs a repaint but
    // no new measure.
    QObject::connect(&AppearanceMode::shared(), &AppearanceMode::changed, widget,
                     [widget] { widget->update(); });
}

TextView::TextView(const KitContext& kit, PanelFont font, QWidget* parent)
    : QLabel(parent), kit_(kit), font_(font) {
    // QLabel's default guesses whether a text is rich; here text() is measured and drawn as it
    // stands, markup and all.
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    followKit(this, kit_);
}

void TextView::setInk(Ink ink) {
    if (ink_ == ink) return;
    ink_ = ink;
    update();
}

void TextView::setUnderline(bool underline) {
    underline_ = underline;
    changed();
}

void TextView::setWraps(int maxLines, double minimumScale) {
    wraps_ = true;
    maxLines_ = maxLines;
    minimumScale_ = minimumScale;
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    changed();
}

void TextView::setOneLine(double minimumScale, Qt::TextElideMode elide) {
    wraps_ = false;
    minimumScale_ = minimumScale;
    elide_ = elide;
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    changed();
}

void TextView::setEvenDigits(bool even) {
    evenDigits_ = even;
    changed();
}

void TextView::setHeading(bool heading) {
    heading_ = heading;
}

void TextView::changed() {
    updateGeometry();
    update();
}

QFont TextView::scaledFont() const {
    QFont f = font_.at(kit_.scale()());
    f.setUnderline(underline_);
    return f;
}

double TextView::naturalWidth(const QFont& f) const {
    const QFontMetricsF metrics(f);
    if (!evenDigits_) return metrics.horizontalAdvance(text());
    double width = 0;
    const double digit = widestDigit(metrics);
    // Widths are added character by character, just as paintEvent() steps through them; with a
    // widest digit of 8, "11:11" measures 32 plus the colon.
    for (QChar c : text()) width += c.isDigit() ? digit : metrics.horizontalAdvance(c);
    return width;
}

QSize TextView::sizeHint() const {
    const QFont f = scaledFont();
    const QFontMetricsF metrics(f);
    // One pixel to spare: glyphs are placed on device pixels, which may round a line a little wider.
    const int width = up(naturalWidth(f)) + 1;
    if (!wraps_) return {width, up(metrics.height())};
    // Wrapped text asks for its one-line width up to 320 points and takes the height that follows
    // from it.
    const int preferred = std::min(width, up(kit_.px(320)));
    return {preferred, heightForWidth(preferred)};
}

QSize TextView::minimumSizeHint() const {
    const QFont f = scaledFont();
    const QFontMetricsF metrics(f);
    if (wraps_) return {up(metrics.horizontalAdvance(QStringLiteral("MMMM"))), up(metrics.height())};
    if (elide_ != Qt::ElideNone)
        return {up(metrics.horizontalAdvance(QStringLiteral("M…"))), up(metrics.height())};
    // Text that may not be elided needs its whole width at the smallest size: 100 wide at a scale
    // of 0.8 gives 80 + 1.
    return {up(naturalWidth(f) * minimumScale_) + 1, up(metrics.height())};
}

QFont TextView::wrappedFont(int width) const {
    QFont f = scaledFont();
    if (maxLines_ <= 0 || minimumScale_ >= 1) return f;
    const double full = f.pointSizeF();
    // Tries 1, 0.95, 0.9 and so on until the text fits its lines; the 0.001 keeps float error from
    // skipping a last step that equals minimumScale_. If no step fits, the smallest one tried
    // stays and paintEvent() elides.
    for (double factor = 1; factor >= minimumScale_ - 0.001; factor -= 0.05) {
        f.setPointSizeF(full * std::max(factor, minimumScale_));
        const QFontMetricsF metrics(f);
        const double height =
            metrics.boundingRect(QRectF(0, 0, width, tallEnough), Qt::TextWordWrap, text()).height();
        if (height <= maxLines_ * metrics.lineSpacing() + 0.5) break;
    }
    return f;
}

int TextView::heightForWidth(int width) const {
    const QFont f = wraps_ ? wrappedFont(width) : scaledFont();
    const QFontMetricsF metrics(f);
    if (!wraps_) return up(metrics.height());
    const QRectF box = metrics.boundingRect(QRectF(0, 0, width, tallEnough), Qt::TextWordWrap, text());
    double height = box.height();
    // The leading after the last line is not counted: three lines at a spacing of 16 with a
    // leading of 1 take 47.
    if (maxLines_ > 0) height = std::min(height, maxLines_ * metrics.lineSpacing() - metrics.leading());
    // An empty text is still one line tall.
    return std::max(up(height), up(metrics.height()));
}

TextView::Fitted TextView::fitted(double width) const {
    QFont f = scaledFont();
    const double natural = naturalWidth(f);
    if (natural <= width + 0.5) return {f, text()};
    if (minimumScale_ < 1) {
        // Width 90 for a text of 100 gives 0.9; width 60 is held at a minimum of, say, 0.8, and
        // the text, now about 80 wide, goes on to be elided.
        const double factor = std::max(minimumScale_, width / natural);
        f.setPointSizeF(f.pointSizeF() * factor);
        if (naturalWidth(f) <= width + 0.5) return {f, text()};
    }
    if (elide_ == Qt::ElideNone) return {f, text()};
    return {f, QFontMetricsF(f).elidedText(text(), elide_, width)};
}

bool TextView::isCut() const {
    if (!wraps_) return fitted(width()).text != text();
    // With no limit on lines, the text counts as cut when it needs more height than the widget
    // has.
    if (maxLines_ <= 0) return heightForWidth(width()) > height();
    // Laid out as it is drawn, line by line.
    QTextLayout layout(text(), wrappedFont(width()), this);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width());
        ++lines;
    }
    layout.endLayout();
    return lines > maxLines_;
}

void TextView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(PanelStyle::shared().colours().ink(ink_));
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    if (wraps_) {
        const QFont f = wrappedFont(width());
        painter.setFont(f);
        const QFontMetricsF metrics(f);
        if (maxLines_ <= 0) {
            painter.drawText(QRectF(rect()), int(horizontal | Qt::AlignTop | Qt::TextWordWrap), text());
            return;
        }
        // Lines beyond the last allowed one are dropped, the last shown one ends in an ellipsis.
        QTextLayout layout(text(), f, this);
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        double y = 0;
        int shown = 0;
        while (true) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            line.setLineWidth(width());
            if (shown + 1 == maxLines_) {
                // The last allowed line is given all the text that is left, not just its own
                // share, so elidedText() adds an ellipsis only when that rest does not fit.
                const QString rest = text().mid(line.textStart());
                const QString cut = metrics.elidedText(rest, Qt::ElideRight, width());
                painter.drawText(QPointF(0, y + metrics.ascent()), cut);
                break;
            }
            painter.drawText(QPointF(0, y + metrics.ascent()),
                             text().mid(line.textStart(), line.textLength()));
            y += metrics.lineSpacing();
            ++shown;
        }
        layout.endLayout();
        return;
    }
    const Fitted fit = fitted(width());
    painter.setFont(fit.font);
    const QFontMetricsF metrics(fit.font);
    const double baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    if (!evenDigits_) {
        double x = 0;
        const double w = metrics.horizontalAdvance(fit.text);
        if (horizontal & Qt::AlignHCenter) x = (width() - w) / 2;
        if (horizontal & Qt::AlignRight) x = width() - w;
        // Text wider than the widget starts at the left edge, so its beginning stays visible.
        painter.drawText(QPointF(std::max(0.0, x), baseline), fit.text);
        return;
    }
    const double digit = widestDigit(metrics);
    double total = 0;
    for (QChar c : fit.text) total += c.isDigit() ? digit : metrics.horizontalAdvance(c);
    double x = (horizontal & Qt::AlignHCenter) ? (width() - total) / 2
               : (horizontal & Qt::AlignRight) ? width() - total
                                               : 0;
    for (QChar c : fit.text) {
        const double advance = metrics.horizontalAdvance(c);
        const double cell = c.isDigit() ? digit : advance;
        // A "1" that is 6 wide sits 1 pixel into its cell of 8, and x moves on by the full 8, so
        // the characters after it do not shift when the digit changes.
        painter.drawText(QPointF(x + (cell - advance) / 2, baseline), QString(c));
        x += cell;
    }
}

}  // namespace pelm
