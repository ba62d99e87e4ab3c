/*
 * Runs a small click-through window that fades in beside an anchor point and shows an image drawn
 * in advance. place() picks the side and position, and show() starts a delay that ends in
 * reveal(). Covering, uncovering and dismissal then only change flags and start fades, and
 * reveal() checks those flags again whenever a timer fires. What changes the look goes through
 * redraw(), which renders picture() into picture_ for the window's painter to copy.
 */
#include "light/hint_panel.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "platform/appearance_mode.h"
#include "platform/clock.h"
#include "platform/floating_window.h"
#include "platform/main_thread.h"
#include "platform/screens.h"
#include "platform/window_fade.h"
#include "ui/fonts.h"
#include "ui/halo.h"

namespace pelm {
namespace {

const QString kHintText = QStringLiteral("Give it a pelm.");
// After a covering window went, before the hint comes back.
constexpr double uncoverPause = 0.15;

}  // namespace

HintPanel::HintPanel()
    : window_(
          FloatingWindow::make(QStringLiteral("Pelmlight hint"), WindowLevel::status, Rect{{0, 0}, size})),
      fade_(std::make_unique<WindowFade>(*window_)) {
    // The window starts fully transparent because reveal() orders it to the front before its fade
    // to 1 begins.
    window_->setAlpha(0);
    window_->setIgnoresMouse(true);
    window_->setHoverShape(InputRegion::none());
    window_->setPainter([this](QPainter& painter) {
        // The image is made for one pixel density, so it is rendered again when missing or when
        // the window's ratio has changed.
        if (picture_.isNull() || picture_.devicePixelRatio() != window_->devicePixelRatio()) redraw();
        painter.drawImage(QPointF(0, 0), picture_);
    });
    window_->onScaleChange = [this] { redraw(); };
    connect(&AppearanceMode::shared(), &AppearanceMode::changed, this, [this] { redraw(); });
}

// Defaulted here, where FloatingWindow and WindowFade are complete types; the header only declares
// them, and unique_ptr needs the full type to delete.
HintPanel::~HintPanel() = default;

// The hint stands left of the anchor unless that would bring it within about 8 points of the
// visible edge. With the edge at 0, an anchor at x 204 gives 8 > 8, so it stays left at x 12; at
// 200 it is 8 > 4, so it is mirrored to x 202. Either way the arrow's tip, 182 points across, ends
// 10 points beside the anchor.
HintPanel::Placement HintPanel::placement(Point anchor, const std::vector<ScreenInfo>& screens) {
    Rect visible;  // the zero rectangle without any screen
    if (const auto* screen = Screens::containing(anchor, screens)) visible = screen->visibleFrame;
    const bool mirrored = visible.minX() + 8 > anchor.x - size.width - 6;
    const double x = mirrored ? anchor.x + 2 : anchor.x - 192;
    const double y = std::max(anchor.y - 108, visible.minY() + 8);
    return {{x, y}, mirrored};
}

void HintPanel::place(Point anchor) {
    const Placement where = placement(anchor, Screens::all());
    mirrored_ = where.mirrored;
    window_->setFrame(Rect{where.origin, size});
    redraw();
}

void HintPanel::show(double delaySeconds) {
    if (shown_ || dismissed_) return;
    // Set before the delay runs, so a second call during the wait starts no second timer.
    shown_ = true;
    Clock::shared().after(delaySeconds, this, [this] {
        assertMainThread();
        // Recorded even while covered: reveal() then does nothing, and setCovered(false) later
        // sees that the hint is due.
        due_ = true;
        reveal();
    });
}

void HintPanel::reveal() {
    if (dismissed_ || covered_) return;
    window_->orderFront();
    fade_->run(1, 0.35);
}

void HintPanel::setCovered(bool covered) {
    if (covered == covered_) return;
    covered_ = covered;
    // Before the delay has run out only the flag is kept, and reveal() reads it when the time
    // comes.
    if (!due_ || dismissed_) return;
    if (covered) {
        return fade_->run(0, 0.2, TimingFunction::easeDefault(), [this] {
            // The cover may have gone during the fade, so the window is taken out only if it is
            // still covered.
            if (covered_) window_->orderOut();
        });
    }
    // What lay under the covering window shows on the screen only a moment after it went.
    Clock::shared().after(uncoverPause, this, [this] { reveal(); });
}

void HintPanel::dismiss() {
    if (dismissed_) return;
    dismissed_ = true;
    // A window not on screen needs no fade; a timer still pending ends in reveal(), which stops at
    // dismissed_.
    if (!window_->isVisible()) return;
    fade_->run(0, 0.3, TimingFunction::easeDefault(), [this] { window_->orderOut(); });
}

void HintPanel::setSubline(std::optional<QString> subline) {
    subline_ = std::move(subline);
    redraw();
}

void HintPanel::redraw() {
    picture_ = picture(mirrored_, subline_, AppearanceMode::shared().isDark(), window_->devicePixelRatio());
    window_->redraw();
}

QImage HintPanel::picture(bool mirrored, const std::optional<QString>& subline, bool dark, double scale) {
    const QColor ink = dark ? QColor::fromRgbF(1, 1, 1, 0.95) : QColor::fromRgbF(0.08, 0.08, 0.08, 0.92);
    const QColor halo = dark ? QColor::fromRgbF(0, 0, 0, 0.7) : QColor::fromRgbF(1, 1, 1, 0.85);
    const double width = size.width, height = size.height;
    return drawnWithHalo(
        QSize(static_cast<int>(width), static_cast<int>(height)), scale,
        [&](QPainter& p) {
            // The arrow is drawn in the hint's own points, y upward, and mirrored with the hint.
            p.save();
            // Flips the y axis, so the arrow's start at y 52 lands 118 - 52 = 66 points from the
            // top. Mirroring then maps x 112 to 190 - 112 = 78.
            p.translate(0, height);
            p.scale(1, -1);
            if (mirrored) {
                p.translate(width, 0);
                p.scale(-1, 1);
            }
            QPen pen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            QPainterPath stroke(QPointF(112, 52));
            stroke.cubicTo(QPointF(150, 26), QPointF(158, 78), QPointF(181, 103));
            p.drawPath(stroke);
            QPainterPath head(QPointF(169, 104));
            head.lineTo(QPointF(182, 104));
            head.lineTo(QPointF(179, 91));
            p.drawPath(head);
            // Back to the painter's own axes before the text, which would otherwise come out
            // upside down.
            p.restore();

            // The words are never mirrored; a line's box stands on its y, counted upward from the bottom.
            auto line = [&](const QString& text, QFont font, double bottom) {
                // A longer line, such as the tour's, takes a smaller hand rather than being cut.
                const double room = width - 8;
                const double natural = QFontMetricsF(font).horizontalAdvance(text);
                // Scales the font by the width it lacks: text 200 points wide at size 26, in a
                // room of 182, gets 26 x 182 / 200 = 23.66.
                if (natural > room) font.setPointSizeF(font.pointSizeF() * room / natural);
                const QFontMetricsF metrics(font);
                const double textWidth = metrics.horizontalAdvance(text);
                const double x = mirrored ? width - textWidth - 4 : 4;
                const double top = height - bottom - metrics.height();
                p.setFont(font);
                p.setPen(ink);
                p.drawText(QPointF(x, top + metrics.ascent()), text);
            };
            line(kHintText, handwritingFont(26), 26);
            if (subline) line(*subline, handwritingFont(20), 2);
        },
        halo, 4);
}

}  // namespace pelm
