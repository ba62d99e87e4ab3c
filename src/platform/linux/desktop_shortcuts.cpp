/*
 * Collects the shortcuts that the desktop's settings already bind, each with a note of where it
 * was found. Three readers cover GSettings, xfconf's XML files and Plasma's kglobalshortcutsrc,
 * and desktopAccelerators() picks among them and joins their lists. The readers only read, and a
 * missing schema or file gives fewer entries, not an error. Plasma's key texts are first rewritten
 * as accelerators, so that callers meet one notation.
 */
#include "platform/linux/desktop_shortcuts.h"

#include <gio/gio.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QXmlStreamReader>
#include <optional>

#include "platform/linux/desktop_session.h"
#include "platform/linux/shortcut_words.h"

namespace pelm::linux_desktop {

std::vector<Accelerator> gnomeAccelerators() {
    std::vector<Accelerator> found;
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source) return found;
    for (const char* id : {"org.gnome.desktop.wm.keybindings", "org.gnome.settings-daemon.plugins.media-keys",
                           "org.gnome.shell.keybindings", "org.gnome.mutter.keybindings",
                           "org.gnome.mutter.wayland.keybindings"}) {
        // Looked up first because GSettings aborts the program when asked for a schema that is not
        // installed. TRUE also searches the parent sources.
        GSettingsSchema* schema = g_settings_schema_source_lookup(source, id, TRUE);
        if (!schema) continue;
        // The null backend and path stand for the default backend and the schema's own fixed path.
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        gchar** keys = g_settings_schema_list_keys(schema);
        for (gchar** key = keys; key && *key; ++key) {
            GVariant* value = g_settings_get_value(settings, *key);
            // The source text is schema and key, such as "org.gnome.shell.keybindings
            // toggle-overview".
            const QString where = QString::fromLatin1(id) + QLatin1Char(' ') + QString::fromUtf8(*key);
            auto add = [&](const char* text) {
                const QString accel = QString::fromUtf8(text).trimmed();
                if (!accel.isEmpty() && accel != QLatin1String("disabled")) found.push_back({accel, where});
            };
            // A binding is a list of accelerators or a single one, depending on the key. Values of
            // other types, such as switches and numbers, are passed over.
            if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING_ARRAY)) {
                gsize count = 0;
                const gchar** items = g_variant_get_strv(value, &count);
                for (gsize i = 0; i < count; ++i) add(items[i]);
                // Only the array is ours; the strings belong to value, so they must be read before
                // it is unreferenced.
                g_free(items);
            } else if (g_variant_is_of_type(value, G_VARIANT_TYPE_STRING)) {
                add(g_variant_get_string(value, nullptr));
            }
            g_variant_unref(value);
        }
        g_strfreev(keys);
        g_object_unref(settings);
        g_settings_schema_unref(schema);
    }
    return found;
}

namespace {

// An unset and an empty XDG_CONFIG_HOME both mean ~/.config.
QString configHome() {
    const QString set = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME"));
    return set.isEmpty() ? QDir::homePath() + QStringLiteral("/.config") : set;
}

// Every property of an xfconf channel file, by its path ("/xfwm4/custom/<Alt>Tab"), with its value.
QMap<QString, QString> channelProperties(const QString& path) {
    QMap<QString, QString> properties;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return properties;
    QXmlStreamReader xml(&file);
    // The names of the property elements now open. Joined with "/", they give the path of the
    // innermost one.
    QStringList stack;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("property")) {
            stack << xml.attributes().value(QLatin1String("name")).toString();
            // A property of type "empty" only shapes the tree; it leaves a value of a weaker file alone.
            if (xml.attributes().value(QLatin1String("type")) != QLatin1String("empty"))
                properties.insert(QLatin1Char('/') + stack.join(QLatin1Char('/')),
                                  xml.attributes().value(QLatin1String("value")).toString());
        } else if (xml.isEndElement() && xml.name() == QLatin1String("property")) {
            // Each end tag takes off the name its start tag added, for "empty" properties too, or
            // the paths after it would be wrong.
            if (!stack.isEmpty()) stack.removeLast();
        }
    }
    return properties;
}

// The files of a channel, weakest first: xfconf reads the system's defaults and lays the user's over them.
QStringList channelFiles(const char* channel) {
    const QString relative = QStringLiteral("/xfce4/xfconf/xfce-perchannel-xml/") +
                             QString::fromLatin1(channel) + QStringLiteral(".xml");
    QStringList files;
    QString dirs = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_DIRS"));
    if (dirs.isEmpty()) dirs = QStringLiteral("/etc/xdg");
    const QStringList systemDirs = dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // XDG_CONFIG_DIRS names the strongest directory first, so it is walked backwards: "/a:/b"
    // gives /b's file, then /a's, and the user's comes last.
    for (auto it = systemDirs.rbegin(); it != systemDirs.rend(); ++it) {
        if (QFile::exists(*it + relative)) files << *it + relative;
    }
    if (QFile::exists(configHome() + relative)) files << configHome() + relative;
    return files;
}

}  // namespace

std::vector<Accelerator> xfconfAccelerators() {
    std::vector<Accelerator> found;
    QMap<QString, QString> properties;
    // The order of the files matters: inserting a map replaces the values of paths already there,
    // so the later, stronger file wins.
    for (const QString& path : channelFiles("xfce4-keyboard-shortcuts"))
        properties.insert(channelProperties(path));
    for (const char* group : {"xfwm4", "commands"}) {
        const QString base = QLatin1Char('/') + QString::fromLatin1(group);
        // The custom set counts once it overrides the default one, as xfwm4 and xfsettingsd read it.
        const bool custom =
            properties.value(base + QStringLiteral("/custom/override")) == QLatin1String("true");
        // One set is read, never both: with the override on, a shortcut found only under /default/
        // is left out.
        const QString prefix = base + (custom ? QStringLiteral("/custom/") : QStringLiteral("/default/"));
        for (auto it = properties.begin(); it != properties.end(); ++it) {
            if (!it.key().startsWith(prefix)) continue;
            // What follows the prefix is the accelerator: "/xfwm4/custom/<Alt>Tab" leaves
            // "<Alt>Tab". A rest with a further "/" is a property below a shortcut, and "override"
            // is the switch itself.
            const QString accel = it.key().mid(prefix.size());
            if (accel.isEmpty() || accel.contains(QLatin1Char('/')) || accel == QLatin1String("override"))
                continue;
            // A shortcut without a value has no action behind it, so its keys are not taken.
            if (it.value().isEmpty()) continue;
            found.push_back({accel, QStringLiteral("xfce4-keyboard-shortcuts ") + it.key()});
        }
    }
    return found;
}

namespace {

// Plasma writes a key sequence in Qt's portable text ("Meta+Shift+Tab"); the same as an accelerator
// ("<Super><Shift>Tab"), with the key named as the keyboard's symbols are.
std::optional<QString> acceleratorOfKeySequence(const QString& sequence) {
    // "Meta+Shift+Tab" becomes three parts; the last is the key, and the others turn into
    // "<Super><Shift>" in the order they stand.
    QStringList parts = sequence.split(QLatin1Char('+'));
    // "Ctrl++" is Control with the plus key.
    if (parts.size() > 2 && parts.last().isEmpty() && parts[parts.size() - 2].isEmpty()) {
        // "Ctrl++" splits into "Ctrl" and two empty parts. One is dropped and the other becomes
        // "plus", giving "<Control>plus".
        parts.removeLast();
        parts.last() = QStringLiteral("plus");
    }
    const QString key = parts.takeLast();
    // An empty text, or one that ends in a single "+", names no key.
    if (key.isEmpty()) return std::nullopt;
    static const QMap<QString, QString> modifiers{{QStringLiteral("ctrl"), QStringLiteral("<Control>")},
                                                  {QStringLiteral("alt"), QStringLiteral("<Alt>")},
                                                  {QStringLiteral("shift"), QStringLiteral("<Shift>")},
                                                  {QStringLiteral("meta"), QStringLiteral("<Super>")}};
    QString accelerator;
    for (const QString& part : parts) {
        const QString modifier = modifiers.value(part.toLower());
        // A part that is not one of the four modifiers rejects the whole sequence; leaving it out
        // would report a different shortcut.
        if (modifier.isEmpty()) return std::nullopt;
        accelerator += modifier;
    }
    static const QMap<QString, QString> keyNames{
        {QStringLiteral("Esc"), QStringLiteral("Escape")},
        {QStringLiteral("Space"), QStringLiteral("space")},
        {QStringLiteral("Backspace"), QStringLiteral("BackSpace")},
        {QStringLiteral("Del"), QStringLiteral("Delete")},
        {QStringLiteral("Ins"), QStringLiteral("Insert")},
        {QStringLiteral("PgUp"), QStringLiteral("Prior")},
        {QStringLiteral("PgDown"), QStringLiteral("Next")},
        {QStringLiteral("Enter"), QStringLiteral("KP_Enter")},
    };
    // A key that is not in the table keeps its name, as with "Tab" or "F5". Unlike the modifiers,
    // key names are matched with their case.
    return accelerator + keyNames.value(key, key);
}

}  // namespace

std::vector<Accelerator> plasmaAccelerators() {
    std::vector<Accelerator> found;
    QFile file(configHome() + QStringLiteral("/kglobalshortcutsrc"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return found;
    // The section being read; the entries below a header belong to it until the next header.
    QString group;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        // Our own pull shortcut, where KGlobalAccel keeps it, is no shortcut of the desktop's.
        if (group == QLatin1String(plasmaComponent)) continue;
        const auto equals = line.indexOf(QLatin1Char('='));
        // Skips lines without "=", lines with nothing before it, and comments.
        if (equals <= 0 || line.startsWith(QLatin1Char('#'))) continue;
        const QString name = line.left(equals);
        // Entries such as "_k_friendly_name" describe the component, not a shortcut.
        if (name.startsWith(QLatin1String("_k_"))) continue;
        // "keys in use,default keys,description": only the keys in use count; "none" is no key, and
        // several keys stand apart by an escaped tab.
        const QString inUse = line.mid(equals + 1).section(QLatin1Char(','), 0, 0);
        // The separator is a backslash and the letter t as they stand in the file, not a tab
        // character. "Meta+Tab\tAlt+Tab,none,Switch" gives two accelerators, "<Super>Tab" and
        // "<Alt>Tab".
        for (const QString& keys : inUse.split(QStringLiteral("\\t"), Qt::SkipEmptyParts)) {
            if (keys == QLatin1String("none")) continue;
            // A sequence that cannot be rewritten is left out by itself; the entry's other keys
            // still count.
            if (const auto accelerator = acceleratorOfKeySequence(keys.trimmed()))
                found.push_back({*accelerator, QStringLiteral("kglobalshortcutsrc [") + group +
                                                   QStringLiteral("] ") + name});
        }
    }
    return found;
}

// The environment or the window manager's name is enough to include a reader, so a session that
// leaves XDG_CURRENT_DESKTOP unset is still recognised by its window manager. The tests are
// independent: "GNOME" in the environment with "KWin" as window manager gives both lists, GNOME's
// first. With no match the list is empty.
std::vector<Accelerator> desktopAccelerators(const QString& windowManagerName) {
    // The reference keeps the returned temporary alive to the end of the function, so the lambda
    // below may use it.
    const DesktopSession& desktop = DesktopSession::current();
    auto on = [&](const char* name) { return desktop.isNamed(name); };
    std::vector<Accelerator> all;
    // Lowered once, because the searches below are for lower-case parts of the name: "GNOME Shell"
    // matches "gnome".
    const QString wm = windowManagerName.toLower();
    if (on("GNOME") || on("Unity") || wm.contains(QLatin1String("gnome")) ||
        wm.contains(QLatin1String("mutter"))) {
        auto gnome = gnomeAccelerators();
        all.insert(all.end(), gnome.begin(), gnome.end());
    }
    if (on("XFCE") || wm.contains(QLatin1String("xfwm"))) {
        auto xfce = xfconfAccelerators();
        all.insert(all.end(), xfce.begin(), xfce.end());
    }
    if (on("KDE") || wm.contains(QLatin1String("kwin"))) {
        auto plasma = plasmaAccelerators();
        all.insert(all.end(), plasma.begin(), plasma.end());
    }
    return all;
}

}  // namespace pelm::linux_desktop
