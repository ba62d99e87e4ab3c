#include <xcb/xcb.h>

#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/floating_window.h"
#include "platform/linux/desktop_session.h"
#include "platform/linux/floating_surface.h"
#include "platform/linux/input_shape.h"
#include "platform/linux/pointer_translator.h"
#include "platform/linux/quiet_pointer.h"
#include "platform/linux/shown_part.h"
#include "platform/linux/window_opacity.h"
#include "platform/linux/window_stack.h"
#include "platform/linux/x11_connection.h"
#include "platform/pointer.h"
#include "platform/screens.h"

// A floating window ties its parts together here: the widget that paints it (floating_surface), its
// alpha (window_opacity), the part of it that stands on the display (shown_part), where it takes the
// pointer (input_shape), what its pointer events become (pointer_translator), the guess that the pointer
// has gone (quiet_pointer), and its place among the other windows (window_stack).

namespace pelm {
namespace {

using linux_desktop::DesktopSession;
using linux_desktop::FloatingSurface;
using linux_desktop::InputRegions;
using linux_desktop::inputRegionsOn;
using linux_desktop::PointerTranslator;
using linux_desktop::QuietPointerGuess;
using linux_desktop::RegionAgain;
using linux_desktop::setInputShape;
using linux_desktop::shownPart;
using linux_desktop::WindowOpacity;
using linux_desktop::WindowStack;
using linux_desktop::X11Connection;
using linux_desktop::XcbReply;

// A window may be dropped from inside its own pointer callback: its widget goes once the event is done.
struct DeleteLater {
    void operator()(QWidget* widget) const {
        widget->hide();
        widget->deleteLater();
    }
};

class X11FloatingWindow final : public FloatingWindow, public QObject {
  public:
    X11FloatingWindow(const QString& title, WindowLevel level, Rect frame) : level_(level) {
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

    double alpha() const override { return opacity_.alpha(); }
    void setAlpha(double alpha) override { opacity_.set(alpha); }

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
        const bool shown = surface_->isVisible();
        surface_->hide();
        if (shown) RegionAgain::everyWindowLater();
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
        regionAgain_.heard(*event);
        pointer_.heard(*event);
        // Only listening: hosted widgets get their events as well.
        return false;
    }

  private:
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

    void applyInputShape() {
        setInputShape(window_, ignores_ ? hoverShape_ : wholeWindow_, whole_.size(), surface_->offset, ratio_,
                      regionAgain_.pixelMore());
    }

    std::unique_ptr<FloatingSurface, DeleteLater> surface_{new FloatingSurface};
    // The window as the program sees it, in Qt's points; the X window may be a part of it.
    QRect whole_;
    std::optional<Rect> restingBox_;
    const InputRegions regions_ = inputRegionsOn(DesktopSession::current());
    PointerTranslator pointer_{*surface_, [this](const PointerEvent& e) {
                                   if (onPointer) onPointer(e);
                               }};
    QuietPointerGuess quiet_{DesktopSession::current(), QuietPointerGuess::Sight::of(*surface_),
                             [this] { pointer_.left(); }};
    WindowOpacity opacity_{*surface_, DesktopSession::current()};
    // Said again after each picture while the window rests cut down to its resting box, where that is needed.
    RegionAgain regionAgain_{*surface_, DesktopSession::current(), [this] { return ignores_ && restingBox_; },
                             [this] { applyInputShape(); }};
    xcb_window_t window_ = 0;
    WindowLevel level_;
    double ratio_ = 1;
    bool ignores_ = false;
    InputRegion hoverShape_ = InputRegion::none();
    const InputRegion wholeWindow_ = InputRegion::whole();
};

}  // namespace

std::unique_ptr<FloatingWindow> FloatingWindow::make(const QString& title, WindowLevel level, Rect frame) {
    return std::make_unique<X11FloatingWindow>(title, level, frame);
}

}  // namespace pelm
