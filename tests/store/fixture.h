#pragma once

#include <QTemporaryDir>
#include <memory>

#include "platform/user_defaults.h"

// A user-defaults folder of its own for each test.
struct DefaultsFolder {
    QTemporaryDir dir;
    std::unique_ptr<pelm::UserDefaults> open(const QString& domain = QStringLiteral("site.pelm.Pelmlight")) {
        return std::make_unique<pelm::UserDefaults>(dir.path(), domain);
    }
};
