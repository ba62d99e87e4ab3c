/*
 * Turns the bytes of a design.json into either a File record or the first FileFailure met.
 * readFileAt fetches the bytes and hands them to readFile, which drops a byte-order mark, runs
 * looseToken over the text, lets Qt parse it and passes the top-level object to a Reader. The read
 * overloads of Reader call one another down through nested records and share one key path and one
 * failure; a false result travels up through the && chains and ends the reading. looseToken has to
 * run before its text reaches Qt, whose parser would let such tokens through. A Reader serves a
 * single document, since nothing resets its path or failure.
 */
#include "designs/design_file.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "platform/regular_file.h"

namespace pelm::designfile {
namespace {

using Kind = FileFailure::Kind;

// No design.json comes near this; a larger file is not read into memory at all.
constexpr qint64 largestFile = qint64{16} * 1024 * 1024;

// Each name carries its article so that it fits after "but found" in wrongType's message.
QString typeName(const QJsonValue& value) {
    switch (value.type()) {
        case QJsonValue::Null:
            return QStringLiteral("null");
        case QJsonValue::Bool:
            return QStringLiteral("a Boolean");
        case QJsonValue::Double:
            return QStringLiteral("a number");
        case QJsonValue::String:
            return QStringLiteral("a string");
        case QJsonValue::Array:
            return QStringLiteral("an array");
        case QJsonValue::Object:
            return QStringLiteral("an object");
        // Undefined has no JSON spelling, so it leaves the switch and shares the last return with
        // any value outside the enumeration.
        case QJsonValue::Undefined:
            break;
    }
    return QStringLiteral("nothing");
}

// Whether a number token is written as JSON writes numbers: an optional minus, a whole part without
// leading zeros, an optional fraction with at least one digit, an optional exponent with at least one.
bool isJsonNumber(QByteArrayView token) {
    // The bounds test comes first, so digit may be asked at or past the end and answers false
    // there; the loops below rely on that to stop.
    const auto digit = [&](qsizetype i) { return i < token.size() && token[i] >= '0' && token[i] <= '9'; };
    qsizetype i = 0;
    if (i < token.size() && token[i] == '-') ++i;
    if (!digit(i)) return false;
    // A leading zero stands alone as the whole part: for "012" i stops at 1, and the final
    // comparison with the size 3 fails.
    if (token[i] == '0') {
        ++i;
    } else {
        while (digit(i)) ++i;
    }
    if (i < token.size() && token[i] == '.') {
        // ++i steps over the point before the test, so "1." looks for a digit at 2, the end of the
        // token, and is refused.
        if (!digit(++i)) return false;
        while (digit(i)) ++i;
    }
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        // The sign is optional but the digit after it is not: "1e" and "1e+" both fail at the next
        // test.
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
        if (!digit(i)) return false;
        while (digit(i)) ++i;
    }
    // Anything left over spoils the token: "1-2" stops at 1 of 3 characters.
    return i == token.size();
}

// What looseToken found, as a phrase that readFile puts into its message. The offset counts from
// the first byte after a byte-order mark, because the mark is removed before the scan.
struct LooseToken {
    QString what;
    qsizetype offset = 0;
};

// Qt's reader also takes text that is not JSON: numbers such as ".5" or "1.", control characters inside
// strings and escapes such as "\x41". The first such token, with the byte where it starts.
std::optional<LooseToken> looseToken(QByteArrayView text) {
    // This set is looser than the grammar of a number, so that a run such as "1.2.3" is taken
    // whole and judged as one token by isJsonNumber.
    static constexpr QByteArrayView numberCharacters("+-.0123456789eE");
    static constexpr QByteArrayView simpleEscapes("\"\\/bfnrt");
    const auto hex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    };
    qsizetype i = 0;
    while (i < text.size()) {
        // The scan only needs to know whether it is inside a string. Brackets, words, blanks and a
        // leading plus sign are stepped over here and left to Qt's parser.
        const char c = text[i];
        if (c == '"') {
            // The loop starts behind the opening quote and stops on the closing one or at the end
            // of the text. A string that is never closed yields no loose token; Qt reports it.
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                // Where char is signed, the bytes of UTF-8 from 0x80 up are negative; without the
                // cast they would pass for control characters.
                if (static_cast<unsigned char>(text[i]) < 0x20) {
                    return LooseToken{QStringLiteral("a control character inside a string"), i};
                }
                // ++i moves onto the character after the backslash, so an escaped quote is not
                // mistaken for the end of the string. A backslash as the last byte just ends the
                // loop.
                if (text[i] != '\\' || ++i >= text.size()) continue;
                if (text[i] == 'u') {
                    for (int k = 1; k <= 4; ++k) {
                        if (i + k >= text.size() || !hex(text[i + k])) {
                            // i stands on the character after the backslash, so i - 1 is where the
                            // escape starts.
                            return LooseToken{QStringLiteral("an escape that is not JSON"), i - 1};
                        }
                    }
                    // Leaves i on the last hex digit, and the loop's own ++i goes past it: with
                    // the u at 5 the digits are 6 to 9, i becomes 9 and the scan resumes at 10.
                    i += 4;
                } else if (!simpleEscapes.contains(text[i])) {
                    return LooseToken{QStringLiteral("an escape that is not JSON"), i - 1};
                }
            }
            // Steps over the closing quote, which would otherwise be taken for the opening of
            // another string.
            ++i;
        } else if (c == '-' || c == '.' || (c >= '0' && c <= '9')) {
            const qsizetype start = i;
            while (i < text.size() && numberCharacters.contains(text[i])) ++i;
            if (!isJsonNumber(text.sliced(start, i - start))) {
                return LooseToken{QStringLiteral("a number that is not written as JSON"), start};
            }
        } else {
            ++i;
        }
    }
    return std::nullopt;
}

// Reads values in the order the format lists their keys; the first value that breaks a rule is kept as
// the failure, together with the path of keys down to it, and ends the reading.
class Reader {
  public:
    // Set by fail alone. Each false result in this class starts there, so a caller that gets false
    // may dereference it.
    std::optional<FileFailure> failure;

    // Returns false so that a reader can return the call itself. The path is copied at this
    // moment, and a later call cannot replace the first failure.
    bool fail(Kind kind, const QString& description) {
        if (!failure) failure = FileFailure{kind, description, path_};
        return false;
    }

    // An absent key and a null are the same failure. It is raised before the key joins path_, so
    // the path names the enclosing object: a missing "inner" is reported as no value for the key
    // "inner" in ["glow"].
    template <typename T>
    bool required(const QJsonObject& object, const char* key, T& out) {
        const auto found = object.constFind(QLatin1String(key));
        if (found == object.constEnd() || found->isNull()) {
            return fail(Kind::missingOrNotReadable,
                        QStringLiteral("no value for the key \"%1\" in %2")
                            .arg(QLatin1String(key),
                                 path_.isEmpty() ? QStringLiteral("the top level") : bracketedPath(path_)));
        }
        path_.push_back(QLatin1String(key));
        // A failure returns with the key still on path_. By then fail has copied the path, and the
        // false result ends the reading, so only success has to take the key off.
        if (!read(*found, out)) return false;
        path_.pop_back();
        return true;
    }

    // An absent key and a null both succeed and leave out as it was, which for a fresh record
    // means empty. A value that is present but wrong still fails the whole file; it is not treated
    // as absent.
    template <typename T>
    bool optional(const QJsonObject& object, const char* key, std::optional<T>& out) {
        const auto found = object.constFind(QLatin1String(key));
        if (found == object.constEnd() || found->isNull()) return true;
        path_.push_back(QLatin1String(key));
        // Read into a local first, so that out never holds a half-read value.
        T value{};
        if (!read(*found, value)) return false;
        path_.pop_back();
        out = std::move(value);
        return true;
    }

    bool readFile(const QJsonObject& o, File& f) {
        // && stops at the first false, so the order of these calls decides which of several faults
        // is reported: a missing "name" is told before a wrong "glow". Keys that are not asked for
        // are passed over without a failure.
        return required(o, "name", f.name) && optional(o, "festival", f.festival) &&
               optional(o, "status", f.status) && optional(o, "stringColor", f.stringColor) &&
               optional(o, "pullType", f.pullType) && optional(o, "cordAnchor", f.cordAnchor) &&
               optional(o, "handleAnchor", f.handleAnchor) && optional(o, "handleTop", f.handleTop) &&
               optional(o, "order", f.order) && optional(o, "stringLength", f.stringLength) &&
               optional(o, "wireColor", f.wireColor) && optional(o, "wireWidth", f.wireWidth) &&
               optional(o, "stringWidth", f.stringWidth) && optional(o, "reviewed", f.reviewed) &&
               optional(o, "handleSpring", f.handleSpring) && optional(o, "handleDamping", f.handleDamping) &&
               optional(o, "pullSide", f.pullSide) && optional(o, "pullInFront", f.pullInFront) &&
               optional(o, "warmUp", f.warmUp) && optional(o, "glow", f.glow) &&
               optional(o, "glowLight", f.glowLight) && optional(o, "coffeeLook", f.coffeeLook) &&
               optional(o, "lights", f.lights) && optional(o, "glowCentre", f.glowCentre) &&
               optional(o, "glowRadii", f.glowRadii) && optional(o, "glowGlass", f.glowGlass) &&
               optional(o, "glowTop", f.glowTop) && optional(o, "glowBottom", f.glowBottom) &&
               optional(o, "glowFade", f.glowFade) && optional(o, "topCordMaxExtraPx", f.topCordMaxExtraPx) &&
               optional(o, "socketRegion", f.socketRegion) && optional(o, "cordMaxPx", f.cordMaxPx) &&
               optional(o, "pullSideChoice", f.pullSideChoice) && optional(o, "idleFlicker", f.idleFlicker) &&
               optional(o, "layers", f.layers) && optional(o, "sizeLimitScale", f.sizeLimitScale) &&
               optional(o, "swing", f.swing) && optional(o, "cordFollowsSize", f.cordFollowsSize) &&
               optional(o, "swingNatural", f.swingNatural) && optional(o, "pullNatural", f.pullNatural) &&
               optional(o, "knot", f.knot) && optional(o, "largeScale", f.largeScale) &&
               optional(o, "cordTop", f.cordTop) && optional(o, "chain", f.chain) &&
               optional(o, "slot", f.slot) && optional(o, "pull", f.pull);
    }

  private:
    // Here the key or index of the value is already on path_, so the message points at the value
    // itself and not at the object around it.
    bool wrongType(const QJsonValue& value, const char* expected) {
        return fail(Kind::missingOrNotReadable,
                    QStringLiteral("expected %1 but found %2 at %3")
                        .arg(QLatin1String(expected), typeName(value), bracketedPath(path_)));
    }

    // Has to succeed before any key is looked up. QJsonValue::toObject gives an empty object for
    // any other type, so a record whose keys are all optional would accept a string or a number.
    bool object(const QJsonValue& value, QJsonObject& out) {
        if (!value.isObject()) return wrongType(value, "an object");
        out = value.toObject();
        return true;
    }

    bool read(const QJsonValue& value, double& out) {
        if (!value.isDouble()) return wrongType(value, "a number");
        // Too large a number is pulled to the limit and not refused: 250000 becomes 100000 and
        // -1e308 becomes -100000.
        out = std::clamp(value.toDouble(), -largestNumber, largestNumber);
        return true;
    }

    bool read(const QJsonValue& value, std::int64_t& out) {
        if (!value.isDouble()) return wrongType(value, "a number");
        // Two different fallbacks tell a whole number that fits from any other number.
        const qint64 first = value.toInteger(0), second = value.toInteger(1);
        // toInteger returns its fallback for a number it cannot give exactly: 2.5 yields 0 and
        // then 1, which differ, while 7 yields 7 twice and 0 yields 0 twice. The limit
        // largestNumber is not applied to integers.
        if (first != second) {
            // Seventeen significant digits tell a double from its neighbours, so a number just
            // beside a whole one is not printed as that whole number.
            return fail(Kind::notValid,
                        QStringLiteral("the number %1 is not a whole number that fits a 64-bit integer")
                            .arg(value.toDouble(), 0, 'g', 17));
        }
        out = first;
        return true;
    }

    bool read(const QJsonValue& value, QString& out) {
        if (!value.isString()) return wrongType(value, "a string");
        out = value.toString();
        return true;
    }

    bool read(const QJsonValue& value, bool& out) {
        if (!value.isBool()) return wrongType(value, "a Boolean");
        out = value.toBool();
        return true;
    }

    // The two ways to fail have different kinds: "pullType": 3 is no string and counts as
    // missingOrNotReadable, while "pullType": "rope" is a string outside the table and counts as
    // notValid.
    template <typename E, std::size_t N>
    bool readChoice(const QJsonValue& value, E& out, const EnumNames<E, N>& names) {
        QString text;
        if (!read(value, text)) return false;
        const auto named = names.named(text);
        if (!named) {
            QStringList choices;
            for (const auto& [choice, raw] : names.cases) choices << QStringLiteral("\"%1\"").arg(raw);
            // Both texts go in through one call of arg, which substitutes in a single pass, so a
            // "%2" inside the file's own string is not taken for a placeholder.
            return fail(Kind::notValid,
                        QStringLiteral("\"%1\" is none of %2").arg(text, choices.join(QStringLiteral(", "))));
        }
        out = *named;
        return true;
    }
    // These two let required and optional find the right table from the type of the field alone.
    bool read(const QJsonValue& value, Status& out) { return readChoice(value, out, statusNames); }
    bool read(const QJsonValue& value, PullType& out) { return readChoice(value, out, pullTypeNames); }

    // Calls read for the element type, which may be a vector again, as with the rows of "balls".
    // Items are appended, so out has to be empty on entry. The index joins the path like a key: a
    // bad file name in the third layer fails at ["layers", "Index 2", "file"].
    template <typename T>
    bool read(const QJsonValue& value, std::vector<T>& out) {
        if (!value.isArray()) return wrongType(value, "an array");
        const QJsonArray array = value.toArray();
        out.reserve(static_cast<std::size_t>(array.size()));
        for (qsizetype i = 0; i < array.size(); ++i) {
            path_.push_back(QStringLiteral("Index %1").arg(i));
            T item{};
            // A null entry reaches read and fails as a wrong type; unlike an optional key, an
            // entry cannot be left out that way.
            if (!read(array.at(i), item)) return false;
            path_.pop_back();
            out.push_back(std::move(item));
        }
        return true;
    }

    // QStringList is no std::vector, so the template above does not match it. Going through a
    // vector gives the strings the same index paths.
    bool read(const QJsonValue& value, QStringList& out) {
        std::vector<QString> items;
        if (!read(value, items)) return false;
        out = QStringList(items.begin(), items.end());
        return true;
    }

    // Both coordinates are needed once the point is there: {"x": 3} fails for "y" even where the
    // point itself is an optional key.
    bool read(const QJsonValue& value, PixelPoint& out) {
        QJsonObject o;
        return object(value, o) && required(o, "x", out.x) && required(o, "y", out.y);
    }
    bool read(const QJsonValue& value, PixelRect& out) {
        QJsonObject o;
        return object(value, o) && required(o, "x", out.x) && required(o, "y", out.y) &&
               required(o, "width", out.width) && required(o, "height", out.height);
    }
    bool read(const QJsonValue& value, Radii& out) {
        QJsonObject o;
        return object(value, o) && required(o, "rx", out.rx) && required(o, "ry", out.ry);
    }
    // The colours are kept as the strings they are; whether they spell a colour is not tested
    // here. artColour is a number.
    bool read(const QJsonValue& value, GlowColours& out) {
        QJsonObject o;
        return object(value, o) && required(o, "inner", out.inner) && required(o, "outer", out.outer) &&
               optional(o, "artColour", out.artColour);
    }
    bool read(const QJsonValue& value, CoffeeLook& out) {
        QJsonObject o;
        return object(value, o) && required(o, "filament", out.filament) &&
               required(o, "glowInner", out.glowInner) && required(o, "glowOuter", out.glowOuter);
    }
    bool read(const QJsonValue& value, LightSpot& out) {
        QJsonObject o;
        return object(value, o) && required(o, "on", out.on) && required(o, "off", out.off) &&
               required(o, "color", out.color);
    }
    // maxDegrees may have any number of entries, none included; LayerMotion::limits copes with
    // that. Any string passes as the type.
    bool read(const QJsonValue& value, LayerMotion& out) {
        QJsonObject o;
        return object(value, o) && required(o, "type", out.type) &&
               required(o, "maxDegrees", out.maxDegrees) && optional(o, "speed", out.speed) &&
               optional(o, "strength", out.strength) && optional(o, "delay", out.delay) &&
               optional(o, "bounce", out.bounce);
    }
    bool read(const QJsonValue& value, Layer& out) {
        QJsonObject o;
        return object(value, o) && required(o, "file", out.file) && optional(o, "frame", out.frame) &&
               optional(o, "center", out.center) && optional(o, "rotation", out.rotation) &&
               optional(o, "flipX", out.flipX) && optional(o, "flipY", out.flipY) &&
               optional(o, "scale", out.scale) && optional(o, "anchor", out.anchor) &&
               optional(o, "motion", out.motion) && optional(o, "part", out.part);
    }
    // No key is required, so {} succeeds and gives a record without factors, which differs from an
    // absent record.
    bool read(const QJsonValue& value, SwingScale& out) {
        QJsonObject o;
        return object(value, o) && optional(o, "leanSpeed", out.leanSpeed) &&
               optional(o, "leanDamping", out.leanDamping) && optional(o, "dipSpring", out.dipSpring) &&
               optional(o, "dipDamping", out.dipDamping) && optional(o, "riseShare", out.riseShare) &&
               optional(o, "leanShare", out.leanShare) && optional(o, "maxLean", out.maxLean) &&
               optional(o, "lag", out.lag) && optional(o, "maxLeanDegrees", out.maxLeanDegrees);
    }
    // Serves both "pull" and "pullNatural". Either may be absent, but one that is present needs
    // its dipPx.
    bool read(const QJsonValue& value, PullFeel& out) {
        QJsonObject o;
        return object(value, o) && required(o, "dipPx", out.dipPx) &&
               optional(o, "dockDipPx", out.dockDipPx) && optional(o, "tiltDegrees", out.tiltDegrees);
    }
    bool read(const QJsonValue& value, Chain& out) {
        QJsonObject o;
        return object(value, o) && required(o, "chillies", out.chillies) && required(o, "lemon", out.lemon);
    }
    // Every key is required, so one missing entry fails the whole file and not just the slot. Only
    // types are judged: lists of any length pass, empty ones too.
    bool read(const QJsonValue& value, SlotMachine::Layout& out) {
        QJsonObject o;
        return object(value, o) && required(o, "casingOff", out.casingOff) &&
               required(o, "casingOn", out.casingOn) && required(o, "dockTopOff", out.dockTopOff) &&
               required(o, "dockTopOn", out.dockTopOn) && required(o, "dockTop", out.dockTop) &&
               required(o, "reelStrip", out.reelStrip) && required(o, "reels", out.reels) &&
               required(o, "symbolPitch", out.symbolPitch) && required(o, "loopDistance", out.loopDistance) &&
               required(o, "firstSymbolCentreY", out.firstSymbolCentreY) &&
               required(o, "symbols", out.symbols) && required(o, "leverFrames", out.leverFrames) &&
               required(o, "leverTopLeft", out.leverTopLeft) && required(o, "leverPivot", out.leverPivot) &&
               required(o, "balls", out.balls) && required(o, "chainTile", out.chainTile) &&
               required(o, "chainEnd", out.chainEnd) && required(o, "ringHole", out.ringHole) &&
               required(o, "chainEndBelowHole", out.chainEndBelowHole) &&
               required(o, "shortestChain", out.shortestChain);
    }

    // Keys and indexes from the top down to the value being read. An entry is pushed before its
    // value is read and popped after success, so at a failure it leads to the faulty value.
    QStringList path_;
};

}  // namespace

// Entries after the third are ignored: {180, 90} gives about {3.1416, 1.5708, 0}.
std::array<double, 3> LayerMotion::limits() const {
    std::array<double, 3> radians{0, 0, 0};
    for (std::size_t i = 0; i < radians.size() && i < maxDegrees.size(); ++i) {
        radians[i] = maxDegrees[i] * (std::numbers::pi / 180);
    }
    return radians;
}

// Keys go between the quotes unescaped. The paths Reader builds hold only key names written in
// this code and "Index N", so they contain no quotes.
QString bracketedPath(const QStringList& path) {
    QStringList quoted;
    for (const QString& key : path) quoted << QLatin1Char('"') + key + QLatin1Char('"');
    return QLatin1Char('[') + quoted.join(QStringLiteral(", ")) + QLatin1Char(']');
}

// Example: {"name": "A", "order": 2.5} passes looseToken and Qt's parser, then fails in Reader as
// notValid at ["order"].
FileResult readFile(const QByteArray& text) {
    QByteArray body = text;
    if (body.startsWith("\xEF\xBB\xBF")) body.remove(0, 3);  // a byte-order mark is no part of the JSON
    if (const auto loose = looseToken(body)) {
        return FileFailure{
            Kind::notValid,
            QStringLiteral("the text is not JSON (%1 at byte %2)").arg(loose->what).arg(loose->offset),
            {}};
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        // Qt reads only an object or an array at the top; a lone number, string, Boolean or null is JSON all
        // the same, and a top level that is no object is a fault of the other kind.
        QJsonParseError wrappedError{};
        // The brackets make a lone value parseable, and the size rules out other texts: 5 becomes
        // [5] with one entry, "1, 2" becomes two entries and an empty text none, so the last two
        // remain notValid. The message below uses the first error, whose offset does not count the
        // added bracket.
        const QJsonDocument wrapped = QJsonDocument::fromJson('[' + body + ']', &wrappedError);
        if (wrappedError.error == QJsonParseError::NoError && wrapped.array().size() == 1) {
            return FileFailure{
                Kind::missingOrNotReadable, QStringLiteral("the top level is not an object"), {}};
        }
        return FileFailure{
            Kind::notValid,
            QStringLiteral("the text is not JSON (%1 at byte %2)").arg(error.errorString()).arg(error.offset),
            {}};
    }
    // An array at the top parses without an error and is caught here, with the same result as a
    // lone value.
    if (!document.isObject()) {
        return FileFailure{Kind::missingOrNotReadable, QStringLiteral("the top level is not an object"), {}};
    }
    Reader reader;
    File file;
    // On failure the partly filled File is dropped, so a caller never sees an incomplete record.
    if (!reader.readFile(document.object(), file)) return *reader.failure;
    return file;
}

FileResult readFileAt(const QString& path) {
    // A directory, a pipe or a device of that name is never opened, so that nothing can block the reading.
    auto read = readRegularFile(path, largestFile);
    if (auto* failure = std::get_if<FileReadFailure>(&read)) {
        using Problem = FileReadFailure::Kind;
        // The lambda lets why be const although each case words it differently. Only two of the
        // problems add the reason given by the file reader.
        const QString why = [&] {
            switch (failure->kind) {
                case Problem::absent:
                    return QStringLiteral("there is no design.json");
                case Problem::notRegular:
                    return QStringLiteral("design.json is not a plain file");
                case Problem::cannotOpen:
                    return QStringLiteral("design.json cannot be opened: %1").arg(failure->reason);
                case Problem::tooLarge:
                    return QStringLiteral("design.json is larger than %1 bytes").arg(largestFile);
                case Problem::cannotRead:
                    break;
            }
            return QStringLiteral("design.json cannot be read: %1").arg(failure->reason);
        }();
        // Whatever kept the bytes from being read, the kind is the same and the path is empty;
        // notValid can only come from the content.
        return FileFailure{Kind::missingOrNotReadable, why, {}};
    }
    // A failure has already returned above; std::get throws if the variant holds another
    // alternative than the one asked for.
    const QByteArray text = std::get<QByteArray>(std::move(read));
    return readFile(text);
}

}  // namespace pelm::designfile
