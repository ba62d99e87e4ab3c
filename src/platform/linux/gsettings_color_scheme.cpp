/*
 * Keeps the desktop's dark or light choice on a dedicated thread with its own GLib loop, which
 * owns the settings object and the bus connection. Opening and closing are queued there and return
 * at once, while write and ask block their caller in runThere up to a limit. Opening is a chain of
 * callbacks, from open through connectionMade and writerAnswered to finishOpening, which answers
 * the callers gathered meanwhile. Atomics carry the known state back, so the getters read it
 * without waiting. Changes of mode are handed to the main thread before onChange runs.
 */
#include "platform/linux/gsettings_color_scheme.h"

#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gio.h>
#include <gio/gsettingsbackend.h>

#include <chrono>
#include <memory>

#include "platform/main_thread.h"

namespace pelm::linux_desktop {
namespace {

// Runs `work` on the store thread's context, without waiting for it.
void runSoon(GMainContext* context, std::function<void()> work) {
    // GLib holds the heap copy from here: the last argument frees it after the run, and also when
    // the context is destroyed before the work had its turn.
    g_main_context_invoke_full(
        context, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(work)),
        [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

constexpr const char* kSchema = "org.gnome.desktop.interface";
constexpr const char* kKey = "color-scheme";
constexpr const char* kDarkValue = "prefer-dark";
constexpr const char* kLightValue = "default";

// dconf's writer: asking it anything starts it when it is not running.
constexpr const char* kWriter = "ca.desrt.dconf";
constexpr const char* kWriterPath = "/ca/desrt/dconf/Writer/user";
constexpr int kOpenLimitMilliseconds = 3000;

// Takes over the error and frees it. A null error gives an empty text, which writerAnswered reads
// as success.
QString describe(GError* error) {
    QString text = error ? QString::fromUtf8(error->message) : QString();
    if (error) g_error_free(error);
    return text;
}

// The answer arrives on the context that is thread-default for the caller, so this has to be
// called on the store thread for `done` to run there.
void pingWriter(GDBusConnection* bus, GCancellable* cancellable, int limitMilliseconds,
                GAsyncReadyCallback done, gpointer data) {
    g_dbus_connection_call(bus, kWriter, kWriterPath, "org.freedesktop.DBus.Peer", "Ping", nullptr, nullptr,
                           G_DBUS_CALL_FLAGS_NONE, limitMilliseconds, cancellable, done, data);
}

// Shared by the waiting caller and the store thread, so that whichever lets go last frees it.
// `lock` guards `finished`; `abandoned` is atomic because it is read without the lock.
struct Task {
    std::function<void()> work;
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    std::atomic<bool> abandoned{false};
};

gboolean runTask(gpointer data) {
    auto task = *static_cast<std::shared_ptr<Task>*>(data);
    if (!task->abandoned) task->work();
    {
        // Set under the lock, so that the caller cannot test `finished`, miss the notification and
        // then sleep through its whole limit.
        const std::lock_guard guard(task->lock);
        task->finished = true;
    }
    task->done.notify_all();
    return G_SOURCE_REMOVE;
}

void dropTask(gpointer data) {
    delete static_cast<std::shared_ptr<Task>*>(data);
}

}  // namespace

GSettingsColorScheme::GSettingsColorScheme()
    // Made here, not on the store thread: every call that sends it work, and the destructor, need them
    // even when the thread was too slow to start within the wait below.
    : context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)) {
    // Started in the body, when all members are initialised: the thread uses fields such as
    // startLock_ that are declared after thread_.
    thread_ = std::thread([this] { runStoreThread(); });
    // Reading the first value asks nothing of another process, so it is quick; the wait has a limit all
    // the same, and a value that comes later arrives as a change.
    std::unique_lock guard(startLock_);
    started_.wait_for(guard, std::chrono::seconds(1), [this] { return ready_; });
}

GSettingsColorScheme::~GSettingsColorScheme() {
    // Quitting is queued as work, so it takes effect inside the running loop. A direct quit before
    // g_main_loop_run had begun would be lost, and the join would wait for ever.
    g_main_context_invoke(
        context_,
        [](gpointer data) -> gboolean {
            g_main_loop_quit(static_cast<GMainLoop*>(data));
            return G_SOURCE_REMOVE;
        },
        loop_);
    // The store thread releases the loop and the context on its way out, so neither may be used
    // after this.
    thread_.join();
}

void GSettingsColorScheme::runStoreThread() {
    // GSettings and GDBus deliver their signals and callbacks to the context that was
    // thread-default when the object was made or the call begun, so this comes before both.
    g_main_context_push_thread_default(context_);

    GSettingsBackend* backend = g_settings_backend_get_default();
    backendName_ = QString::fromUtf8(G_OBJECT_TYPE_NAME(backend));
    // With a backend other than dconf there is no writer to reach: open succeeds without a
    // connection, and ask only reads the value.
    usesBus_ = backendName_ == QStringLiteral("DConfSettingsBackend");
    memoryOnly_ = backendName_ == QStringLiteral("GMemorySettingsBackend") ||
                  backendName_ == QStringLiteral("GNullSettingsBackend");
    g_object_unref(backend);

    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema = source ? g_settings_schema_source_lookup(source, kSchema, TRUE) : nullptr;
    // GSettings ends the program over a missing schema or key, so both are looked up first.
    // Without them settings_ stays null and write reports noSuchSetting.
    if (schema && g_settings_schema_has_key(schema, kKey)) {
        settings_ = g_settings_new_full(schema, nullptr, nullptr);
        // Connected before the first read: GSettings promises change signals for a key only once
        // it has been read with a handler in place.
        g_signal_connect_swapped(settings_, "changed::color-scheme",
                                 G_CALLBACK(+[](GSettingsColorScheme* self) { self->schemeChanged(); }),
                                 this);
        g_signal_connect_swapped(settings_, "writable-changed::color-scheme",
                                 G_CALLBACK(+[](GSettingsColorScheme* self) { self->writableChanged(); }),
                                 this);
        dark_ = readDark() ? 1 : 0;
        writable_ = g_settings_is_writable(settings_, kKey);
        exists_ = true;
    }
    if (schema) g_settings_schema_unref(schema);
    {
        // Reached without the setting too, so a desktop that lacks it does not cost the
        // constructor its full second.
        const std::lock_guard guard(startLock_);
        ready_ = true;
    }
    started_.notify_all();

    g_main_loop_run(loop_);

    if (opening_) g_cancellable_cancel(opening_);
    if (settings_) g_object_unref(settings_);
    if (bus_) g_object_unref(bus_);
    g_main_context_pop_thread_default(context_);
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
}

// Store thread only, with settings_ set. Anything but the dark value counts as light: "default"
// and "prefer-light" both give false.
bool GSettingsColorScheme::readDark() const {
    gchar* value = g_settings_get_string(settings_, kKey);
    const bool isDark = g_strcmp0(value, kDarkValue) == 0;
    g_free(value);
    return isDark;
}

void GSettingsColorScheme::schemeChanged() {
    const int now = readDark() ? 1 : 0;
    // A repeated signal stops here. Going from 0 to 1, the exchange returns 0 and the change is
    // told; a second signal gets 1 back, equal to `now`, and tells nothing.
    if (dark_.exchange(now) == now) return;
    onMainThread(&anchor_, [this, now] {
        if (onChange) onChange(now == 1);
    });
}

void GSettingsColorScheme::writableChanged() {
    writable_ = g_settings_is_writable(settings_, kKey);
}

bool GSettingsColorScheme::runThere(std::function<void()> work, double limitSeconds) {
    auto task = std::make_shared<Task>();
    task->work = std::move(work);
    // GLib gets a shared_ptr of its own, so a caller that gives up does not free the task under
    // the store thread.
    g_main_context_invoke_full(context_, G_PRIORITY_DEFAULT, runTask, new std::shared_ptr<Task>(task),
                               dropTask);
    std::unique_lock guard(task->lock);
    const auto limit = std::chrono::duration<double>(std::max(0.0, limitSeconds));
    if (task->done.wait_for(guard, limit, [&] { return task->finished; })) return true;
    // Only work that has not begun is skipped. Work under way runs to its end, so false does not
    // mean that nothing happened, and the work must own whatever it writes to.
    task->abandoned = true;
    return false;
}

// A desktop without the setting counts as allowed once open; it is write that then answers
// noSuchSetting.
ColorSchemeStore::Access GSettingsColorScheme::access() const {
    if (!open_) return Access::notOpen;
    if (exists_ && !writable_) return Access::notPermitted;
    return Access::allowed;
}

// `opened` is called on the store thread, not the caller's. Calls made during an attempt join it:
// they find opening_ set and wait in openWaiting_.
void GSettingsColorScheme::open(std::function<void(bool opened)> opened) {
    auto wrapped = [this, opened = std::move(opened)]() mutable {
        if (open_) return opened(true);
        openWaiting_.push_back(std::move(opened));
        if (opening_) return;
        if (!usesBus_) return finishOpening(true);
        GError* error = nullptr;
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
        if (!address) {
            openProblem_ = QStringLiteral("The session bus cannot be reached: ") + describe(error);
            return finishOpening(false);
        }
        opening_ = g_cancellable_new();
        // A bus that takes no notice of us must not keep the opening going for ever.
        GSource* limit = g_timeout_source_new(kOpenLimitMilliseconds);
        // The timer is not removed when the opening ends sooner. Its own reference keeps the
        // cancellable alive until then, and a later opening has a new one, which this cannot
        // cancel.
        g_source_set_callback(
            limit,
            [](gpointer data) -> gboolean {
                g_cancellable_cancel(static_cast<GCancellable*>(data));
                return G_SOURCE_REMOVE;
            },
            g_object_ref(opening_), g_object_unref);
        g_source_attach(limit, context_);
        g_source_unref(limit);
        // A private connection rather than the shared one, so that close can end it without
        // cutting off others in the process. The message bus flag sends the bus its required
        // greeting.
        g_dbus_connection_new_for_address(
            address,
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, opening_,
            [](GObject*, GAsyncResult* result, gpointer data) {
                GError* failure = nullptr;
                GDBusConnection* bus = g_dbus_connection_new_for_address_finish(result, &failure);
                static_cast<GSettingsColorScheme*>(data)->connectionMade(bus, describe(failure));
            },
            this);
        g_free(address);
    };
    runSoon(context_, std::move(wrapped));
}

void GSettingsColorScheme::close() {
    auto work = [this] {
        // This does not finish the opening: its pending callback still comes, and finishOpening
        // then answers the waiting callers.
        if (opening_) g_cancellable_cancel(opening_);
        if (bus_) {
            // Closing it ourselves brings no "closed" signal worth waiting for: forget it now.
            GDBusConnection* bus = bus_;
            // connectionClosed drops the reference bus_ holds, so another is needed to close the
            // connection afterwards.
            g_object_ref(bus);
            connectionClosed();
            g_dbus_connection_close(bus, nullptr, nullptr, nullptr);
            g_object_unref(bus);
        }
        // Needed for a backend without a bus, where bus_ is null and connectionClosed was not
        // called.
        open_ = false;
    };
    runSoon(context_, std::move(work));
}

void GSettingsColorScheme::connectionMade(GDBusConnection* bus, const QString& error) {
    if (!bus) {
        openProblem_ = QStringLiteral("The session bus cannot be reached: ") + error;
        return finishOpening(false);
    }
    pingWriter(
        bus, opening_, kOpenLimitMilliseconds,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            GError* failure = nullptr;
            auto* connection = G_DBUS_CONNECTION(source);
            GVariant* reply = g_dbus_connection_call_finish(connection, result, &failure);
            if (reply) g_variant_unref(reply);
            static_cast<GSettingsColorScheme*>(data)->writerAnswered(connection, describe(failure));
        },
        this);
}

// Takes over the reference that came with the new connection: kept in bus_ on success, dropped on
// failure.
void GSettingsColorScheme::writerAnswered(GDBusConnection* bus, const QString& error) {
    if (!error.isEmpty()) {
        openProblem_ = QStringLiteral("The settings store (dconf) did not answer: ") + error;
        g_object_unref(bus);
        return finishOpening(false);
    }
    bus_ = bus;
    g_signal_connect_swapped(bus_, "closed",
                             G_CALLBACK(+[](GSettingsColorScheme* self, gboolean, GError*, GDBusConnection*) {
                                 self->connectionClosed();
                             }),
                             this);
    finishOpening(true);
}

void GSettingsColorScheme::connectionClosed() {
    // Our connection is gone; the next switch opens a new one.
    open_ = false;
    if (bus_) {
        // The handler goes first, because close keeps the connection alive for a moment and its
        // "closed" signal must not come back here.
        g_signal_handlers_disconnect_by_data(bus_, this);
        g_object_unref(bus_);
        bus_ = nullptr;
    }
    openProblem_ = QStringLiteral("The connection to the session bus closed.");
}

void GSettingsColorScheme::finishOpening(bool opened) {
    if (opening_) {
        g_object_unref(opening_);
        opening_ = nullptr;
    }
    if (opened) openProblem_.clear();
    open_ = opened;
    // Moved out before the calls, since a callback may call open again, which runs at once on this
    // thread and could add to the list during the loop.
    auto waiting = std::move(openWaiting_);
    openWaiting_.clear();
    for (auto& done : waiting) done(opened);
}

ColorSchemeStore::Outcome GSettingsColorScheme::write(bool dark, double limitSeconds) {
    // Shared because work that has begun can outlast this call and still store its result. Success
    // assigns nothing and leaves the default Outcome.
    auto outcome = std::make_shared<Outcome>();
    const bool finished = runThere(
        [this, dark, outcome] {
            if (!settings_) {
                *outcome = {Result::noSuchSetting,
                            QStringLiteral("This desktop has no Light and Dark setting (%1 %2).")
                                .arg(QLatin1String(kSchema), QLatin1String(kKey))};
                return;
            }
            // A memory backend would take the value and read it back correctly, so the check after
            // the write could not catch it.
            if (memoryOnly_) {
                *outcome = {Result::notKept,
                            QStringLiteral("Settings are kept only in this program's memory here (%1): the "
                                           "desktop's settings store is missing.")
                                .arg(backendName_)};
                return;
            }
            if (!open_) {
                *outcome = {Result::notOpen, openProblem_.isEmpty()
                                                 ? QStringLiteral("The settings store is not connected.")
                                                 : openProblem_};
                return;
            }
            const char* value = dark ? kDarkValue : kLightValue;
            if (!g_settings_is_writable(settings_, kKey) || !g_settings_set_string(settings_, kKey, value)) {
                *outcome = {Result::notPermitted, QStringLiteral("The Light and Dark setting is locked.")};
                return;
            }
            // Waits until the store has answered; a value it refused is gone again afterwards.
            g_settings_sync();
            if (readDark() != dark) {
                // Our own write showed the new mode for a moment; the mode seen must be the store's
                // again before the failure is told, or the light would show the refused mode.
                schemeChanged();
                *outcome = {Result::connectionLost,
                            QStringLiteral("The settings store did not keep the change.")};
            }
        },
        limitSeconds);
    if (!finished)
        return {Result::connectionLost,
                QStringLiteral("The settings store did not answer within %1 seconds.").arg(limitSeconds)};
    return *outcome;
}

bool GSettingsColorScheme::ask(double limitSeconds) {
    auto answered = std::make_shared<bool>(false);
    // Cut at 0 because GDBus takes -1 as its own default limit. 1.5 seconds become 1500.
    const int milliseconds = static_cast<int>(std::max(0.0, limitSeconds) * 1000);
    // The wait is half a second longer than the ping's limit, so the ping can fail by itself
    // first: for 2 seconds, 2000 ms against 2.5 s.
    const bool finished = runThere(
        [this, answered, milliseconds] {
            if (!open_ || !settings_) return;
            if (!usesBus_) {
                readDark();
                *answered = true;
                return;
            }
            GError* error = nullptr;
            // bus_ is set here: with dconf, open_ becomes true only after writerAnswered has
            // stored it.
            GVariant* reply = g_dbus_connection_call_sync(
                bus_, kWriter, kWriterPath, "org.freedesktop.DBus.Peer", "Ping", nullptr, nullptr,
                G_DBUS_CALL_FLAGS_NONE, milliseconds, nullptr, &error);
            if (reply) g_variant_unref(reply);
            *answered = reply != nullptr;
            describe(error);
        },
        limitSeconds + 0.5);
    // `finished` is tested first, as after a timeout the store thread may still be writing the
    // answer.
    return finished && *answered;
}

}  // namespace pelm::linux_desktop
