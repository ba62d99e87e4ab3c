/*
 * Keeps the process's argument list and turns argument text into values. Lookups scan from the
 * front and compare whole arguments, while the parsers of a single number accept a text only when
 * all of it was read. parseKeyCode() narrows what parseCount() gives, and parseNumberList() runs
 * parseNumber() on each piece.
 */
#include "platform/arguments.h"

#include <locale.h>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace pelm {
namespace {

QStringList& processList() {
    static QStringList list;
    return list;
}

}  // namespace

const QStringList& Arguments::process() {
    return processList();
}
void Arguments::setProcess(QStringList arguments) {
    processList() = std::move(arguments);
}

std::optional<qsizetype> Arguments::index(QStringView name) const {
    for (qsizetype i = 0; i < list_.size(); ++i) {
        if (list_[i] == name) return i;
    }
    return std::nullopt;
}

std::optional<QString> Arguments::valueAfter(QStringView name, qsizetype offset) const {
    auto at = index(name);
    if (!at || *at + offset >= list_.size()) return std::nullopt;
    return list_[*at + offset];
}

std::optional<double> parseNumber(QStringView text) {
    if (text.isEmpty()) return std::nullopt;
    const QChar first = text.front();
    // strtod skips leading white space by itself, and the check of `end` would not notice.
    if (first == u' ' || first == u'\t' || first == u'\n' || first == u'\v' || first == u'\f' ||
        first == u'\r')
        return std::nullopt;
    const QByteArray bytes = text.toUtf8();
    if (bytes.contains('\0')) return std::nullopt;
    // strtod in the "C" locale, whatever locale Qt gave the process.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    char* end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, cLocale);
    // Empty and partial reads both fail: "12px" stops at the "p", short of the end.
    if (end == bytes.constData() || end != bytes.constData() + bytes.size()) return std::nullopt;
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

QList<double> parseNumberList(QStringView text) {
    QList<double> numbers;
    for (const auto piece : text.split(u',', Qt::SkipEmptyParts)) {
        // "1,,x,2.5" gives 1 and 2.5, so a number's place in the result need not be its place in
        // the text.
        if (auto n = parseNumber(piece)) numbers.push_back(*n);
    }
    return numbers;
}

std::optional<std::int64_t> parseCount(QStringView text) {
    const QByteArray bytes = text.toUtf8();
    const char* begin = bytes.constData();
    const char* end = begin + bytes.size();
    // from_chars takes a "-" but not a "+"; one sign at the most either way.
    if (begin != end && *begin == '+') ++begin;
    // A "-" counts as a sign only if no "+" was skipped, so "+-5" keeps its "-" among the digits
    // and fails below.
    const char* digits = begin != end && *begin == '-' && begin == bytes.constData() ? begin + 1 : begin;
    if (digits == end) return std::nullopt;
    for (const char* p = digits; p != end; ++p) {
        if (*p < '0' || *p > '9') return std::nullopt;
    }
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(begin, end, value);
    // Only digits are left by now, so this catches the range: 9223372036854775808 is one too many.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<std::uint16_t> parseKeyCode(QStringView text) {
    auto count = parseCount(text);
    if (!count || *count < 0 || *count > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(*count);
}

}  // namespace pelm
