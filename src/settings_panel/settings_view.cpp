#include "settings_panel/settings_view.h"

#include <QAccessible>
#include <QCursor>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "onboarding/updates.h"
#include "platform/clock.h"
#include "platform/screens.h"
#include "settings_panel/accent_box.h"
#include "settings_panel/panel_geometry.h"
#include "settings_panel/settings_content.h"
#include "ui/layout.h"
#include "ui/marks.h"
#include "ui/rings.h"
#include "ui/rounded.h"
#include "ui/symbols.h"
#include "ui/text_view.h"

namespace pelm {
namespace {

using namespace layout;
using Kind = Updates::Phase::Kind;

bool isBusy(const Updates& updates) {
    const Kind kind = updates.phase().value().kind;
    return kind == Kind::downloading || kind == Kind::restarting;
}

// A small spinner that turns only while it is on screen.
class Spinner final : public QWidget {
  public:
    Spinner(const KitContext& kit, QWidget* parent) : QWidget(parent), kit_(kit) {
        timer_.setInterval(80);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            step_ = (step_ + 1) % 12;
            update();
        });
    }
    QSize sizeHint() const override {
        return QSize(int(std::ceil(kit_.px(18))), int(std::ceil(kit_.px(18))));
    }

  protected:
    void showEvent(QShowEvent*) override { timer_.start(); }
    void hideEvent(QHideEvent*) override { timer_.stop(); }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(QRectF(rect()).center());
        const QColor ink = PanelStyle::shared().colours().softText;
        for (int i = 0; i < 12; ++i) {
            QColor spoke = ink;
            spoke.setAlphaF(ink.alphaF() * float(0.15 + 0.85 * double((i + 12 - step_) % 12) / 11));
            painter.setPen(QPen(spoke, kit_.px(1.6), Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(0, -kit_.px(4)), QPointF(0, -kit_.px(7.5)));
            painter.rotate(30);
        }
    }

  private:
    KitContext kit_;
    QTimer timer_;
    int step_ = 0;
};

// The download arrow, or the circling arrow while restarting.
Watch<Symbol> cardSymbol(const Updates& updates) {
    return computed(
        [&updates] {
            return updates.phase().value().kind == Kind::restarting ? Symbol::clockwiseArrow
                                                                    : Symbol::downloadArrow;
        },
        updates.phase());
}

QWidget* makeUpdateCard(const KitContext& kit, Updates& updates, QWidget* parent) {
    const auto& style = PanelStyle::shared();
    const auto& phase = updates.phase();
    const auto& available = updates.available();
    const Watch<bool> busy = computed([&updates] { return isBusy(updates); }, phase);
    const Watch<bool> offersInstall = computed(
        [&updates] { return !isBusy(updates) && updates.available().value().has_value(); }, phase, available);
    const Watch<bool> offersHide = computed([&updates] { return !isBusy(updates); }, phase);
    const Watch<QString> title =
        computed([&updates] { return updateCardText(updates).title; }, phase, available);
    const Watch<QString> subtitle =
        computed([&updates] { return updateCardText(updates).subtitle; }, phase, available);
    const Item row = Row{spacing(12),
                         padding({10, 24, 6, 24}),
                         Widget([&updates](const KitContext& k, QWidget* p) {
                             return new AccentTile(k, cardSymbol(updates), p);
                         }).accessibilityHidden(),
                         Column{spacing(2), Text(title).font(style.label.withWeight(FontWeight::semibold)),
                                Text(subtitle).font(style.caption).ink(Ink::soft).oneLine()},
                         Stretch{8},
                         Widget([](const KitContext& k, QWidget* p) { return new Spinner(k, p); })
                             .accessibleName(title)
                             .shown(busy),
                         Pill(QStringLiteral("Install Update"), [&updates] { updates.install(); })
                             .prominent(28)
                             .hint(QStringLiteral("Downloads the update, installs it and restarts Pelmlight"))
                             .shown(offersInstall),
                         IconButton(Symbol::cross, 11, [&updates] { updates.hideCard(); })
                             .side(22)
                             .toolTip(QStringLiteral("Hide for a day"))
                             .accessibleName(QStringLiteral("Hide the update card for a day"))
                             .shown(offersHide)}
                         .expands();
    return AccentBox::holding(row, Margins{10, 10, 6, 10}, kit, parent);
}

}  // namespace

UpdateCardText updateCardText(const Updates& updates) {
    const auto& phase = updates.phase().value();
    const QString name = QStringLiteral("Pelmlight ") + updates.available().value().value_or(QString());
    switch (phase.kind) {
        case Kind::downloading:
            return {QStringLiteral("Downloading the update…"), name + " installs and restarts by itself."};
        case Kind::restarting:
            return {QStringLiteral("Restarting…"), name + " will be back in a moment."};
        case Kind::failed:
            return {QStringLiteral("Update didn't finish"), phase.message};
        case Kind::idle:
        case Kind::checking:
        case Kind::upToDate:
            break;
    }
    return {QStringLiteral("Update available"), name + " is ready to download"};
}

SettingsView::SettingsView(PanelModel& model, QWidget* parent) : QWidget(parent) {
    setWindowTitle(QStringLiteral("Pelmlight settings"));
    const KitContext kit = model.kit();
    Updates* updates = model.updates();
    const auto noUpdates = [] { return false; };
    const Watch<bool> showsCard =
        updates ? computed([updates] { return updates->showsCard(); }, updates->available(),
                           updates->cardHidden(), updates->phase())
                : Watch<bool>(std::function<bool()>(noUpdates), {});
    const Published<std::optional<int>>& tourStep = model.tourStep;
    const Watch<bool> touring = computed([&tourStep] { return tourStep.value().has_value(); }, tourStep);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Each piece shows while its watch reads true; the body takes the height that is left.
    const auto add = [this, layout](QWidget* piece, const Watch<bool>& shown, int stretch) {
        layout->addWidget(piece, stretch);
        if (shown.sources().empty()) return piece->setVisible(shown());
        shown.bind(piece, [piece](bool on) { piece->setVisible(on); });
    };
    QWidget* card = updates ? makeUpdateCard(kit, *updates, this) : new QWidget(this);
    const auto cardHeight = [card, kit] { card->setFixedHeight(int(std::round(kit.px(66)))); };
    cardHeight();
    kit.scale().onChange(card, cardHeight);
    add(card, showsCard, 0);
    add(new DividerLine(kit, Qt::Horizontal, this), showsCard, 0);
    add(makeSettingsContent(model, this), true, 1);
    add(new DividerLine(kit, Qt::Horizontal, this), touring, 0);
    QWidget* strip = model.makeTourStrip(kit, this);
    const auto stripHeight = [strip, kit] { strip->setFixedHeight(int(std::round(kit.px(83)))); };
    stripHeight();
    kit.scale().onChange(strip, stripHeight);
    add(strip, touring, 0);
    grip_ = new ResizeGrip(model, this);
    RingLayer::install(this, kit);
}

void SettingsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    grip_->move(width() - ResizeGrip::side, height() - ResizeGrip::side);
    grip_->raise();
}

ResizeGrip::ResizeGrip(PanelModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setFixedSize(side, side);
    setFocusPolicy(Qt::TabFocus);
    setToolTip(QStringLiteral("Drag to make the menu bigger or smaller"));
    setAccessibleName(QStringLiteral("Menu size"));
    setCursor(Qt::SizeFDiagCursor);
    const auto describe = [this] {
        setAccessibleDescription(QString::number(std::lround(model_.menuScale().value() * 100)) +
                                 QStringLiteral(" percent"));
    };
    describe();
    model.menuScale().onChange(this, describe);
}

void ResizeGrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(3, 3);
    const double w = 16, h = 16;
    const QColor ink = faded(PanelStyle::shared().colours().softText, hovering_ || dragging_ ? 0.9 : 0.55);
    painter.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin));
    for (int i = 0; i < 3; ++i) {
        const double t = 3 + 4 * i;
        painter.drawLine(QPointF(w - 3, t), QPointF(t, h - 3));
    }
}

void ResizeGrip::enterEvent(QEnterEvent*) {
    hovering_ = true;
    update();
}

void ResizeGrip::leaveEvent(QEvent*) {
    hovering_ = false;
    update();
}

// Where the event happened, not where the pointer is by the time it is read: on a busy machine it has moved
// on.
void ResizeGrip::mousePressEvent(QMouseEvent* event) {
    dragging_ = true;
    onDrag(false, Screens::fromQt(event->globalPosition()));
}

void ResizeGrip::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) onDrag(false, Screens::fromQt(event->globalPosition()));
}

void ResizeGrip::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_) return;
    dragging_ = false;
    update();
    onDrag(true, Screens::fromQt(event->globalPosition()));
}

void ResizeGrip::keyPressEvent(QKeyEvent* event) {
    // The grip is adjustable from the keyboard, five percent a step.
    if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Up || event->key() == Qt::Key_Right)
        adjust(0.05);
    else if (event->key() == Qt::Key_Minus || event->key() == Qt::Key_Down || event->key() == Qt::Key_Left)
        adjust(-0.05);
    else
        QWidget::keyPressEvent(event);
}

void ResizeGrip::adjust(double by) {
    model_.setMenuScale(true, model_.menuScale().value() + by);
}

}  // namespace pelm
