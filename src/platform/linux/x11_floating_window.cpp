#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <QCursor>
#include <QEnterEvent>
#include <QGraphicsEffect>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/click_counter.h"
#include "platform/clock.h"
#include "platform/floating_window.h"
#include "platform/linux/desktop_session.h"
#include "platform/linux/gesture_keyboard.h"
#include "platform/linux/quiet_pointer.h"
#include "platform/linux/shown_part.h"
#include "platform/linux/window_manager_echo.h"
#include "platform/linux/window_stack.h"
#include "platform/linux/x11_connection.h"
#include "platform/pointer.h"
#include "platform/screens.h"

namespace pelm {
namespace {

using linux_desktop::DesktopSession;
using linux_desktop::GestureKeyboard;
using linux_desktop::InputRegions;
using linux_desktop::inputRegionsOn;
using linux_desktop::QuietPointerGuess;
using linux_desktop::shownPart;
using linux_desktop::WindowStack;
using linux_desktop::X11Connection;
using linux_desktop::XcbReply;

// Fades the last few points inside each cut edge of a window cut down to a part of itself, which would
// otherwise show a glow ending at a straight edge; `cut` says which edges are cut.
struct CutEdges {
    bool left = false, right = false, top = false, bottom = false;
    bool any() const { return left || right || top || bottom; }
    friend bool operator==(const CutEdges&, const CutEdges&) = default;
};

void featherEdges(QPainter& painter, const QRect& r, CutEdges cut, double scale) {
    const int feather = static_cast<int>(std::lround(5 * scale));
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    auto fade = [&](QRect band, QPointF clear, QPointF opaque) {
        QLinearGradient g(clear, opaque);
        g.setColorAt(0, QColor(0, 0, 0, 0));
        g.setColorAt(1, QColor(0, 0, 0, 255));
        painter.fillRect(band, g);
    };
    const double x0 = r.left(), x1 = r.left() + r.width(), y0 = r.top(), y1 = r.top() + r.height();
    if (cut.left) fade(QRect(r.left(), r.top(), feather, r.height()), {x0, 0}, {x0 + feather, 0});
    if (cut.right) fade(QRect(int(x1) - feather, r.top(), feather, r.height()), {x1, 0}, {x1 - feather, 0});
    if (cut.top) fade(QRect(r.left(), r.top(), r.width(), feather), {0, y0}, {0, y0 + feather});
    if (cut.bottom) fade(QRect(r.left(), int(y1) - feather, r.width(), feather), {0, y1}, {0, y1 - feather});
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// What a compositor that passes over the window's opacity, or a cut-down window, needs of a hosted
// widget's own painting: its pixels faded, and its cut edges feathered.
class WindowLook final : public QGraphicsEffect {
  public:
    double alpha = 1;
    CutEdges cut;
    // The window's part that shows, in device pixels of the window.
    QRect shown;

  protected:
    void draw(QPainter* painter) override {
        QPoint offset;
        const QPixmap source = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
        if (source.isNull()) return;
        const double ratio = source.devicePixelRatio();
        // Worked in pixels: the feather lies on the shown part's edges, wherever the source begins.
        QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(1);
        QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        {
            QPainter p(&out);
            p.setOpacity(alpha);
            p.drawImage(0, 0, image);
            p.setOpacity(1);
            featherEdges(p, shown.translated(-offset), cut, ratio);
        }
        out.setDevicePixelRatio(ratio);
        const QTransform was = painter->worldTransform();
        painter->setWorldTransform(QTransform());
        painter->drawImage(offset, out);
        painter->setWorldTransform(was);
    }
};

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
    // Where the widget stands in the window that the program sees, when it is cut down to a part of it.
    QPoint offset;
    QSize wholeSize;

    void placeContent() {
        if (content) content->setGeometry(QRect(-offset, wholeSize.isValid() ? wholeSize : size()));
        updateLook();
    }

    // Which edges of the whole window this part of it cuts through.
    CutEdges cutEdges() const {
        if (!wholeSize.isValid()) return {};
        return {offset.x() > 0, offset.x() + width() < wholeSize.width(), offset.y() > 0,
                offset.y() + height() < wholeSize.height()};
    }

    // The hosted widget gets an effect while it must be faded or feathered, and none otherwise.
    void updateLook() {
        if (!content) return;
        const CutEdges cut = cutEdges();
        auto* look = dynamic_cast<WindowLook*>(content->graphicsEffect());
        if (paintedAlpha >= 1 && !cut.any()) {
            if (look) content->setGraphicsEffect(nullptr);
            return;
        }
        if (!look) {
            look = new WindowLook;
            content->setGraphicsEffect(look);
        }
        const double ratio = devicePixelRatioF();
        const QRect shown(0, 0, static_cast<int>(std::lround(width() * ratio)),
                          static_cast<int>(std::lround(height() * ratio)));
        if (look->alpha == paintedAlpha && look->cut == cut && look->shown == shown) return;
        look->alpha = paintedAlpha;
        look->cut = cut;
        look->shown = shown;
        look->update();
    }

    // Where the compositor does not fade the window itself, it is faded in its own pixels.
    double paintedAlpha = 1;

  protected:
    void paintEvent(QPaintEvent*) override {
        if (!paint) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(paintedAlpha);
        painter.translate(-offset);
        paint(painter);
        painter.resetTransform();
        painter.setOpacity(1);
        featherEdges(painter, rect(), cutEdges(), 1);
    }
    void resizeEvent(QResizeEvent*) override { placeContent(); }
    bool event(QEvent* event) override {
        const bool taken = QWidget::event(event);
        // The window's new picture has gone to the display by now.
        if (event->type() == QEvent::UpdateRequest && onPicture) onPicture();
        return taken;
    }

  public:
    std::function<void()> onPicture;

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
        whole_ = Screens::toQt(frame);
        surface_->wholeSize = whole_.size();
        surface_->setGeometry(whole_);
        window_ = static_cast<xcb_window_t>(surface_->winId());
        surface_->windowHandle()->installEventFilter(this);
        watchPointerOverWindows();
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
        if (picturesDropRegion_) surface_->onPicture = [this] { regionAgainLater(); };
    }

    ~X11FloatingWindow() override {
        surface_->onPicture = nullptr;
        if (auto* stack = WindowStack::shared()) stack->remove(window_);
        surface_->windowHandle()->removeEventFilter(this);
    }

    void setContent(std::unique_ptr<QWidget> content) override {
        delete surface_->content;
        surface_->content = content.release();
        if (!surface_->content) return;
        surface_->content->setParent(surface_.get());
        surface_->placeContent();
        surface_->content->show();
    }
    QWidget* content() const override { return surface_->content; }
    void setPainter(std::function<void(QPainter&)> paint) override {
        surface_->paint = std::move(paint);
        surface_->update();
    }
    void redraw() override { surface_->update(); }

    Rect frame() const override { return Screens::fromQt(whole_); }
    void setFrame(const Rect& frame) override {
        const QRect wanted = Screens::toQt(frame);
        if (wanted == whole_) return;
        const bool resized = wanted.size() != whole_.size();
        whole_ = wanted;
        surface_->wholeSize = whole_.size();
        // Rectangles count from the bottom edge, which a new height moves.
        if (!applyGeometry() && resized) applyInputShape();
        scaleMayHaveChanged();
    }
    double devicePixelRatio() const override { return surface_->devicePixelRatioF(); }

    double alpha() const override { return alpha_; }
    void setAlpha(double alpha) override {
        alpha_ = clampNumber(alpha, 0, 1);
        if (!compositorFades_) {
            surface_->paintedAlpha = alpha_;
            surface_->updateLook();
            surface_->update();
            return;
        }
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
            // Set before the window maps as well: some compositors take the region only then.
            applyInputShape();
            surface_->show();
            applyInputShape();
        } else if (xcb_connection_t* qt = X11Connection::qtConnection(); qt && !isVisible()) {
            // Another program unmapped it: Qt still counts it shown and would not map it again.
            applyInputShape();
            xcb_map_window(qt, window_);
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
        if (!applyGeometry()) applyInputShape();
    }
    bool ignoresMouse() const override { return ignores_; }
    void setHoverShape(InputRegion shape) override {
        if (shape == hoverShape_) return;
        hoverShape_ = std::move(shape);
        if (ignores_) applyInputShape();
    }
    void setRestingBox(std::optional<Rect> box) override {
        if (box == restingBox_) return;
        restingBox_ = box;
        if (regions_ == InputRegions::passedOver) applyGeometry();
    }
    const InputRegion& hoverShape() const override { return hoverShape_; }
    void setQuietPointer(QuietPointer rule) override { quiet_.setRule(rule); }
    void setCursor(PointerCursor cursor) override {
        surface_->setCursor(cursor == PointerCursor::pointingHand ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        quiet_.heard(*event);
        // Qt paints an exposed window at once, past its update requests.
        if (event->type() == QEvent::Expose && picturesDropRegion_) regionAgainLater();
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
                if (heldPress_ && !pressMayGo(*e)) break;
                send(held == PointerButton::none ? PointerPhase::moved : PointerPhase::dragged, held,
                     e->position(), e->globalPosition(), e->modifiers(),
                     held == PointerButton::none ? 0 : lastCount_);
                break;
            }
            case QEvent::MouseButtonPress: {
                const auto* e = static_cast<QMouseEvent*>(event);
                const PointerButton button = buttonOf(e->button());
                lastCount_ = clicks_.press(button, Screens::fromQt(e->globalPosition()), e->timestamp());
                // Only a left press means something else with a key held.
                GestureKeyboard* keyboard =
                    button == PointerButton::left ? GestureKeyboard::shared() : nullptr;
                const bool keysUnknown = keyboard && keyboard->keysUnknown();
                if (keyboard) keyboard->borrow(static_cast<std::uint32_t>(e->timestamp()));
                if (keysUnknown && e->modifiers() == Qt::NoModifier) {
                    // The keys held with it come with the borrowed keyboard: the press waits for them.
                    heldPress_ = HeldPress{button, e->position(), e->globalPosition()};
                    break;
                }
                send(PointerPhase::pressed, button, e->position(), e->globalPosition(), e->modifiers(),
                     lastCount_);
                break;
            }
            case QEvent::MouseButtonRelease: {
                const auto* e = static_cast<QMouseEvent*>(event);
                if (heldPress_) sendHeldPress(e->modifiers());
                send(PointerPhase::released, buttonOf(e->button()), e->position(), e->globalPosition(),
                     e->modifiers(), lastCount_);
                GestureKeyboard* keyboard = GestureKeyboard::shared();
                if (keyboard && e->button() == Qt::LeftButton)
                    keyboard->gestureEnded(e->modifiers() != Qt::NoModifier);
                break;
            }
            default:
                break;
        }
        // Only listening: hosted widgets get their events as well.
        return false;
    }

  private:
    // A press whose held keys are not known yet goes on once they are, or at the first drag step past the
    // desktop's drag distance, or at the release, whichever comes first: with the keys known by then.
    struct HeldPress {
        PointerButton button;
        QPointF local, global;
    };
    bool pressMayGo(const QMouseEvent& move) {
        const QPointF travel = move.globalPosition() - heldPress_->global;
        const bool dragged =
            std::hypot(travel.x(), travel.y()) >= QGuiApplication::styleHints()->startDragDistance();
        if (move.modifiers() == Qt::NoModifier && !dragged) return false;
        sendHeldPress(move.modifiers());
        return true;
    }
    void sendHeldPress(Qt::KeyboardModifiers keys) {
        const HeldPress press = *std::exchange(heldPress_, std::nullopt);
        send(PointerPhase::pressed, press.button, press.local, press.global, keys, lastCount_);
    }

    void pointerLeftUnsaid() {
        const QPointF global = QCursor::pos();
        send(PointerPhase::exited, PointerButton::none, surface_->mapFromGlobal(global), global,
             QGuiApplication::queryKeyboardModifiers(), 0);
    }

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
        local += surface_->offset;
        PointerEvent e;
        e.phase = phase;
        e.button = button;
        e.location = {local.x(), whole_.height() - local.y()};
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

    // Puts the window where it shows the part it should; true when that moved or resized it, which applied
    // the input shape as well.
    bool applyGeometry() {
        const QRect part = shownPart(whole_.size(), restingBox_, regions_, ignores_);
        const QRect wanted = part.translated(whole_.topLeft());
        if (wanted == surface_->geometry() && part.topLeft() == surface_->offset) return false;
        const bool resized = wanted.size() != surface_->size();
        surface_->offset = part.topLeft();
        surface_->setGeometry(wanted);
        surface_->placeContent();
        if (resized) surface_->update();
        applyInputShape();
        return true;
    }

    // An input shape, unlike a mask, leaves the painting alone: the clear parts still show what is beneath.
    void applyInputShape() {
        xcb_connection_t* c = X11Connection::qtConnection();
        if (!c) return;
        const InputRegion& region = ignores_ ? hoverShape_ : wholeWindow_;
        if (region.isWhole()) {
            xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, window_, 0, 0, XCB_PIXMAP_NONE);
        } else {
            const QSize size = whole_.size();
            const QPoint offset(static_cast<int>(std::lround(surface_->offset.x() * ratio_)),
                                static_cast<int>(std::lround(surface_->offset.y() * ratio_)));
            std::vector<xcb_rectangle_t> rects;
            for (QRect r : region.devicePixels(Size{double(size.width()), double(size.height())}, ratio_)) {
                r.translate(-offset);
                rects.push_back({static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                                 static_cast<std::uint16_t>(r.width()),
                                 static_cast<std::uint16_t>(r.height())});
            }
            if (pixelMore_) rects.push_back({0, 0, 1, 1});
            xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, window_,
                                 0, 0, static_cast<std::uint32_t>(rects.size()), rects.data());
        }
        xcb_flush(c);
    }

    // Mutter under Wayland gives a window the whole of its box again with each new picture the window
    // shows, and takes its X input shape only at the next frame it draws after it has heard the shape
    // change to a new one (measured on GNOME Shell 43: a click beside the cord of a light at rest went
    // nowhere after the light had faded to its resting opacity; a shape said again then changed nothing
    // until mutter drew a frame, and a picture of ours drawn for that came too late at times and took the
    // shape away again). So after each picture of a window cut to its resting box the shape is said again,
    // a pixel larger for a moment so that mutter reads it anew, and once mutter has heard it the window
    // steps a pixel aside and back, which mutter draws a frame for and Qt paints nothing for.
    void regionAgainLater() {
        if (!ignores_ || !restingBox_) return;
        regionAgain_ = Clock::shared().schedule(0, [this] { sayRegionAgain(); });
    }
    void sayRegionAgain() {
        regionAgain_ = WorkItem();
        if (!ignores_ || !restingBox_) return;
        if (sayingRegion_) {
            sayAgain_ = true;
            return;
        }
        sayingRegion_ = true;
        pixelMore_ = true;
        applyInputShape();
        echo_.then(*this, [this] {
            pixelMore_ = false;
            applyInputShape();
            if (xcb_connection_t* qt = X11Connection::qtConnection()) {
                const QRect at = surface_->geometry();
                const std::int32_t aside[] = {at.x() + 1, at.y()};
                const std::int32_t back[] = {at.x(), at.y()};
                xcb_configure_window(qt, window_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, aside);
                xcb_configure_window(qt, window_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, back);
                xcb_flush(qt);
            }
            echo_.then(*this, [this] {
                sayingRegion_ = false;
                if (std::exchange(sayAgain_, false)) sayRegionAgain();
            });
        });
    }

    std::unique_ptr<Surface, DeleteLater> surface_{new Surface};
    // The window as the program sees it, in Qt's points; the X window may be a part of it.
    QRect whole_;
    std::optional<Rect> restingBox_;
    const InputRegions regions_ = inputRegionsOn(DesktopSession::current());
    QuietPointerGuess quiet_{DesktopSession::current(), QuietPointerGuess::Sight::of(*surface_),
                             [this] { pointerLeftUnsaid(); }};
    // Mutter under Wayland passes over a window's opacity property (measured); the others honour it.
    const bool compositorFades_ = !(DesktopSession::current().isWayland() &&
                                    DesktopSession::current().kind == linux_desktop::DesktopKind::gnome);
    const bool picturesDropRegion_ = !compositorFades_;
    linux_desktop::WindowManagerEcho echo_;
    WorkItem regionAgain_;
    bool sayingRegion_ = false, sayAgain_ = false, pixelMore_ = false;
    xcb_window_t window_ = 0;
    WindowLevel level_;
    double alpha_ = 1;
    double ratio_ = 1;
    bool ignores_ = false;
    InputRegion hoverShape_ = InputRegion::none();
    const InputRegion wholeWindow_ = InputRegion::whole();
    ClickCounter clicks_;
    int lastCount_ = 0;
    std::optional<HeldPress> heldPress_;
};

}  // namespace

std::unique_ptr<FloatingWindow> FloatingWindow::make(const QString& title, WindowLevel level, Rect frame) {
    return std::make_unique<X11FloatingWindow>(title, level, frame);
}

}  // namespace pelm
