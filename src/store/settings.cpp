/*
 * Reads and writes the stored settings as typed values, and brings the stores of earlier versions
 * up to date. Constructing Settings runs the migration, so the getters can rely on the registered
 * defaults and the current key names. They read the store afresh and, where the setting table
 * gives a fallback, use it for an absent or unreadable value; the number setters here clamp to the
 * table's bounds before storing. Migration and reset both walk the table's rows, so a row's fields
 * decide what happens to its key.
 */
#include "store/settings.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "platform/bookmark.h"
#include "platform/geometry.h"
#include "platform/user_defaults.h"
#include "store/keys.h"
#include "store/setting_table.h"
#include "store/web_addresses.h"

namespace pelm {
namespace {

// Reads a choice stored by its raw name. An absent key or a name that no case has gives the row's
// fallback, and the store is left as it was. The row's fallback must itself name a case, since it
// is looked up without a check.
template <typename E, std::size_t N>
E storedChoice(const UserDefaults& d, const setting::Row& row, const EnumNames<E, N>& names) {
    const E fallback = setting::choice(row.fallback, names);
    auto t = d.textValue(row.key);
    if (!t) return fallback;
    return names.named(*t).value_or(fallback);
}

// The match is exact, and the result points into the constant table, so it stays valid. Null means
// the stored value is not an older one.
const setting::OldValue* oldValue(const setting::Row& row, QStringView stored) {
    for (const auto& old : row.oldValues) {
        if (stored == old.was) return &old;
    }
    return nullptr;
}

}  // namespace

// The scales come from the menuScale row: 0.8 for small, 0.975 for medium, 1.15 for large.
// Changing that row's bounds or reset therefore changes the sizes too.
double menuSizeScale(MenuSize size) {
    const setting::Bounds bounds = *setting::menuScale.bounds;
    switch (size) {
        case MenuSize::small:
            return bounds.low;
        case MenuSize::medium:
            return setting::number(setting::menuScale.reset);
        case MenuSize::large:
            return bounds.high;
    }
    return setting::number(setting::menuScale.reset);
}

const std::array<MenuTab, 5>& menuTabOrder() {
    static const std::array<MenuTab, 5> order = menuTabNames.all();
    return order;
}

// Older names are tried first, so "cordGlow" gives the lookFeel tab and "darkLight" gives
// pullAction; other names are looked up among the current tabs.
std::optional<MenuTab> menuTabNamed(QStringView name) {
    if (const auto* old = oldValue(setting::menuTab, name)) return menuTabNames.named(QString(old->now));
    return menuTabNames.named(name);
}

// The sub-page an older tab name stood for: "cordGlow" gives "cord". "size" is an older name too
// but has no part, so it gives nothing, as a current name does.
std::optional<QString> menuTabPart(QStringView name) {
    const auto* old = oldValue(setting::menuTab, name);
    if (!old || old->part.isEmpty()) return std::nullopt;
    return QString(old->part);
}

const QStringList& Settings::firstInstallDesigns() {
    static const QStringList ids{QStringLiteral("00-edison"), QStringLiteral("02-bauble"),
                                 QStringLiteral("03-oiri")};
    return ids;
}

// Nothing stored means Dark & Light, while an empty set is a real choice (Fidget) and is returned
// unchanged.
Settings::Actions actionsOrDefault(const std::optional<Settings::Actions>& actions) {
    return actions ? *actions : Settings::Actions{Settings::Action::darkLight};
}

Settings::Settings(UserDefaults& defaults) : defaults_(defaults) {
    migrate();
}

// ---- Migration, registration and the first install ----

void Settings::migrate() {
    UserDefaults& d = defaults_;
    // Comes first, so that values copied from the old domain pass through the same steps below as
    // values already here.
    moveFromOldAppID();
    for (QLatin1String key : setting::retiredBeforeRegistration) d.remove(key);
    ValueDict registered;
    for (const setting::Row* row : setting::table) {
        // Rows without a registered value are left out, so reads of their absent keys find nothing
        // and the steps below can tell that they were never stored.
        if (auto value = setting::stored(row->registered)) registered.insert_or_assign(row->key, *value);
    }
    d.registerDefaults(registered);

    // Fairy lights that were switched off under their old key stay off.
    if (!d.value(keys::FairyLights)) {
        for (QLatin1String old : setting::fairyLights.oldNames) {
            // The old key is registered as true, so an absent one reads as true here; only a
            // stored false switches the fairy lights off.
            auto blinking = d.value(old);
            if (blinking && blinking->boolean() == false) {
                d.set(keys::FairyLights, Value(fairyLightsNames.raw(FairyLights::off)));
                break;
            }
        }
    }

    // The bauble's cord length moved to its top cord, on a scale of 40 in place of 120.
    const QString bauble = QStringLiteral("02-bauble");
    if (auto cords = d.value(keys::CordLengths); cords && cords->dict()) {
        ValueDict cordLengths = *cords->dict();
        auto entry = cordLengths.find(bauble);
        if (entry != cordLengths.end() && entry->second.number()) {
            // A stored 60 becomes 60 * 40 / 120 = 20 on the top cord.
            const double x = *entry->second.number();
            auto top = d.value(keys::TopCordLengths);
            ValueDict topLengths = top && top->dict() ? *top->dict() : ValueDict{};
            // A top length already stored wins. The first install's reset writes 50 for the bauble
            // into both dictionaries; the next launch then keeps that top 50 and only drops the
            // cord entry.
            if (!topLengths.contains(bauble)) topLengths.insert_or_assign(bauble, Value(x * 40.0 / 120.0));
            d.set(keys::TopCordLengths, Value(std::move(topLengths)));
            // Erasing the entry keeps a later launch from converting the same length again.
            cordLengths.erase(bauble);
            d.set(keys::CordLengths, Value(std::move(cordLengths)));
        }
    }

    // A size of the older kinds stood for a large light.
    if (!d.value(keys::ArtSize)) {
        // The presence of an older key is enough; its value is not read. Storing ArtSize here also
        // lets the check for an earlier install below recognise a store that held only an older
        // size.
        for (QLatin1String old : setting::artSize.oldNames) {
            if (d.value(old)) {
                d.set(keys::ArtSize, Value(artSizeNames.raw(ArtSize::large)));
                break;
            }
        }
    }

    // Must follow the steps above, which still read the older size and fairy light keys.
    for (QLatin1String retired : setting::retiredAfterMigration) d.remove(retired);

    // Dark/Light and music together were never meant to be; Dark/Light stays.
    if (auto does = d.value(keys::PelmDoes)) {
        // The whole list is replaced, so other actions stored beside these two are dropped as
        // well.
        const QString darkLight = actionNames.raw(Action::darkLight);
        if (auto list = does->strings();
            list && list->contains(darkLight) && list->contains(actionNames.raw(Action::music)))
            d.set(keys::PelmDoes, Value::fromStrings({darkLight}));
    }

    // Runs once for a store: the round is written at the end of the block, whichever branch was
    // taken.
    if (!d.value(keys::DefaultsRound)) {
        // Looks at the stored values alone. A plain read would also be answered by registered
        // defaults, such as RestingOpacity's 0.5, and a new install would pass for an earlier one.
        const ValueDict own = d.persistentDomain();
        const bool existingUser = std::any_of(
            setting::table.begin(), setting::table.end(),
            [&](const setting::Row* row) { return row->marksEarlierInstall && own.contains(row->key); });
        if (existingUser) {
            // The reset gives new installs Reverse on; an earlier install that never stored it
            // gets an explicit false, which is what it read before.
            if (!d.value(keys::Reverse)) d.set(keys::Reverse, Value(false));
        } else {
            resetToDefaults(firstInstallDesigns());
        }
        d.set(keys::DefaultsRound, Value(defaultsRound));
    }

    // Comes after the check for an earlier install, because a stored FlickerSound marks one and
    // this step may remove it. The older value "old" has no successor, so its key goes and
    // flickerSound() reads the fallback "c".
    if (auto flicker = d.textValue(keys::FlickerSound)) {
        if (const auto* old = oldValue(setting::flickerSound, *flicker)) {
            if (old->now.isEmpty())
                d.remove(keys::FlickerSound);
            else
                d.set(keys::FlickerSound, Value(QString(old->now)));
        }
    }
}

void Settings::moveFromOldAppID() {
    UserDefaults& d = defaults_;
    if (d.boolValue(keys::MovedFromOldAppID)) return;
    d.set(keys::MovedFromOldAppID, Value(true));  // tried at most once, ever
    // A store with a defaults round has been through the migration already, so its own settings
    // are not overwritten by the old ones.
    if (d.persistentDomain().contains(keys::DefaultsRound)) return;
    const ValueDict old = d.readDomain(QString::fromLatin1(oldAppID));
    for (const auto& [key, value] : old) {
        // These keys stay behind; the other old values replace those stored here under the same
        // name.
        if (key == keys::MusicPermissionAsked || key.startsWith(QStringLiteral("NS"))) continue;
        d.set(key, value);
    }
}

// Puts each key into the state its row asks for, in the table's order. A reset value can differ
// from the fallback: GlowSize is written as medium but reads as large when absent.
void Settings::resetToDefaults(const QStringList& designIDs) {
    UserDefaults& d = defaults_;
    for (const setting::Row* row : setting::table) {
        switch (row->onReset) {
            case setting::Reset::keeps:
                break;
            case setting::Reset::writes:
                // A row marked writes must give a reset value, because the result is used without
                // a check.
                d.set(row->key, *setting::stored(row->reset));
                break;
            case setting::Reset::removes:
                d.remove(row->key);
                break;
            case setting::Reset::writesPerDesign: {
                // The new dictionary replaces the stored one, so the lengths of designs outside
                // designIDs are lost. The first install stores 50 for each of its three designs.
                ValueDict perDesign;
                for (const auto& id : designIDs) perDesign.insert_or_assign(id, *setting::stored(row->reset));
                d.set(row->key, Value(std::move(perDesign)));
                break;
            }
        }
    }
}

// ---- Typed keys ----

std::optional<Settings::Actions> Settings::actions() const {
    // Nothing means that no readable list is stored, which callers must tell apart from an empty
    // set. Unknown names are skipped, so a list with only Fidget's marker gives the empty set.
    auto v = defaults_.value(keys::PelmDoes);
    if (!v) return std::nullopt;
    auto list = v->strings();
    if (!list) return std::nullopt;
    Actions actions;
    for (const auto& raw : *list) {
        if (auto action = actionNames.named(raw)) actions.insert(*action);
    }
    return actions;
}

void Settings::setActions(const std::optional<Actions>& actions) {
    if (!actions) return defaults_.remove(keys::PelmDoes);
    // The empty set is stored as Fidget's marker, so that it reads back as a choice made and not
    // as an absent one.
    if (actions->empty())
        return defaults_.set(keys::PelmDoes,
                             Value::fromStrings({QString::fromLatin1(fidgetChoice().storedName)}));
    QStringList raw;
    for (auto action : *actions) raw.push_back(actionNames.raw(action));
    // Sorted by stored name, so equal sets are stored as equal lists: coffee comes before
    // darkLight.
    std::sort(raw.begin(), raw.end());
    defaults_.set(keys::PelmDoes, Value::fromStrings(raw));
}

std::optional<QString> Settings::designID() const {
    return defaults_.textValue(keys::Design);
}

void Settings::setDesignID(const std::optional<QString>& id) {
    if (id)
        defaults_.set(keys::Design, Value(*id));
    else
        defaults_.remove(keys::Design);
}

double Settings::sizePercent() const {
    const setting::Bounds bounds = *setting::sizePercent.bounds;
    // A stored percent takes precedence over the art size and is clamped, so 200 reads as 150.
    // Without one, small gives 50, large gives 150 and anything else 100.
    if (auto v = defaults_.value(keys::SizePercent); v && v->number()) return bounds.clamp(*v->number());
    const auto size = defaults_.textValue(keys::ArtSize);
    if (size == artSizeNames.raw(ArtSize::small)) return percentOf(ArtSize::small);
    if (size == artSizeNames.raw(ArtSize::large)) return percentOf(ArtSize::large);
    return setting::number(setting::sizePercent.fallback);
}

// The limits belong to the larger size: 74.9 is small, 75 is medium and 125 is large.
ArtSize Settings::artSizeOf(double percent) {
    if (percent < setting::smallArtBelow) return ArtSize::small;
    if (percent < setting::largeArtFrom) return ArtSize::medium;
    return ArtSize::large;
}

// Not the exact inverse of artSizeOf: 130 percent counts as large, and large reads as 150.
double Settings::percentOf(ArtSize size) {
    const setting::Bounds bounds = *setting::sizePercent.bounds;
    switch (size) {
        case ArtSize::small:
            return bounds.low;
        case ArtSize::medium:
            break;
        case ArtSize::large:
            return bounds.high;
    }
    return setting::number(setting::sizePercent.fallback);
}

void Settings::setSizePercent(double percent) {
    // Clamping first keeps the two keys in agreement: 160 is stored as 150 with large, and a NaN
    // as 50 with small.
    const double clamped = setting::sizePercent.bounds->clamp(percent);
    defaults_.set(keys::SizePercent, Value(clamped));
    defaults_.set(keys::ArtSize, Value(artSizeNames.raw(artSizeOf(clamped))));
}

CordStyle Settings::cordStyle() const {
    return storedChoice(defaults_, setting::cordStyle, cordStyleNames);
}
GlowSize Settings::glowSize() const {
    return storedChoice(defaults_, setting::glowSize, glowSizeNames);
}

// Shared by both kinds of cord length. An absent key, design or number gives nothing, leaving the
// default to the caller. The bounds are the cord lengths' 0 to 100, which the top cords' row
// repeats; if the rows ever differ, this must take the row of its key.
std::optional<double> Settings::dictionaryEntry(QLatin1String key, const QString& designID) const {
    auto v = defaults_.value(key);
    if (!v || !v->dict()) return std::nullopt;
    auto it = v->dict()->find(designID);
    if (it == v->dict()->end() || !it->second.number()) return std::nullopt;
    return setting::cordLengths.bounds->clamp(*it->second.number());
}

void Settings::setDictionaryEntry(QLatin1String key, const QString& designID, double percent) {
    auto v = defaults_.value(key);
    // The whole dictionary is read, changed and written back, so other designs keep their lengths.
    // A stored value that is no dictionary is replaced by a new one.
    ValueDict dict = v && v->dict() ? *v->dict() : ValueDict{};
    dict.insert_or_assign(designID, Value(setting::cordLengths.bounds->clamp(percent)));
    defaults_.set(key, Value(std::move(dict)));
}

std::optional<double> Settings::cordLength(const QString& id) const {
    return dictionaryEntry(keys::CordLengths, id);
}
std::optional<double> Settings::topCordLength(const QString& id) const {
    return dictionaryEntry(keys::TopCordLengths, id);
}
void Settings::setCordLength(const QString& id, double percent) {
    setDictionaryEntry(keys::CordLengths, id, percent);
}
void Settings::setTopCordLength(const QString& id, double percent) {
    setDictionaryEntry(keys::TopCordLengths, id, percent);
}

QStringList Settings::hiddenPullCords() const {
    auto v = defaults_.value(keys::HiddenPullCords);
    if (!v || !v->list()) return {};
    QStringList ids;
    for (const auto& entry : *v->list()) {
        if (entry.text()) ids.push_back(*entry.text());
    }
    return ids;
}

void Settings::setPullCordShown(const QString& id, bool shown) {
    QStringList ids = hiddenPullCords();
    // Removing the id first covers both cases: showing is done with that, and hiding twice still
    // leaves one entry.
    ids.removeAll(id);
    if (!shown) ids.push_back(id);
    ids.removeDuplicates();
    std::sort(ids.begin(), ids.end());
    defaults_.set(keys::HiddenPullCords, Value::fromStrings(ids));
}

bool Settings::pullSideLeft() const {
    // Only the exact text "left" counts; an absent or unknown value means right, as the row's
    // fallback does.
    return defaults_.textValue(keys::PullSide) == QStringLiteral("left");
}
void Settings::setPullSideLeft(bool left) {
    defaults_.set(keys::PullSide, Value(left ? QStringLiteral("left") : QStringLiteral("right")));
}

SlotPlacement Settings::slotPlacement() const {
    return storedChoice(defaults_, setting::slotPlacement, slotPlacementNames);
}
Settings::FairyLights Settings::fairyLights() const {
    return storedChoice(defaults_, setting::fairyLights, fairyLightsNames);
}
SwingPreset Settings::swing() const {
    return storedChoice(defaults_, setting::swing, swingPresetNames);
}
Settings::FlickerSound Settings::flickerSound() const {
    return storedChoice(defaults_, setting::flickerSound, flickerSoundNames);
}
MenuSize Settings::menuSize() const {
    return storedChoice(defaults_, setting::menuSize, menuSizeNames);
}

double Settings::menuScale() const {
    const double stored = defaults_.doubleValue(keys::MenuScale);
    // A scale above 0 is clamped, so 0.3 reads as 0.8. At 0 or below, the stored menu size
    // decides, and small gives 0.8.
    return stored > setting::number(setting::menuScale.fallback) ? setting::menuScale.bounds->clamp(stored)
                                                                 : menuSizeScale(menuSize());
}

void Settings::setMenuScale(double scale) {
    const double clamped = setting::menuScale.bounds->clamp(scale);
    defaults_.set(keys::MenuScale, Value(clamped));
    // The size is stored along with the scale, as the one whose scale is nearest: 0.9 is 0.1 from
    // small and 0.075 from medium, so medium is stored.
    MenuSize nearest = MenuSize::small;
    for (auto size : {MenuSize::medium, MenuSize::large}) {
        if (std::abs(clamped - menuSizeScale(size)) < std::abs(clamped - menuSizeScale(nearest)))
            nearest = size;
    }
    defaults_.set(keys::MenuSize, Value(menuSizeNames.raw(nearest)));
}

void Settings::setMenuTab(MenuTab tab) {
    defaults_.set(keys::MenuTab, Value(menuTabNames.raw(tab)));
}

double Settings::cordOffsetFromRight(double captionContentWidth) const {
    // The stored offset is returned as it is, since its row has no bounds. Without one, a caption
    // width of 45 gives 22.5 + 8 = 30.5, rounded up to 31.
    if (auto v = defaults_.value(keys::CordOffsetFromRight); v && v->number()) return *v->number();
    return std::ceil(captionContentWidth / 2 + 8);
}

double Settings::restingOpacity() const {
    auto v = defaults_.value(keys::RestingOpacity);
    // An absent key is answered by the registered value; the fallback here serves a stored value
    // that is not a number.
    return setting::restingOpacity.bounds->clamp(
        v && v->number() ? *v->number() : setting::number(setting::restingOpacity.fallback));
}

std::optional<int> Settings::coffeeMinutes() const {
    const setting::Bounds bounds = *setting::coffeeMinutes.bounds;
    const std::int64_t minutes = defaults_.integerValue(keys::CoffeeMinutes);
    // Below 1 there is no timer, and Coffee lasts until the next pull. Larger values are clamped
    // before the cast, so a stored 5000000000 becomes INT_MAX and does not overflow the int.
    if (minutes < bounds.low) return std::nullopt;
    return static_cast<int>(bounds.clamp(static_cast<double>(minutes)));
}

std::optional<QString> Settings::wallpaperPath(bool dark) const {
    return defaults_.textValue(dark ? keys::WallpaperDark : keys::WallpaperLight);
}

void Settings::setWallpaperPath(const std::optional<QString>& path, bool dark) {
    const QLatin1String key = dark ? keys::WallpaperDark : keys::WallpaperLight;
    if (path)
        defaults_.set(key, Value(*path));
    else
        defaults_.remove(key);
}

std::optional<std::int64_t> Settings::lastRunBuild() const {
    auto v = defaults_.value(keys::LastRunBuild);
    return v ? v->integer() : std::nullopt;
}

QStringList Settings::whatsNewUnseen() const {
    auto v = defaults_.value(keys::WhatsNewUnseen);
    if (!v || !v->list()) return {};
    QStringList ids;
    for (const auto& entry : *v->list()) {
        if (entry.text()) ids.push_back(*entry.text());
    }
    return ids;
}

void Settings::setWhatsNewUnseen(const QStringList& ids) {
    // An empty list is stored as no key at all, which whatsNewUnseen() reads back as empty.
    if (ids.isEmpty())
        defaults_.remove(keys::WhatsNewUnseen);
    else
        defaults_.set(keys::WhatsNewUnseen, Value::fromStrings(ids));
}

// ---- Addresses ----

namespace {

// The host of an address as its text gives it: after the scheme and any user part, before a port, path,
// query or fragment; lower-cased.
QString typedHost(const QString& address) {
    // The address must contain "://", which websiteURL() ensures before it calls this.
    QStringView rest = QStringView(address).mid(address.indexOf(u"://") + 3);
    // The order of the cuts matters: the path goes first, since it may hold an @ or a colon, and
    // the user part goes before the port, since it may hold a colon too. "Host:80/x" after the
    // scheme gives "host".
    const qsizetype end = rest.indexOf(QRegularExpression(QStringLiteral("[/?#]")));
    if (end >= 0) rest = rest.left(end);
    if (const qsizetype at = rest.lastIndexOf(u'@'); at >= 0) rest = rest.mid(at + 1);
    if (const qsizetype colon = rest.indexOf(u':'); colon >= 0) rest = rest.left(colon);
    return rest.toString().toLower();
}

}  // namespace

// Turns typed text into a web address, or nothing when it is empty, too long, holds a space, has
// another scheme or names no usable host.
std::optional<QUrl> Settings::websiteURL(const QString& typed) {
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > longestWebsiteAddress) return std::nullopt;
    if (std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isSpace(); })) return std::nullopt;

    // Measures the leading run of characters that could form a scheme or a host name; what follows
    // it decides which of the two it is.
    qsizetype run = 0;
    while (run < trimmed.size()) {
        const QChar c = trimmed[run];
        if (!(c.isLetterOrNumber() || c == u'+' || c == u'-' || c == u'.')) break;
        ++run;
    }
    const QStringView leading = QStringView(trimmed).left(run);
    const QStringView remainder = QStringView(trimmed).mid(run);

    // "localhost:3000" has a digit after the colon, so it is a host with a port and gets https.
    // "mailto:someone" has neither a digit there nor a dot before it, so it counts as a scheme and
    // is refused.
    QString address;
    // No scheme: a bare host, a host with a port, or a dotted name before the colon.
    if (!remainder.startsWith(u':') || (remainder.size() > 1 && remainder[1].isNumber()) ||
        leading.contains(u'.')) {
        address = QStringLiteral("https://") + trimmed;
    } else {
        const QString scheme = leading.toString().toLower();
        if ((scheme == u"http" || scheme == u"https") && remainder.startsWith(u"://"))
            address = trimmed;
        else
            return std::nullopt;
    }

    // Strict mode makes malformed text invalid, where the tolerant default would try to repair it.
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https") return std::nullopt;
    const QString host = url.host();
    // A single word such as "coffee" is refused, as it has no dot; localhost is the one exception.
    if (host.isEmpty() || !(host.contains(u'.') || host == u"localhost")) return std::nullopt;
    // The parser reads a lone number such as "999" or "0x7f.1" as an IPv4 address and writes it out
    // dotted ("0.0.3.231"), so the dot it gains must not let a word through: an address typed by number
    // is taken only in its usual dotted form.
    if (QHostAddress(host).protocol() == QAbstractSocket::IPv4Protocol && typedHost(address) != host)
        return std::nullopt;
    return url;
}

// Gives the path only while the bookmark resolves to an item that exists outside the trash. Though
// a getter, it may write to the store.
std::optional<QString> Settings::openItemPath() const {
    auto v = defaults_.value(keys::OpenItemBookmark);
    if (!v || !v->data()) return std::nullopt;
    auto resolved = Bookmark::resolve(v->data()->bytes);
    if (!resolved) return std::nullopt;
    if (!QFileInfo::exists(resolved->path)) return std::nullopt;
    if (Bookmark::isInTrash(resolved->path)) return std::nullopt;
    // A stale bookmark still resolved, so it is made anew from the path found. This comes after
    // the checks, so an item in the trash is not bookmarked again; if making it fails, the old
    // bookmark stays and the path is still returned.
    if (resolved->stale) {
        if (auto renewed = Bookmark::make(resolved->path))
            defaults_.set(keys::OpenItemBookmark, Value(Data{*renewed}));
    }
    return resolved->path;
}

}  // namespace pelm
