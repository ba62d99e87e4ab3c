/*
 * Presses Play/Pause on one chosen media player over the session bus, and helps when that bus
 * cannot be reached. press() checks the key, the bus and the player in turn and reports the first
 * that fails. requestPermission() opens the settings the first time and shows an alert later on;
 * either can start a timer that tries the bus every second until it answers or watchSeconds have
 * passed.
 */
#include "system/music_key.h"

#include "platform/alerts.h"
#include "platform/main_thread.h"
#include "platform/user_defaults.h"
#include "store/keys.h"

namespace pelm {

MusicKey::MusicKey(MediaPlayers& players, UserDefaults& defaults, Alerts& alerts,
                   std::function<bool(SettingsPage)> openSettings)
    : players_(players), defaults_(defaults), alerts_(alerts), openSettings_(std::move(openSettings)) {}

MusicKey::MusicKey() : MusicKey(MediaPlayers::shared(), UserDefaults::standard(), Alerts::shared()) {}

MusicKey::~MusicKey() = default;

std::optional<MediaPlayer> MusicKey::choosePlayer(const std::vector<MediaPlayer>& players) {
    // Playing comes first, then the latest to have played, then a paused one, then the first in
    // the list. On equal times the earlier in the list stays. Of two playing with times 100 and
    // 200 the second wins, even if a paused one has 300.
    const MediaPlayer* best = nullptr;
    auto later = [](const MediaPlayer& a, const MediaPlayer* b) {
        return !b || a.lastPlaying.value_or(-1e18) > b->lastPlaying.value_or(-1e18);
    };
    for (const auto& p : players) {
        if (p.status == MediaPlayer::Status::playing && later(p, best)) best = &p;
    }
    if (best) return *best;
    for (const auto& p : players) {
        if (p.lastPlaying && later(p, best)) best = &p;
    }
    if (best) return *best;
    for (const auto& p : players) {
        if (p.status == MediaPlayer::Status::paused) return p;
    }
    if (!players.empty()) return players.front();
    return std::nullopt;
}

bool MusicKey::isAllowed() const {
    // Allowed means here no more than that the bus can be reached.
    return players_.reachable();
}

void MusicKey::press(std::uint8_t index, std::function<void(Result)> done) {
    assertMainThread();
    auto answer = [done = std::move(done)](Result result) {
        if (done) done(std::move(result));
    };
    if (index != playPauseKey) {
        answer({Outcome::failed, {}, QStringLiteral("there is no media key %1").arg(index)});
        return;
    }
    // Asked before the players, so that a bus that is gone is not reported as no player being
    // open.
    if (!players_.reachable()) {
        answer({Outcome::unreachable, {}, QStringLiteral("the session bus cannot be reached")});
        return;
    }
    const auto player = choosePlayer(players_.players());
    if (!player) {
        answer({Outcome::noPlayer, {}, QStringLiteral("no music player is open")});
        return;
    }
    players_.playPause(player->busName, std::move(answer));
}

void MusicKey::requestPermission() {
    assertMainThread();
    if (defaults_.boolValue(keys::MusicPermissionAsked)) {
        showStillBlockedAlert();
        return;
    }
    // The Mac asks its own question here; what stands for it is one more try at the bus.
    if (!explained_) players_.reconnect();
    explained_ = true;
    // Kept in the defaults, so a later request, also in a later run, gets the alert instead.
    defaults_.set(keys::MusicPermissionAsked, true);
    openAccessibilitySettings();
}

void MusicKey::showStillBlockedAlert() {
    // Nothing here is a permission to grant: Play/Pause needs the session bus, and only it can help.
    const Alert alert{
        QStringLiteral("Pelmlight still can't press Play/Pause"),
        QStringLiteral(
            "Pelmlight presses Play/Pause by asking the music player over the desktop's session "
            "bus, and the session bus cannot be reached.\n\nNo permission is needed for this: log "
            "out and back in, or start the session bus, and try again. Pelmlight tells you when it "
            "is all set."),
        {QStringLiteral("Try Again"), QStringLiteral("Not Now")}};
    // The answer is compared with the button's place in the list: 0 is Try Again, and anything
    // else starts no watch.
    if (alerts_.run(alert) == 0) {
        players_.reconnect();
        startPermissionTimer();
    }
}

void MusicKey::openAccessibilitySettings() {
    // A desktop without a settings program opens nothing; watching starts all the same.
    if (openSettings_) openSettings_(SettingsPage::privacy);
    startPermissionTimer();
}

void MusicKey::startPermissionTimer() {
    // Set at each start, so that a new try gets the whole of watchSeconds.
    watchStart_ = Clock::shared().uptime();
    // The timer is a field: it stops when this MusicKey goes.
    permissionTimer_ = Clock::shared().every(1.0, [this] { permissionTimerFired(); });
}

void MusicKey::permissionTimerFired() {
    // Asked before the time limit, so a bus that is back by the last tick still counts.
    if (isAllowed()) {
        // Stopped before the alert, or further ticks could show it again while it is open.
        permissionTimer_.cancel();
        if (onAllowed) onAllowed();
        showAllSetAlert();
        return;
    }
    if (Clock::shared().uptime() - watchStart_ > watchSeconds) {
        permissionTimer_.cancel();
        return;
    }
    // The grant that stands for the Mac's is a bus that answers again: each tick tries it.
    players_.reconnect();
}

void MusicKey::showAllSetAlert() {
    alerts_.run({QStringLiteral("All set"),
                 QStringLiteral("Pelmlight can now play and pause music. Pull the cord to try it."),
                 {QStringLiteral("OK")}});
}

}  // namespace pelm
