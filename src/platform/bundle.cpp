/*
 * Takes the folder of the running executable as the bundle, reads its Info.json once on
 * construction and answers lookups from the parsed values.
 */
#include "platform/bundle.h"

#include <QFile>
#include <QFileInfo>

namespace pelm {

const Bundle& Bundle::main() {
    static const Bundle bundle(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath());
    return bundle;
}

Bundle::Bundle(QString folder) : folder_(std::move(folder)) {
    QFile file(resourcePath(QStringLiteral("Info.json")));
    if (!file.open(QIODevice::ReadOnly)) return;
    // At most 1 MiB is read. Anything that does not parse to an object leaves info_ empty, so
    // lookups find nothing rather than fail.
    auto parsed = parseJsonObject(file.read(1 << 20));
    if (auto* dict = std::get_if<ValueDict>(&parsed)) info_ = std::move(*dict);
}

std::optional<Value> Bundle::info(const QString& key) const {
    if (auto it = info_.find(key); it != info_.end()) return it->second;
    return std::nullopt;
}

QString Bundle::identifier() const {
    auto v = info(QStringLiteral("CFBundleIdentifier"));
    return v && v->text() ? *v->text() : QString();
}

std::optional<QString> Bundle::shortVersion() const {
    auto v = info(QStringLiteral("CFBundleShortVersionString"));
    if (v && v->text()) return *v->text();
    return std::nullopt;
}

}  // namespace pelm
