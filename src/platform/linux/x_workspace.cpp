#include "platform/linux/x_workspace.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <QFileInfo>
#include <QMap>
#include <QPointer>

#include "platform/linux/process_info.h"
#include "platform/main_thread.h"

namespace pelm {

namespace {
Workspace* installedWorkspace = nullptr;
}

Workspace& Workspace::shared() {
    if (installedWorkspace) return *installedWorkspace;
    static auto* desktop = new linux_desktop::XWorkspace(linux_desktop::XClient::shared());
    return *desktop;
}

void Workspace::install(Workspace* workspace) {
    installedWorkspace = workspace;
}

namespace linux_desktop {
namespace {

QString text(const char* s) {
    return s ? QString::fromUtf8(s) : QString();
}

AppInfo infoOf(GAppInfo* app) {
    AppInfo info;
    info.id = text(g_app_info_get_id(app));
    info.name = text(g_app_info_get_name(app));
    info.executable = QFileInfo(text(g_app_info_get_executable(app))).fileName();
    if (G_IS_DESKTOP_APP_INFO(app))
        info.startupWMClass = text(g_desktop_app_info_get_startup_wm_class(G_DESKTOP_APP_INFO(app)));
    return info;
}

// Every installed application, for matching windows to their launchers.
struct Launchers {
    QMap<QString, AppInfo> byWMClass, byID, byExecutable;
};

Launchers allLaunchers() {
    Launchers l;
    GList* all = g_app_info_get_all();
    for (GList* it = all; it; it = it->next) {
        const AppInfo info = infoOf(G_APP_INFO(it->data));
        if (info.id.isEmpty()) continue;
        if (!info.startupWMClass.isEmpty()) l.byWMClass.insert(info.startupWMClass.toLower(), info);
        QString base = info.id;
        if (base.endsWith(QLatin1String(".desktop"))) base.chop(8);
        l.byID.insert(base.toLower(), info);
        if (!info.executable.isEmpty() && !l.byExecutable.contains(info.executable.toLower()))
            l.byExecutable.insert(info.executable.toLower(), info);
    }
    g_list_free_full(all, g_object_unref);
    return l;
}

std::optional<AppInfo> match(const Launchers& l, const RunningApp& app) {
    for (const QString& key : {app.wmClass.toLower(), app.wmInstance.toLower()}) {
        if (key.isEmpty()) continue;
        if (auto it = l.byWMClass.find(key); it != l.byWMClass.end()) return *it;
    }
    for (const QString& key : {app.wmClass.toLower(), app.wmInstance.toLower()}) {
        if (key.isEmpty()) continue;
        if (auto it = l.byID.find(key); it != l.byID.end()) return *it;
        // Launcher ids in reverse-domain form end with the class: "org.mozilla.firefox".
        for (auto id = l.byID.begin(); id != l.byID.end(); ++id) {
            if (id.key().endsWith(QLatin1Char('.') + key)) return *id;
        }
    }
    const QString exe = processExecutableName(app.pid).toLower();
    if (!exe.isEmpty()) {
        if (auto it = l.byExecutable.find(exe); it != l.byExecutable.end()) return *it;
    }
    return std::nullopt;
}

std::optional<QString> launch(GAppInfo* app, const QString& argument, bool isUri) {
    GList* items = nullptr;
    GFile* file = nullptr;
    GError* error = nullptr;
    const QByteArray bytes = argument.toUtf8();
    gboolean ok;
    GAppLaunchContext* context = g_app_launch_context_new();
    if (isUri) {
        items = g_list_append(items, const_cast<char*>(bytes.constData()));
        ok = g_app_info_launch_uris(app, items, context, &error);
    } else {
        file = g_file_new_for_path(bytes.constData());
        items = g_list_append(items, file);
        ok = g_app_info_launch(app, items, context, &error);
    }
    g_list_free(items);
    if (file) g_object_unref(file);
    g_object_unref(context);
    if (ok) return std::nullopt;
    const QString message =
        error ? QString::fromUtf8(error->message) : QStringLiteral("it could not be started");
    if (error) g_error_free(error);
    return message;
}

// Runs on the open queue: the default handler of an address, or of a file, folder or launcher.
std::optional<QString> openDefaultNow(const QString& target) {
    const QByteArray bytes = target.toUtf8();
    if (target.startsWith(QLatin1Char('/'))) {
        if (!QFileInfo::exists(target)) return QStringLiteral("there is no such file");
        if (target.endsWith(QLatin1String(".desktop"))) {
            GDesktopAppInfo* app = g_desktop_app_info_new_from_filename(bytes.constData());
            if (!app) return QStringLiteral("the launcher cannot be read");
            auto error = launch(G_APP_INFO(app), QString(), true);
            g_object_unref(app);
            return error;
        }
        GFile* file = g_file_new_for_path(bytes.constData());
        GError* error = nullptr;
        GAppInfo* app = g_file_query_default_handler(file, nullptr, &error);
        g_object_unref(file);
        if (!app) {
            const QString message =
                error ? QString::fromUtf8(error->message) : QStringLiteral("nothing opens it");
            if (error) g_error_free(error);
            return message;
        }
        auto failure = launch(app, target, false);
        g_object_unref(app);
        return failure;
    }
    const QString scheme = target.section(QLatin1Char(':'), 0, 0);
    GAppInfo* app = g_app_info_get_default_for_uri_scheme(scheme.toUtf8().constData());
    if (!app) return QStringLiteral("no application opens %1 addresses").arg(scheme);
    auto failure = launch(app, target, true);
    g_object_unref(app);
    return failure;
}

}  // namespace

XWorkspace::XWorkspace(XClient* client)
    : client_(client), queue_(std::make_shared<SerialQueue>("site.pelm.open")) {
    if (!client_) return;
    client_->listenToRoot(XCB_EVENT_MASK_PROPERTY_CHANGE);
    handler_ = client_->addHandler([this](const xcb_generic_event_t& e) { handle(e); });
    if (auto active = activeWindow()) lastActive_ = *active;
}

XWorkspace::~XWorkspace() {
    if (client_) client_->removeHandler(handler_);
    // A launch that hangs holds only its queue; nothing waits for it.
    new std::shared_ptr<SerialQueue>(std::move(queue_));
}

std::vector<AppInfo> XWorkspace::handlersForScheme(const QString& scheme) const {
    std::vector<AppInfo> handlers;
    const QByteArray type = QByteArrayLiteral("x-scheme-handler/") + scheme.toUtf8();
    GList* all = g_app_info_get_all_for_type(type.constData());
    for (GList* it = all; it; it = it->next) handlers.push_back(infoOf(G_APP_INFO(it->data)));
    g_list_free_full(all, g_object_unref);
    return handlers;
}

RunningApp XWorkspace::describe(xcb_window_t window) const {
    RunningApp app;
    app.window = window;
    const auto pid = client_->cardinals(window, "_NET_WM_PID", XCB_ATOM_CARDINAL);
    if (!pid.empty()) app.pid = pid.front();
    const QByteArray wmClass = client_->bytes(window, "WM_CLASS", XCB_ATOM_STRING);
    const QList<QByteArray> parts = wmClass.split('\0');
    if (!parts.isEmpty()) app.wmInstance = QString::fromLocal8Bit(parts.value(0));
    if (parts.size() > 1) app.wmClass = QString::fromLocal8Bit(parts.value(1));
    app.launched = processStartTime(app.pid);
    const auto types = client_->cardinals(window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM);
    const xcb_atom_t normal = client_->atom("_NET_WM_WINDOW_TYPE_NORMAL");
    const xcb_atom_t dialog = client_->atom("_NET_WM_WINDOW_TYPE_DIALOG");
    if (!types.empty() && types.front() != normal && types.front() != dialog) app.regular = false;
    const auto states = client_->cardinals(window, "_NET_WM_STATE", XCB_ATOM_ATOM);
    const xcb_atom_t skip = client_->atom("_NET_WM_STATE_SKIP_TASKBAR");
    if (std::find(states.begin(), states.end(), skip) != states.end()) app.regular = false;
    app.name = app.wmClass;
    return app;
}

std::vector<RunningApp> XWorkspace::runningApplications() const {
    std::vector<RunningApp> apps;
    if (!client_) return apps;
    const Launchers launchers = allLaunchers();
    for (std::uint32_t window : client_->cardinals(client_->root(), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
        RunningApp app = describe(window);
        if (auto info = match(launchers, app)) {
            app.appId = info->id;
            app.name = info->name;
        }
        apps.push_back(app);
    }
    return apps;
}

std::optional<xcb_window_t> XWorkspace::activeWindow() const {
    if (!client_) return std::nullopt;
    const auto active = client_->cardinals(client_->root(), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    if (active.empty() || active.front() == 0) return std::nullopt;
    return active.front();
}

std::optional<RunningApp> XWorkspace::frontmost() const {
    const auto window = activeWindow();
    if (!window) return std::nullopt;
    RunningApp app = describe(*window);
    if (auto info = match(allLaunchers(), app)) {
        app.appId = info->id;
        app.name = info->name;
    }
    return app;
}

void XWorkspace::handle(const xcb_generic_event_t& event) {
    if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return;
    const auto& notify = reinterpret_cast<const xcb_property_notify_event_t&>(event);
    if (notify.window != client_->root() || notify.atom != client_->atom("_NET_ACTIVE_WINDOW")) return;
    const auto window = activeWindow();
    if (!window || *window == lastActive_) return;
    lastActive_ = *window;
    if (auto app = frontmost(); app && onActivated) onActivated(*app);
}

void XWorkspace::activate(const QString& appId) {
    if (!client_) return;
    for (const auto& app : runningApplications()) {
        if (app.appId != appId || !app.regular) continue;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = app.window;
        message.type = client_->atom("_NET_ACTIVE_WINDOW");
        message.data.data32[0] = 2;  // from a pager: asked for by the user
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(client_->connection(), 0, client_->root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(client_->connection());
        return;
    }
}

void XWorkspace::openWith(const QString& appId, const QString& address, bool activate, Done done) {
    QPointer<XWorkspace> self(this);
    queue_->async([self, appId, address, activate, done] {
        std::optional<QString> error;
        GDesktopAppInfo* app = g_desktop_app_info_new(appId.toUtf8().constData());
        if (!app) {
            error = QStringLiteral("there is no application %1").arg(appId);
        } else {
            error = launch(G_APP_INFO(app), address, true);
            g_object_unref(app);
        }
        onMainThread(nullptr, [self, appId, activate, error, done] {
            if (self && activate && !error) self->activate(appId);
            if (done) done(error);
        });
    });
}

void XWorkspace::openDefault(const QString& addressOrPath, Done done) {
    queue_->async([addressOrPath, done] {
        const auto error = openDefaultNow(addressOrPath);
        onMainThread(nullptr, [error, done] {
            if (done) done(error);
        });
    });
}

}  // namespace linux_desktop
}  // namespace pelm
