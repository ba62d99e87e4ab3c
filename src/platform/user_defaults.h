#pragma once

// The user defaults of one domain: a JSON object in a file of its own.
//
// Reads come from memory. A change is in memory at once and on disk soon after: a writer thread merges
// the changed keys into what the file holds at that moment (so another process's keys survive) and
// replaces the file atomically. Registered defaults answer reads of absent keys and are never written.

#include <QString>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/serial_queue.h"
#include "platform/value.h"

namespace pelm {

class UserDefaults {
  public:
    // The domain `name`, kept in `folder`/`name`.json.
    UserDefaults(QString folder, QString name);
    // Waits until the changes made so far were written.
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The program's own domain, named by the bundle's identifier, in the standard folder.
    static UserDefaults& standard();
    // $XDG_CONFIG_HOME/pelmlight, or ~/.config/pelmlight.
    static QString standardFolder();

    const QString& name() const { return name_; }
    QString filePath() const;

    // The stored value, else the registered one; nothing when neither exists.
    std::optional<Value> value(const QString& key) const;
    bool contains(const QString& key) const { return value(key).has_value(); }
    void set(const QString& key, Value value);
    void remove(const QString& key);
    void registerDefaults(const ValueDict& defaults);

    // Typed reads with the usual fallbacks: false, 0 and 0.0 for absent keys or values of another type.
    bool boolValue(const QString& key) const;
    std::int64_t integerValue(const QString& key) const;
    double doubleValue(const QString& key) const;
    // The text, or nothing for an absent key or a value of another type.
    std::optional<QString> textValue(const QString& key) const;

    // What this domain stores, without the registered defaults.
    ValueDict persistentDomain() const;
    // What another domain of the same folder stores; empty when it has no file or the file is unreadable.
    ValueDict readDomain(const QString& name) const;

    // Waits until every change so far is on disk, or has failed and been logged.
    void synchronize();

  private:
    void load();
    void queueWrite();
    void writePending();
    std::optional<QString> mergeIntoFile(const std::map<QString, std::optional<Value>>& changes,
                                         const ValueDict& snapshot);

    QString folder_;
    QString name_;
    mutable std::mutex lock_;
    ValueDict stored_;
    ValueDict registered_;
    std::map<QString, std::optional<Value>> pending_;
    bool writeQueued_ = false;
    bool failing_ = false;
    std::unique_ptr<SerialQueue> writer_;
};

}  // namespace pelm
