#pragma once

// Xfce's settings store, xfconfd, over the session bus (org.xfce.Xfconf). Every call blocks, with a time
// limit, so these run on worker threads; a value counts as written once the store gives it back.

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace pelm::linux_desktop::xfconf {

constexpr int callLimitMilliseconds = 3000;

// A value, or why there is none: `missing` when the store answered that the property is not set.
struct Read {
    std::optional<QVariant> value;
    bool missing = false;
    QString error;
};
Read get(const QString& channel, const QString& property);
// Every property under `base` ("/backdrop"), by its full name; nothing, with `error`, when the store
// did not answer.
std::optional<QVariantMap> all(const QString& channel, const QString& base, QString* error);
// Sets the property and reads it back; nothing when the store then gives the new value, else why not.
std::optional<QString> set(const QString& channel, const QString& property, const QVariant& value);
bool locked(const QString& channel, const QString& property);
// Whether the store answers.
bool answers();
// Whether a program owns `name` on the session bus.
bool hasOwner(const QString& name);

}  // namespace pelm::linux_desktop::xfconf
