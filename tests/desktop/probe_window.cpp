#include "probe_window.h"

#include "desktop_tools.h"

ProbeWindow::ProbeWindow(Size size) {
    QStringList arguments{QStringLiteral(PELM_SOURCE_DIR "/tests/desktop/helpers/wayland_probe.py")};
    if (size == Size::fullScreen) arguments << QStringLiteral("--full-screen");
    process_.start(QStringLiteral("/usr/bin/python3"), arguments);
}

ProbeWindow::~ProbeWindow() {
    process_.kill();
    process_.waitForFinished(3000);
}

QStringList ProbeWindow::lines() {
    output_ += QString::fromUtf8(process_.readAllStandardOutput());
    return output_.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool ProbeWindow::ready() {
    if (!desktop::waitUntil([&] { return lines().contains(QStringLiteral("ready")); }, 10000)) return false;
    // A click in its middle gives it the keyboard, where the desktop does not at once, and tells where it
    // stands: its coordinates count from its own top-left corner.
    const QString size = desktop::input({"getdisplaygeometry"}).trimmed();
    const int middleX = size.section(' ', 0, 0).toInt() / 2, middleY = size.section(' ', 1, 1).toInt() / 2;
    // The first click may only close an overview that the desktop opened with, and a desktop still
    // starting up may take the keyboard away again: it is clicked until it holds the keyboard.
    bool heard = false;
    const bool held = desktop::waitUntil(
        [&] {
            mark();
            desktop::input({"mousemove", QString::number(middleX), QString::number(middleY), "click", "1"});
            if (!desktop::waitUntil([&] { return !clicksSinceMark().isEmpty(); }, 1500)) return false;
            if (!heard) {
                heard = true;
                const QStringList click = clicksSinceMark().constFirst().split(' ');
                origin_ = QPoint(middleX - click.value(1).toInt(), middleY - click.value(2).toInt());
            }
            return desktop::waitUntil([&] { return hasKeyboard(); }, 1500);
        },
        12000);
    mark();
    return held;
}

bool ProbeWindow::hasKeyboard() {
    const QStringList all = lines();
    const auto in = all.lastIndexOf(QStringLiteral("focus in"));
    return in >= 0 && in > all.lastIndexOf(QStringLiteral("focus out"));
}

void ProbeWindow::mark() {
    mark_ = int(lines().size());
}

QStringList ProbeWindow::since(const QString& kind) {
    QStringList found;
    const QStringList all = lines();
    for (int i = mark_; i < all.size(); ++i) {
        if (all[i].startsWith(kind + QLatin1Char(' '))) found << all[i];
    }
    return found;
}

QStringList ProbeWindow::clicksSinceMark() {
    return since(QStringLiteral("click"));
}

QStringList ProbeWindow::keysSinceMark() {
    return since(QStringLiteral("key"));
}

bool ProbeWindow::pointerSeenAt(int x, int y) {
    const QString wanted = QStringLiteral("motion %1 %2").arg(x - origin_.x()).arg(y - origin_.y());
    // A window above it that gives the place up a moment after the pointer came (the light's own input
    // region follows its hover) leaves it no motion to hear: the pointer steps a pixel down and back, as a
    // hand that goes on moving would, until it does.
    return desktop::waitUntil(
        [&] {
            desktop::input({"mousemove", QString::number(x), QString::number(y + 1)});
            desktop::input({"mousemove", QString::number(x), QString::number(y)});
            return desktop::waitUntil([&] { return lines().contains(wanted); }, 500);
        },
        4000);
}
