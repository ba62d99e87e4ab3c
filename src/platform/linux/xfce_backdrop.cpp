/*
 * Lists and sets the pictures of Xfce's desktop through its settings store. Both read() and show()
 * put the blocking store calls on the private queue and post the answer to the main thread, so
 * `done` runs there later and not inside the call. read() groups the store's flat property names
 * into monitors and then matches these to screens by name or number. The place strings it hands
 * out are the ones show() takes back.
 */
#include "platform/linux/xfce_backdrop.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QVariantMap>
#include <map>

#include "platform/linux/xfconf.h"
#include "platform/main_thread.h"
#include "platform/screens.h"

namespace pelm::linux_desktop {
namespace {

QString channelName() {
    return QString::fromLatin1(XfceBackdrop::channel);
}

// The names of the screens in the order Screens::all() gives them: the primary first.
QStringList screenNames() {
    QStringList names;
    // Only a QGuiApplication has screens to ask for; under a plain QCoreApplication the list stays
    // empty.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return names;
    if (auto* primary = QGuiApplication::primaryScreen()) names << primary->name();
    for (auto* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen()) names << screen->name();
    }
    return names;
}

}  // namespace

XfceBackdrop::XfceBackdrop() : queue_(std::make_shared<SerialQueue>("site.pelm.wallpaper")) {}

// The queued jobs capture their values and the callback but never `this`, so they can still run
// and answer after the object is gone.
XfceBackdrop::~XfceBackdrop() {
    // Nothing waits for a store that hangs: the queue is left to finish by itself.
    new std::shared_ptr<SerialQueue>(std::move(queue_));
}

std::vector<XfceBackdrop::Monitor> XfceBackdrop::monitorsOf(const QVariantMap& properties) {
    // "/backdrop/screen0/monitorDP-1/workspace2/last-image" gives the place
    // "/backdrop/screen0/monitorDP-1", the name "DP-1" and the workspace 2.
    static const QRegularExpression image(
        QStringLiteral("^(/backdrop/screen\\d+/monitor([^/]+))/workspace(\\d+)/last-image$"));
    std::map<QString, std::map<int, QString>> found;  // place, workspace, picture
    std::map<QString, QString> names;
    std::vector<QString> order;
    for (auto it = properties.begin(); it != properties.end(); ++it) {
        const auto match = image.match(it.key());
        if (!match.hasMatch()) continue;
        const QString place = match.captured(1);
        if (!found.count(place)) order.push_back(place);
        // The workspace is kept as a number so that 10 sorts after 2; as text it would come
        // before.
        found[place][match.captured(3).toInt()] = it.value().toString();
        names[place] = match.captured(2);
    }
    std::vector<Monitor> monitors;
    for (const QString& place : order) {
        Monitor m{place, names[place], {}, {}};
        for (const auto& [workspace, path] : found[place]) m.images.push_back(path);
        // The lowest workspace present, which need not be 0. A place enters `order` only together
        // with a picture, so begin() is valid here.
        const int first = found[place].begin()->first;
        const QString prefix = place + QStringLiteral("/workspace%1/").arg(first);
        m.picture.uri = found[place].begin()->second;
        if (auto style = properties.value(prefix + QStringLiteral("image-style")); style.isValid())
            m.picture.scaling = QString::number(style.toInt());
        monitors.push_back(std::move(m));
    }
    return monitors;
}

void XfceBackdrop::read(std::function<void(std::optional<Places>, QString reason)> done) {
    auto answer = std::make_shared<std::function<void(std::optional<Places>, QString)>>(std::move(done));
    queue_->async([answer] {
        QString error;
        const auto properties = xfconf::all(channelName(), QStringLiteral("/backdrop"), &error);
        std::vector<Monitor> monitors;
        if (properties) monitors = monitorsOf(*properties);
        // A channel or base the store does not know comes back as an empty map, not as a failure,
        // and ends up here too.
        if (properties && monitors.empty())
            error = QStringLiteral("Xfce's desktop has no pictures set yet (is xfdesktop running?)");
        // No owner is given, so the answer arrives even when this object has been destroyed
        // meanwhile. The screens are read in here because they belong to the main thread.
        onMainThread(nullptr, [answer, monitors, error] {
            if (monitors.empty()) return (*answer)(std::nullopt, error);
            const auto screens = Screens::all();
            const QStringList names = screenNames();
            Places places;
            for (std::size_t i = 0; i < monitors.size(); ++i) {
                DesktopPlace place{monitors[i].place, {}, monitors[i].picture};
                // Xfce names a monitor by its output, or by its number when the output has no name.
                qsizetype screen = names.indexOf(monitors[i].name);
                // A lone monitor whose name matches no screen is taken to cover them all.
                if (screen < 0 && monitors.size() == 1) {
                    for (const auto& s : screens) place.screens.push_back(s.frame);
                } else {
                    if (screen < 0) screen = static_cast<qsizetype>(monitors[i].name.toInt());
                    // The index found in `names` is used on `screens`, which holds only while both
                    // lists keep the same order. A monitor named "1" gets the second screen; a
                    // number past the end leaves the place without one.
                    if (screen >= 0 && static_cast<std::size_t>(screen) < screens.size())
                        place.screens.push_back(screens[static_cast<std::size_t>(screen)].frame);
                }
                places.push_back(place);
            }
            (*answer)(places, QString());
        });
    });
}

void XfceBackdrop::show(const QString& place, const DesktopPicture& picture,
                        std::function<void(std::optional<QString> error)> done) {
    auto answer = std::make_shared<std::function<void(std::optional<QString>)>>(std::move(done));
    queue_->async([place, picture, answer] {
        const auto finish = [answer](const std::optional<QString>& error) {
            onMainThread(nullptr, [answer, error] { (*answer)(error); });
        };
        // Checked first because the store would accept and return the picture even with nobody
        // there to draw it.
        if (!xfconf::hasOwner(QStringLiteral("org.xfce.xfdesktop")))
            return finish(
                QStringLiteral("Xfce's desktop (xfdesktop) is not running, so no picture would show"));
        QString error;
        const auto properties = xfconf::all(channelName(), place, &error);
        if (!properties) return finish(error);
        const QString base = place + QStringLiteral("/workspace");
        bool any = false;
        for (auto it = properties->begin(); it != properties->end(); ++it) {
            if (!it.key().startsWith(base) || !it.key().endsWith(QStringLiteral("/last-image"))) continue;
            any = true;
            // Leaves ".../workspace0/", slash included, to which "image-style" is added.
            const QString workspace = it.key().chopped(QStringLiteral("last-image").size());
            if (picture.scaling) {
                bool number = false;
                const int style = picture.scaling->toInt(&number);
                if (number) {
                    if (auto problem =
                            xfconf::set(channelName(), workspace + QStringLiteral("image-style"), style))
                        return finish(problem);
                }
            }
            // The style is written before the picture. The first failure ends the loop, and
            // workspaces already written keep their new values.
            if (auto problem = xfconf::set(channelName(), it.key(), picture.uri)) return finish(problem);
        }
        if (!any) return finish(QStringLiteral("this desktop has no place \"%1\" for a picture").arg(place));
        finish(std::nullopt);
    });
}

// The style travels as the text "5", which show() turns back into a number.
DesktopPicture XfceBackdrop::pictureForFile(const QString& path) const {
    return DesktopPicture{path, std::nullopt, QString::number(zoomed), std::nullopt};
}

}  // namespace pelm::linux_desktop
