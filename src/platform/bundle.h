#pragma once

// The application bundle: the folder that holds the executable, its resources and Info.json.
// It runs from wherever it is copied.

#include <QString>
#include <optional>

#include "platform/value.h"

namespace pelm {

class Bundle {
  public:
    // The bundle of the running executable.
    static const Bundle& main();
    explicit Bundle(QString folder);

    const QString& folder() const { return folder_; }
    QString resourcesFolder() const { return folder_ + QStringLiteral("/resources"); }
    QString resourcePath(const QString& relative) const {
        return resourcesFolder() + QLatin1Char('/') + relative;
    }
    QString executablePath() const { return folder_ + QStringLiteral("/pelmlight"); }

    // A value of Info.json; nothing when the file or the key is missing.
    std::optional<Value> info(const QString& key) const;
    // "CFBundleIdentifier", or an empty text when there is none.
    QString identifier() const;
    // "CFBundleShortVersionString" when it is a text.
    std::optional<QString> shortVersion() const;

  private:
    QString folder_;
    ValueDict info_;
};

}  // namespace pelm
