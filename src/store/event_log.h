#pragma once

// The short memory of what just happened: every pull, change of the light, setting, placement and step
// is added here with its time. Nothing of it is saved while the program runs; a pull log written on
// request holds the last ten minutes.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace pelm {

class EventLog {
  public:
    struct Event {
        QDateTime time;
        QString kind;  // a short lower-case word: "pull", "bulb", "setting", ...
        QString text;
    };

    static EventLog& shared();

    void add(const QString& kind, const QString& text);
    // The cause of the next change of the light, set by whoever is about to change it.
    void setReason(const QString& reason);
    void clearReason();
    const std::optional<QString>& reason() const { return reason_; }
    const std::optional<QDateTime>& reasonSetAt() const { return reasonSetAt_; }

    // Adds the "bulb" event for a change of the light, with its cause, and clears the cause.
    void bulbChanged(bool lit);

    QString pullLogText(const QStringList& statusLines) const;
    // Writes the pull log into `folder`; when none is given, into the user's desktop folder, made when
    // missing, or else the home folder. The file's path, or nothing when it could not be written.
    std::optional<QString> writePullLog(const QStringList& statusLines,
                                        const std::optional<QString>& folder = std::nullopt) const;
    // The user's desktop folder as the desktop's user folders name it, whether or not it exists.
    static QString desktopFolder();

    const std::vector<Event>& events() const { return events_; }

    // Events older than this are dropped when the count reaches a multiple of 64.
    static constexpr double keptSeconds = 600;

  private:
    std::vector<Event> events_;
    std::optional<QString> reason_;
    std::optional<QDateTime> reasonSetAt_;
    std::optional<bool> echo_;
    std::optional<double> echoStart_;
};

}  // namespace pelm
