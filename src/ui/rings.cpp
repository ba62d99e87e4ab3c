/*
 * Collects the rings due in a window and paints them on one overlay widget. Two sources feed it:
 * the focused control, kept per layer by focusMoved, and a highlight list shared by all layers,
 * from which each takes the targets under its own parent. Changes of focus, mode, keyboard use or
 * a highlight's state, and movements seen by the event filter, only ask for a repaint;
 * visibleRings then works out positions and clips afresh.
 */
#include "ui/rings.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

#include "platform/appearance_mode.h"
#include "ui/panel_style.h"
#include "ui/rounded.h"

namespace pelm {
namespace {

struct Highlight {
    QPointer<QWidget> target;
    Watch<bool> on;
    double radius;
};

std::vector<Highlight>& highlights() {
    static std::vector<Highlight> list;
    return list;
}

// Runs only when a highlight is added, so entries with a null target can stay in the list
// meanwhile and every reader has to test for them.
void dropGone() {
    auto& list = highlights();
    list.erase(std::remove_if(list.begin(), list.end(), [](const Highlight& h) { return h.target.isNull(); }),
               list.end());
}

bool showing(const QWidget* widget, const QWidget* top) {
    return top->isAncestorOf(widget) && widget->isVisibleTo(top);
}

// Where a control seen through scrolling views (in `top`'s coordinates) may show its ring: anywhere while
// it is wholly in view, only inside the view while it is in part, and nowhere while it is scrolled out.
std::optional<std::optional<QRectF>> ringRoom(const QWidget* target, const QWidget* top) {
    // The outer optional says whether to draw at all, the inner one whether to clip. For a view
    // spanning 0 to 100, a control at 90 to 120 is clipped to the view, and one at 100 to 120 gets
    // no ring.
    std::optional<QRectF> clip;
    const QRectF control(target->mapTo(top, QPoint(0, 0)), target->size());
    for (const QWidget* w = target->parentWidget(); w && w != top; w = w->parentWidget()) {
        const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
        // Only a viewport cuts off its content; other children of a scroll area, such as its bars,
        // pass through unclipped.
        if (!area || area->viewport() != w) continue;
        const QRectF view(w->mapTo(top, QPoint(0, 0)), w->size());
        if (!view.intersects(control)) return std::nullopt;
        if (!view.contains(control)) clip = clip ? clip->intersected(view) : view;
    }
    return clip;
}

}  // namespace

// `rect` is in pixels already and only the other lengths are scaled. Radius 7.5, outset 3 and
// width 2 at scale 2 give a rectangle 6 larger on each side, radius 21 and width 4.
Ring ringAround(const QRectF& rect, double radius, double outset, double width, double opacity,
                double scale) {
    const double o = outset * scale;
    return Ring{rect.adjusted(-o, -o, o, o), (radius + outset) * scale, width * scale, opacity, std::nullopt};
}

RingLayer::RingLayer(QWidget* top, const KitContext& kit) : QWidget(top), kit_(kit) {
    setObjectName(QStringLiteral("ringLayer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(top->rect());
    top->installEventFilter(this);
    kit_.keyboardUsed().onChange(this, [this] { update(); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusMoved(now); });
    connect(&AppearanceMode::shared(), &AppearanceMode::changed, this, [this] { update(); });
    raise();
    show();
}

RingLayer* RingLayer::install(QWidget* top, const KitContext& kit) {
    if (auto* existing = top->findChild<RingLayer*>(QString(), Qt::FindDirectChildrenOnly)) return existing;
    return new RingLayer(top, kit);
}

RingLayer* RingLayer::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* layer = w->findChild<RingLayer*>(QString(), Qt::FindDirectChildrenOnly)) return layer;
    }
    return nullptr;
}

void RingLayer::highlight(QWidget* target, Watch<bool> on, double cornerRadius) {
    dropGone();
    QPointer<QWidget> guarded(target);
    // The layer is looked up at each change, not now, so the target may be put into its window
    // later. This must precede the move of `on` below.
    on.onChange(target, [guarded] {
        if (!guarded) return;
        if (auto* layer = RingLayer::of(guarded)) layer->update();
    });
    highlights().push_back(Highlight{target, std::move(on), cornerRadius});
}

void RingLayer::focusMoved(QWidget* now) {
    // A control that is no RingShape, or lies outside this layer's parent, clears the ring.
    // visibleRings relies on this when it uses its cast unchecked.
    focused_ = now && dynamic_cast<RingShape*>(now) && parentWidget()->isAncestorOf(now) ? now : nullptr;
    if (focused_) follow(focused_);
    update();
}

// A ring must move with its control, and the control moves when any of its containers does.
void RingLayer::follow(QWidget* target) {
    for (QWidget* w = target; w && w != parentWidget(); w = w->parentWidget()) {
        if (followed_.contains(w)) continue;
        followed_.insert(w);
        w->installEventFilter(this);
        // The pointer serves only as a key here. Without the removal, a new widget at the same
        // address would count as followed and get no filter.
        connect(w, &QObject::destroyed, this, [this, w] { followed_.remove(w); });
    }
}

bool RingLayer::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (watched == parentWidget()) {
        if (type == QEvent::Resize) setGeometry(parentWidget()->rect());
        // A child added later would otherwise lie above the layer and cover its rings.
        if (type == QEvent::ChildAdded || type == QEvent::Resize) raise();
    }
    if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show || type == QEvent::Hide)
        update();
    return false;
}

std::vector<Ring> RingLayer::visibleRings() const {
    std::vector<Ring> rings;
    QWidget* top = parentWidget();
    auto place = [&](const QWidget* target, Ring ring) {
        const auto room = ringRoom(target, top);
        if (!room) return;
        // From the control's coordinates to the parent's, which are also the layer's, since it
        // covers the parent from its top left corner.
        ring.rect.translate(target->mapTo(top, QPoint(0, 0)));
        ring.clip = *room;
        rings.push_back(ring);
    };
    if (focused_ && kit_.keyboardUsed()() && showing(focused_, top)) {
        place(focused_, dynamic_cast<RingShape*>(focused_.data())->focusRing());
    }
    for (const auto& h : highlights()) {
        if (!h.target || !showing(h.target, top) || !h.on()) continue;
        place(h.target, ringAround(QRectF(h.target->rect()), h.radius, 3, 2, 1, kit_.scale()()));
    }
    return rings;
}

void RingLayer::paintEvent(QPaintEvent*) {
    // Highlights are registered without a layer, so each layer starts following its targets here,
    // at its first paint after they appear.
    for (const auto& h : highlights()) {
        if (h.target && parentWidget()->isAncestorOf(h.target)) follow(h.target);
    }
    const auto rings = visibleRings();
    if (rings.empty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = PanelStyle::shared().colours().accent;
    // Each band runs from the ring's outer edge inwards by the line's width.
    for (const auto& ring : rings) {
        if (ring.clip) {
            painter.setClipRect(*ring.clip);
        } else {
            // The painter keeps its clip between rings, so one without a clip must drop the
            // previous ring's.
            painter.setClipping(false);
        }
        strokeInside(painter, ring.rect, ring.radius, faded(accent, ring.opacity), ring.width);
    }
}

}  // namespace pelm
