/*
 * Switches Xfce between light and dark by changing the theme's name, and keeps GNOME's colour
 * scheme in step through the wrapped store. The mode is never stored as such: it is read off the
 * theme name, whether that comes from the first reading, a change signal or a write. Reading and
 * opening use the private queue, while write() and ask() block their caller. The flags are atomic
 * because the queue, the bus signals and callers share them, and open() must succeed before
 * write() does anything.
 */
#include "platform/linux/xfce_color_scheme.h"

#include <QDBusConnection>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <chrono>
#include <condition_variable>
#include <optional>

#include "platform/linux/async_bus.h"
#include "platform/linux/xfconf.h"
#include "platform/main_thread.h"

namespace pelm::linux_desktop {
namespace {

// GTK 3 carries these itself; no folder names them.
const QStringList kBuiltIn{QStringLiteral("Adwaita"), QStringLiteral("Adwaita-dark"),
                           QStringLiteral("HighContrast"), QStringLiteral("HighContrastInverse")};
// The theme Xfce shows while none is set.
const QString kUnsetTheme = QStringLiteral("Adwaita");

QString channelName() {
    return QString::fromLatin1(XfceColorScheme::channel);
}
QString propertyName() {
    return QString::fromLatin1(XfceColorScheme::property);
}

}  // namespace

XfceColorScheme::XfceColorScheme(std::unique_ptr<ColorSchemeStore> gnome, UserDefaults& memory,
                                 QStringList themeFolders)
    : gnome_(std::move(gnome)),
      choices_(memory, QStringLiteral("XfceThemes")),
      folders_(std::move(themeFolders)) {
    // Other programs' changes of the theme move the light; GNOME's key alone changes nothing Xfce shows.
    gnome_->onChange = nullptr;
    AsyncBus::session().whenConnected(this, [this](QDBusConnection bus) {
        listen(bus, QStringLiteral("org.xfce.Xfconf"), QStringLiteral("/org/xfce/Xfconf"),
               QStringLiteral("org.xfce.Xfconf"), QStringLiteral("PropertyChanged"), this,
               SLOT(propertyChanged(QString, QString, QDBusVariant)));
    });
    // The first reading waits a moment, so that the light starts in the mode shown; one that comes later
    // arrives as a change.
    struct First {
        std::mutex lock;
        std::condition_variable read;
        std::optional<QString> theme;
    };
    // Shared with the job, which may still fill it in after the constructor has stopped waiting
    // and returned.
    auto first = std::make_shared<First>();
    std::weak_ptr<bool> alive = alive_;
    queue_.async([this, alive, first] {
        QString error;
        const QString theme = currentTheme(&error);
        // Nothing is signalled on an error, so the constructor waits out its second and the mode
        // stays light until a change arrives.
        if (!error.isEmpty()) return;
        {
            const std::lock_guard guard(first->lock);
            first->theme = theme;
        }
        first->read.notify_all();
        // If the constructor already took this theme, themeSeen() finds the mode unchanged and
        // stays silent.
        onMainThread(this, [this, alive, theme] {
            if (!alive.expired()) themeSeen(theme);
        });
    });
    // The predicate covers a job that finished before the wait began, whose notification would
    // otherwise be missed.
    std::unique_lock guard(first->lock);
    if (first->read.wait_for(guard, std::chrono::seconds(1), [&] { return first->theme.has_value(); }))
        dark_ = isDarkTheme(*first->theme);
}

XfceColorScheme::~XfceColorScheme() {
    // Expires the weak pointers first, so that callbacks still on their way give up; then waits
    // for the queue, whose jobs use `this` directly.
    alive_.reset();
    queue_.waitUntilIdle();
}

// Matches anywhere in the name and in any case: "Arc-Dark-solid" is dark as well.
bool XfceColorScheme::isDarkTheme(const QString& theme) {
    return theme.contains(QStringLiteral("dark"), Qt::CaseInsensitive);
}

QString XfceColorScheme::variantOf(const QString& theme, bool dark,
                                   const std::function<bool(const QString&)>& installed) {
    if (isDarkTheme(theme) == dark) return theme;
    if (dark) {
        // Both spellings are tried because folder names are case-sensitive: "Arc" gives "Arc-dark"
        // if installed, else "Arc-Dark", else Adwaita's dark variant.
        for (const char* suffix : {"-dark", "-Dark"}) {
            QString variant = theme + QLatin1String(suffix);
            if (installed(variant)) return variant;
        }
        return QStringLiteral("Adwaita-dark");
    }
    // Only a suffix can be taken off: "Arc-Dark" becomes "Arc", but "Arc-Dark-solid" falls through
    // to Adwaita. The check for an empty name covers a theme called just "-dark".
    if (theme.endsWith(QStringLiteral("-dark"), Qt::CaseInsensitive)) {
        QString light = theme.chopped(5);
        if (!light.isEmpty() && installed(light)) return light;
    }
    return QStringLiteral("Adwaita");
}

QStringList XfceColorScheme::standardThemeFolders() {
    QStringList folders{QDir::homePath() + QStringLiteral("/.themes")};
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << data + QStringLiteral("/themes");
    return folders;
}

bool XfceColorScheme::installed(const QString& theme) const {
    if (kBuiltIn.contains(theme)) return true;
    for (const QString& folder : folders_) {
        if (QFileInfo(folder + QLatin1Char('/') + theme).isDir()) return true;
    }
    return false;
}

void XfceColorScheme::propertyChanged(const QString& changedChannel, const QString& changedProperty,
                                      const QDBusVariant& value) {
    // The signal reports changes of other channels and properties too.
    if (changedChannel != channelName() || changedProperty != propertyName()) return;
    themeSeen(value.variant().toString());
}

void XfceColorScheme::themeSeen(const QString& theme) {
    const bool now = isDarkTheme(theme);
    // Swapping and comparing in one step reports a change of mode once. Going from one dark theme
    // to another is no change, nor is the signal of a write() that has already stored its mode.
    if (dark_.exchange(now) == now) return;
    if (onChange) onChange(now);
}

// `error` must not be null. Callers recognise a failure by its text, since an unset theme is a
// valid answer and gives the default name.
QString XfceColorScheme::currentTheme(QString* error) const {
    const xfconf::Read read = xfconf::get(channelName(), propertyName());
    if (read.value) return read.value->toString();
    if (read.missing) return kUnsetTheme;
    *error = read.error;
    return {};
}

ColorSchemeStore::Access XfceColorScheme::access() const {
    if (!open_) return Access::notOpen;
    if (locked_) return Access::notPermitted;
    if (gnome_->exists() && gnome_->access() == Access::notPermitted) return Access::notPermitted;
    return Access::allowed;
}

void XfceColorScheme::open(std::function<void(bool opened)> opened) {
    std::weak_ptr<bool> alive = alive_;
    auto openXfconf = [this, alive, opened = std::move(opened)](bool gnomeOpened) mutable {
        if (alive.expired()) return opened(false);
        queue_.async([this, gnomeOpened, opened = std::move(opened)] {
            const bool answers = xfconf::answers();
            // Asked only if the store answers, which saves a second wait for the time limit, and
            // stored before `open_` so that access() does not briefly allow a locked theme.
            locked_ = answers && xfconf::locked(channelName(), propertyName());
            open_ = answers;
            opened(answers && gnomeOpened);
        });
    };
    // GNOME's store opens first where there is one, and Xfce's follows from its callback. Once the
    // queue is reached, `opened` runs on the queue's thread.
    if (!gnome_->exists()) return openXfconf(true);
    gnome_->open(std::move(openXfconf));
}

void XfceColorScheme::close() {
    gnome_->close();
    open_ = false;
}

ColorSchemeStore::Outcome XfceColorScheme::write(bool dark, double limitSeconds) {
    if (!open_) return {Result::notOpen, QStringLiteral("Xfce's settings store (xfconfd) is not connected.")};
    QString error;
    const QString current = currentTheme(&error);
    if (!error.isEmpty()) return {Result::connectionLost, error + QLatin1Char('.')};
    // Asked again for each write, as the lock may have changed since open().
    locked_ = xfconf::locked(channelName(), propertyName());
    if (locked_) return {Result::notPermitted, QStringLiteral("Xfce's theme is locked.")};
    choices_.remember(isDarkTheme(current), current);
    const QString wanted = choices_.recall(dark).value_or(
        variantOf(current, dark, [this](const QString& theme) { return installed(theme); }));

    // GNOME's key where the desktop keeps it; a desktop without it still has Xfce's theme to switch.
    Outcome gnome = gnome_->write(dark, limitSeconds);
    // These two results mean there is no GNOME key to keep in step. Other failures return here,
    // before Xfce's theme has been touched.
    const bool gnomeMissing = gnome.result == Result::noSuchSetting || gnome.result == Result::notKept;
    if (gnome.result != Result::written && !gnomeMissing) return gnome;
    if (auto problem = xfconf::set(channelName(), propertyName(), wanted)) {
        // Both or neither: GNOME's key goes back to the mode Xfce still shows.
        if (!gnomeMissing) gnome_->write(!dark, limitSeconds);
        return {Result::connectionLost, *problem + QLatin1Char('.')};
    }
    // Taken from the name written, the same way themeSeen() judges it, so the two agree when the
    // signal comes.
    dark_ = isDarkTheme(wanted);
    return {};
}

bool XfceColorScheme::ask(double limitSeconds) {
    if (!xfconf::answers()) return false;
    return !gnome_->exists() || gnome_->ask(limitSeconds);
}

}  // namespace pelm::linux_desktop
