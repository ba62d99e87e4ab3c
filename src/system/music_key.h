#pragma once

// The Play/Pause key and its permission, on this desktop: Play/Pause goes over MPRIS to the
// player that plays, else to the one that played last. "Allowed" means the session bus is reachable; the
// guidance asks once, opens the desktop's privacy settings and watches for the bus to answer.

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/clock.h"
#include "platform/media_players.h"
#include "platform/settings_program.h"

namespace pelm {

class Alerts;
class UserDefaults;

class MusicKey {
  public:
    static constexpr std::uint8_t playPauseKey = 0;
    static constexpr Seconds watchSeconds = 300;

    using Result = MediaPlayers::Result;
    using Outcome = MediaPlayers::Outcome;

    MusicKey(MediaPlayers& players, UserDefaults& defaults, Alerts& alerts,
             std::function<bool(SettingsPage)> openSettings = openSettingsProgram);
    // With the desktop's players, the standard user defaults and the desktop's alerts.
    MusicKey();
    ~MusicKey();
    MusicKey(const MusicKey&) = delete;
    MusicKey& operator=(const MusicKey&) = delete;

    // Presses the key of that index (0 is Play/Pause, the only one there is). `done`, when given, gets
    // what happened, on the main thread; a key that does not exist does nothing and tells so.
    void press(std::uint8_t index, std::function<void(Result)> done = {});
    // Whether a press can reach the players: the session bus is connected.
    bool isAllowed() const;
    void requestPermission();

    // The player that a press goes to: the one that plays (the latest to start, when several do), else
    // the one that played last, else one that is paused, else the first; nothing without players.
    static std::optional<MediaPlayer> choosePlayer(const std::vector<MediaPlayer>& players);
    // What the notes name as what Pelmlight must reach; no permission stands for it here.
    static QString permissionName() { return QStringLiteral("the session bus"); }

    bool explained() const { return explained_; }
    bool watching() const { return permissionTimer_.pending(); }

    // Called once when access has arrived while it was watched.
    std::function<void()> onAllowed;

  private:
    void showStillBlockedAlert();
    void openAccessibilitySettings();
    void startPermissionTimer();
    void permissionTimerFired();
    void showAllSetAlert();

    MediaPlayers& players_;
    UserDefaults& defaults_;
    Alerts& alerts_;
    std::function<bool(SettingsPage)> openSettings_;
    bool explained_ = false;
    RepeatingTimer permissionTimer_;
    Seconds watchStart_ = 0;
};

}  // namespace pelm
