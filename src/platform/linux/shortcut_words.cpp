#include "platform/linux/shortcut_words.h"

#include <xkbcommon/xkbcommon.h>

#include <QChar>
#include <array>
#include <utility>

#include "platform/global_keys.h"

namespace pelm::linux_desktop {

QString gnomeAccelerator(std::uint32_t keysym, std::uint32_t macModifiers) {
    QString text;
    if (macModifiers & macmods::shift) text += QStringLiteral("<Shift>");
    if (macModifiers & macmods::control) text += QStringLiteral("<Control>");
    if (macModifiers & macmods::option) text += QStringLiteral("<Alt>");
    if (macModifiers & macmods::command) text += QStringLiteral("<Super>");
    char name[64] = {};
    if (xkb_keysym_get_name(keysym, name, sizeof name) <= 0) return {};
    return text + QString::fromLatin1(name);
}

std::optional<int> qtKeyCode(std::uint32_t keysym, std::uint32_t macModifiers) {
    // Keys that type no character, or a control character, have codes of their own.
    static constexpr std::array<std::pair<std::uint32_t, int>, 17> named{{
        {XKB_KEY_Return, Qt::Key_Return},
        {XKB_KEY_KP_Enter, Qt::Key_Enter},
        {XKB_KEY_Tab, Qt::Key_Tab},
        {XKB_KEY_BackSpace, Qt::Key_Backspace},
        {XKB_KEY_Escape, Qt::Key_Escape},
        {XKB_KEY_Delete, Qt::Key_Delete},
        {XKB_KEY_Insert, Qt::Key_Insert},
        {XKB_KEY_Help, Qt::Key_Help},
        {XKB_KEY_Home, Qt::Key_Home},
        {XKB_KEY_End, Qt::Key_End},
        {XKB_KEY_Prior, Qt::Key_PageUp},
        {XKB_KEY_Next, Qt::Key_PageDown},
        {XKB_KEY_Left, Qt::Key_Left},
        {XKB_KEY_Right, Qt::Key_Right},
        {XKB_KEY_Up, Qt::Key_Up},
        {XKB_KEY_Down, Qt::Key_Down},
        {XKB_KEY_Clear, Qt::Key_Clear},
    }};
    std::optional<int> key;
    for (const auto& [sym, code] : named) {
        if (sym == keysym) key = code;
    }
    if (!key && keysym >= XKB_KEY_F1 && keysym <= XKB_KEY_F35)
        key = Qt::Key_F1 + static_cast<int>(keysym - XKB_KEY_F1);
    if (!key) {
        // A character key: Qt names it by the upper case of what it types, as it does for its own events.
        const char32_t character = xkb_keysym_to_utf32(keysym);
        if (character < 0x20 || character == 0x7f || character > 0xffff) return std::nullopt;
        key = QChar(static_cast<char16_t>(character)).toUpper().unicode();
    }
    int modifiers = 0;
    if (macModifiers & macmods::shift) modifiers |= Qt::SHIFT;
    if (macModifiers & macmods::control) modifiers |= Qt::CTRL;
    if (macModifiers & macmods::option) modifiers |= Qt::ALT;
    if (macModifiers & macmods::command) modifiers |= Qt::META;
    return *key | modifiers;
}

QString desktopCommandLine(const QStringList& arguments) {
    QStringList quoted;
    for (QString argument : arguments) {
        // Inside single quotes the parser takes everything as it stands but a single quote, which
        // closes the quotes, comes escaped and opens them again.
        argument.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
        quoted << QLatin1Char('\'') + argument + QLatin1Char('\'');
    }
    return quoted.join(QLatin1Char(' '));
}

QStringList withPathOnce(const QStringList& paths, const QString& path) {
    QStringList kept;
    bool placed = false;
    for (const QString& p : paths) {
        if (p != path) {
            kept << p;
        } else if (!placed) {
            kept << p;
            placed = true;
        }
    }
    if (!placed) kept << path;
    return kept;
}

QStringList withoutPath(QStringList paths, const QString& path) {
    paths.removeAll(path);
    return paths;
}

QString pullShortcutBusName(const QString& display) {
    // A name's elements take letters, digits and '_' only; every other byte is written as '_' and two
    // hexadecimal digits, so that two displays never share a name.
    QString element = QStringLiteral("display_");
    for (const char byte : display.toUtf8()) {
        const auto c = static_cast<unsigned char>(byte);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
            element += QLatin1Char(static_cast<char>(c));
        else
            element += QStringLiteral("_%1").arg(c, 2, 16, QLatin1Char('0'));
    }
    return QStringLiteral("site.pelm.Pelmlight.") + element;
}

}  // namespace pelm::linux_desktop
