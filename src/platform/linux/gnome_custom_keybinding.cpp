// GNOME's custom keybinding for the pull shortcut: one entry at a path of our own in the media-keys
// settings, listed once in `custom-keybindings`. GNOME's settings daemon runs its command while any
// window has the keyboard.

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

#include <QCoreApplication>

#include "platform/linux/desktop_global_keys.h"
#include "platform/linux/shortcut_words.h"

namespace pelm::linux_desktop {
namespace {

constexpr const char* kListSchema = "org.gnome.settings-daemon.plugins.media-keys";
constexpr const char* kListKey = "custom-keybindings";
constexpr const char* kEntrySchema = "org.gnome.settings-daemon.plugins.media-keys.custom-keybinding";
constexpr const char* kName = "Pelmlight: pull the light";

// The array and its strings are newly allocated and end with a null; g_strfreev frees them all.
QStringList strings(GSettings* settings, const char* key) {
    QStringList list;
    gchar** values = g_settings_get_strv(settings, key);
    for (gchar** v = values; v && *v; ++v) list << QString::fromUtf8(*v);
    g_strfreev(values);
    return list;
}

// GSettings wants a null-terminated array of pointers. The vector bytes owns the text they point
// into, so it must live until the call returns. An empty list becomes a lone null.
bool setStrings(GSettings* settings, const char* key, const QStringList& list) {
    std::vector<QByteArray> bytes;
    std::vector<const gchar*> values;
    for (const QString& s : list) bytes.push_back(s.toUtf8());
    for (const QByteArray& b : bytes) values.push_back(b.constData());
    values.push_back(nullptr);
    return g_settings_set_strv(settings, key, values.data());
}

QString text(GSettings* settings, const char* key) {
    gchar* value = g_settings_get_string(settings, key);
    QString read = QString::fromUtf8(value);
    g_free(value);
    return read;
}

// Keeps the shortcut in two settings objects: the list of entry paths and our own entry. Both are
// made or neither is, so a test of list_ covers entry_ and entrySchema_ too. names_ is a
// reference, so what it refers to must outlive this object.
class GnomeCustomKeybinding final : public ShortcutStore {
  public:
    GnomeCustomKeybinding(const XGlobalKeys& names, QString display)
        : names_(names), display_(std::move(display)) {
        GSettingsSchemaSource* source = g_settings_schema_source_get_default();
        GSettingsSchema* list = source ? g_settings_schema_source_lookup(source, kListSchema, TRUE) : nullptr;
        entrySchema_ = source ? g_settings_schema_source_lookup(source, kEntrySchema, TRUE) : nullptr;
        // Both schemas must be there before either object is made. The entry schema has no fixed
        // path, so each entry is opened with its own.
        if (list && g_settings_schema_has_key(list, kListKey) && entrySchema_) {
            list_ = g_settings_new_full(list, nullptr, nullptr);
            entry_ = g_settings_new_full(entrySchema_, nullptr, gnomeKeybindingPath);
        }
        // The settings object holds its own reference to the list schema. entrySchema_ is kept,
        // because heldElsewhere opens other entries with it.
        if (list) g_settings_schema_unref(list);
        GSettingsBackend* backend = g_settings_backend_get_default();
        // gio keeps settings in memory, and says nothing, when the desktop's store is missing.
        const QString backendName = QString::fromUtf8(G_OBJECT_TYPE_NAME(backend));
        // False when changes would last only in memory; put then refuses instead of reporting a
        // shortcut that nothing outside would see.
        kept_ = backendName != QLatin1String("GMemorySettingsBackend") &&
                backendName != QLatin1String("GNullSettingsBackend");
        g_object_unref(backend);
    }
    ~GnomeCustomKeybinding() override {
        if (entry_) g_object_unref(entry_);
        if (list_) g_object_unref(list_);
        if (entrySchema_) g_settings_schema_unref(entrySchema_);
    }

    // Turns the binding of each other listed entry into a key code and modifiers and compares
    // those, not the text, as one shortcut can be spelled in several ways. Modifier bits outside
    // fourKeys are masked on both sides, so a difference there does not hide a clash.
    bool heldElsewhere(const ShortcutKeys& keys) override {
        if (!list_) return false;
        const std::uint32_t masked = keys.macModifiers & macmods::fourKeys;
        for (const QString& path : strings(list_, kListKey)) {
            // Our own entry is passed over, or a shortcut already put would count as held by
            // another.
            if (path == QLatin1String(gnomeKeybindingPath)) continue;
            GSettings* other = g_settings_new_full(entrySchema_, nullptr, path.toUtf8().constData());
            const auto bound = names_.shortcutOf(text(other, "binding"));
            g_object_unref(other);
            if (bound && bound->keyCode == keys.macKeyCode &&
                (bound->modifiers & macmods::fourKeys) == masked)
                return true;
        }
        return false;
    }

    // Returns true only when the stored values read back as given. On a first put the entry is
    // filled before its path is listed, so the list does not name an entry that has no command
    // yet.
    bool put(const ShortcutKeys& keys) override {
        if (!list_ || !kept_) return false;
        const QString binding = gnomeAccelerator(keys.keysym, keys.macModifiers);
        if (binding.isEmpty()) return false;
        // The command carries the program's path and the display, so a put after either has
        // changed replaces the stored command.
        const QString command = desktopCommandLine(
            {QCoreApplication::applicationFilePath(), QStringLiteral("--press-pull-shortcut"), display_});
        const QStringList paths = withPathOnce(strings(list_, kListKey), QLatin1String(gnomeKeybindingPath));
        if (!g_settings_set_string(entry_, "name", kName) ||
            !g_settings_set_string(entry_, "command", command.toUtf8().constData()) ||
            !g_settings_set_string(entry_, "binding", binding.toUtf8().constData()))
            return false;
        // The list is written only when it would change. It holds other entries too, so it is
        // extended from what is stored now.
        if (paths != strings(list_, kListKey) && !setStrings(list_, kListKey, paths)) return false;
        // Waits until the store has answered; what it refused is gone again afterwards.
        g_settings_sync();
        // The path must be listed exactly once: a count of 0 or 2 gives false even when the
        // binding and the command match.
        return text(entry_, "binding") == binding && text(entry_, "command") == command &&
               strings(list_, kListKey).count(QLatin1String(gnomeKeybindingPath)) == 1;
    }

    // Takes the path off the list before clearing the entry, so the list does not name an emptied
    // one. Without the schemas there is nothing to remove.
    void remove() override {
        if (!list_) return;
        const QStringList paths = strings(list_, kListKey);
        const bool listed = paths.contains(QLatin1String(gnomeKeybindingPath));
        // An entry that is not listed but still has a binding is cleared as well; only when both
        // are missing is nothing written.
        if (!listed && text(entry_, "binding").isEmpty()) return;
        if (listed) setStrings(list_, kListKey, withoutPath(paths, QLatin1String(gnomeKeybindingPath)));
        // A reset drops the stored value, so the key falls back to the schema's default instead of
        // holding an empty text.
        for (const char* key : {"name", "command", "binding"}) g_settings_reset(entry_, key);
        g_settings_sync();
    }

  private:
    const XGlobalKeys& names_;
    QString display_;
    GSettingsSchema* entrySchema_ = nullptr;
    GSettings* list_ = nullptr;
    GSettings* entry_ = nullptr;
    bool kept_ = false;
};

}  // namespace

// The store keeps a reference to names, which must outlive it, and its own copy of display.
std::unique_ptr<ShortcutStore> gnomeCustomKeybinding(const XGlobalKeys& names, const QString& display) {
    return std::make_unique<GnomeCustomKeybinding>(names, display);
}

}  // namespace pelm::linux_desktop
