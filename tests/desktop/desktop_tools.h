#pragma once

<<<<<<< HEAD
// Looking at the test desktop from outside the program: its own tools, screenshots, and a window of
// another program to click on.

#include <QImage>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <ostream>

#include "platform/geometry.h"

namespace desktop {

// Lets the event loop run until `done` holds or the time is up; answers `done`.
bool waitUntil(const std::function<bool()>& done, int milliseconds = 3000);
// Lets the event loop run for a while: for things that must not happen.
void settle(int milliseconds = 300);

// Runs a desktop tool to its end while the event loop goes on; its standard output.
QString run(const QString& tool, const QStringList& arguments);

// Moves the pointer to (x, y) pixels from the display's top-left and waits until it is there.
void movePointer(int x, int y);

// The whole display as it shows now.
QImage screenshot();

// Keeps a picture for a person to look at, when PELM_SCREENSHOTS names a folder.
void keep(const QImage& image, const QString& name);

// The active window as the window manager has it.
QString activeWindow();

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
=======
// Small tools of the desktop tests: running a program of the desktop and reading what it says, waiting
// while the event loop runs, and looking at the X screen saver.

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>

struct Ran {
    int status = -1;
    QString output;
    QString errors;
};

// Runs a program to its end (at most `milliseconds`).
Ran runProgram(const QString& program, const QStringList& arguments, int milliseconds = 20000,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
// Runs `gdbus call` on the system bus: destination, object, method and arguments in gdbus's notation.
Ran systemBusCall(const QString& destination, const QString& object, const QString& method,
                  const QStringList& arguments = {});

// Runs the event loop until `done` holds, at most `milliseconds`; whether it came to hold.
bool waitFor(const std::function<bool()>& done, int milliseconds);
// Runs the event loop for this long.
void spin(int milliseconds);

// The process that owns a bus name, or 0.
qint64 busNameOwnerProcess(const QString& name, bool systemBus);

// The X screen saver: 0 off, 1 on, 3 disabled, -1 when it cannot be asked.
int screenSaverState();
>>>>>>> services-a
