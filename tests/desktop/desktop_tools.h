#pragma once

// Looking at the test desktop from outside the program: its own tools, screenshots, and a window of
// another program to click on.

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "platform/geometry.h"

namespace desktop {

// Lets the event loop run until `done` holds or the time is up; answers `done`. The time is the usual one:
// it grows by `timingScale()`.
bool waitUntil(const std::function<bool()>& done, int milliseconds = 3000);
// Lets the event loop run for a while: for things that must not happen.
void settle(int milliseconds = 300);
// How many times longer than usual the program under test may take to answer: 1, unless
// PELM_TIMING_SCALE says more (the sanitizers' builds run slower).
double timingScale();

// Runs a desktop tool to its end while the event loop goes on; its standard output.
QString run(const QString& tool, const QStringList& arguments);

// Moves the pointer to (x, y) pixels from the display's top-left and waits until it is there.
void movePointer(int x, int y);

// xdotool on the X server that takes the real pointer and keys and shows the screen: the display itself on
// an X11 desktop, the one that a Wayland session's compositor runs in otherwise (INPUT_DISPLAY).
QString input(const QStringList& arguments);

// The whole display as it shows now, on the X server that shows the screen.
QImage screenshot();

// Writes a small picture of one colour at `path`, making its folder; the path.
QString pictureFile(const QString& path, QColor colour);

// Keeps a picture for a person to look at, when PELM_SCREENSHOTS names a folder.
void keep(const QImage& image, const QString& name);

// How often the kernel switched to and away from any thread of a process so far (this one when none is
// given): a process at rest adds none.
long long contextSwitches(long long pid = 0);
// Those of a real event loop, blocked as the program's would be, over that time.
long long contextSwitchesWhileIdle(int milliseconds);
// Those of a process's threads while `during` runs, thread by thread, so that a worker thread ending
// meanwhile takes none of its earlier ones away; `woken` names the threads that had any, with their counts.
long long contextSwitchesWhile(long long pid, const std::function<void()>& during, QString* woken = nullptr);
// Waits until a process's threads have slept through a whole quiet spell; false if they never did
// within the time given.
// The whole time grows with the timing scale, as each spell does.
bool waitUntilQuiet(long long pid, int quietMilliseconds = 1500, int milliseconds = 30000);
// Moves the pointer to and fro across the lower middle of the screen for two seconds, as a hand going
// about other work would.
void wanderPointer();

// A window's frame as the display has it, in pixels from the top-left.
QRect windowGeometry(const QString& id);

// The one window of that title that the display shows now, when there is exactly one.
std::optional<QRect> shownWindow(const QString& title);

// The program's icon in the desktop panel's tray: the small window of the program that the tray took in.
std::optional<QRect> trayIcon();

// The active window as the window manager has it.
QString activeWindow();
// The shown window of this title has the keyboard: a key pressed now goes to it.
bool hasKeyboard(const QString& title);

// Waits for the program's alert window, keeps a picture of the screen under `picture` and closes the
// alert with Escape, from outside; whether it showed and went.
bool alertShownAndClosed(const QString& picture);

// An ordinary window of another program that the window manager manages; it logs what the pointer does
// to it.
class OtherWindow {
  public:
    // At (x, y) from the top-left of the display, in pixels.
    OtherWindow(int x, int y, int width, int height);
    ~OtherWindow();

    QString id() const { return id_; }
    int pid() const;
    // The presses it heard so far.
    int presses();

  private:
    QTemporaryDir folder_;
    QProcess process_;
    QString id_;
};

}  // namespace desktop

namespace pelm {
// Readable failures.
inline void PrintTo(const Point& p, std::ostream* out) {
    *out << "(" << p.x << ", " << p.y << ")";
}
inline void PrintTo(const Rect& r, std::ostream* out) {
    *out << "(" << r.minX() << ", " << r.minY() << ", " << r.width() << " x " << r.height() << ")";
}
}  // namespace pelm
