#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QCursor>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <cstdint>

#include "platform/click_counter.h"
#include "platform/floating_window.h"
#include "platform/linux/window_stack.h"
#include "platform/linux/x11_connection.h"
#include "platform/screens.h"

namespace pelm {
namespace {

using linux_desktop::WindowStack;
using linux_desktop::X11Connection;
using linux_desktop::XcbReply;

// The top-level widget: it paints through the callback and lays the hosted content over itself.
class Surface final : public QWidget {
  public:
    Surface() : QWidget(nullptr, kFlags) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_X11DoNotAcceptFocus);
        setFocusPolicy(Qt::NoFocus);
        setMouseTracking(true);
    }

    std::function<void(QPainter&)> paint;
    QWidget* content = nullptr;

  protected:
    void paintEvent(QPaintEvent*) override {
        if (!paint) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paint(painter);
    }
    void resizeEvent(QResizeEvent*) override {
        if (content) content->setGeometry(rect());
    }

  private:
    // Past the window manager: it neither moves the window nor gives it the keyboard, nor ties it to one
    // workspace.
    static constexpr Qt::WindowFlags kFlags = Qt::Window | Qt::FramelessWindowHint |
                                              Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus |
                                              Qt::NoDropShadowWindowHint;
};

// A window may be dropped from inside its own pointer callback: its widget goes once the event is done.
struct DeleteLater {
    void operator()(QWidget* widget) const {
        widget->hide();
        widget->deleteLater();
    }
};

PointerButton buttonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return PointerButton::left;
        case Qt::RightButton:
            return PointerButton::right;
        case Qt::MiddleButton:
            return PointerButton::middle;
        default:
            return PointerButton::none;
    }
}

PointerButton heldButton(Qt::MouseButtons buttons) {
    if (buttons & Qt::LeftButton) return PointerButton::left;
    if (buttons & Qt::RightButton) return PointerButton::right;
    if (buttons & Qt::MiddleButton) return PointerButton::middle;
    return PointerButton::none;
}

Modifiers modifiersOf(Qt::KeyboardModifiers keys) {
    Modifiers m;
    if (keys & Qt::ShiftModifier) m.keys |= Modifiers::shift;
    if (keys & Qt::ControlModifier) m.keys |= Modifiers::control;
    if (keys & Qt::AltModifier) m.keys |= Modifiers::option;
    if (keys & Qt::MetaModifier) m.keys |= Modifiers::command;
    return m;
}

class X11FloatingWindow final : public FloatingWindow, public QObject {
  public:
    X11FloatingWindow(const QString& title, WindowLevel level, Rect frame)
        : level_(level),
          clicks_(QGuiApplication::styleHints()->mouseDoubleClickInterval(),
                  QGuiApplication::styleHints()->mouseDoubleClickDistance()) {
        surface_->setWindowTitle(title);
        surface_->setGeometry(Screens::toQt(frame));
        window_ = static_cast<xcb_window_t>(surface_->winId());
        surface_->windowHandle()->installEventFilter(this);
        QObject::connect(surface_->windowHandle(), &QWindow::screenChanged, this,
                         [this] { scaleMayHaveChanged(); });
        // Our own connection speaks of this window next; the window must exist on the display first.
        if (xcb_connection_t* qt = X11Connection::qtConnection()) {
            xcb_flush(qt);
            std::free(xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));
        }
        if (auto* stack = WindowStack::shared()) stack->add(window_, level_);
        ratio_ = surface_->devicePixelRatioF();
        applyInputShape();
    }

    ~X11FloatingWindow() override {
        if (auto* stack = WindowStack::shared()) stack->remove(window_);
        surface_->windowHandle()->removeEventFilter(this);
    }

    void setContent(std::unique_ptr<QWidget> content) override {
        delete surface_->content;
        surface_->content = content.release();
        if (!surface_->content) return;
        surface_->content->setParent(surface_.get());
        surface_->content->setGeometry(surface_->rect());
        surface_->content->show();
    }
    QWidget* content() const override { return surface_->content; }
    void setPainter(std::function<void(QPainter&)> paint) override {
        surface_->paint = std::move(paint);
        surface_->update();
    }
    void redraw() override { surface_->update(); }

    Rect frame() const override { return Screens::fromQt(surface_->geometry()); }
    void setFrame(const Rect& frame) override {
        const QRect wanted = Screens::toQt(frame);
        if (wanted == surface_->geometry()) return;
        const bool resized = wanted.size() != surface_->size();
        surface_->setGeometry(wanted);
        // Rectangles count from the bottom edge, which a new height moves.
        if (resized) applyInputShape();
        scaleMayHaveChanged();
    }
    double devicePixelRatio() const override { return surface_->devicePixelRatioF(); }

    double alpha() const override { return alpha_; }
    void setAlpha(double alpha) override {
        alpha_ = clampNumber(alpha, 0, 1);
        surface_->setWindowOpacity(alpha_);
        // Qt hands a new opacity to the display only when the window is mapped again (measured on xfwm4),
        // so a fade of a shown window would not be seen: the property is written here as well.
        writeOpacity();
    }

    WindowLevel level() const override { return level_; }
    void setLevel(WindowLevel level) override {
        level_ = level;
        if (auto* stack = WindowStack::shared()) stack->setLevel(window_, level);
    }

    void orderFront() override {
        if (!surface_->isVisible()) {
            surface_->show();
            applyInputShape();
        }
        if (xcb_connection_t* qt = X11Connection::qtConnection()) xcb_flush(qt);
        if (auto* stack = WindowStack::shared()) stack->bringFront(window_);
    }
    void orderOut() override {
        if (auto* stack = WindowStack::shared()) stack->setShown(window_, false);
        surface_->hide();
    }
    bool isVisible() const override {
        X11Connection* x = X11Connection::shared();
        if (!x) return surface_->isVisible();
        if (xcb_connection_t* qt = X11Connection::qtConnection()) {
            xcb_flush(qt);
            std::free(xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr));
        }
        XcbReply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(x->get(), xcb_get_window_attributes(x->get(), window_), nullptr));
        x->eventsMayWait();
        return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    }
    bool isCovered() const override {
        auto* stack = WindowStack::shared();
        return stack && stack->covered(window_);
    }

    void setIgnoresMouse(bool ignores) override {
        if (ignores == ignores_) return;
        ignores_ = ignores;
        applyInputShape();
    }
    bool ignoresMouse() const override { return ignores_; }
    void setHoverShape(InputRegion shape) override {
        if (shape == hoverShape_) return;
        hoverShape_ = std::move(shape);
        if (ignores_) applyInputShape();
    }
    const InputRegion& hoverShape() const override { return hoverShape_; }
    void setCursor(PointerCursor cursor) override {
        surface_->setCursor(cursor == PointerCursor::pointingHand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Enter: {
                const auto* e = static_cast<QEnterEvent*>(event);
                send(PointerPhase::entered, PointerButton::none, e->position(), e->globalPosition(),
                     e->modifiers(), 0);
                break;
            }
            case QEvent::Leave: {
                const QPointF global = QCursor::pos();
                send(PointerPhase::exited, PointerButton::none, surface_->mapFromGlobal(global), global,
                     QGuiApplication::queryKeyboardModifiers(), 0);
                break;
            }
            case QEvent::MouseMove: {
                const auto* e = static_cast<QMouseEvent*>(event);
                const PointerButton held = heldButton(e->buttons());
                send(held == PointerButton::none ? PointerPhase::moved : PointerPhase::dragged, held,
                     e->position(), e->globalPosition(), e->modifiers(),
                     held == PointerButton::none ? 0 : lastCount_);
                break;
            }
            case QEvent::MouseButtonPress: {
                const auto* e = static_cast<QMouseEvent*>(event);
                const PointerButton button = buttonOf(e->button());
                lastCount_ = clicks_.press(button, Screens::fromQt(e->globalPosition()), e->timestamp());
                send(PointerPhase::pressed, button, e->position(), e->globalPosition(), e->modifiers(),
                     lastCount_);
                break;
            }
            case QEvent::MouseButtonRelease: {
                const auto* e = static_cast<QMouseEvent*>(event);
                send(PointerPhase::released, buttonOf(e->button()), e->position(), e->globalPosition(),
                     e->modifiers(), lastCount_);
                break;
            }
            default:
                break;
        }
        // Only listening: hosted widgets get their events as well.
        return false;
    }

  private:
    void writeOpacity() {
        X11Connection* x = X11Connection::shared();
        if (!x) return;
        const xcb_atom_t property = x->atom("_NET_WM_WINDOW_OPACITY");
        if (property == XCB_ATOM_NONE) return;
        if (alpha_ >= 1) {
            xcb_delete_property(x->get(), window_, property);
        } else {
            const auto value = static_cast<std::uint32_t>(std::llround(alpha_ * 0xffffffffu));
            xcb_change_property(x->get(), XCB_PROP_MODE_REPLACE, window_, property, XCB_ATOM_CARDINAL, 32, 1,
                                &value);
        }
        xcb_flush(x->get());
    }

    void send(PointerPhase phase, PointerButton button, QPointF local, QPointF global,
              Qt::KeyboardModifiers keys, int count) {
        if (!onPointer) return;
        PointerEvent e;
        e.phase = phase;
        e.button = button;
        e.location = {local.x(), surface_->height() - local.y()};
        e.screenLocation = Screens::fromQt(global);
        e.modifiers = modifiersOf(keys);
        e.clickCount = count;
        onPointer(e);
    }

    void scaleMayHaveChanged() {
        const double ratio = surface_->devicePixelRatioF();
        if (ratio == ratio_) return;
        ratio_ = ratio;
        applyInputShape();
        if (onScaleChange) onScaleChange();
    }

    // An input shape, unlike a mask, leaves the painting alone: the clear parts still show what is beneath.
    void applyInputShape() {
        xcb_connection_t* c = X11Connection::qtConnection();
        if (!c) return;
        const InputRegion& region = ignores_ ? hoverShape_ : wholeWindow_;
        if (region.isWhole()) {
            xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, window_, 0, 0, XCB_PIXMAP_NONE);
        } else {
            const QSize size = surface_->size();
            std::vector<xcb_rectangle_t> rects;
            for (const QRect& r :
                 region.devicePixels(Size{double(size.width()), double(size.height())}, ratio_)) {
                rects.push_back({static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                                 static_cast<std::uint16_t>(r.width()),
                                 static_cast<std::uint16_t>(r.height())});
            }
            xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, window_,
                                 0, 0, static_cast<std::uint32_t>(rects.size()), rects.data());
        }
        xcb_flush(c);
    }

    std::unique_ptr<Surface, DeleteLater> surface_{new Surface};
    xcb_window_t window_ = 0;
    WindowLevel level_;
    double alpha_ = 1;
    double ratio_ = 1;
    bool ignores_ = false;
    InputRegion hoverShape_ = InputRegion::none();
    const InputRegion wholeWindow_ = InputRegion::whole();
    ClickCounter clicks_;
    int lastCount_ = 0;
};

}  // namespace

std::unique_ptr<FloatingWindow> FloatingWindow::make(const QString& title, WindowLevel level, Rect frame) {
    return std::make_unique<X11FloatingWindow>(title, level, frame);
}

}  // namespace pelm
