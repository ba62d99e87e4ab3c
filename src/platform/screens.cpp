/*
 * Converts between Qt's global coordinates, where y grows downward, and the program's own, where y
 * grows upward from the primary screen's bottom edge, and describes the screens in the latter.
 * Both directions go through one baseline that is looked up anew for each conversion, so a
 * rectangle kept from before a change of the primary screen no longer matches later ones. The list
 * of screens joins Qt's view with the desktop's work areas, matched by index.
 */
#include "platform/screens.h"

#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cmath>

#include "platform/linux/work_areas.h"
#include "platform/native_pixels.h"

namespace pelm {
namespace {

// The primary screen's bottom edge in Qt's coordinates: where our y is 0.
double baseline() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // Without an application or a screen a height of 900 stands in, so a conversion there and back
    // still gives the same point.
    if (!app || !QGuiApplication::primaryScreen()) return 900;
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    return g.y() + g.height();
}

// The same flip as Screens::fromQt, but it keeps fractions: a work area turned from native pixels
// into Qt's need not fall on whole units.
Rect fromQtF(const QRectF& r) {
    return Rect::of(r.x(), baseline() - (r.y() + r.height()), r.width(), r.height());
}

}  // namespace

std::vector<ScreenInfo> Screens::all() {
    std::vector<ScreenInfo> screens;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return screens;
    std::vector<QScreen*> ordered;
    if (auto* primary = QGuiApplication::primaryScreen()) ordered.push_back(primary);
    for (auto* s : QGuiApplication::screens()) {
        if (s != QGuiApplication::primaryScreen()) ordered.push_back(s);
    }
    const NativePixels pixels = NativePixels::current();
    // Built in the order of `ordered`, because areas[i] is read below as the work area of
    // ordered[i].
    std::vector<QRect> native;
    native.reserve(ordered.size());
    for (auto* s : ordered)
        native.push_back(ScreenScale{s->geometry(), s->devicePixelRatio()}.nativeGeometry());
    const auto areas = linux_desktop::workAreas(native);
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        QScreen* s = ordered[i];
        ScreenInfo info{fromQt(s->geometry()), fromQt(s->availableGeometry()), s->devicePixelRatio(),
                        std::nullopt};
        // Without areas from the desktop, Qt's availableGeometry stays as the visible frame and no
        // bottom panel is given.
        if (areas) {
            info.visibleFrame = fromQtF(pixels.toQt((*areas)[i].visible));
            if (const auto& panel = (*areas)[i].bottomPanel) info.bottomPanel = fromQtF(pixels.toQt(*panel));
        }
        screens.push_back(info);
    }
    return screens;
}

std::optional<Size> Screens::primarySize() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return std::nullopt;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return std::nullopt;
    return fromQt(primary->geometry()).size;
}

// The result points into `screens`, so it holds only while that vector lives unchanged.
const ScreenInfo* Screens::containing(Point point, const std::vector<ScreenInfo>& screens) {
    for (const auto& screen : screens) {
        if (screen.frame.contains(point)) return &screen;
    }
    return screens.empty() ? nullptr : &screens.front();
}

// The bottom edge becomes the origin: with a baseline of 1080, a rectangle at y 100 and 50 high
// gets y 1080 - 150 = 930.
Rect Screens::fromQt(const QRect& r) {
    return Rect::of(r.x(), baseline() - (r.y() + r.height()), r.width(), r.height());
}

QRect Screens::toQt(const Rect& r) {
    const double top = baseline() - r.maxY();
    return QRect(static_cast<int>(std::lround(r.minX())), static_cast<int>(std::lround(top)),
                 static_cast<int>(std::lround(r.width())), static_cast<int>(std::lround(r.height())));
}

Point Screens::fromQt(const QPointF& p) {
    return {p.x(), baseline() - p.y()};
}

QPointF Screens::toQt(Point p) {
    return {p.x, baseline() - p.y};
}

std::optional<double> Screens::lightnessOf(const Rect& area) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return std::nullopt;
    const QRect wanted = toQt(area);
    QScreen* screen = QGuiApplication::screenAt(wanted.center());
    if (!screen || wanted.isEmpty()) return std::nullopt;
    // The grab below counts from the screen's own corner: on a screen that starts at x 1920, an
    // area at x 2000 is grabbed from x 80. What hangs over the edge is cut off first.
    const QRect shown = wanted.intersected(screen->geometry()).translated(-screen->geometry().topLeft());
    if (shown.isEmpty()) return std::nullopt;
    // A few samples a side are enough for an average, and cheap to read.
    const QImage pixels = screen->grabWindow(0, shown.x(), shown.y(), shown.width(), shown.height())
                              .toImage()
                              .scaled(24, 16, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A failed grab leaves a null image, which would also make the division below one by zero.
    if (pixels.isNull()) return std::nullopt;
    double sum = 0;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x) sum += QColor(pixels.pixel(x, y)).lightnessF();
    return sum / (pixels.width() * pixels.height());
}

}  // namespace pelm
