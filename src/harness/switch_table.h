#pragma once

// The one table of the command line's switches, in the order the launch reads them. The rows that the
// last step of launching acts on come last; before them stand the switches that shape the launch itself
// and those that a service reads where it uses them, so that the whole command line is in one place.

#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace pelm {

class Arguments;
class PelmApp;

namespace harness {

// What the scan does after a row acted: read the next row, or stop because the program is ending.
enum class Then { readOn, stop };

// The arguments and the application, as a row of the table sees them.
class Scan {
  public:
    Scan(PelmApp& app, const Arguments& arguments) : app_(app), arguments_(arguments) {}

    PelmApp& app() const { return app_; }
    const Arguments& arguments() const { return arguments_; }

    bool has(QStringView name) const;
    // The argument `offset` places after the first `name`, unchanged.
    std::optional<QString> value(QStringView name, qsizetype offset = 1) const;
    // The value read as seconds or a share, as a count, or as a path made absolute against the
    // current folder; nothing when it is missing or does not read.
    std::optional<double> number(QStringView name, qsizetype offset = 1) const;
    std::optional<std::int64_t> count(QStringView name, qsizetype offset = 1) const;
    std::optional<QString> path(QStringView name, qsizetype offset = 1) const;
    // A value that may be left out: nothing when the next argument is missing or is another switch.
    std::optional<QString> optionalValue(QStringView name, qsizetype offset = 1) const;

  private:
    PelmApp& app_;
    const Arguments& arguments_;
};

// Runs `render` and then stores back the saved design choice, which a render that shows each design in
// turn changes.
void keepingSavedDesign(PelmApp& app, const std::function<void()>& render);

struct Switch {
    enum class Read {
        atStartUp,  // by the launch, before the scan
        whereUsed,  // by the service that uses it, when it first needs it
        inScan,     // by the scan, in this order
    };
    Read read = Read::inScan;
    int row = 0;  // the place in the scan's order, from 1; 0 for a switch read elsewhere
    QStringView name;
    const char* values = nullptr;  // what follows the switch, as the table of switches writes it
    Then (*act)(Scan&) = nullptr;  // null for a switch that the launch or a service reads
    QStringView also{};            // a second switch that starts the same row
};

std::span<const Switch> switches();

}  // namespace harness
}  // namespace pelm
