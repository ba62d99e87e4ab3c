/*
 * Converts points and rectangles between Qt's scaled coordinates and the pixels of the display. A
 * screen's origin is the same in both systems, so a conversion picks the nearest screen and scales
 * the offset from that screen's origin by its ratio.
 */
#include "platform/native_pixels.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <limits>

#include "platform/geometry.h"

namespace pelm {
namespace {

// Zero inside the rectangle; outside, the distance to the closest edge or corner.
double distanceTo(const QRectF& r, QPointF p) {
    const double dx = std::max({r.left() - p.x(), 0.0, p.x() - r.right()});
    const double dy = std::max({r.top() - p.y(), 0.0, p.y() - r.bottom()});
    return std::hypot(dx, dy);
}

template <typename Geometry>
const ScreenScale* nearest(const std::vector<ScreenScale>& screens, QPointF p, Geometry geometry) {
    const ScreenScale* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const ScreenScale& s : screens) {
        const double d = distanceTo(QRectF(geometry(s)), p);
        // Strictly less, so the earlier screen wins a tie. With no screens the result is null, and
        // callers convert without scaling.
        if (d < bestDistance) {
            best = &s;
            bestDistance = d;
        }
    }
    return best;
}

int toInt(double v) {
    // Clamped before rounding so that the result fits an int.
    return static_cast<int>(std::lround(clampNumber(v, -1e7, 1e7)));
}

}  // namespace

// A 1280x720 screen at (1920, 0) with ratio 1.5 covers 1920x1080 pixels from the same corner.
QRect ScreenScale::nativeGeometry() const {
    return QRect(geometry.topLeft(),
                 QSize(toInt(geometry.width() * ratio), toInt(geometry.height() * ratio)));
}

NativePixels NativePixels::current() {
    std::vector<ScreenScale> screens;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        for (QScreen* s : QGuiApplication::screens())
            screens.push_back({s->geometry(), s->devicePixelRatio()});
    }
    return NativePixels(std::move(screens));
}

const ScreenScale* NativePixels::nativeScreenAt(QPointF native) const {
    return nearest(screens_, native, [](const ScreenScale& s) { return s.nativeGeometry(); });
}

const ScreenScale* NativePixels::screenAt(QPointF qt) const {
    return nearest(screens_, qt, [](const ScreenScale& s) { return s.geometry; });
}

QPointF NativePixels::toQt(QPointF native) const {
    const ScreenScale* s = nativeScreenAt(native);
    if (!s || !(s->ratio > 0)) return native;
    const QPointF origin = s->geometry.topLeft();
    // On that screen, native (2220, 150) is 300 and 150 from the origin, which gives (2120, 100).
    return origin + (native - origin) / s->ratio;
}

QRectF NativePixels::toQt(const QRect& native) const {
    // The centre decides the screen, so a rectangle across two screens is scaled by one ratio
    // throughout.
    const ScreenScale* s = nativeScreenAt(QRectF(native).center());
    if (!s || !(s->ratio > 0)) return QRectF(native);
    const QPointF origin = s->geometry.topLeft();
    return QRectF(origin + (QPointF(native.topLeft()) - origin) / s->ratio, QSizeF(native.size()) / s->ratio);
}

QPoint NativePixels::toNative(QPointF qt) const {
    const ScreenScale* s = screenAt(qt);
    if (!s) return QPoint(toInt(qt.x()), toInt(qt.y()));
    const QPointF origin = s->geometry.topLeft();
    const QPointF native = origin + (qt - origin) * s->ratio;
    return QPoint(toInt(native.x()), toInt(native.y()));
}

QRect NativePixels::toNative(const QRectF& qt) const {
    const ScreenScale* s = screenAt(qt.center());
    if (!s) return qt.toRect();
    const QPointF origin = s->geometry.topLeft();
    const QPointF topLeft = origin + (qt.topLeft() - origin) * s->ratio;
    const QPointF bottomRight = origin + (qt.bottomRight() - origin) * s->ratio;
    // The size comes from the unrounded corners, so rounding the position does not add to its
    // error.
    return QRect(QPoint(toInt(topLeft.x()), toInt(topLeft.y())),
                 QSize(toInt(bottomRight.x() - topLeft.x()), toInt(bottomRight.y() - topLeft.y())));
}

}  // namespace pelm
