/*
 * Reads and sets the wallpaper of each Plasma screen by having the shell run small JavaScript
 * texts. read() and show() build a script and pass it to evaluate(), which sends it over the
 * session bus and hands back what the script printed, or a reason for failure. The reading script
 * prints a JSON list that becomes the places; the writing script prints a single word that says
 * whether the picture took. A place's key is the screen number as text, so a key that read() gave
 * is what show() expects. Results come through callbacks, and the bus connection is the only state
 * kept.
 */
#include "platform/linux/plasma_wallpaper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include "platform/screens.h"

namespace pelm::linux_desktop {
namespace {

constexpr int callMilliseconds = 5000;

// A text as a JavaScript string literal: JSON's quoting is JavaScript's.
QString literal(const QString& text) {
    // A bare string is wrapped in an array to get a whole JSON document, and the brackets are cut
    // off again: a"b becomes ["a\"b"], then "a\"b" with its quotes. Text put into a script without
    // this could end the string early.
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(json.mid(1, json.size() - 2));
}

}  // namespace

PlasmaWallpaper::PlasmaWallpaper(AsyncBus& bus) : bus_(bus) {
    // The connection is begun early because evaluate() does not wait for it: a call made before it
    // stands fails at once.
    bus_.connectInBackground();
}

QString PlasmaWallpaper::readScript() {
    // Desktops with a negative screen number are on no screen and are left out. The config group
    // is chosen before readConfig, which reads from the current group. String() makes each value
    // text, so the C++ side can read them all with toString().
    return QStringLiteral(
        "var out = [];"
        "desktops().forEach(function (d) {"
        "  if (d.screen < 0) return;"
        "  var g = screenGeometry(d.screen);"
        "  d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];"
        "  out.push({screen: d.screen, plugin: d.wallpaperPlugin, image: String(d.readConfig('Image', '')),"
        "            fill: String(d.readConfig('FillMode', '')), color: String(d.readConfig('Color', '')),"
        "            x: g.x, y: g.y, width: g.width, height: g.height});"
        "});"
        "print(JSON.stringify(out));");
}

QString PlasmaWallpaper::showScript(int screen, const DesktopPicture& picture) {
    // Image is written in any case, but fill mode and colour only when the picture carries them;
    // otherwise the desktop keeps the values it has.
    QString writes = QStringLiteral("d.writeConfig('Image', %1);").arg(literal(picture.uri));
    if (picture.scaling)
        writes += QStringLiteral("d.writeConfig('FillMode', %1);").arg(literal(*picture.scaling));
    if (picture.fill) writes += QStringLiteral("d.writeConfig('Color', %1);").arg(literal(*picture.fill));
    // The plugin and the config group are set before the writes, so that these land in the image
    // wallpaper's own settings. The script then reads Image back and compares it, and prints ok
    // only on a match; when no desktop has this screen number, done stays false and it prints "not
    // set". The last two texts go into one arg() call, which fills both in a single pass: with
    // separate calls, a %20 inside the picture's address could be taken for a place marker.
    return QStringLiteral(
               "var done = false;"
               "desktops().forEach(function (d) {"
               "  if (d.screen !== %1) return;"
               "  d.wallpaperPlugin = 'org.kde.image';"
               "  d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];"
               "  %2"
               "  d.reloadConfig();"
               "  done = String(d.readConfig('Image', '')) === %3;"
               "});"
               "print(done ? 'ok' : 'not set');")
        .arg(screen)
        .arg(writes, literal(picture.uri));
}

// Gives done the printed text, or nullopt and a reason. Without a connection done runs before this
// returns, so callers must be ready for an immediate answer.
void PlasmaWallpaper::evaluate(const QString& script,
                               const std::function<void(std::optional<QString>, QString)>& done) {
    if (!bus_.connected()) {
        // This call still fails, but the new attempt gives a later one a chance.
        bus_.connectInBackground();
        done(std::nullopt,
             QStringLiteral("the session bus cannot be reached, so the Plasma shell cannot be asked"));
        return;
    }
    auto m = QDBusMessage::createMethodCall(
        QStringLiteral("org.kde.plasmashell"), QStringLiteral("/PlasmaShell"),
        QStringLiteral("org.kde.PlasmaShell"), QStringLiteral("evaluateScript"));
    m.setArguments({script});
    bus_.call(m, callMilliseconds, this, [done](const QDBusMessage& reply) {
        if (reply.type() != QDBusMessage::ReplyMessage)
            return done(std::nullopt,
                        QStringLiteral("the Plasma shell did not answer (%1)").arg(reply.errorMessage()));
        // A reply without arguments counts as success with empty text; the callers then reject it,
        // as it is neither a JSON array nor "ok".
        done(reply.arguments().isEmpty() ? QString() : reply.arguments().first().toString(), QString());
    });
}

void PlasmaWallpaper::read(std::function<void(std::optional<Places>, QString)> done) {
    evaluate(readScript(), [done](const std::optional<QString>& output, const QString& error) {
        if (!output) return done(std::nullopt, error);
        // The output is trimmed because print may leave a line break around the JSON.
        const auto json = QJsonDocument::fromJson(output->trimmed().toUtf8());
        if (!json.isArray())
            return done(std::nullopt, QStringLiteral("the Plasma shell gave no list of screens"));
        Places places;
        for (const auto& item : json.array()) {
            const QJsonObject o = item.toObject();
            DesktopPlace place;
            // A missing or non-numeric screen gives -1, and the entry is skipped.
            const int screen = o.value(QStringLiteral("screen")).toInt(-1);
            if (screen < 0) continue;
            place.key = QString::number(screen);
            place.screens.push_back(Screens::fromQt(
                QRect(o.value(QStringLiteral("x")).toInt(), o.value(QStringLiteral("y")).toInt(),
                      o.value(QStringLiteral("width")).toInt(), o.value(QStringLiteral("height")).toInt())));
            // Only a picture can be saved and brought back; a slide show or a plain colour shows none.
            if (o.value(QStringLiteral("plugin")).toString() == QLatin1String("org.kde.image")) {
                // The names cross here: the script's fill is Plasma's FillMode and goes to
                // scaling, while its color goes to the picture's fill. Empty text means that the
                // setting was absent, and stays nullopt so that showScript() does not write it
                // back.
                DesktopPicture picture{o.value(QStringLiteral("image")).toString(), std::nullopt,
                                       std::nullopt, std::nullopt};
                const QString fill = o.value(QStringLiteral("fill")).toString();
                const QString color = o.value(QStringLiteral("color")).toString();
                if (!fill.isEmpty()) picture.scaling = fill;
                if (!color.isEmpty()) picture.fill = color;
                place.picture = picture;
            }
            places.push_back(place);
        }
        // Keys are compared as numbers, since as text "10" would come before "2".
        std::stable_sort(places.begin(), places.end(),
                         [](const auto& a, const auto& b) { return a.key.toInt() < b.key.toInt(); });
        done(places, QString());
    });
}

void PlasmaWallpaper::show(const QString& place, const DesktopPicture& picture,
                           std::function<void(std::optional<QString>)> done) {
    bool ok = false;
    // A key that is not a whole number is refused here, before anything is sent to the shell.
    const int screen = place.toInt(&ok);
    if (!ok) return done(QStringLiteral("this desktop has no place \"%1\" for a picture").arg(place));
    evaluate(showScript(screen, picture), [done](std::optional<QString> output, QString error) {
        if (!output) return done(error);
        if (output->trimmed() != QLatin1String("ok"))
            return done(QStringLiteral("the Plasma shell did not take the picture"));
        done(std::nullopt);
    });
}

DesktopPicture PlasmaWallpaper::pictureForFile(const QString& path) const {
    // Fill mode 2 is Qt's PreserveAspectCrop: scaled to fill the screen, cut where needed.
    return DesktopPicture{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded), std::nullopt,
                          QStringLiteral("2"), std::nullopt};
}

}  // namespace pelm::linux_desktop
