#include "platform/screens.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace pelm {
namespace {

// The primary screen's bottom edge in Qt's coordinates: where our y is 0.
double baseline() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || !QGuiApplication::primaryScreen()) return 900;
    const QRect g = QGuiApplication::primaryScreen()->geometry();
    return g.y() + g.height();
}

}  // namespace

std::vector<ScreenInfo> Screens::all() {
    std::vector<ScreenInfo> screens;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return screens;
    auto* primary = QGuiApplication::primaryScreen();
    auto add = [&](QScreen* s) {
        screens.push_back({fromQt(s->geometry()), fromQt(s->availableGeometry()), s->devicePixelRatio()});
    };
    if (primary) add(primary);
    for (auto* s : QGuiApplication::screens()) {
        if (s != primary) add(s);
    }
    return screens;
}

double Screens::primaryHeight() {
    auto screens = all();
    return screens.empty() ? 900.0 : screens.front().frame.height();
}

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

}  // namespace pelm
