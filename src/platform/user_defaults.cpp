/*
 * Settings live in three maps under one mutex: what is stored, what is registered as a fallback,
 * and which changes are not yet on disk. A change updates the stored and pending maps together and
 * queues a job; the job takes the pending changes, lets go of the mutex and merges them into the
 * file under a lock shared between processes. Changes whose write failed return to the pending map
 * and wait for the next change or synchronize. How readFile classes a file decides whether a write
 * may replace it.
 */
#include "platform/user_defaults.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/atomic_file.h"
#include "platform/bundle.h"
#include "platform/regular_file.h"
#include "platform/system_log.h"

namespace pelm {
namespace {

// The last two differ in what a write may do: a damaged file has no usable content, so it is set
// aside and replaced, while an unreadable one may still hold good settings, so it stays and the
// write fails.
enum class FileState { absent, read, damaged, unreadable };

// `values`, `leftOut` and `bytes` are filled for `read` alone; `problem` is the reason the log
// shows for a damaged or unreadable file.
struct FileRead {
    FileState state = FileState::absent;
    ValueDict values;
    QString problem;
    // Values of a file that reads, left out as they do not; the bytes are kept to set the file aside.
    std::vector<LeftOut> leftOut;
    QByteArray bytes;
};

FileRead readFile(const QString& path) {
    auto bytes = readRegularFile(path, largestJsonText);
    if (auto* failure = std::get_if<FileReadFailure>(&bytes)) {
        switch (failure->kind) {
            case FileReadFailure::Kind::absent:
                return {};
            case FileReadFailure::Kind::notRegular:
                // A pipe there would hold the launch for ever; a device or a folder is no settings file.
                return {FileState::unreadable, {}, QStringLiteral("it is not a regular file"), {}, {}};
            case FileReadFailure::Kind::tooLarge:
                // Counted as damaged, not unreadable, so that the file is set aside and saving can
                // go on.
                return {FileState::damaged, {}, QStringLiteral("the file is too large"), {}, {}};
            case FileReadFailure::Kind::cannotOpen:
            case FileReadFailure::Kind::cannotRead:
                break;
        }
        return {FileState::unreadable, {}, failure->reason, {}, {}};
    }
    // With this lenient reader a null costs its own setting and not the file; broken JSON still
    // makes the whole file damaged.
    auto parsed = parseStoredObject(std::get<QByteArray>(bytes));
    if (auto* error = std::get_if<JsonError>(&parsed))
        return {FileState::damaged,
                {},
                QStringLiteral("%1 at byte %2").arg(error->message).arg(error->offset),
                {},
                {}};
    auto& stored = std::get<StoredObject>(parsed);
    return {FileState::read,
            std::move(stored.values),
            {},
            std::move(stored.leftOut),
            std::get<QByteArray>(std::move(bytes))};
}

void logLeftOut(const QString& path, const std::vector<LeftOut>& leftOut) {
    if (leftOut.empty()) return;
    // With 11 values left out, the message names eight with their reasons and ends in "3 more".
    constexpr std::size_t named = 8;
    QStringList values;
    for (std::size_t i = 0; i < std::min(named, leftOut.size()); ++i)
        values << QStringLiteral("%1 (%2)").arg(leftOut[i].where, leftOut[i].why);
    if (leftOut.size() > named) values << QStringLiteral("%1 more").arg(leftOut.size() - named);
    systemLog(QStringLiteral("Pelmlight: the settings file %1 holds values that cannot be read; they are "
                             "left out and every other setting is kept: %2")
                  .arg(path, values.join(QStringLiteral(", "))));
}

// Holds an exclusive lock on the domain's lock file, so that two processes merge one after the other.
class FileLock {
  public:
    // The lock is on a file of its own because a save replaces the settings file: a lock held on
    // the replaced file would not keep out a process that opens the new one.
    explicit FileLock(const QString& path) {
        fd_ = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0) {
            error_ = errno;
            return;
        }
        // Waits as long as another process holds the lock; a signal that interrupts the wait gives
        // EINTR, and the wait starts again.
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                error_ = errno;
                break;
            }
        }
    }
    ~FileLock() {
        // Closing the descriptor releases the lock, so it is held for the life of the object.
        if (fd_ >= 0) ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    // 0 means that the lock is held; anything else is the errno of the failed open or flock.
    int error() const { return error_; }

  private:
    int fd_ = -1;
    int error_ = 0;
};

void logSetAside(const QString& path, const QString& problem, const std::optional<QString>& aside) {
    if (aside) {
        systemLog(QStringLiteral("Pelmlight: the settings file %1 is not a JSON object (%2); set aside as %3")
                      .arg(path, problem, *aside));
    } else {
        systemLog(
            QStringLiteral("Pelmlight: the settings file %1 is not a JSON object (%2) and could not be set "
                           "aside; it is left as it is")
                .arg(path, problem));
    }
}

}  // namespace

UserDefaults::UserDefaults(QString folder, QString name)
    : folder_(std::move(folder)),
      name_(std::move(name)),
      writer_(std::make_unique<SerialQueue>("site.pelm.defaults")) {
    // Runs without the mutex, as no other thread can know the object yet.
    load();
}

UserDefaults::~UserDefaults() {
    synchronize();
    // The queue ends while the mutex and the maps that its jobs use still exist.
    writer_.reset();
}

// The first call reads the file. As the destructor never runs for this object, a caller that needs
// its last changes on disk before the process ends calls synchronize.
UserDefaults& UserDefaults::standard() {
    // Never destroyed: a quit may come while other threads still read settings.
    static auto* defaults = new UserDefaults(standardFolder(), Bundle::main().identifier());
    return *defaults;
}

QString UserDefaults::standardFolder() {
    const auto env = QProcessEnvironment::systemEnvironment();
    QString base = env.value(QStringLiteral("XDG_CONFIG_HOME"));
    // A relative path counts as unset, or the folder would depend on the working directory: `conf`
    // gives ~/.config/pelmlight.
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/pelmlight");
}

QString UserDefaults::filePath() const {
    return folder_ + QLatin1Char('/') + name_ + QStringLiteral(".json");
}

void UserDefaults::load() {
    const QString path = filePath();
    FileRead read = readFile(path);
    switch (read.state) {
        case FileState::absent:
            break;
        case FileState::read:
            stored_ = std::move(read.values);
            logLeftOut(path, read.leftOut);
            break;
        // Memory starts empty, but the file is not touched: mergeIntoFile reads it again and
        // refuses to write while it stays unreadable.
        case FileState::unreadable:
            systemLog(
                QStringLiteral("Pelmlight: cannot read the settings file %1: %2").arg(path, read.problem));
            break;
        case FileState::damaged:
            logSetAside(path, read.problem, setFileAside(path));
            break;
    }
}

std::optional<Value> UserDefaults::value(const QString& key) const {
    const std::lock_guard guard(lock_);
    if (auto it = stored_.find(key); it != stored_.end()) return it->second;
    if (auto it = registered_.find(key); it != registered_.end()) return it->second;
    return std::nullopt;
}

void UserDefaults::set(const QString& key, Value value) {
    {
        // Both maps change under one hold of the mutex, so the snapshot that writePending takes
        // agrees with the changes it takes.
        const std::lock_guard guard(lock_);
        stored_.insert_or_assign(key, value);
        pending_.insert_or_assign(key, std::move(value));
    }
    // queueWrite locks the same mutex, which is not recursive, so the block above has to end
    // first.
    queueWrite();
}

void UserDefaults::remove(const QString& key) {
    {
        const std::lock_guard guard(lock_);
        // A key gone from memory but still pending passes, so that repeating a removal whose write
        // failed queues the write again.
        if (stored_.erase(key) == 0 && !pending_.contains(key)) return;
        // An empty optional tells the merge to delete the key; with no entry at all the file's old
        // value would survive.
        pending_.insert_or_assign(key, std::nullopt);
    }
    queueWrite();
}

void UserDefaults::registerDefaults(const ValueDict& defaults) {
    const std::lock_guard guard(lock_);
    for (const auto& [key, v] : defaults) registered_.insert_or_assign(key, v);
}

bool UserDefaults::boolValue(const QString& key) const {
    auto v = value(key);
    // Types are not converted: a stored integer 1 reads as false.
    return v && v->boolean().value_or(false);
}

std::int64_t UserDefaults::integerValue(const QString& key) const {
    auto v = value(key);
    // A stored 3.0 reads as 3, while 3.5 is no integer and reads as 0.
    return v ? v->integer().value_or(0) : 0;
}

double UserDefaults::doubleValue(const QString& key) const {
    auto v = value(key);
    return v ? v->number().value_or(0.0) : 0.0;
}

std::optional<QString> UserDefaults::textValue(const QString& key) const {
    auto v = value(key);
    if (v && v->text()) return *v->text();
    return std::nullopt;
}

ValueDict UserDefaults::persistentDomain() const {
    const std::lock_guard guard(lock_);
    return stored_;
}

ValueDict UserDefaults::readDomain(const QString& name) const {
    // The own domain comes from memory, so changes not yet on disk are in it.
    if (name == name_) return persistentDomain();
    const QString path = folder_ + QLatin1Char('/') + name + QStringLiteral(".json");
    FileRead read = readFile(path);
    if (read.state != FileState::read) return {};
    logLeftOut(path, read.leftOut);
    return std::move(read.values);
}

void UserDefaults::queueWrite() {
    {
        const std::lock_guard guard(lock_);
        // The queued job takes whatever is pending when it runs, so ten calls of set before that
        // cost one write.
        if (writeQueued_) return;
        writeQueued_ = true;
    }
    writer_->async([this] { writePending(); });
}

void UserDefaults::synchronize() {
    bool retry = false;
    {
        const std::lock_guard guard(lock_);
        // Pending changes without a queued job are what a failed write leaves; without a new job
        // the wait below would end with no second try.
        retry = !pending_.empty() && !writeQueued_;
    }
    if (retry) queueWrite();
    writer_->waitUntilIdle();
}

void UserDefaults::writePending() {
    std::map<QString, std::optional<Value>> changes;
    ValueDict snapshot;
    {
        const std::lock_guard guard(lock_);
        changes.swap(pending_);
        snapshot = stored_;
        // Cleared together with the swap, so that a change made during the file work queues a job
        // of its own. Cleared after it, that change could find the flag set and stay pending with
        // no job.
        writeQueued_ = false;
    }
    if (changes.empty()) return;
    // The mutex is free during the file work, so reads do not wait for the disk or for another
    // process's lock.
    const auto error = mergeIntoFile(changes, snapshot);
    const std::lock_guard guard(lock_);
    if (!error) {
        failing_ = false;
        return;
    }
    // Keep the changes for the next write; newer changes of the same keys win.
    for (auto& [key, change] : changes) pending_.try_emplace(key, std::move(change));
    // Of several failures in a row the first is logged; a write that succeeds arms the message
    // again.
    if (!failing_)
        systemLog(QStringLiteral("Pelmlight: cannot save the settings to %1: %2").arg(filePath(), *error));
    failing_ = true;
}

// Gives nothing on success, else the reason for the log. Keys that other processes wrote stay in
// the file but are not brought into `stored_`.
std::optional<QString> UserDefaults::mergeIntoFile(const std::map<QString, std::optional<Value>>& changes,
                                                   const ValueDict& snapshot) {
    if (!QDir().mkpath(folder_)) return QStringLiteral("cannot make the folder %1").arg(folder_);
    // Held from the read until the file is replaced; a process that saved in between would
    // otherwise lose its keys.
    const FileLock fileLock(folder_ + QStringLiteral("/.") + name_ + QStringLiteral(".lock"));
    if (fileLock.error() != 0)
        return QStringLiteral("cannot lock: %1").arg(QString::fromLocal8Bit(std::strerror(fileLock.error())));

    const QString path = filePath();
    FileRead onDisk = readFile(path);
    ValueDict merged;
    switch (onDisk.state) {
        case FileState::read:
            // What does not read would be gone with this write: the file as it was is kept beside it.
            if (!onDisk.leftOut.empty()) {
                const auto kept = keepCopyAside(path, onDisk.bytes);
                if (!kept)
                    return QStringLiteral("the values it holds that cannot be read cannot be kept aside");
                systemLog(
                    QStringLiteral("Pelmlight: the settings file %1 as it was, with the values that cannot "
                                   "be read, is kept as %2")
                        .arg(path, *kept));
            }
            merged = std::move(onDisk.values);
            break;
        case FileState::absent:
            // The whole snapshot and not just the changes, so that a file deleted while the
            // program runs comes back complete.
            merged = snapshot;
            break;
        case FileState::unreadable:
            return QStringLiteral("cannot read it: %1").arg(onDisk.problem);
        case FileState::damaged:
            // Someone else left a damaged file: keep it aside and write all that this process knows.
            {
                const auto aside = setFileAside(path);
                logSetAside(path, onDisk.problem, aside);
                if (!aside) return QStringLiteral("a damaged file is in the way");
                merged = snapshot;
                break;
            }
    }
    // With {"a": 1, "b": 2} on disk, removing `b` and setting `c` to 3 gives {"a": 1, "c": 3}. A
    // snapshot holds the changes already, so there the loop alters nothing.
    for (const auto& [key, change] : changes) {
        if (change)
            merged.insert_or_assign(key, *change);
        else
            merged.erase(key);
    }
    return writeFileAtomically(path, toJson(merged));
}

}  // namespace pelm
