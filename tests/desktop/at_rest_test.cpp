// Nothing of the window side wakes the program while the desktop is still.

#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPainter>
#include <QTimer>

#include "desktop_tools.h"
#include "platform/floating_window.h"
#include "platform/screens.h"
#include "platform/window_list.h"

using namespace pelm;

namespace {

// How often the kernel switched to and away from any thread of this process so far.
long long contextSwitches() {
    long long total = 0;
    for (const QString& thread : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status("/proc/self/task/" + thread + "/status");
        if (!status.open(QIODevice::ReadOnly)) continue;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.contains("ctxt_switches")) total += line.split(':').value(1).trimmed().toLongLong();
        }
    }
    return total;
}

}  // namespace

TEST(AtRest, AStillDesktopWakesNothing) {
    desktop::OtherWindow other(200, 200, 300, 200);
    auto window = FloatingWindow::make("Pelmlight test", WindowLevel::status, Rect::of(100, 600, 100, 100));
    window->setPainter([](QPainter& p) { p.fillRect(QRectF(0, 0, 50, 50), Qt::red); });
    window->setHoverShape(InputRegion::of({Rect::of(0, 50, 50, 50)}));
    window->setIgnoresMouse(true);
    window->orderFront();
    auto list = WindowList::make();
    auto screens = ScreenWatch::make();
    int heard = 0;
    list->onWindowsChange = [&] { ++heard; };
    screens->onChange = [&] { ++heard; };
    desktop::settle(500);

    const long long before = contextSwitches();
    // The real event loop, blocked as the program's would be, with one timer to end it.
    QEventLoop loop;
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_LE(contextSwitches() - before, 6);
    EXPECT_EQ(heard, 0);
}
