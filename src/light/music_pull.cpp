/*
 * Answers a music pull by testing whether anything could play, then presses Play/Pause or shows a
 * note, and logs the desktop around it. nothingToPlay is the shared test: runMusicPull asks it
 * about everything that runs, while checkHiddenSequence leaves out programs that started after the
 * first pull of the current series. The key's answer and the follow-up line arrive after
 * runMusicPull has returned, so they are tied to life_ and anchor_ instead of relying on this
 * object still being there.
 */
#include "light/music_pull.h"

#include <QUrlQuery>
#include <set>

#include "light/pull_actions.h"
#include "light/pull_feedback.h"
#include "platform/main_thread.h"
#include "platform/media_players.h"
#include "store/event_log.h"
#include "store/web_addresses.h"
#include "system/browser_watch.h"
#include "system/music_key.h"

namespace pelm {
namespace {

// The video the hidden rule opens.
constexpr const char* hiddenVideoID = "pLm1ght-24x";
// How close together three music pulls with nothing to play must come.
constexpr qint64 hiddenWindowMs = 3000;

// Programs whose sound does not count: this one and the sound servers' own.
bool soundCounts(const QString& name) {
    // Names are matched whole and with their case; any other name counts as sound.
    static const std::set<QString> ignored{QStringLiteral("Pelm"), QStringLiteral("Pelmlight"),
                                           QStringLiteral("systemsoundserverd"),
                                           QStringLiteral("coreaudiod")};
    return ignored.count(name) == 0;
}

// Whether something that started at `launched` (unknown: long ago) started before `since` (invalid: the
// distant future).
bool startedBefore(const std::optional<QDateTime>& launched, const QDateTime& since) {
    // An unknown start counts as early, so a program without a launch time still stops the pull
    // from being taken as one with nothing to play.
    if (!since.isValid() || !launched || !launched->isValid()) return true;
    return *launched < since;
}

}  // namespace

const std::vector<QString>& mediaAppIDs() {
    // Built on the first call and kept, so the watched browsers are read from watchedAppIDs once.
    static const std::vector<QString> ids = [] {
        std::vector<QString> list = watchedAppIDs();
        for (const char* id :
             {"org.gnome.Podcasts.desktop", "org.gnome.Totem.desktop", "org.gnome.Lollypop.desktop",
              "vlc.desktop", "mpv.desktop", "io.github.celluloid_player.Celluloid.desktop"})
            list.push_back(QString::fromLatin1(id));
        return list;
    }();
    return ids;
}

const QUrl& hiddenVideoAddress() {
    static const QUrl url = [] {
        QUrl address;
        address.setScheme(QStringLiteral("https"));
        address.setHost(QString::fromLatin1(web::videoHost));
        address.setPath(QStringLiteral("/watch"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("v"), QString::fromLatin1(hiddenVideoID));
        address.setQuery(query);
        return address;
    }();
    return url;
}

// The four references are kept but not owned: what they refer to must outlive this object.
MusicPull::MusicPull(PullActionsHost& host, PullFeedback& feedback, MusicKey& music, BrowserWatch& browsers,
                     DesktopProbes probes)
    : host_(host), feedback_(feedback), music_(music), browsers_(browsers), probes_(std::move(probes)) {}

MusicPull::~MusicPull() = default;

bool MusicPull::runMusicPull() {
    // The number goes into each log line of this pull, so that late lines can be matched to their
    // press.
    const int number = ++musicPullNumber_;
    // Without permission nothingToPlay is not asked, so that pull gets the permission note and not
    // the one about nothing to play.
    const bool allowed = music_.isAllowed();
    // Every browser or player that runs counts here, however recently it started.
    const bool nothing = allowed && nothingToPlay(QDateTime());
    // Captured before the key is pressed, as the state that the follow-up line compares with.
    PullSnapshot snapshot = PullSnapshot::capture(probes_, host_.spaceChanges());
    const QString key = !allowed  ? QStringLiteral("not sent")
                        : nothing ? QStringLiteral("not sent (no browser or player open)")
                                  : QStringLiteral("Play/Pause sent");
    const QString pull = QStringLiteral("pull ") + QString::number(number);
    logMusic(pull + QStringLiteral(": session bus ") + (allowed ? "on" : "off") + QStringLiteral("; key ") +
             key + QStringLiteral("; ") + snapshot.description());
    // Returns before the timer is set: a pull with nothing to play sends no key and gets no
    // follow-up line.
    if (nothing) {
        feedback_.showNote(QStringLiteral("Nothing to play yet: start a song or video first"), 3);
        return false;
    }
    if (allowed) {
        // Sending is asynchronous here: a press that reached no player says so in a line of its own.
        std::weak_ptr<int> life = life_;
        // The weak pointer is tested before any member is touched, since the answer may come when
        // this object is gone.
        music_.press(MusicKey::playPauseKey, [this, life, pull](const MusicKey::Result& result) {
            if (life.expired() || result.outcome == MusicKey::Outcome::sent) return;
            logMusic(pull + QStringLiteral(": Play/Pause did not reach a player (") + result.message + ")");
        });
    } else {
        feedback_.showNote(QStringLiteral("Music needs ") + MusicKey::permissionName() +
                               QStringLiteral(" so Pelm can press Play/Pause"),
                           10, QStringLiteral("Open Settings"), [this, life = std::weak_ptr<int>(life_)] {
                               if (!life.expired()) music_.requestPermission();
                           });
    }
    // Set with or without permission. The first snapshot moves into the callback, which is
    // possible only because its description has already been logged.
    Clock::shared().after(1.5, &anchor_, [this, pull, snapshot = std::move(snapshot)] {
        assertMainThread();
        const PullSnapshot now = PullSnapshot::capture(probes_, host_.spaceChanges());
        logMusic(pull + QStringLiteral(", 1.5 s later: ") + now.changes(snapshot));
    });
    return allowed;
}

// Fires on the third pull inside the window. Pulls at 0, 1000 and 2000 ms fire; at 0, 1500 and
// 3000 ms the first is dropped, as an age of exactly 3000 is too old, and the third pull finds
// only one before it.
bool MusicPull::checkHiddenSequence() {
    if (hiddenDone_) return false;
    const QUrl& address = hiddenVideoAddress();
    if (!address.isValid() || address.host().isEmpty()) return false;
    const QDateTime now = Clock::shared().now();
    std::erase_if(hiddenPulls_, [&](const QDateTime& time) { return time.msecsTo(now) >= hiddenWindowMs; });
    const std::size_t kept = hiddenPulls_.size();
    // Measured from the oldest pull still kept, so a browser or player known to have started since
    // then does not break the series.
    const QDateTime since = hiddenPulls_.empty() ? now : hiddenPulls_.front();
    // Anything that could play ends the series, and counting starts again from zero.
    if (!nothingToPlay(since)) {
        hiddenPulls_.clear();
        return false;
    }
    hiddenPulls_.push_back(now);
    // `kept` was taken before this pull was added, so 2 means that this is the third.
    if (kept < 2) return false;
    // Set before the calls out, so a check made during them returns at once.
    hiddenDone_ = true;
    hiddenPulls_.clear();
    feedback_.hideNote();
    browsers_.openWebURL(address);
    return true;
}

bool MusicPull::nothingToPlay(const QDateTime& since) const {
    std::set<QString> candidates(mediaAppIDs().begin(), mediaAppIDs().end());
    // Asked anew on each call, so a change of https handlers counts at the next pull.
    for (const AppInfo& handler : probes_.workspace.handlersForScheme(QStringLiteral("https"))) {
        if (!handler.id.isEmpty()) candidates.insert(handler.id);
    }
    for (const RunningApp& app : probes_.workspace.runningApplications()) {
        if (candidates.count(app.appId) && startedBefore(app.launched, since)) return false;
    }
    // Every player on the bus can play, whatever program it is.
    for (const MediaPlayer& player : probes_.players.players()) {
        if (startedBefore(player.launched, since)) return false;
    }
    // Sound carries no start time here, so a program that sends it counts whatever `since` is.
    for (const QString& name : appsPlayingSound(probes_.players)) {
        if (soundCounts(name)) return false;
    }
    return true;
}

void MusicPull::logMusic(const QString& text) {
    EventLog::shared().add(QStringLiteral("music"), text);
    // An empty std::function throws when called, so onLogged may stay unset only because of this
    // test.
    if (onLogged) onLogged(text);
}

}  // namespace pelm
