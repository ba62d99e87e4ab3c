/*
 * Turns trees of values into JSON text and back, and gives typed reads of single values. The
 * writer recurses through the tree and wraps what JSON has no type for, bytes and dates, in
 * objects of one marked key, which the reader unwraps. The reader is a recursive descent over the
 * bytes with one shared cursor, and each step yields a value, a value left out, or broken text.
 * Broken text ends the parse with a message and a byte offset. A left-out value does the same in
 * the strict mode; in the lenient one the surrounding list or object notes its path and reads on.
 */
#include "platform/value.h"

#include <QStringList>
#include <QTimeZone>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace pelm {

Value Value::fromStrings(const QStringList& strings) {
    ValueList list;
    list.reserve(strings.size());
    for (const auto& s : strings) list.emplace_back(s);
    return Value(std::move(list));
}

std::optional<bool> Value::boolean() const {
    // No other type counts as a truth value: the integer 1 gives nothing.
    if (const auto* b = std::get_if<bool>(&storage_)) return *b;
    return std::nullopt;
}

std::optional<std::int64_t> Value::integer() const {
    if (const auto* i = std::get_if<std::int64_t>(&storage_)) return *i;
    // A double counts when it is whole: 3.0 gives 3 and 3.5 gives nothing. -2^63 itself fits, so
    // the lower bound is inclusive and the upper one is not.
    if (const auto* d = std::get_if<double>(&storage_)) {
        // Range-checked before it becomes an integer: 2^63 itself does not fit.
        if (std::isfinite(*d) && std::trunc(*d) == *d && *d >= -9.2233720368547758e18 &&
            *d < 9.2233720368547758e18)
            return static_cast<std::int64_t>(*d);
    }
    return std::nullopt;
}

std::optional<double> Value::number() const {
    // Beyond 2^53 the result may be rounded, as a double has 53 bits of precision.
    if (const auto* i = std::get_if<std::int64_t>(&storage_)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&storage_)) {
        if (std::isfinite(*d)) return *d;
    }
    return std::nullopt;
}

std::optional<QDateTime> Value::date() const {
    if (const auto* d = std::get_if<Date>(&storage_)) {
        // The bound keeps the milliseconds within 64 bits: 1e13 seconds are 1e16 ms, and the type
        // holds about 9.2e18. Past its range llround has no defined result.
        if (!std::isfinite(d->secondsSince1970) || std::abs(d->secondsSince1970) > 1e13) return std::nullopt;
        return QDateTime::fromMSecsSinceEpoch(std::llround(d->secondsSince1970 * 1000.0), QTimeZone::utc());
    }
    return std::nullopt;
}

std::optional<QStringList> Value::strings() const {
    const auto* l = list();
    if (!l) return std::nullopt;
    QStringList out;
    for (const auto& v : *l) {
        const auto* t = v.text();
        // One entry of another type makes the whole list unusable, where skipping it would shift
        // the others unnoticed. An empty list gives an empty QStringList, not nothing.
        if (!t) return std::nullopt;
        out.push_back(*t);
    }
    return out;
}

// ---- Writing ----

namespace {

void writeString(QByteArray& out, const QString& s) {
    out.push_back('"');
    // Goes by whole code points: the two halves of a surrogate pair, encoded one at a time, would
    // not make valid UTF-8.
    for (const char32_t c : s.toUcs4()) {
        switch (c) {
            case '"':
                out.append("\\\"");
                break;
            case '\\':
                out.append("\\\\");
                break;
            case '\n':
                out.append("\\n");
                break;
            case '\r':
                out.append("\\r");
                break;
            case '\t':
                out.append("\\t");
                break;
            case '\b':
                out.append("\\b");
                break;
            case '\f':
                out.append("\\f");
                break;
            default:
                if (c < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", static_cast<unsigned>(c));
                    out.append(buffer);
                } else {
                    out.append(QString::fromUcs4(&c, 1).toUtf8());
                }
        }
    }
    out.push_back('"');
}

void writeDouble(QByteArray& out, double d) {
    if (!std::isfinite(d)) {
        // Readers treat a number that is not finite as absent. It is written as one too large to hold,
        // which reads back as infinite: JSON has no word for it, and null would leave a file that no
        // longer reads and is set aside with every setting in it.
        out.append(std::signbit(d) ? "-1e999" : "1e999");
        return;
    }
    char buffer[40];
    // Gives the shortest digits that read back as the same double, whatever the locale. It writes
    // no terminator, so the text is built from the end pointer.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d);
    std::string text(buffer, end);
    // Keeps the type across a save: 2.0 comes out as "2", which parseNumber would read as an
    // integer, so it becomes "2.0". A text like 1e+30 already reads as a double.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    out.append(text.c_str());
}

void indent(QByteArray& out, int depth) {
    out.append(QByteArray(qsizetype(depth) * 2, ' '));
}

void writeValue(QByteArray& out, const Value& v, int depth);

// `depth` is that of the object itself. The opening brace follows whatever stands on the line;
// entries go one level deeper and the closing brace returns to `depth`, so at depth 0 entries have
// two spaces and the brace none.
void writeDict(QByteArray& out, const ValueDict& dict, int depth) {
    if (dict.empty()) {
        out.append("{}");
        return;
    }
    out.append("{\n");
    bool first = true;
    for (const auto& [key, value] : dict) {
        // The comma goes in front of every entry but the first, since the parser refuses one after
        // the last.
        if (!first) out.append(",\n");
        first = false;
        indent(out, depth + 1);
        writeString(out, key);
        out.append(": ");
        writeValue(out, value, depth + 1);
    }
    out.push_back('\n');
    indent(out, depth);
    out.push_back('}');
}

void writeValue(QByteArray& out, const Value& v, int depth) {
    // The branch is chosen at compile time by the exact type held, so a bool is not written as an
    // integer.
    std::visit(
        [&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, bool>) {
                out.append(x ? "true" : "false");
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                out.append(QByteArray::number(static_cast<qlonglong>(x)));
            } else if constexpr (std::is_same_v<T, double>) {
                writeDouble(out, x);
            } else if constexpr (std::is_same_v<T, QString>) {
                writeString(out, x);
            } else if constexpr (std::is_same_v<T, ValueList>) {
                out.push_back('[');
                for (std::size_t i = 0; i < x.size(); ++i) {
                    if (i) out.append(", ");
                    // A list stays on one line, but the depth still grows for the sake of objects
                    // inside it, which break their lines.
                    writeValue(out, x[i], depth + 1);
                }
                out.push_back(']');
            } else if constexpr (std::is_same_v<T, ValueDict>) {
                writeDict(out, x, depth);
            } else if constexpr (std::is_same_v<T, Data>) {
                // The bytes 01 02 become {"$data": "AQI="}. Base64 has no character that JSON
                // escapes, so writeString is not needed.
                out.append("{\"$data\": \"");
                out.append(x.bytes.toBase64());
                out.append("\"}");
            } else if constexpr (std::is_same_v<T, Date>) {
                out.append("{\"$date\": ");
                // Through writeDouble, so that a date that is not finite still leaves a file that
                // parses.
                writeDouble(out, x.secondsSince1970);
                out.push_back('}');
            }
        },
        v.storage());
}

// ---- Reading ----

constexpr int kDeepest = 64;

// Well-formed JSON that holds no stored value: a null, a text that is not UTF-8, nesting too deep. One
// reader refuses the whole text for it; the other leaves that value out where it stands and reads on.
enum class Unreadable { refuse, leaveOut };

// What reading one value came to.
enum class Got { value, leftOut, broken };

// Reads one text, once. The methods share the cursor `p_`: each starts where the last one stopped
// and, on success, leaves it just behind what it read. The cursor points into the caller's bytes,
// which must outlive the parser.
class Parser {
  public:
    Parser(const QByteArray& text, Unreadable unreadable)
        : p_(text.constData()), begin_(p_), end_(p_ + text.size()), unreadable_(unreadable) {}

    std::variant<StoredObject, JsonError> parseTop() {
        // Some editors put a byte-order mark in front of UTF-8.
        if (unreadable_ == Unreadable::leaveOut && end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0)
            p_ += 3;
        // `begin_` stays in front of the byte-order mark, so error offsets count its three bytes.
        skipSpace();
        if (p_ == end_ || *p_ != '{') return fail("the file is not a JSON object");
        Value top;
        // parseObject itself gives a value or broken, never a left-out, so `error_` is filled
        // whenever this returns.
        if (parseObject(0, top) != Got::value) return error_;
        skipSpace();
        if (p_ != end_) return fail("text after the end of the object");
        // The object may have turned into a tagged value: a file of just {"$date": 5} becomes a
        // date and is refused here.
        if (!top.dict()) return fail("the file is not a JSON object");
        return StoredObject{*top.dict(), std::move(leftOut_)};
    }

  private:
    // The offset is taken from where `p_` stands now, so this has to be called before the cursor
    // moves on.
    JsonError fail(const char* message) {
        error_ = {QString::fromUtf8(message), p_ - begin_};
        return error_;
    }
    Got broken(const char* message) {
        fail(message);
        return Got::broken;
    }
    bool stop(const char* message) {
        fail(message);
        return false;
    }
    // In the lenient mode `p_` must already be behind the value, because the surrounding list or
    // object reads on from there. The reason waits in `why_` until that caller notes it.
    Got unreadable(const char* why) {
        if (unreadable_ == Unreadable::refuse) return broken(why);
        why_ = why;
        return Got::leftOut;
    }
    // `path_` names just the surrounding containers at this point, and the key is added to it: the
    // null in {"a": [1, null]} is noted as a/1.
    void noteLeftOut(const QString& key, const char* why) {
        leftOut_.push_back({(path_ + QStringList{key}).join(u'/'), QString::fromUtf8(why)});
    }

    void skipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    // The cursor moves on a full match alone. What follows the word is left to the caller: in
    // nullx the x fails there, being neither a comma nor a closer.
    bool literal(const char* word) {
        const auto n = static_cast<qsizetype>(std::strlen(word));
        if (end_ - p_ < n || std::memcmp(p_, word, n) != 0) return false;
        p_ += n;
        return true;
    }

    Got parseValue(int depth, Value& out) {
        // The top object has depth 0 and its values depth 1. The test comes before the value is
        // looked at, so at depth 65 even a number is left out, and in the lenient mode an object
        // at depth 64 is kept but empty. This also bounds the recursion, and so the call stack.
        if (depth > kDeepest) {
            if (unreadable_ == Unreadable::refuse) return broken("nested too deeply");
            // Has to come before the note: it moves `p_` behind the value, and a null inside sets
            // `why_`, which the next line then overwrites with the real reason.
            if (!skipValue()) return Got::broken;
            return unreadable("nested too deeply");
        }
        skipSpace();
        if (p_ == end_) return broken("unexpected end");
        if (*p_ == '{') return parseObject(depth, out);
        if (*p_ == '[') return parseArray(depth, out);
        return parseScalar(out);
    }

    // Needs `p_` short of the end, which both callers check. A text that is left out does not
    // touch `out`.
    Got parseScalar(Value& out) {
        switch (*p_) {
            case '"': {
                QString s;
                const Got got = parseString(s);
                if (got == Got::value) out = Value(std::move(s));
                return got;
            }
            case 't':
                if (!literal("true")) break;
                out = Value(true);
                return Got::value;
            case 'f':
                if (!literal("false")) break;
                out = Value(false);
                return Got::value;
            case 'n':
                if (literal("null")) return unreadable("null is not a stored value");
                break;
            default:
                if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9')) return parseNumber(out);
        }
        return broken("unexpected character");
    }

    // Passes over one well-formed value of any depth without keeping it, with a stack of its own in
    // place of the call stack.
    bool skipValue() {
        std::vector<char> closers;  // of the objects and lists entered, innermost last
        bool valueNext = true;
        Value ignored;
        for (;;) {
            // Tested before looking for more input, so that a value at the very end of the text is
            // not taken for an unexpected end.
            if (!valueNext && closers.empty()) return true;
            skipSpace();
            if (p_ == end_) return stop("unexpected end");
            if (valueNext) {
                if (*p_ != '{' && *p_ != '[') {
                    // A null or a text that is not UTF-8 passes here, as the whole value is
                    // dropped anyway; broken text alone stops the skip.
                    if (parseScalar(ignored) == Got::broken) return false;
                    valueNext = false;
                    continue;
                }
                const char closer = *p_ == '{' ? '}' : ']';
                ++p_;
                skipSpace();
                // An empty object or list ends here, because the code below demands a key or a
                // value after the opening.
                if (p_ != end_ && *p_ == closer) {
                    ++p_;
                    valueNext = false;
                    continue;
                }
                closers.push_back(closer);
                // The key and its colon are consumed here, so the loop next meets a value in
                // objects and lists alike. In [1, {"a": 2}] the stack grows to ] and }, and the
                // two closers at the end empty it again.
                if (closer == '}' && !skipKey()) return false;
                continue;
            }
            if (*p_ == closers.back()) {
                ++p_;
                closers.pop_back();
                continue;
            }
            if (*p_ != ',')
                return stop(closers.back() == '}' ? "expected , or } in an object"
                                                  : "expected , or ] in a list");
            ++p_;
            if (closers.back() == '}' && !skipKey()) return false;
            // After a comma a value is due, so the closer in [1,] reaches parseScalar and fails as
            // an unexpected character.
            valueNext = true;
        }
    }

    bool skipKey() {
        skipSpace();
        if (p_ == end_ || *p_ != '"') return stop("expected a key");
        QString ignored;
        if (parseString(ignored) == Got::broken) return false;
        skipSpace();
        if (p_ == end_ || *p_ != ':') return stop("expected : after a key");
        ++p_;
        return true;
    }

    Got parseNumber(Value& out) {
        const char* start = p_;
        bool fraction = false;
        if (p_ != end_ && *p_ == '-') ++p_;
        if (p_ == end_ || !(*p_ >= '0' && *p_ <= '9')) return broken("a number has no digits");
        // No digit may follow a leading zero: 01 stops after the 0, and the caller then fails on
        // the 1.
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        }
        if (p_ != end_ && *p_ == '.') {
            fraction = true;
            ++p_;
            if (p_ == end_ || !(*p_ >= '0' && *p_ <= '9')) return broken("a fraction has no digits");
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            fraction = true;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (p_ == end_ || !(*p_ >= '0' && *p_ <= '9')) return broken("an exponent has no digits");
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9') ++p_;
        }
        // 5 becomes an integer, while 5.0 and 5e0 become doubles. A whole number too large for 64
        // bits, such as 9223372036854775808, fails this conversion and goes on as a double.
        if (!fraction) {
            std::int64_t i = 0;
            auto [ptr, ec] = std::from_chars(start, p_, i);
            if (ec == std::errc() && ptr == p_) {
                out = Value(i);
                return Got::value;
            }
        }
        double d = 0;
        auto [ptr, ec] = std::from_chars(start, p_, d);
        if (ec == std::errc::result_out_of_range) {
            // Too large or too small to hold: keep the sign and the size, readers refuse what is not finite.
            const bool negative = *start == '-';
            const std::string_view digits(start, static_cast<std::size_t>(p_ - start));
            const auto exponent = digits.find_first_of("eE");
            const bool tiny = exponent != std::string_view::npos && exponent + 1 < digits.size() &&
                              digits[exponent + 1] == '-';
            // The -1e999 that writeDouble writes for negative infinity comes back as negative
            // infinity here.
            d = tiny ? 0.0 : (negative ? -HUGE_VAL : HUGE_VAL);
        } else if (ec != std::errc() || ptr != p_) {
            return broken("a number cannot be read");
        }
        out = Value(d);
        return Got::value;
    }

    static void appendUtf8(std::string& out, char32_t c) {
        const QString s = QString::fromUcs4(&c, 1);
        out += s.toUtf8().toStdString();
    }

    // Gives -1 when fewer than four bytes are left or one is no hex digit. In the second case `p_`
    // has already moved, so a caller that wants to go on must put it back.
    int hex4() {
        if (end_ - p_ < 4) return -1;
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = *p_++;
            v <<= 4;
            if (c >= '0' && c <= '9')
                v |= c - '0';
            else if (c >= 'a' && c <= 'f')
                v |= c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                v |= c - 'A' + 10;
            else
                return -1;
        }
        return v;
    }

    // A text that is not UTF-8 is left out whole, and `out` then holds what could be made of it.
    Got parseString(QString& out) {
        ++p_;  // the opening quote
        std::string bytes;
        for (;;) {
            if (p_ == end_) return broken("a text has no end");
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                break;
            }
            if (c < 0x20) return broken("a control character inside a text");
            if (c != '\\') {
                bytes.push_back(static_cast<char>(c));
                ++p_;
                continue;
            }
            ++p_;
            if (p_ == end_) return broken("a text has no end");
            const char e = *p_++;
            switch (e) {
                case '"':
                    bytes.push_back('"');
                    break;
                case '\\':
                    bytes.push_back('\\');
                    break;
                case '/':
                    bytes.push_back('/');
                    break;
                case 'b':
                    bytes.push_back('\b');
                    break;
                case 'f':
                    bytes.push_back('\f');
                    break;
                case 'n':
                    bytes.push_back('\n');
                    break;
                case 'r':
                    bytes.push_back('\r');
                    break;
                case 't':
                    bytes.push_back('\t');
                    break;
                case 'u': {
                    int unit = hex4();
                    if (unit < 0) return broken("a bad \\u escape");
                    char32_t code = static_cast<char32_t>(unit);
                    if (unit >= 0xD800 && unit <= 0xDBFF && end_ - p_ >= 6 && p_[0] == '\\' && p_[1] == 'u') {
                        const char* back = p_;
                        p_ += 2;
                        const int low = hex4();
                        if (low >= 0xDC00 && low <= 0xDFFF) {
                            code = 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) +
                                   (static_cast<char32_t>(low) - 0xDC00);
                        } else {
                            p_ = back;
                        }
                    }
                    if (code >= 0xD800 && code <= 0xDFFF) code = 0xFFFD;  // a lone surrogate
                    appendUtf8(bytes, code);
                    break;
                }
                default:
                    return broken("a bad escape");
            }
        }
        const QByteArray utf8 = QByteArray::fromStdString(bytes);
        out = QString::fromUtf8(utf8);
        // fromUtf8 puts U+FFFD where it cannot decode, so bad bytes do not survive the way back: a
        // lone FF returns as EF BF BD. Testing after the closing quote leaves `p_` where the
        // lenient mode can read on.
        if (out.toUtf8() != utf8) return unreadable("a text that is not UTF-8");
        return Got::value;
    }

    // An entry that does not read is left out of its list; the entries after it keep their order.
    Got parseArray(int depth, Value& out) {
        ++p_;
        ValueList list;
        skipSpace();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            out = Value(std::move(list));
            return Got::value;
        }
        // `index` counts places in the file, left-out entries among them: [1, null, 3] gives a
        // list of 1 and 3 and a note about entry 1.
        for (int index = 0;; ++index) {
            Value entry;
            path_.push_back(QString::number(index));
            const Got got = parseValue(depth + 1, entry);
            // Popped before the note is made, since noteLeftOut adds the last part of the path
            // itself.
            path_.pop_back();
            if (got == Got::broken) return got;
            if (got == Got::leftOut)
                noteLeftOut(QString::number(index), why_);
            else
                list.push_back(std::move(entry));
            skipSpace();
            if (p_ == end_) return broken("a list has no end");
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ == ']') {
                ++p_;
                out = Value(std::move(list));
                return Got::value;
            }
            return broken("expected , or ] in a list");
        }
    }

    // An entry whose key or value does not read is left out of its object.
    Got parseObject(int depth, Value& out) {
        ++p_;
        ValueDict dict;
        skipSpace();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            out = Value(std::move(dict));
            return Got::value;
        }
        for (;;) {
            skipSpace();
            if (p_ == end_ || *p_ != '"') return broken("expected a key");
            QString key;
            const Got keyGot = parseString(key);
            if (keyGot == Got::broken) return keyGot;
            // parseValue below may set `why_` again, so the key's own reason is saved first.
            const char* keyWhy = why_;
            skipSpace();
            if (p_ == end_ || *p_ != ':') return broken("expected : after a key");
            ++p_;
            Value entry;
            path_.push_back(key);
            // The value of an unreadable key is parsed all the same: the cursor has to pass it,
            // and broken text inside it still ends the parse.
            const Got got = parseValue(depth + 1, entry);
            path_.pop_back();
            if (got == Got::broken) return got;
            // When key and value are both unreadable, the key's reason is noted. Of repeated keys
            // the last readable one wins: {"a": 1, "a": 2} keeps 2, while {"a": 1, "a": null}
            // keeps 1 and notes a.
            if (keyGot == Got::leftOut)
                noteLeftOut(key, keyWhy);
            else if (got == Got::leftOut)
                noteLeftOut(key, why_);
            else
                dict.insert_or_assign(std::move(key), std::move(entry));
            skipSpace();
            if (p_ == end_) return broken("an object has no end");
            if (*p_ == ',') {
                ++p_;
                continue;
            }
            if (*p_ == '}') {
                ++p_;
                out = tagged(std::move(dict));
                return Got::value;
            }
            return broken("expected , or } in an object");
        }
    }

    // An object of the single key "$data" or "$date" is a tagged value.
    static Value tagged(ValueDict dict) {
        // {"$data": "AQI="} gives the bytes 01 02. If the text is not base64, or the date is no
        // finite number, the object stays an ordinary one and the parse does not fail.
        if (dict.size() == 1) {
            const auto& [key, v] = *dict.begin();
            if (key == QLatin1String("$data") && v.text()) {
                auto decoded = QByteArray::fromBase64Encoding(v.text()->toLatin1(),
                                                              QByteArray::AbortOnBase64DecodingErrors);
                if (decoded) return Value(Data{*decoded});
            }
            if (key == QLatin1String("$date") && v.number()) return Value(Date{*v.number()});
        }
        return Value(std::move(dict));
    }

    // Stays between `begin_` and `end_`; it is compared with `end_` before a byte is read, as the
    // end of the text is not marked by a byte value.
    const char* p_;
    const char* begin_;
    const char* end_;
    Unreadable unreadable_;
    JsonError error_;
    // The reason for the latest left-out value, good until the next one is met. It points at
    // string literals, so nothing owns it.
    const char* why_ = "";
    // The keys and list positions that lead to the value being read; each push is undone as soon
    // as that value's parse returns.
    QStringList path_;
    // parseTop moves this into its result.
    std::vector<LeftOut> leftOut_;
};

}  // namespace

QByteArray toJson(const ValueDict& dict) {
    QByteArray out;
    writeDict(out, dict, 0);
    out.push_back('\n');
    return out;
}

// The strict reader: a single null, a text that is not UTF-8, a byte-order mark or too deep
// nesting refuses the whole text, so a result has lost nothing on the way.
std::variant<ValueDict, JsonError> parseJsonObject(const QByteArray& text) {
    if (text.size() > largestJsonText) return JsonError{QStringLiteral("the file is too large"), 0};
    auto parsed = Parser(text, Unreadable::refuse).parseTop();
    if (auto* error = std::get_if<JsonError>(&parsed)) return *error;
    return std::get<StoredObject>(std::move(parsed)).values;
}

// The lenient reader. A caller that writes the values back has to look at `leftOut` first, since
// what is listed there is not among the values and would vanish from the file.
std::variant<StoredObject, JsonError> parseStoredObject(const QByteArray& text) {
    if (text.size() > largestJsonText) return JsonError{QStringLiteral("the file is too large"), 0};
    return Parser(text, Unreadable::leaveOut).parseTop();
}

}  // namespace pelm
