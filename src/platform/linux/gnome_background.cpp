/*
 * Reads and changes the desktop picture through GSettings, with the store calls on a serial queue
 * and their results handed to the main thread. Each request that reaches the queue races a timer
 * of confirmSeconds; the first to finish sets a shared flag, and the other then does nothing. A
 * write checks its values before it sets any, applies them together, syncs, and compares what the
 * store holds with what was given.
 */
#include "platform/linux/gnome_background.h"

#include <gio/gio.h>

#include <QUrl>

#include "platform/clock.h"
#include "platform/main_thread.h"
#include "platform/screens.h"

namespace pelm::linux_desktop {
namespace {

// Owns one reference to the schema and one to the settings. When the schema is not found, settings
// stays null and problem says so; when the store keeps nothing, problem is set although settings
// is there.
struct Schema {
    GSettingsSchema* schema = nullptr;
    GSettings* settings = nullptr;
    QString problem;
    ~Schema() {
        if (settings) g_object_unref(settings);
        if (schema) g_settings_schema_unref(schema);
    }
    // GLib aborts the program when a key is read that the schema lacks, so optional keys are asked
    // for here first. The schema must not be null.
    bool has(const char* key) const { return g_settings_schema_has_key(schema, key); }
};

// Opens the schema, or says why the desktop keeps no pictures there.
std::unique_ptr<Schema> open(const QString& id) {
    auto s = std::make_unique<Schema>();
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    const QByteArray name = id.toUtf8();
    // The lookup returns null for a schema that is not installed, where g_settings_new would
    // abort. TRUE also searches the parent sources.
    if (source) s->schema = g_settings_schema_source_lookup(source, name.constData(), TRUE);
    if (!s->schema) {
        s->problem = QStringLiteral(
                         "this desktop keeps no pictures that Pelmlight can change (no %1 settings, "
                         "and no Plasma shell)")
                         .arg(id);
        return s;
    }
    s->settings = g_settings_new_full(s->schema, nullptr, nullptr);
    GSettingsBackend* backend = nullptr;
    // g_object_get hands over a new reference to the backend, released once its type name has been
    // copied.
    g_object_get(s->settings, "backend", &backend, nullptr);
    const QByteArray type = backend ? G_OBJECT_TYPE_NAME(backend) : "";
    if (backend) g_object_unref(backend);
    // Without its store gio keeps changes in memory and says nothing; they would be gone at once.
    if (type.contains("Memory") || type.contains("Null")) {
        s->problem = QStringLiteral(
            "the desktop's settings store (dconf) is not there, so a picture would not "
            "be kept");
    }
    return s;
}

QString stringOf(GSettings* settings, const char* key) {
    gchar* value = g_settings_get_string(settings, key);
    QString text = QString::fromUtf8(value);
    g_free(value);
    return text;
}

// Keys that the schema lacks stay unset in the result, and write leaves unset fields alone, so a
// picture read here can be given back later.
DesktopPicture readPicture(const Schema& s) {
    DesktopPicture p;
    p.uri = stringOf(s.settings, "picture-uri");
    if (s.has("picture-uri-dark")) p.darkUri = stringOf(s.settings, "picture-uri-dark");
    if (s.has("picture-options")) p.scaling = stringOf(s.settings, "picture-options");
    if (s.has("primary-color")) p.fill = stringOf(s.settings, "primary-color");
    return p;
}

// Returns nothing on success, otherwise the reason. It blocks while the store writes, so it
// belongs on the queue.
std::optional<QString> write(const QString& id, const DesktopPicture& picture) {
    auto s = open(id);
    if (!s->problem.isEmpty()) return s->problem;
    std::vector<std::pair<const char*, QString>> changes{{"picture-uri", picture.uri}};
    if (picture.darkUri && s->has("picture-uri-dark"))
        changes.emplace_back("picture-uri-dark", *picture.darkUri);
    if (picture.scaling && s->has("picture-options"))
        changes.emplace_back("picture-options", *picture.scaling);
    if (picture.fill && s->has("primary-color")) changes.emplace_back("primary-color", *picture.fill);

    // Every change is checked before the first one is set, so a locked key or a value out of range
    // leaves the settings as they were.
    for (const auto& [key, value] : changes) {
        if (!g_settings_is_writable(s->settings, key))
            return QStringLiteral("the setting %1 is locked, so Pelmlight is not permitted to change it")
                .arg(QString::fromLatin1(key));
        GSettingsSchemaKey* schemaKey = g_settings_schema_get_key(s->schema, key);
        // The new variant has a floating reference; sinking it makes it ours, to be released after
        // the check.
        GVariant* variant = g_variant_ref_sink(g_variant_new_string(value.toUtf8().constData()));
        const bool fits = g_settings_schema_key_range_check(schemaKey, variant);
        g_variant_unref(variant);
        g_settings_schema_key_unref(schemaKey);
        if (!fits) return QStringLiteral("\"%1\" is no value for %2").arg(value, QString::fromLatin1(key));
    }
    // Holds the changes back until g_settings_apply, which sends them together, so that a new
    // picture does not arrive ahead of its scaling.
    g_settings_delay(s->settings);
    for (const auto& [key, value] : changes)
        g_settings_set_string(s->settings, key, value.toUtf8().constData());
    g_settings_apply(s->settings);
    // Waits for the store to write what was given; a refused write is undone by the time this returns.
    g_settings_sync();

    // Success is judged by reading back: a refused write shows the earlier value here, and the
    // first key that differs is named.
    auto check = open(id);
    for (const auto& [key, value] : changes) {
        if (stringOf(check->settings, key) != value)
            return QStringLiteral("the desktop's settings store did not keep %1")
                .arg(QString::fromLatin1(key));
    }
    return std::nullopt;
}

}  // namespace

GnomeBackground::GnomeBackground(QString schemaId)
    : schemaId_(std::move(schemaId)), queue_(std::make_shared<SerialQueue>("site.pelm.wallpaper")) {}

// The pointer moves into a heap object that is not deleted, so the queue outlives this object and
// a waiting job can still finish.
GnomeBackground::~GnomeBackground() {
    // Nothing waits for a store that hangs: the queue is left to finish by itself.
    new std::shared_ptr<SerialQueue>(std::move(queue_));
}

void GnomeBackground::read(std::function<void(std::optional<Places>, QString)> done) {
    // Shared by the timer and the queue's result. With the limit at 5 seconds, a result that comes
    // after 6 finds the flag set and is dropped, so done runs once.
    auto answered = std::make_shared<bool>(false);
    auto answer = std::make_shared<std::function<void(std::optional<Places>, QString)>>(std::move(done));
    Clock::shared().after(confirmSeconds, nullptr, [answered, answer] {
        if (*answered) return;
        *answered = true;
        (*answer)(std::nullopt, QStringLiteral("the desktop's settings store did not answer"));
    });
    // Copied for the job, which may run after this object is gone and so captures nothing of it.
    const QString id = schemaId_;
    queue_->async([id, answered, answer] {
        auto s = open(id);
        std::optional<DesktopPicture> picture;
        QString problem = s->problem;
        if (problem.isEmpty()) picture = readPicture(*s);
        onMainThread(nullptr, [answered, answer, picture, problem] {
            if (*answered) return;
            *answered = true;
            if (!picture) return (*answer)(std::nullopt, problem);
            // One place stands for all screens, since the desktop keeps a single picture. The
            // frames are gathered here, on the main thread, rather than on the queue.
            DesktopPlace place{QString::fromLatin1(placeKey), {}, picture};
            for (const auto& screen : Screens::all()) place.screens.push_back(screen.frame);
            (*answer)(Places{place}, QString());
        });
    });
}

void GnomeBackground::show(const QString& place, const DesktopPicture& picture,
                           std::function<void(std::optional<QString>)> done) {
    // A wrong place is answered inside this call, so done may run before show returns.
    if (place != QLatin1String(placeKey)) {
        done(QStringLiteral("this desktop has no place \"%1\" for a picture").arg(place));
        return;
    }
    // Answered once: by the store, or by the time limit when the store does not answer.
    auto answered = std::make_shared<bool>(false);
    auto answer = std::make_shared<std::function<void(std::optional<QString>)>>(std::move(done));
    Clock::shared().after(confirmSeconds, nullptr, [answered, answer] {
        if (*answered) return;
        *answered = true;
        (*answer)(QStringLiteral("the desktop's settings store did not answer"));
    });
    const QString id = schemaId_;
    queue_->async([id, picture, answered, answer] {
        // The time limit does not stop a write: one that finishes late still changes the picture,
        // but its result is dropped.
        const auto error = write(id, picture);
        onMainThread(nullptr, [error, answered, answer] {
            if (*answered) return;
            *answered = true;
            (*answer)(error);
        });
    });
}

DesktopPicture GnomeBackground::pictureForFile(const QString& path) const {
    const QString uri = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    // Both keys: GNOME shows the dark one while its own style is dark.
    return DesktopPicture{uri, uri, QStringLiteral("zoom"), std::nullopt};
}

}  // namespace pelm::linux_desktop
