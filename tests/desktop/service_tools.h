#pragma once

// Small tools of the desktop tests: running a program of the desktop and reading what it says, waiting
// while the event loop runs, and looking at the X screen saver.

#include <QByteArray>
#include <QProcess>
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

// A dconf profile in `folder` whose system database sets the key at `path` ("/org/gnome/x/key") to
// `value` (in GVariant text) and locks it; its file name, for DCONF_PROFILE.
QString lockedDconfProfile(const QString& folder, const QString& path, const QString& value);

// The X screen saver: 0 off, 1 on, 3 disabled, -1 when it cannot be asked.
int screenSaverState();

// Another program that watches a GSettings key: `gsettings monitor`, read line by line.
class SettingMonitor {
  public:
    SettingMonitor(const QString& schema, const QString& key);
    ~SettingMonitor();
    bool started() const { return process_.state() == QProcess::Running; }
    // Whether it printed `value` since the last value it was asked about.
    bool saw(const QString& value);

  private:
    QProcess process_;
    QString seen_;
};
