// Nothing of the window side wakes the program while the desktop is still.

#include <gtest/gtest.h>

#include <QPainter>

#include "desktop_tools.h"
#include "platform/floating_window.h"
#include "platform/screens.h"
#include "platform/window_list.h"

using namespace pelm;

// A window, a window list and a screen watch all stand ready with listeners attached, so a timer
// or poll in one of them would show up as wake-ups.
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
    // Showing the window causes events of its own; they have to pass before the two idle seconds
    // are counted.
    desktop::settle(500);

    EXPECT_LE(desktop::contextSwitchesWhileIdle(2000), 6);
    EXPECT_EQ(heard, 0);
}
