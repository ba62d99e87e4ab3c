#pragma once

// The music pull: presses Play/Pause, so that the player that plays (or played last) pauses or plays,
// unless it cannot reach the players or nothing could play; then it says so in a note and the pull stops.
// Each pull writes a "music" line with a snapshot of the desktop, and another 1.5 s later with what
// changed. A hidden rule: three quick music pulls with nothing to play open a fixed video page, once a run.
// Main thread only.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>
#include <vector>

#include "light/pull_snapshot.h"
#include "platform/clock.h"

namespace pelm {

class BrowserWatch;
class MusicKey;
class PullActionsHost;
class PullFeedback;

// The launcher ids of the browsers and players that count as able to play (besides every program that
// opens https addresses and every player on the bus).
const std::vector<QString>& mediaAppIDs();
// The page the hidden rule opens.
const QUrl& hiddenVideoAddress();

class MusicPull {
  public:
    MusicPull(PullActionsHost& host, PullFeedback& feedback, MusicKey& music, BrowserWatch& browsers,
              DesktopProbes probes);
    ~MusicPull();
    MusicPull(const MusicPull&) = delete;
    MusicPull& operator=(const MusicPull&) = delete;

    // Presses Play/Pause; true when it did and the pull goes on, false when the pull stops.
    bool runMusicPull();
    // The hidden rule; true when it fired (the video page opened) and the pull goes on without the key.
    bool checkHiddenSequence();
    // No browser or player that started before `since` runs, and no program but the sound server and
    // this one sends sound. An invalid `since` stands for the distant future: every one that runs counts.
    bool nothingToPlay(const QDateTime& since) const;
    // One "music" line of the event log, also handed to onLogged.
    void logMusic(const QString& text);

    bool hiddenDone() const { return hiddenDone_; }

    // After each "music" line, with its text.
    std::function<void(const QString& text)> onLogged;

  private:
    PullActionsHost& host_;
    PullFeedback& feedback_;
    MusicKey& music_;
    BrowserWatch& browsers_;
    DesktopProbes probes_;

    int musicPullNumber_ = 0;
    std::vector<QDateTime> hiddenPulls_;
    bool hiddenDone_ = false;
    // The follow-up lines and the press's answer are dropped with it.
    QObject anchor_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace pelm
