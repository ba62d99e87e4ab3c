/*
 * Shows a short text, with a button when a title is given, in one window that is reused for each
 * note. show first cancels what the last note left pending, then rebuilds the button, sizes the
 * window from the label and button, places it and starts the timer. hide, reached from that timer,
 * from buttonClicked or from outside, fades the window and takes it off the screen at the end.
 * Window positions run up from the bottom while positions inside the content run down from its
 * top.
 */
#include "light/note_panel.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QWidget>
#include <cmath>

#include "platform/floating_window.h"
#include "platform/screens.h"
#include "platform/window_fade.h"
#include "ui/fonts.h"

namespace pelm {
namespace {

// The note's backing: a dark rounded pane, like a heads-up display, in either mode.
class NoteBacking : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    // Only the rounded pane and its thin outline are painted; the corners are left bare, which is
    // why the constructor asks for a translucent background.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath pane;
        pane.addRoundedRect(QRectF(rect()), 9, 9);
        p.fillPath(pane, QColor(30, 30, 32, 222));
        p.setPen(QPen(QColor(255, 255, 255, 28), 1));
        p.drawPath(pane);
    }
};

}  // namespace

// window_ must stay declared before fade_: members are built in that order, fade_ is made from
// *window_, and it must also go first.
NotePanel::NotePanel()
    : window_(FloatingWindow::make(QStringLiteral("Pelmlight note"), WindowLevel::status,
                                   Rect::of(0, 0, 10, 10))),
      fade_(std::make_unique<WindowFade>(*window_)) {
    auto content = std::make_unique<NoteBacking>();
    content->setAttribute(Qt::WA_TranslucentBackground);
    label_ = new QLabel(content.get());
    label_->setAlignment(Qt::AlignCenter);
    label_->setFont(appFont(12, FontWeight::medium));
    label_->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 235); background: transparent;"));
    // The plain pointer is taken before ownership moves to the window; show needs it as the parent
    // of new buttons.
    content_ = content.get();
    window_->setContent(std::move(content));
    window_->setIgnoresMouse(true);
    window_->setHoverShape(InputRegion::none());
}

NotePanel::~NotePanel() = default;

QString NotePanel::text() const {
    return label_->text();
}

// The note hangs below `top`, so its y is `top.y` less the height. A note 200 wide centred on x 60
// would start at -40; with the work area's left edge at 0 it is moved to 8. A point on no screen
// gives an unclamped frame.
Rect NotePanel::frameFor(Size size, Point top, const std::vector<ScreenInfo>& screens) {
    double x = top.x - size.width / 2, y = top.y - size.height;
    if (const auto* screen = Screens::containing(top, screens)) {
        const Rect& visible = screen->visibleFrame;
        // A note wider than the work area takes the right clamp.
        x = std::min(std::max(x, visible.minX() + 8), visible.maxX() - size.width - 8);
        y = std::max(y, visible.minY() + 8);
    }
    return Rect{{x, y}, size};
}

void NotePanel::show(const QString& text, double seconds, bool stays,
                     const std::optional<QString>& buttonTitle, Point topCentre,
                     std::function<void()> action) {
    // Both must stop first: the old timer would hide the new note early, and a running fade would
    // end by ordering its window out.
    hideWork_.cancel();
    fade_->cancel();
    label_->setText(text);
    label_->adjustSize();
    const QSizeF labelSize = label_->sizeHint();
    if (button_) {
        // Gone from sight at once; deleted once its own click, which may have led here, is over.
        button_->hide();
        button_->deleteLater();
        button_ = nullptr;
    }
    // An action without a button title is dropped, since nothing could call it.
    buttonAction_ = buttonTitle ? std::move(action) : nullptr;

    // Leaves 10 points at each side and 5 above and below: a label of 100 by 14 gives 120 by 24.
    double width = std::ceil(labelSize.width()) + 20, height = std::ceil(labelSize.height()) + 10;
    if (buttonTitle) {
        button_ = new QPushButton(*buttonTitle, content_);
        button_->setFont(appFont(11, FontWeight::medium));
        button_->setCursor(Qt::PointingHandCursor);
        button_->setStyleSheet(
            QStringLiteral("QPushButton { color: white; background: rgba(255, 255, 255, 40); border: 1px "
                           "solid rgba(255, 255, "
                           "255, 70); border-radius: 9px; padding: 2px 12px; }"
                           "QPushButton:hover { background: rgba(255, 255, 255, 64); }"
                           "QPushButton:pressed { background: rgba(255, 255, 255, 90); }"));
        button_->adjustSize();
        const QSize buttonSize = button_->sizeHint();
        width = std::max(width, buttonSize.width() + 20.0);
        // With that 24 and a button 22 high the note is 50 high. The button then starts at 23, 4
        // points below the label, which ends at 19.
        height = buttonSize.height() + 4 + height;
        // Our y runs up from the bottom: the button sits 5 points above it.
        button_->setGeometry(static_cast<int>(std::round((width - buttonSize.width()) * 0.5)),
                             static_cast<int>(height - 5 - buttonSize.height()), buttonSize.width(),
                             buttonSize.height());
        QObject::connect(button_, &QPushButton::clicked, this, [this] { buttonClicked(); });
        button_->show();
    }
    // Only a note with a button takes the mouse; the state is set on each show because the window
    // is reused.
    window_->setIgnoresMouse(!buttonTitle);
    window_->setHoverShape(buttonTitle ? InputRegion::whole() : InputRegion::none());
    label_->setGeometry(10, 5, static_cast<int>(width - 20), static_cast<int>(std::ceil(labelSize.height())));

    window_->setFrame(frameFor({width, height}, topCentre, Screens::all()));
    content_->setAccessibleName(text);
    // An earlier fade, finished or cut short, can have left the window less than opaque.
    window_->setAlpha(1);
    window_->orderFront();
    window_->redraw();
    // A note that stays gets no timer and remains until hide or the next show.
    if (!stays) hideWork_ = Clock::shared().schedule(seconds, [this] { hide(); });
}

void NotePanel::hide() {
    hideWork_.cancel();
    // With the window already out of sight there is nothing to fade.
    if (!window_->isVisible()) return;
    fade_->run(0, 0.25, TimingFunction::easeDefault(), [this] { window_->orderOut(); });
}

void NotePanel::buttonClicked() {
    // Runs a copy, because the action may call show, which replaces buttonAction_ while it is
    // still running.
    if (auto action = buttonAction_) action();
    hide();
}

}  // namespace pelm
