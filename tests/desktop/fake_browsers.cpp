/*
 * Puts fake link handlers and windows on the test desktop. Launchers, type cache and default
 * choice are plain files in the given data and config folders, where a handler lookup reads them.
 * The launchers share one script, which appends its arguments to a record named after the
 * launcher, and that record is polled to learn what was opened. The windows don't depend on the
 * launchers: each has its own X connection and carries the class and process id it is given.
 */
#include "fake_browsers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>
#include <cstring>

#include "outside.h"

using outside::run;
using outside::waitFor;

void writeTestFile(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failure here returns from this function alone: the test is marked as failed, but the
    // caller goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

FakeWindow::FakeWindow(const char* instance, const char* wmClass, qint64 pid) {
    // Its own connection makes the window belong to a separate X client. Closing that connection
    // in the destructor is also what removes the window, as the server destroys a client's windows
    // when it leaves.
    c_ = xcb_connect(nullptr, nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    id_ = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, id_, screen->root, 100, 100, 320, 200, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    // The class property holds two strings, each ended by a NUL: "a" and "B" make 4 bytes. The
    // length is passed on, so the inner NUL doesn't cut it short.
    const QByteArray classes = QByteArray(instance) + '\0' + wmClass + '\0';
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, classes.size(),
                        classes.constData());
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        std::strlen(wmClass), wmClass);
    const auto pidValue = static_cast<std::uint32_t>(pid);
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id_, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1,
                        &pidValue);
    // Mapped last, so that the window manager finds the class, name and process id when it takes
    // the window in. The flush sends the requests, which xcb otherwise keeps in its buffer.
    xcb_map_window(c_, id_);
    xcb_flush(c_);
}

FakeWindow::~FakeWindow() {
    xcb_disconnect(c_);
}

void FakeWindow::activate() const {
    run("xdotool", {"windowactivate", "--sync", id()});
    waitFor([&] { return run("xdotool", {"getactivewindow"}) == id(); }, 2000);
}

bool FakeWindow::listed() const {
    // xprop prints ids in hexadecimal, unlike id(): 20971521 is looked for as 0x1400001.
    return run("xprop", {"-root", "_NET_CLIENT_LIST"}).contains(QStringLiteral("0x%1").arg(id_, 0, 16));
}

xcb_atom_t FakeWindow::atom(const char* name) {
    auto* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::strlen(name), name), nullptr);
    // The reply is allocated by xcb and belongs to the caller, so the atom is copied out before it
    // is freed.
    const xcb_atom_t a = r->atom;
    std::free(r);
    return a;
}

FakeBrowsers::FakeBrowsers(const QString& dataHome, const QString& configHome, const char* defaultBrowser) {
    const QString apps = dataHome + "/applications/";
    const QString script = out_.path() + "/record.sh";
    // printf repeats its format for each argument, so each one ends in a NUL and may itself hold
    // spaces or line breaks. Appending keeps the records of earlier starts.
    writeTestFile(script, "#!/bin/sh\nname=$1\nshift\nprintf '%s\\0' \"$@\" >> \"" + out_.path().toUtf8() +
                              "/$name.args\"\n");
    // A newly written file isn't executable, and the Exec lines below run it directly.
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    auto launcher = [&](const char* id, const char* name, const char* field, const char* types,
                        const char* wmClass) {
        // The launcher's id is passed as the script's first argument and names the record:
        // pelm-fake-a.desktop writes pelm-fake-a.desktop.args, which received() opens.
        writeTestFile(apps + id,
                      QByteArray("[Desktop Entry]\nType=Application\nName=") + name +
                          "\nExec=" + script.toUtf8() + " " + id + " " + field + "\nMimeType=" + types +
                          "\n" + (wmClass ? QByteArray("StartupWMClass=") + wmClass + "\n" : QByteArray()));
    };
    launcher("pelm-fake-a.desktop", "Fake A", "%u", "x-scheme-handler/http;x-scheme-handler/https;",
             "FakeBrowserA");
    launcher("pelm-fake-b.desktop", "Fake B", "%u", "x-scheme-handler/http;x-scheme-handler/https;",
             "FakeBrowserB");
    launcher("pelm-fake-editor.desktop", "Fake Editor", "%f", "text/plain;", nullptr);
    // gio finds the applications of a type in the folder's cache, which a package's installation
    // writes with update-desktop-database.
    writeTestFile(apps + "mimeinfo.cache",
                  "[MIME Cache]\nx-scheme-handler/http=pelm-fake-a.desktop;pelm-fake-b.desktop;\n"
                  "x-scheme-handler/https=pelm-fake-a.desktop;pelm-fake-b.desktop;\ntext/"
                  "plain=pelm-fake-editor.desktop;\n");
    const QByteArray browser(defaultBrowser);
    writeTestFile(configHome + "/mimeapps.list", "[Default Applications]\nx-scheme-handler/https=" + browser +
                                                     "\nx-scheme-handler/http=" + browser +
                                                     "\ntext/plain=pelm-fake-editor.desktop\n");
}

QList<QByteArrayList> FakeBrowsers::received(const char* id) const {
    QFile f(out_.path() + "/" + id + ".args");
    // No record yet means that the handler wasn't started.
    if (!f.open(QIODevice::ReadOnly)) return {};
    QList<QByteArrayList> calls;
    QByteArray all = f.readAll();
    // "u1" and "u2", each ended by a NUL, split into u1, u2 and an empty rest, which is taken off
    // below. Each argument makes a list of its own; that equals one list a start because %u and %f
    // pass a single argument.
    for (const QByteArray& arg : all.split('\0')) {
        if (!arg.isEmpty() || !calls.isEmpty()) calls.append({arg});
    }
    if (!calls.isEmpty() && calls.last().first().isEmpty()) calls.removeLast();
    return calls;
}

bool FakeBrowsers::arrived(const char* id, int count) const {
    // More starts than asked for pass too; an exact number has to be checked with received().
    return waitFor([&] { return received(id).size() >= count; }, 10000);
}
