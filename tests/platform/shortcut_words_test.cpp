// How a shortcut is written for the desktops that take it themselves.

#include "platform/linux/shortcut_words.h"

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <QRegularExpression>

#include "platform/global_keys.h"

namespace pelm::linux_desktop {
namespace {

constexpr std::uint32_t controlOption = macmods::control | macmods::option;

TEST(ShortcutWords, AcceleratorsAndQtKeyCodes) {
    struct Case {
        std::uint32_t keysym;
        std::uint32_t modifiers;
        const char* accelerator;
        std::optional<int> qtKey;
    };
    const Case cases[] = {
        {XKB_KEY_p, controlOption, "<Control><Alt>p", Qt::CTRL | Qt::ALT | Qt::Key_P},
        {XKB_KEY_k, macmods::command | macmods::option, "<Alt><Super>k", Qt::META | Qt::ALT | Qt::Key_K},
        {XKB_KEY_F5, macmods::shift, "<Shift>F5", Qt::SHIFT | Qt::Key_F5},
        {XKB_KEY_space, macmods::control, "<Control>space", Qt::CTRL | Qt::Key_Space},
        {XKB_KEY_Return, macmods::command, "<Super>Return", Qt::META | Qt::Key_Return},
        {XKB_KEY_Escape, macmods::shift, "<Shift>Escape", Qt::SHIFT | Qt::Key_Escape},
        {XKB_KEY_Prior, macmods::control, "<Control>Prior", Qt::CTRL | Qt::Key_PageUp},
        {XKB_KEY_comma, macmods::control, "<Control>comma", Qt::CTRL | Qt::Key_Comma},
        {XKB_KEY_7, controlOption, "<Control><Alt>7", Qt::CTRL | Qt::ALT | Qt::Key_7},
        // Another layout's letter, named by its upper case as Qt names it.
        {XKB_KEY_adiaeresis, macmods::control, "<Control>adiaeresis", Qt::CTRL | Qt::Key_Adiaeresis},
        // A key that types nothing and that Qt's codes here do not name.
        {XKB_KEY_XF86AudioMute, macmods::control, "<Control>XF86AudioMute", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gnomeAccelerator(c.keysym, c.modifiers), QString::fromLatin1(c.accelerator))
            << c.accelerator;
        EXPECT_EQ(qtKeyCode(c.keysym, c.modifiers), c.qtKey) << c.accelerator;
    }
    // Caps Lock is no modifier of a shortcut.
    EXPECT_EQ(gnomeAccelerator(XKB_KEY_p, macmods::control | macmods::capsLock), "<Control>p");
}

TEST(ShortcutWords, TheCommandLineKeepsEachArgumentWhole) {
    EXPECT_EQ(desktopCommandLine({"/opt/Pelmlight/pelmlight", "--press-pull-shortcut", ":0"}),
              "'/opt/Pelmlight/pelmlight' '--press-pull-shortcut' ':0'");
    // Spaces, a single quote, a percent sign and the shell's own signs stay in their argument.
    EXPECT_EQ(desktopCommandLine({"/home/a b/it's 100%u/$(rm -rf ~);`x`\"/pelmlight", "--x"}),
              R"('/home/a b/it'\''s 100%u/$(rm -rf ~);`x`"/pelmlight' '--x')");
}

TEST(ShortcutWords, OurPathIsListedOnce) {
    const QString ours = QString::fromLatin1(gnomeKeybindingPath);
    const QString a =
        QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom0/");
    const QString b =
        QStringLiteral("/org/gnome/settings-daemon/plugins/media-keys/custom-keybindings/custom1/");
    EXPECT_EQ(withPathOnce({}, ours), QStringList{ours});
    EXPECT_EQ(withPathOnce({a, b}, ours), (QStringList{a, b, ours}));
    EXPECT_EQ(withPathOnce({a, ours, b}, ours), (QStringList{a, ours, b})) << "kept where it stood";
    EXPECT_EQ(withPathOnce({ours, a, ours, b, ours}, ours), (QStringList{ours, a, b}));
    EXPECT_EQ(withoutPath({ours, a, ours, b}, ours), (QStringList{a, b}));
    EXPECT_EQ(withoutPath({a, b}, ours), (QStringList{a, b}));
}

TEST(ShortcutWords, AHeldShortcutPullsOnceAndTwoPressesTwice) {
    HeldKeyFilter filter;
    // Held for two seconds: the press, then the keyboard's repeats after Plasma's delay.
    EXPECT_TRUE(filter.counts(10.0));
    int counted = 0;
    for (double t = 10.6; t < 12.0; t += 0.033) counted += filter.counts(t);
    EXPECT_EQ(counted, 0);
    // Released, and pressed again a second later.
    EXPECT_TRUE(filter.counts(13.0));
    EXPECT_FALSE(filter.counts(13.0 + HeldKeyFilter::gap / 2));
    EXPECT_TRUE(filter.counts(15.0));
    // A clock that went back never swallows a press.
    EXPECT_TRUE(filter.counts(1.0));
}

TEST(ShortcutWords, EachDisplayHasABusNameOfItsOwn) {
    const QRegularExpression valid(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)+$"));
    const QStringList displays{":0", ":1", ":10", "_3a0", "host:0", "host.example:1", "", "ÿ"};
    QStringList names;
    for (const QString& display : displays) {
        const QString name = pullShortcutBusName(display);
        EXPECT_TRUE(valid.match(name).hasMatch()) << name.toStdString();
        EXPECT_LE(name.size(), 255);
        EXPECT_FALSE(names.contains(name)) << name.toStdString();
        names << name;
    }
    EXPECT_EQ(pullShortcutBusName(":0"), "site.pelm.Pelmlight.display__3a0");
}

}  // namespace
}  // namespace pelm::linux_desktop
