#pragma once

// Two fake https handlers and a text editor on the test desktop: launchers whose command records its
// arguments, and top-level windows that look like theirs, as a browser's window would.

#include <xcb/xcb.h>

#include <QByteArrayList>
#include <QList>
#include <QString>
#include <QTemporaryDir>

// A top-level window of a "program": its class and process.
class FakeWindow {
  public:
    FakeWindow(const char* instance, const char* wmClass, qint64 pid);
    ~FakeWindow();
    FakeWindow(const FakeWindow&) = delete;
    FakeWindow& operator=(const FakeWindow&) = delete;

    QString id() const { return QString::number(id_); }
    // Brings it to the front and waits until the window manager has it active.
    void activate() const;
    // Whether the window manager lists it among its clients.
    bool listed() const;

  private:
    xcb_atom_t atom(const char* name);
    xcb_connection_t* c_;
    xcb_window_t id_;
};

// Launchers "pelm-fake-a.desktop" and "pelm-fake-b.desktop" (https handlers, windows of the classes
// "FakeBrowserA" and "FakeBrowserB") and "pelm-fake-editor.desktop" (text files), installed in a data
// folder; `defaultBrowser` becomes the default https handler in the config folder.
class FakeBrowsers {
  public:
    FakeBrowsers(const QString& dataHome, const QString& configHome,
                 const char* defaultBrowser = "pelm-fake-b.desktop");

    // What the handler `id` received, one list of arguments per start.
    QList<QByteArrayList> received(const char* id) const;
    // Waits until the handler `id` was started `count` times.
    bool arrived(const char* id, int count) const;
    QString folder() const { return out_.path(); }

  private:
    QTemporaryDir out_;
};

void writeTestFile(const QString& path, const QByteArray& text);
