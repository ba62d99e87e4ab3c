// Website pulls on the test desktop: two fake https handlers (launchers whose command records its
// arguments) with windows of their own; the one used last gets the address, else the default one.

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include "outside.h"
#include "platform/linux/x_workspace.h"
#include "system/browser_watch.h"

using namespace pelm;
using outside::run;
using outside::waitFor;

namespace {

void write(const QString& path, const QByteArray& text) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}

// A top-level window of a "program": its class and process, as a browser's window would have them.
class FakeWindow {
  public:
    FakeWindow(const char* instance, const char* wmClass, qint64 pid) {
        c_ = xcb_connect(nullptr, nullptr);
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        id_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, id_, screen->root, 100, 100, 320, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
        const QByteArray classes = QByteArray(instance) + '\0' + wmClass + '\0';
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            classes.size(), classes.constData());
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            std::strlen(wmClass), wmClass);
        const auto pidValue = static_cast<std::uint32_t>(pid);
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, id_, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1,
                            &pidValue);
        xcb_map_window(c_, id_);
        xcb_flush(c_);
    }
    ~FakeWindow() { xcb_disconnect(c_); }
    QString id() const { return QString::number(id_); }
    void activate() const {
        run("xdotool", {"windowactivate", "--sync", id()});
        waitFor([&] { return run("xdotool", {"getactivewindow"}) == id(); }, 2000);
    }

  private:
    xcb_atom_t atom(const char* name) {
        auto* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t a = r->atom;
        std::free(r);
        return a;
    }
    xcb_connection_t* c_;
    xcb_window_t id_;
};

bool listed(const FakeWindow& w) {
    return run("xprop", {"-root", "_NET_CLIENT_LIST"})
        .contains(QStringLiteral("0x%1").arg(w.id().toULong(), 0, 16));
}

struct Browsers : ::testing::Test {
    QTemporaryDir out;
    QProcess processA, processB;

    void SetUp() override {
        const QString apps = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/applications/";
        const QString script = out.path() + "/record.sh";
        write(script, "#!/bin/sh\nname=$1\nshift\nprintf '%s\\0' \"$@\" >> \"" + out.path().toUtf8() +
                          "/$name.args\"\n");
        QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
        auto launcher = [&](const char* id, const char* name, const char* field, const char* types,
                            const char* wmClass) {
            write(apps + id, QByteArray("[Desktop Entry]\nType=Application\nName=") + name + "\nExec=" +
                                 script.toUtf8() + " " + id + " " + field + "\nMimeType=" + types + "\n" +
                                 (wmClass ? QByteArray("StartupWMClass=") + wmClass + "\n" : QByteArray()));
        };
        launcher("pelm-fake-a.desktop", "Fake A", "%u", "x-scheme-handler/http;x-scheme-handler/https;",
                 "FakeBrowserA");
        launcher("pelm-fake-b.desktop", "Fake B", "%u", "x-scheme-handler/http;x-scheme-handler/https;",
                 "FakeBrowserB");
        launcher("pelm-fake-editor.desktop", "Fake Editor", "%f", "text/plain;", nullptr);
        // gio finds the applications of a type in the folder's cache, which a package's installation
        // writes with update-desktop-database.
        write(apps + "mimeinfo.cache",
              "[MIME Cache]\nx-scheme-handler/http=pelm-fake-a.desktop;pelm-fake-b.desktop;\n"
              "x-scheme-handler/https=pelm-fake-a.desktop;pelm-fake-b.desktop;\ntext/"
              "plain=pelm-fake-editor.desktop;\n");
        write(QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + "/mimeapps.list",
              "[Default Applications]\nx-scheme-handler/https=pelm-fake-b.desktop\n"
              "x-scheme-handler/http=pelm-fake-b.desktop\ntext/plain=pelm-fake-editor.desktop\n");
        // gio notices new launchers through its folder monitors, which the event loop serves.
        waitFor([] { return false; }, 500);
    }
    void TearDown() override {
        for (QProcess* p : {&processA, &processB}) {
            p->kill();
            p->waitForFinished(3000);
        }
    }

    // What the handler `id` received, one list of arguments per start.
    QList<QByteArrayList> received(const char* id) const {
        QFile f(out.path() + "/" + id + ".args");
        if (!f.open(QIODevice::ReadOnly)) return {};
        QList<QByteArrayList> calls;
        QByteArray all = f.readAll();
        for (const QByteArray& arg : all.split('\0')) {
            if (!arg.isEmpty() || !calls.isEmpty()) calls.append({arg});
        }
        if (!calls.isEmpty() && calls.last().first().isEmpty()) calls.removeLast();
        return calls;
    }
    bool arrived(const char* id, int count) const {
        return waitFor([&] { return received(id).size() >= count; }, 10000);
    }
};

}  // namespace

TEST_F(Browsers, TheBrowserUsedLastGetsTheAddressElseTheStartedLastElseTheDefault) {
    linux_desktop::XWorkspace workspace(linux_desktop::XClient::shared());
    BrowserWatch watch(workspace);
    const auto ids = watch.browserIDs();
    ASSERT_TRUE(ids.count("pelm-fake-a.desktop") && ids.count("pelm-fake-b.desktop"));

    processA.start("sleep", {"300"});
    ASSERT_TRUE(processA.waitForStarted());
    waitFor([] { return false; }, 1100);
    processB.start("sleep", {"300"});
    ASSERT_TRUE(processB.waitForStarted());
    auto windowA = std::make_unique<FakeWindow>("fakebrowsera", "FakeBrowserA", processA.processId());
    auto windowB = std::make_unique<FakeWindow>("fakebrowserb", "FakeBrowserB", processB.processId());
    ASSERT_TRUE(waitFor([&] { return listed(*windowA) && listed(*windowB); }));

    QWidget other;
    other.setWindowTitle("Another program");
    other.show();
    const QString otherID = QString::number(other.winId());
    auto active = [] { return run("xdotool", {"getactivewindow"}); };

    watch.start();
    windowA->activate();
    ASSERT_TRUE(waitFor([&] { return watch.lastActive() == QString("pelm-fake-a.desktop"); }));
    const auto target = watch.targetBrowser();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->name, "Fake A");
    EXPECT_EQ(target->pid, processA.processId());

    // Another program in front leaves the remembered browser alone.
    run("xdotool", {"windowactivate", "--sync", otherID});
    ASSERT_TRUE(waitFor([&] { return active() == otherID; }));
    waitFor([] { return false; }, 200);
    EXPECT_EQ(watch.lastActive(), "pelm-fake-a.desktop");

    // An address full of shell characters arrives as one untouched argument, and the browser comes to
    // the front.
    const QUrl address("https://pelmlight.example/it's;a$(id)&b|c`d`?q=1&r=$HOME;x='y'#top");
    const QByteArray sent = address.toString(QUrl::FullyEncoded).toUtf8();
    ASSERT_TRUE(sent.contains("it's;a$(id)&b") && sent.contains("&r=$HOME;x='y'")) << sent.toStdString();
    ASSERT_TRUE(watch.open(address));
    ASSERT_TRUE(arrived("pelm-fake-a.desktop", 1));
    EXPECT_EQ(received("pelm-fake-a.desktop"), QList<QByteArrayList>{{sent}});
    EXPECT_TRUE(waitFor([&] { return active() == windowA->id(); }));

    windowB->activate();
    ASSERT_TRUE(waitFor([&] { return watch.lastActive() == QString("pelm-fake-b.desktop"); }));
    ASSERT_TRUE(watch.open(QUrl("https://pelmlight.example/second")));
    ASSERT_TRUE(arrived("pelm-fake-b.desktop", 1));
    EXPECT_EQ(received("pelm-fake-b.desktop").last(), QByteArrayList{"https://pelmlight.example/second"});

    // The browser used last quits: the one started last among the rest.
    windowB.reset();
    ASSERT_TRUE(waitFor(
        [&] {
            return !run("xprop", {"-root", "_NET_CLIENT_LIST"}).contains("fakebrowserb");
        },
        2000));
    waitFor([] { return false; }, 300);
    ASSERT_TRUE(watch.open(QUrl("https://pelmlight.example/third")));
    ASSERT_TRUE(arrived("pelm-fake-a.desktop", 2));
    EXPECT_EQ(received("pelm-fake-a.desktop").last(), QByteArrayList{"https://pelmlight.example/third"});

    // None runs: the default handler.
    windowA.reset();
    waitFor([] { return false; }, 300);
    EXPECT_FALSE(watch.targetBrowser());
    ASSERT_TRUE(watch.open(QUrl("https://pelmlight.example/fourth")));
    ASSERT_TRUE(arrived("pelm-fake-b.desktop", 2));
    EXPECT_EQ(received("pelm-fake-b.desktop").last(), QByteArrayList{"https://pelmlight.example/fourth"});
    EXPECT_EQ(received("pelm-fake-a.desktop").size(), 2);

    EXPECT_FALSE(watch.open(QUrl("ftp://pelmlight.example/")));
}

TEST_F(Browsers, AFileNameFullOfShellCharactersArrivesAsOneUntouchedArgument) {
    linux_desktop::XWorkspace workspace(linux_desktop::XClient::shared());
    const QString name = out.path() + "/it's a \"test\"; $(touch boom) & | * `x`.txt";
    write(name, "words\n");
    std::optional<std::optional<QString>> result;
    workspace.openDefault(name, [&](std::optional<QString> e) { result = e; });
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    ASSERT_TRUE(arrived("pelm-fake-editor.desktop", 1));
    EXPECT_EQ(received("pelm-fake-editor.desktop"), QList<QByteArrayList>{{name.toUtf8()}});
    EXPECT_FALSE(QFile::exists(out.path() + "/boom"));
    EXPECT_FALSE(QFile::exists("boom"));

    // An application's launcher starts the application.
    result.reset();
    const QString launcher =
        QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + "/applications/pelm-fake-a.desktop";
    workspace.openDefault(launcher, [&](std::optional<QString> e) { result = e; });
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_TRUE(waitFor([&] { return QFile::exists(out.path() + "/pelm-fake-a.desktop.args"); }, 10000));

    // A file that is not there is no success.
    result.reset();
    workspace.openDefault(out.path() + "/missing.txt", [&](std::optional<QString> e) { result = e; });
    ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
    EXPECT_TRUE(*result);
}
