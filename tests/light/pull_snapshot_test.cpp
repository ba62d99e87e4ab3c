// What the pull log says of the desktop at a music pull: the snapshot, its text, what changed between
// two, and the probes behind it.

#include <gtest/gtest.h>
#include <unistd.h>

#include "light/pull_snapshot.h"
#include "pull_rig.h"

using namespace pelm;

namespace {

// Leaves `hidden` and `fullScreen` at their defaults; tests that need them set them afterwards.
PullSnapshot snapshot(QStringList open, QStringList sound, int spaces = 0, bool locked = false,
                      QString front = QStringLiteral("Files")) {
    PullSnapshot s;
    s.front = std::move(front);
    s.open = std::move(open);
    s.sound = std::move(sound);
    s.spaceChanges = spaces;
    s.locked = locked;
    return s;
}

// One entry stands for one window, so a program with two windows is listed twice under the same
// id.
RunningApp app(const char* id, const char* name, std::uint32_t window, std::int64_t pid = 0) {
    RunningApp a;
    a.appId = QString::fromLatin1(id);
    a.name = QString::fromLatin1(name);
    a.window = window;
    a.pid = pid;
    return a;
}

ClientWindow window(std::uint32_t id, int pid, Rect frame, WindowKind kind = WindowKind::normal,
                    bool minimised = false) {
    ClientWindow w;
    w.id = id;
    w.pid = pid;
    w.frame = frame;
    w.kind = kind;
    w.minimised = minimised;
    return w;
}

}  // namespace

TEST(PullSnapshot, DescribesTheDesktopInOneLine) {
    PullSnapshot s =
        snapshot({QStringLiteral("Chromium"), QStringLiteral("Spotify")}, {QStringLiteral("Spotify")}, 3);
    // A hidden program is named twice in the line: among the open ones and again in the brackets.
    s.hidden = {QStringLiteral("Spotify")};
    s.fullScreen = true;
    EXPECT_EQ(s.description(),
              QStringLiteral("front app Files; screen unlocked, front window full screen; "
                             "workspace changes since launch 3; open Chromium, Spotify (hidden: Spotify); "
                             "sending sound: Spotify"));
    // Empty lists and an empty front read as "none", while the full screen part and the brackets
    // for hidden programs are left out altogether.
    EXPECT_EQ(PullSnapshot().description(),
              QStringLiteral("front app none; screen unlocked; workspace changes since "
                             "launch 0; open none; sending sound: none"));
}

TEST(PullSnapshot, NamesWhatChangedInAFixedOrder) {
    const QString c = QStringLiteral("Chromium"), f = QStringLiteral("Firefox ESR"),
                  s = QStringLiteral("Spotify");
    struct Case {
        PullSnapshot earlier, later;
        const char* changes;
    };
    // Programs in both snapshots are not mentioned: from Chromium and Spotify to Firefox ESR and
    // Spotify, only the opened and the quit one appear. The fourth row pins the order: front app,
    // sound, opened programs, workspace, lock. Two workspace changes read just as "workspace
    // changed", without the count. When nothing differs, the sound is still given.
    const Case cases[] = {
        {snapshot({c}, {}), snapshot({c}, {}), "nothing changed (sending sound: none)"},
        {snapshot({c}, {s}), snapshot({c}, {s}), "nothing changed (sending sound: Spotify)"},
        {snapshot({c, s}, {}), snapshot({f, s}, {}), "opened Firefox ESR; quit Chromium"},
        {snapshot({}, {}, 0, false), snapshot({s}, {s}, 2, true, QStringLiteral("Spotify")),
         "front app Files -> Spotify; sending sound: none -> Spotify; opened Spotify; workspace changed; "
         "screen "
         "locked"},
        {snapshot({}, {s}, 0, true), snapshot({}, {}, 0, false),
         "sending sound: Spotify -> none; screen unlocked"},
    };
    for (const Case& k : cases) EXPECT_EQ(k.later.changes(k.earlier), QString::fromUtf8(k.changes));

    // Full screen and hidden programs are not compared.
    PullSnapshot hidden = snapshot({s}, {});
    // Set on the later snapshot only, so the two do differ in these fields and the text must still
    // say that nothing changed.
    hidden.hidden = {s};
    hidden.fullScreen = true;
    EXPECT_EQ(hidden.changes(snapshot({s}, {})), QStringLiteral("nothing changed (sending sound: none)"));
}

TEST(PullSnapshot, CapturesTheFrontProgramTheLockAndTheWatchedProgramsOnce) {
    pullrig::Rig rig;
    // Its pid, 700, ties the front program to window 7 below, whose size then decides
    // `fullScreen`.
    rig.workspace.front = app("org.gnome.Nautilus.desktop", "Files", 7, 700);
    rig.workspace.running = {app("spotify.desktop", "Spotify", 1), app("chromium.desktop", "Chromium", 2),
                             app("chromium.desktop", "Chromium", 3),
                             app("org.gnome.Nautilus.desktop", "Files", 7)};
    const Rect small = Rect::of(0, 0, 300, 200);
    // Windows 1 to 3 share pid 0, so only their numbers tell which program owns them. Spotify's
    // one window is minimised, which makes it hidden; Chromium has window 3 still up and is not.
    rig.windows.list = {window(1, 0, small, WindowKind::normal, true),
                        window(2, 0, small, WindowKind::normal, true), window(3, 0, small),
                        window(7, 700, Rect::of(0, 0, 1600, 1000))};
    rig.session.isActive = false;
    // Out of order and with a repeat, to show that the captured list is sorted and names each
    // program once.
    rig.players.sound = {QStringLiteral("Spotify"), QStringLiteral("Chromium"), QStringLiteral("Spotify")};
    const PullSnapshot s = PullSnapshot::capture(
        {rig.workspace, rig.windows, rig.session, rig.players, pullrig::Rig::screens}, 4);
    EXPECT_EQ(s.front, QStringLiteral("Files"));
    EXPECT_TRUE(s.locked);
    EXPECT_TRUE(s.fullScreen);
    EXPECT_EQ(s.spaceChanges, 4);
    // Chromium's two windows give one entry, sorted ahead of Spotify although it runs second in
    // the list. Files is running too but is left out, as it is not a watched program.
    EXPECT_EQ(s.open, (QStringList{QStringLiteral("Chromium"), QStringLiteral("Spotify")}));
    // Hidden: every window of it minimised.
    EXPECT_EQ(s.hidden, QStringList{QStringLiteral("Spotify")});
    EXPECT_EQ(s.sound, (QStringList{QStringLiteral("Chromium"), QStringLiteral("Spotify")}));
}

TEST(PullSnapshot, TheFrontWindowOfTheProgramDecidesWhetherItFillsAScreen) {
    const std::vector<ScreenInfo> screens{
        {Rect::of(0, 0, 1600, 1000), Rect::of(0, 40, 1600, 930), 1, {}},
        {Rect::of(1600, 0, 1280, 720), Rect::of(1600, 0, 1280, 720), 1, {}}};
    // The window number is 0 throughout: the choice rests on the pid, the kind and the place in
    // the list.
    const auto front = [](int pid, Rect frame, WindowKind kind = WindowKind::normal) {
        return window(0, pid, frame, kind);
    };
    struct Case {
        const char* name;
        std::vector<ClientWindow> windows;  // lowest first
        bool full;
    };
    // Of the program's normal windows the last in the list decides, and its size is compared with
    // each screen's, not its position. Half a point off still fits (1280.5 x 719.5 against 1280 x
    // 720), a whole point does not (1599 against 1600). With no such window the answer is false.
    const Case cases[] = {
        {"the size of the first screen", {front(5, Rect::of(0, 0, 1600, 1000))}, true},
        {"another screen's size, wherever it is", {front(5, Rect::of(10, 10, 1280.5, 719.5))}, true},
        {"a point short", {front(5, Rect::of(0, 0, 1599, 1000))}, false},
        {"a smaller window in front of it",
         {front(5, Rect::of(0, 0, 1600, 1000)), front(5, Rect::of(0, 0, 400, 300))},
         false},
        {"another program's windows do not decide",
         {front(5, Rect::of(0, 0, 1600, 1000)), front(6, Rect::of(0, 0, 400, 300))},
         true},
        {"panels do not decide",
         {front(5, Rect::of(0, 0, 1600, 1000)), front(5, Rect::of(0, 0, 1600, 30), WindowKind::dock)},
         true},
        {"no window of it", {front(6, Rect::of(0, 0, 1600, 1000))}, false},
    };
    // The row's name is printed on failure, as the compared values are only true or false.
    for (const Case& c : cases) EXPECT_EQ(frontWindowIsFullScreen(5, c.windows, screens), c.full) << c.name;
}

TEST(PullSnapshot, AProcessIsNamedAfterTheBrowserThatHoldsIt) {
    // Each launcher gives an id, a shown name and a program name. Epiphany's shown name is "Web",
    // so a result taken from its launcher could not be mistaken for the file name.
    const std::vector<AppInfo> launchers{
        {QStringLiteral("chromium.desktop"), QStringLiteral("Chromium"), QStringLiteral("chromium"), {}},
        {QStringLiteral("org.gnome.Epiphany.desktop"),
         QStringLiteral("Web"),
         QStringLiteral("epiphany"),
         {}}};
    struct Case {
        const char* path;
        const char* name;
    };
    // The crash handler is named after Chromium through its folder, since its own file name
    // matches no launcher. WebKit's process lies in a library folder that names no browser, so it
    // gets the library's name. The last two have no launcher in the list and fall back to their
    // file names, even though one is a browser.
    const Case cases[] = {
        {"/usr/lib/chromium/chromium", "Chromium"},
        {"/usr/lib/chromium/chrome_crashpad_handler", "Chromium"},
        {"/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/WebKitWebProcess", "WebKitGTK"},
        {"/usr/bin/mpv", "mpv"},
        {"/usr/lib/firefox-esr/firefox-esr", "firefox-esr"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(processNameForPath(QString::fromLatin1(c.path), launchers), QString::fromUtf8(c.name))
            << c.path;

    // Asks about the running test itself, so this line has to change if the test program is ever
    // renamed.
    EXPECT_EQ(processName(getpid(), {}), QStringLiteral("light_tests"));
    EXPECT_EQ(processName(0, {}), QStringLiteral("process 0"));
    // Far above the highest pid Linux hands out, so no such process can exist and the number
    // itself has to serve as the name.
    EXPECT_EQ(processName(999999999, {}), QStringLiteral("process 999999999"));
}
