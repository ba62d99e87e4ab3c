#pragma once

// The command line: switches of two hyphens and lower-case words. A switch is one whole argument and
// only its first occurrence counts; its value is the next argument. Nothing is consumed, so an argument
// that serves as a value is still a switch of its own.

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace pelm {

class Arguments {
  public:
    // The process's arguments as given; the first is the program's path.
    static const QStringList& process();
    static void setProcess(QStringList arguments);

    explicit Arguments(QStringList list) : list_(std::move(list)) {}
    const QStringList& list() const { return list_; }

    // The position of the first argument equal to `name` as a whole; nothing when none is.
    std::optional<qsizetype> index(QStringView name) const;
    bool has(QStringView name) const { return index(name).has_value(); }
    // The argument `offset` places after the first `name`; nothing when the switch or the value is missing.
    std::optional<QString> valueAfter(QStringView name, qsizetype offset = 1) const;

  private:
    QStringList list_;
};

// A number with a fraction, as strtod reads it in the "C" locale, the whole text and nothing else;
// no leading white space. "nan" and "inf" are not numbers, nor is anything beyond the finite range.
std::optional<double> parseNumber(QStringView text);
// Split at every ",", empty pieces and pieces that are no number dropped, the rest in order.
QList<double> parseNumberList(QStringView text);
// An optional sign and decimal digits, within the signed 64-bit range.
std::optional<std::int64_t> parseCount(QStringView text);
// A count from 0 to 65535.
std::optional<std::uint16_t> parseKeyCode(QStringView text);

}  // namespace pelm
