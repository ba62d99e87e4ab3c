#pragma once

// Enumerations stored by their raw strings: each case and its string, in declaration order.

#include <QString>
#include <QStringView>
#include <array>
#include <optional>
#include <utility>

namespace pelm {

template <typename E, std::size_t N>
struct EnumNames {
    std::array<std::pair<E, const char*>, N> cases;

    // Only the exact raw string matches; letter case counts.
    std::optional<E> named(QStringView text) const {
        for (const auto& [value, raw] : cases) {
            if (text == QLatin1String(raw)) return value;
        }
        return std::nullopt;
    }
    QString raw(E value) const {
        for (const auto& [v, raw] : cases) {
            if (v == value) return QString::fromLatin1(raw);
        }
        return {};
    }
    std::array<E, N> all() const {
        std::array<E, N> values{};
        for (std::size_t i = 0; i < N; ++i) values[i] = cases[i].first;
        return values;
    }
};

}  // namespace pelm
