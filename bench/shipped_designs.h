#pragma once

// The designs of the built bundle, loaded once for all the benchmarks of a program.

#include <QString>
#include <vector>

#include "designs/design.h"
#include "platform/bundle.h"

inline const std::vector<pelm::Design>& shippedDesigns() {
    static const std::vector<pelm::Design> loaded =
        pelm::Design::loadAll(pelm::Bundle(PELM_BUNDLE_DIR).resourcePath(QStringLiteral("Designs"))).designs;
    return loaded;
}
