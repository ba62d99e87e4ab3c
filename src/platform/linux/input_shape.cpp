/*
 * Sends a window's input shape to the X server and, where the compositor loses it, sends it again.
 * Windows that need this share one list, and a picture of any of them makes each resting one
 * schedule a repeat. A repeat has two stages, each followed by a wait on echo_: first the enlarged
 * shape, then the true shape with a short move.
 */
#include "platform/linux/input_shape.h"

#include <xcb/shape.h>

#include <QEvent>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/linux/floating_surface.h"
#include "platform/linux/x11_connection.h"

namespace pelm::linux_desktop {

void setInputShape(xcb_window_t window, const InputRegion& region, QSize whole, QPoint offset, double ratio,
                   bool cornerPixel) {
    xcb_connection_t* c = X11Connection::qtConnection();
    if (!c) return;
    if (region.isWhole()) {
        // Setting no mask removes an earlier shape, so the whole window takes the pointer again.
        xcb_shape_mask(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, window, 0, 0, XCB_PIXMAP_NONE);
    } else {
        // The region is counted from the whole window, the rectangles from this X window. At ratio
        // 1.5 an offset of 10 points is 15 pixels, so a rectangle at x 40 goes out at 25.
        const QPoint pixels(static_cast<int>(std::lround(offset.x() * ratio)),
                            static_cast<int>(std::lround(offset.y() * ratio)));
        std::vector<xcb_rectangle_t> rects;
        for (QRect r : region.devicePixels(Size{double(whole.width()), double(whole.height())}, ratio)) {
            r.translate(-pixels);
            rects.push_back({static_cast<std::int16_t>(r.x()), static_cast<std::int16_t>(r.y()),
                             static_cast<std::uint16_t>(r.width()), static_cast<std::uint16_t>(r.height())});
        }
        if (cornerPixel) rects.push_back({0, 0, 1, 1});
        // An empty list is valid and leaves the window taking no pointer input at all.
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, window, 0,
                             0, static_cast<std::uint32_t>(rects.size()), rects.data());
    }
    xcb_flush(c);
}

bool picturesDropRegion(const DesktopSession& session) {
    return session.isWayland() && session.kind == DesktopKind::gnome;
}

RegionAgain::RegionAgain(FloatingSurface& surface, const DesktopSession& session,
                         std::function<bool()> resting, std::function<void()> say)
    : surface_(surface),
      needed_(picturesDropRegion(session)),
      resting_(std::move(resting)),
      say_(std::move(say)) {
    if (!needed_) return;
    surface_.onPicture = [] { everyWindowLater(); };
    windows().push_back(this);
}

std::vector<RegionAgain*>& RegionAgain::windows() {
    static std::vector<RegionAgain*> all;
    return all;
}

void RegionAgain::everyWindowLater() {
    for (RegionAgain* window : windows()) window->later();
}

RegionAgain::~RegionAgain() {
    // The surface goes later than the window.
    if (!needed_) return;
    // Only where the constructor set it; the list must lose this pointer too, or everyWindowLater
    // would call a destroyed object.
    surface_.onPicture = nullptr;
    std::erase(windows(), this);
}

void RegionAgain::heard(const QEvent& event) {
    if (event.type() == QEvent::Expose && needed_) everyWindowLater();
}

void RegionAgain::later() {
    if (!resting_()) return;
    again_ = Clock::shared().schedule(0, [this] { sayAgain(); });
}

void RegionAgain::sayAgain() {
    again_ = WorkItem();
    if (!resting_()) return;
    // Requests during a round are merged: however many come, one more round follows.
    if (saying_) {
        sayAgain_ = true;
        return;
    }
    saying_ = true;
    pixelMore_ = true;
    say_();
    echo_.then(*this, [this] {
        pixelMore_ = false;
        say_();
        if (xcb_connection_t* qt = X11Connection::qtConnection()) {
            const auto window = static_cast<xcb_window_t>(surface_.winId());
            const QRect at = surface_.geometry();
            // A window at (100, 50) goes to (101, 50) and straight back, so its place is
            // unchanged.
            const std::int32_t aside[] = {at.x() + 1, at.y()};
            const std::int32_t back[] = {at.x(), at.y()};
            xcb_configure_window(qt, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, aside);
            xcb_configure_window(qt, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, back);
            xcb_flush(qt);
        }
        echo_.then(*this, [this] {
            // Cleared before the next round, which would otherwise only note itself and return.
            saying_ = false;
            if (std::exchange(sayAgain_, false)) sayAgain();
        });
    });
}

}  // namespace pelm::linux_desktop
