/*
 * Draws the note and runs its short life: placed under a target, faded in, announced, and faded
 * out after the given time. The view works out its size from its text and the constants below, and
 * the panel gives the window that size once, when it is made. Each show only moves the window, so
 * the painting can count on having the room it measured. The window leaves the screen at the end
 * of the fade-out, and show() must run on the main thread.
 */
#include "onboarding/update_note.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <mutex>

#include "platform/floating_window.h"
#include "platform/input_region.h"
#include "platform/main_thread.h"
#include "platform/screens.h"
#include "platform/window_fade.h"
#include "ui/panel_style.h"
#include "ui/symbols.h"

namespace pelm {
namespace {

const QString kText = QStringLiteral("New update");
const QString kAnnouncement = QStringLiteral("Pelmlight was updated");

// The pieces of the note, in points.
constexpr double kSideInset = 4;
constexpr double kBottomInset = 2;
constexpr double kArrowHeight = 6;
constexpr double kArrowWidth = 10;
constexpr double kPillHeight = 26;
constexpr double kPillPadding = 12;
constexpr double kSparkleGap = 6;
constexpr double kSparkleSize = 11;
// Kept clear of the screen's sides.
constexpr double kScreenMargin = 6;
// Between the target's bottom edge and the arrow's tip.
constexpr double kGap = 4;

constexpr Seconds kFadeIn = 0.25;
constexpr Seconds kFadeOut = 0.3;

const PanelFont& textFont() {
    static const PanelFont font(11, 12, FontWeight::semibold);
    return font;
}

// Rounded up so that the pill is not narrower than its text. The size and the painting both
// measure through here and so agree.
double textWidth() {
    return std::ceil(QFontMetricsF(textFont().at(1)).horizontalAdvance(kText));
}

// To screen readers the note is a notification, which they read out as it appears.
class NoteAccessible final : public QAccessibleWidget {
  public:
    explicit NoteAccessible(QWidget* note)
        : QAccessibleWidget(note, QAccessible::Notification, kAnnouncement) {}
};

// Qt offers a factory any object that needs an interface, so null for a foreign object leaves it
// to the others. The cast has to do the telling: the view has no Q_OBJECT, so Qt knows it by its
// base class's name. Qt owns the interface returned.
QAccessibleInterface* noteAccessible(const QString&, QObject* object) {
    auto* note = dynamic_cast<UpdateNoteView*>(object);
    return note ? new NoteAccessible(note) : nullptr;
}

}  // namespace

UpdateNoteView::UpdateNoteView(QWidget* parent) : QWidget(parent) {
    // One factory serves every view, so it is installed once for the process.
    static std::once_flag factory;
    std::call_once(factory, [] { QAccessible::installFactory(noteAccessible); });
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(kAnnouncement);
}

Size UpdateNoteView::fittingSize() {
    // Insets, padding and gap make 4 + 12 + 6 + 12 + 4 = 38 points, to which the sparkle and the
    // text add theirs. The height is fixed at 6 + 26 + 2 = 34.
    const double pill = kPillPadding + symbolSide(kSparkleSize) + kSparkleGap + textWidth() + kPillPadding;
    return {std::ceil(kSideInset + pill + kSideInset), kArrowHeight + kPillHeight + kBottomInset};
}

QSize UpdateNoteView::sizeHint() const {
    const Size size = fittingSize();
    return QSize(int(size.width), int(size.height));
}

void UpdateNoteView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = PanelStyle::shared().colours().accent;
    const QRectF pill(kSideInset, kArrowHeight, width() - 2 * kSideInset, kPillHeight);
    const double radius = kPillHeight / 2;

    // A soft shadow in the room the insets leave, as a window's shadow would fall.
    for (int ring = 2; ring >= 0; --ring) {
        QPainterPath shade;
        // The widest ring comes first: they grow by 1.8, 0.9 and 0 points at alphas 10, 16 and 22.
        // Where they overlap the shade adds up, so it darkens towards the pill; the added 1 drops
        // each ring a point.
        const double grow = ring * 0.9;
        shade.addRoundedRect(pill.adjusted(-grow, -grow + 1, grow, grow + 1), radius + grow, radius + grow);
        painter.fillPath(shade, QColor(0, 0, 0, 22 - ring * 6));
    }

    // The arrow's base sinks a little into the pill, so that the two read as one shape.
    const double middle = width() / 2.0;
    QPainterPath arrow;
    arrow.moveTo(middle - kArrowWidth / 2, kArrowHeight + 1);
    arrow.lineTo(middle - 1.1, 1.1);
    // The curve rounds the tip. Its control point lies above the view, but the curve itself peaks
    // at about 0.45 and stays inside.
    arrow.quadTo(middle, -0.2, middle + 1.1, 1.1);
    arrow.lineTo(middle + kArrowWidth / 2, kArrowHeight + 1);
    arrow.closeSubpath();
    painter.fillPath(arrow, accent);

    QPainterPath capsule;
    capsule.addRoundedRect(pill, radius, radius);
    painter.fillPath(capsule, accent);

    const double sparkle = symbolSide(kSparkleSize);
    const double left = pill.left() + kPillPadding;
    drawSymbol(painter, Symbol::sparklesFilled, QPointF(left + sparkle / 2, pill.center().y()), kSparkleSize,
               Qt::white);
    painter.setFont(textFont().at(1));
    painter.setPen(Qt::white);
    // The spare point keeps the last letter's edge from being cut off.
    const QRectF text(left + sparkle + kSparkleGap, pill.top(), textWidth() + 1, pill.height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, kText);
}

// The fade works on the window, so the window must be declared first: it is then made before the
// fade and destroyed after it. The size given here is only a start, replaced below by the fitting
// one.
UpdateNotePanel::UpdateNotePanel()
    : window_(FloatingWindow::make(QStringLiteral("Pelmlight update note"), WindowLevel::status,
                                   Rect::of(0, 0, 140, 34))),
      fade_(std::make_unique<WindowFade>(*window_)) {
    window_->setContent(std::make_unique<UpdateNoteView>());
    window_->setFrame({{0, 0}, UpdateNoteView::fittingSize()});
    // Clicks reach whatever lies beneath; the pointer wakes nothing here.
    window_->setIgnoresMouse(true);
    window_->setHoverShape(InputRegion::none());
    window_->setAlpha(0);
}

// Defined here because the header only declares the window and fade classes, and their owning
// pointers need the full types to delete them.
UpdateNotePanel::~UpdateNotePanel() = default;

Point UpdateNotePanel::origin(Size size, const Rect& target, const std::vector<ScreenInfo>& screens) {
    // A note 120 wide under a target centred at 1430, on a screen from 0 to 1440, would start at
    // 1370 and is pulled back to 1440 - 120 - 6 = 1314. Without screens the centred position
    // stands.
    double x = std::round(target.midX() - size.width / 2);
    const ScreenInfo* screen = screens.empty() ? nullptr : &screens.front();
    for (const ScreenInfo& candidate : screens) {
        if (candidate.frame.intersects(target)) {
            screen = &candidate;
            break;
        }
    }
    if (screen) {
        // On a screen narrower than the note the right-hand limit wins.
        x = std::max(x, screen->frame.minX() + kScreenMargin);
        x = std::min(x, screen->frame.maxX() - size.width - kScreenMargin);
    }
    // y grows upwards, so below the target means subtracting: a bottom edge at 876 puts a note 34
    // high at 838.
    return {x, std::round(target.minY() - kGap - size.height)};
}

void UpdateNotePanel::show(const Rect& target, Seconds seconds) {
    assertMainThread();
    const Size size = window_->frame().size;
    window_->setFrame({origin(size, target, Screens::all()), size});
    window_->orderFront();
    window_->redraw();
    fade_->run(1, kFadeIn);

    if (QWidget* content = window_->content()) {
        QAccessibleEvent announcement(content, QAccessible::Alert);
        QAccessible::updateAccessibility(&announcement);
    }

    // Not cancelled by a later show: each showing ends at its own time.
    Clock::shared().after(seconds, this, [this] {
        // The window is taken away only when the fade has ended, or the note would vanish at once.
        // With 5 seconds asked at 0 and again at 3, the first timer fades the note at 5.
        fade_->run(0, kFadeOut, TimingFunction::easeDefault(), [this] { window_->orderOut(); });
    });
}

}  // namespace pelm
