/*
 * Turns a row's compile-time value into the run-time Value that the defaults take; a row that
 * gives none yields nothing.
 */
#include "store/setting_table.h"

namespace pelm::setting {

std::optional<Value> stored(const Plain& plain) {
    if (const auto* b = std::get_if<bool>(&plain)) return Value(*b);
    if (const auto* i = std::get_if<std::int64_t>(&plain)) return Value(*i);
    if (const auto* d = std::get_if<double>(&plain)) return Value(*d);
    if (const auto* t = std::get_if<const char*>(&plain)) return Value(*t);
    return std::nullopt;
}

}  // namespace pelm::setting
