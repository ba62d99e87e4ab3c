#pragma once

// A stored value of the user defaults: Booleans, whole numbers, numbers with a fraction, texts, lists,
// dictionaries, data and dates. Each keeps its type through the file and back.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace pelm {

class Value;
using ValueList = std::vector<Value>;
using ValueDict = std::map<QString, Value>;

struct Data {
    QByteArray bytes;
    friend bool operator==(const Data&, const Data&) = default;
};

struct Date {
    double secondsSince1970 = 0;  // UTC
    friend bool operator==(const Date&, const Date&) = default;
};

class Value {
  public:
    using Storage = std::variant<bool, std::int64_t, double, QString, ValueList, ValueDict, Data, Date>;

    Value() : storage_(false) {}
    Value(bool b) : storage_(b) {}
    Value(int i) : storage_(static_cast<std::int64_t>(i)) {}
    Value(std::int64_t i) : storage_(i) {}
    Value(double d) : storage_(d) {}
    Value(const char* s) : storage_(QString::fromUtf8(s)) {}
    Value(QString s) : storage_(std::move(s)) {}
    Value(ValueList l) : storage_(std::move(l)) {}
    Value(ValueDict d) : storage_(std::move(d)) {}
    Value(Data d) : storage_(std::move(d)) {}
    Value(Date d) : storage_(d) {}

    static Value fromStrings(const QStringList& strings);

    bool isBool() const { return std::holds_alternative<bool>(storage_); }
    bool isInteger() const { return std::holds_alternative<std::int64_t>(storage_); }
    bool isDouble() const { return std::holds_alternative<double>(storage_); }
    bool isNumber() const { return isInteger() || isDouble(); }
    bool isText() const { return std::holds_alternative<QString>(storage_); }
    bool isList() const { return std::holds_alternative<ValueList>(storage_); }
    bool isDict() const { return std::holds_alternative<ValueDict>(storage_); }
    bool isData() const { return std::holds_alternative<Data>(storage_); }
    bool isDate() const { return std::holds_alternative<Date>(storage_); }

    std::optional<bool> boolean() const;
    // A whole number, or a number with a fraction that is whole and fits; nothing otherwise.
    std::optional<std::int64_t> integer() const;
    // Any number that is finite. A stored number that is not finite reads as absent.
    std::optional<double> number() const;
    const QString* text() const { return std::get_if<QString>(&storage_); }
    const ValueList* list() const { return std::get_if<ValueList>(&storage_); }
    const ValueDict* dict() const { return std::get_if<ValueDict>(&storage_); }
    const Data* data() const { return std::get_if<Data>(&storage_); }
    std::optional<QDateTime> date() const;
    // A list whose every entry is a text; nothing otherwise.
    std::optional<QStringList> strings() const;

    const Storage& storage() const { return storage_; }
    friend bool operator==(const Value&, const Value&) = default;

  private:
    Storage storage_;
};

// The file form: plain JSON; data and dates are objects with the single key "$data" (base64) or "$date"
// (seconds since 1970, UTC). Whole numbers are written without a point, other numbers always with one.
QByteArray toJson(const ValueDict& dict);

struct JsonError {
    QString message;
    qsizetype offset = 0;
};
// No text longer than this is parsed.
constexpr qsizetype largestJsonText = qsizetype{16} * 1024 * 1024;
// Parses a JSON text whose top level must be an object. Depth and size are bounded; anything else fails.
std::variant<ValueDict, JsonError> parseJsonObject(const QByteArray& text);

// A value that the text holds but that is no stored value: where it stood, as its keys (and list
// positions) joined by "/", and why it does not read.
struct LeftOut {
    QString where;
    QString why;
};
struct StoredObject {
    ValueDict values;
    std::vector<LeftOut> leftOut;
};
// As parseJsonObject, but a well-formed value that is no stored value (a null, a text that is not UTF-8,
// nesting deeper than the bound) is left out of its object or list, and the rest is kept; a byte-order
// mark in front is passed over. Only a text that is not a JSON object fails.
std::variant<StoredObject, JsonError> parseStoredObject(const QByteArray& text);

}  // namespace pelm
