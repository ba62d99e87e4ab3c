/*
 * Lays out two lines of text, paints them with a halo into an image and shows that image in a
 * floating window that fades in and out. Showing the panel starts a fade-in and schedules the
 * fade-out; the pointer resting on a line holds the fade-out back, and its leaving schedules
 * another. A fade-out that ends without the pointer on a line leads to closing, which happens once
 * and can't be undone. The painted image is kept between paints and made again when the hover, the
 * appearance or the scale changes.
 */
#include "light/caption_panel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

#include "platform/appearance_mode.h"
#include "platform/floating_window.h"
#include "platform/pointer.h"
#include "platform/pointer_event.h"
#include "platform/screens.h"
#include "platform/window_fade.h"
#include "ui/fonts.h"
#include "ui/halo.h"

namespace pelm {
namespace {

const QString kName = QStringLiteral("Pelmlight");
const QString kMaker = QStringLiteral("Made by Brindle Works");

QFont nameFont() {
    return appFont(15, FontWeight::semibold);
}
QFont makerFont() {
    return appFont(12, FontWeight::regular);
}

QSizeF textSize(const QString& text, const QFont& font) {
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

// Rounds halves away from zero, as the caption's place is specified.
double roundAway(double v) {
    return std::round(v);
}

}  // namespace

// The width leaves 10 points on either side of the wider line. The height has to match the
// constructor's stacking: with line heights of 18.4 and 14.4 it is 34 + 12 = 46, while the upper
// line ends at 6 + 15 + 1 + 19 = 41.
Size CaptionView::contentSize() {
    const QSizeF name = textSize(kName, nameFont()), maker = textSize(kMaker, makerFont());
    return {std::ceil(std::max(name.width(), maker.width())) + 20,
            std::ceil(name.height() + maker.height() + 1) + 12};
}

// Stacks from the bottom, since y runs upward: the maker's line starts at 6 and the name sits 1
// point above it. Sizes are rounded up and left edges down, so both lines start on whole points.
CaptionView::CaptionView(double width) {
    const QSizeF name = textSize(kName, nameFont()), maker = textSize(kMaker, makerFont());
    line2Rect = Rect::of(std::floor((width - std::ceil(maker.width())) * 0.5), 6, std::ceil(maker.width()),
                         std::ceil(maker.height()));
    line1Rect = Rect::of(std::floor((width - std::ceil(name.width())) * 0.5), line2Rect.maxY() + 1,
                         std::ceil(name.width()), std::ceil(name.height()));
}

bool CaptionView::hit(Point p) const {
    return line1Rect.insetBy(-2, -1).contains(p) || line2Rect.insetBy(-2, -1).contains(p);
}

QImage CaptionView::picture(Size size, bool dark, double scale) const {
    const QColor text = dark ? Qt::white : Qt::black;
    const QColor shadow = dark ? QColor::fromRgbF(0, 0, 0, 0.9) : QColor(Qt::white);
    return drawnWithHalo(
        QSize(static_cast<int>(size.width), static_cast<int>(size.height)), scale,
        [&](QPainter& p) {
            auto line = [&](const QString& words, const QFont& font, const Rect& rect, QColor colour) {
                const QFontMetricsF metrics(font);
                p.setFont(font);
                p.setPen(colour);
                // The rectangles count y upward but the painter counts it downward: in a height of
                // 46, a line whose top is at 41 is painted from 5. The ascent is added because
                // drawText places the baseline.
                const double top = size.height - rect.maxY();
                p.drawText(QPointF(rect.minX(), top + metrics.ascent()), words);
            };
            line(kName, nameFont(), line1Rect, text);
            QFont maker = makerFont();
            maker.setUnderline(isHovering);
            QColor faded = text;
            faded.setAlphaF(0.85);
            line(kMaker, maker, line2Rect, faded);
        },
        shadow, 3);
}

// The window is built from the view's size and the fade from the window, so the members must stay
// declared in the order view_, window_, fade_.
CaptionPanel::CaptionPanel(std::function<void()> onClick, std::function<void()> onRightClick,
                           std::function<void()> onClosed)
    : view_(CaptionView::contentSize().width),
      window_(FloatingWindow::make(QStringLiteral("Pelmlight caption"), WindowLevel::status,
                                   Rect{{0, 0}, CaptionView::contentSize()})),
      fade_(std::make_unique<WindowFade>(*window_)),
      onClick_(std::move(onClick)),
      onRightClick_(std::move(onRightClick)),
      onClosed_(std::move(onClosed)) {
    window_->setAlpha(0);
    // The caption notices the pointer only over its lines, so clicks elsewhere reach what is beneath.
    window_->setIgnoresMouse(true);
    // These grown rectangles repeat the ones in CaptionView::hit; change both together, or the
    // hover and the click test will disagree.
    window_->setHoverShape(
        InputRegion::of({view_.line1Rect.insetBy(-2, -1), view_.line2Rect.insetBy(-2, -1)}));
    // It stays while the pointer rests on it.
    window_->setQuietPointer(FloatingWindow::QuietPointer::stays);
    // show() paints no picture itself, so the first paint may find none and has it made here.
    window_->setPainter([this](QPainter& painter) {
        if (picture_.isNull() || picture_.devicePixelRatio() != window_->devicePixelRatio()) redraw();
        painter.drawImage(QPointF(0, 0), picture_);
    });
    window_->onScaleChange = [this] { redraw(); };
    window_->onPointer = [this](const PointerEvent& event) { pointer(event); };
    // Passing this as the context ends the connection with the panel, so the shared object can't
    // call into a destroyed one.
    connect(&AppearanceMode::shared(), &AppearanceMode::changed, this, [this] { redraw(); });
}

// Defined here because the header only forward-declares FloatingWindow and WindowFade, and
// unique_ptr needs the complete types to delete them.
CaptionPanel::~CaptionPanel() = default;

// Only x is clamped, and only when a screen contains the point. On a screen from 0 to 1440, a
// caption 140 wide centred at 30 moves from -40 to 8, and one centred at 1420 from 1350 to 1292.
Point CaptionPanel::origin(Point top, Size size, const std::vector<ScreenInfo>& screens) {
    double x = roundAway(top.x - size.width / 2);
    if (const auto* screen = Screens::containing(top, screens)) {
        const Rect& frame = screen->frame;
        // The right clamp wins where the two cross.
        x = std::min(std::max(x, frame.minX() + 8), frame.maxX() - 8 - size.width);
    }
    return {x, roundAway(top.y - size.height)};
}

// The 3.2 seconds include the 0.2 of the fade-in, which leaves about 3 at full strength.
void CaptionPanel::show(Point topCentre) {
    window_->setFrame(Rect{origin(topCentre, window_->frame().size, Screens::all()), window_->frame().size});
    window_->orderFront();
    fade_->run(1, 0.2);
    scheduleFade(3.2);
}

// The hover is brought up to date first, so a press is judged by where the pointer is now. A left
// press with Control counts as secondary and never reaches onClick_.
void CaptionPanel::pointer(const PointerEvent& event) {
    pointerMoved();
    if (event.phase != PointerPhase::pressed || !isHovering_) return;
    const bool secondary = event.button == PointerButton::right || event.modifiers.has(Modifiers::control);
    if (secondary) {
        if (onRightClick_) onRightClick_();
    } else if (event.button == PointerButton::left) {
        if (onClick_) onClick_();
    }
}

void CaptionPanel::pointerMoved() {
    if (isClosing_) return;
    const Rect frame = window_->frame();
    const Point p = pointerLocation() - frame.origin;
    const bool on = window_->isVisible() && view_.hit(p);
    // Equal values mean the window is out of step, as it should ignore the mouse exactly when the
    // pointer is off the lines.
    if (window_->ignoresMouse() == on) window_->setIgnoresMouse(!on);
    if (on) window_->setCursor(PointerCursor::pointingHand);
    // What follows runs only on entering or leaving, so moving along a line doesn't restart the
    // fade.
    if (on == isHovering_) return;
    isHovering_ = on;
    view_.isHovering = on;
    redraw();
    if (!on) {
        window_->setCursor(PointerCursor::arrow);
        scheduleFade(1.0);
        return;
    }
    // Drops a fade-out still waiting and brings the window back to full if one has already begun.
    fadeWork_.cancel();
    fade_->run(1, 0.2);
}

void CaptionPanel::scheduleFade(double seconds) {
    fadeWork_ = Clock::shared().schedule(seconds, [this] { fadeOut(); });
}

void CaptionPanel::fadeOut() {
    fadeWork_.cancel();
    if (isHovering_) return;
    // The pointer can return during the second this takes, so the hover is checked again before
    // closing.
    fade_->run(0, 1.0, TimingFunction::easeDefault(), [this] {
        if (!isHovering_) close();
    });
}

void CaptionPanel::close() {
    if (isClosing_) return;
    isClosing_ = true;
    fadeWork_.cancel();
    fade_->cancel();
    if (isHovering_) window_->setCursor(PointerCursor::arrow);
    window_->orderOut();
    // The callback is moved to a local and called last: it outlives the member while it runs, and
    // nothing of the panel is used after it.
    if (auto closed = std::move(onClosed_)) closed();
}

void CaptionPanel::redraw() {
    picture_ =
        view_.picture(window_->frame().size, AppearanceMode::shared().isDark(), window_->devicePixelRatio());
    window_->redraw();
}

}  // namespace pelm
