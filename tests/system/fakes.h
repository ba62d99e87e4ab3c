#pragma once

// Small stand-ins for the desktop's services, so that the rules can be tested without one.

#include <QStringList>
#include <deque>
#include <map>
#include <set>

#include "platform/alerts.h"
#include "platform/desktop_pictures.h"
#include "platform/global_keys.h"
#include "platform/media_players.h"
#include "platform/workspace.h"

namespace fakes {

class Alerts final : public pelm::Alerts {
  public:
    int run(const pelm::Alert& alert) override {
        shown.push_back(alert);
        return answer;
    }
    std::vector<pelm::Alert> shown;
    int answer = 1;
};

class MediaPlayers final : public pelm::MediaPlayers {
  public:
    bool reachable() const override { return isReachable; }
    void reconnect() override { ++reconnects; }
    std::vector<pelm::MediaPlayer> players() const override { return list; }
    void playPause(const QString& busName, std::function<void(Result)> done) override {
        sent.push_back(busName);
        done({Outcome::sent, busName, {}});
    }
    QStringList playingSound() const override { return sound; }

    bool isReachable = true;
    int reconnects = 0;
    std::vector<pelm::MediaPlayer> list;
    QStringList sent;
    QStringList sound;
};

// A desktop with places that answer at once, or not at all when `absent` says why.
class DesktopPictures final : public pelm::DesktopPictures {
  public:
    void read(std::function<void(std::optional<Places>, QString)> done) override {
        ++reads;
        if (absent) return done(std::nullopt, *absent);
        done(places, QString());
    }
    void show(const QString& place, const pelm::DesktopPicture& picture,
              std::function<void(std::optional<QString>)> done) override {
        shown.emplace_back(place, picture);
        if (absent) return done(*absent);
        if (refusing.count(place)) return done(QStringLiteral("refused"));
        for (auto& p : places) {
            if (p.key == place) p.picture = picture;
        }
        done(std::nullopt);
    }
    pelm::DesktopPicture pictureForFile(const QString& path) const override {
        const QString uri = QStringLiteral("file://") + path;
        return {uri, uri, QStringLiteral("zoom"), std::nullopt};
    }

    Places places;
    std::optional<QString> absent;
    std::set<QString> refusing;
    std::vector<std::pair<QString, pelm::DesktopPicture>> shown;
    int reads = 0;
};

class GlobalKeys final : public pelm::GlobalKeys {
  public:
    Outcome grab(std::uint32_t keyCode, std::uint32_t modifiers) override {
        ++grabs;
        held.reset();
        if (outcome.grab == Grab::grabbed) held = std::make_pair(keyCode, modifiers);
        return outcome;
    }
    void release() override {
        ++releases;
        held.reset();
    }
    std::optional<QString> keyName(std::uint32_t keyCode) const override {
        auto it = names.find(keyCode);
        if (it == names.end()) return std::nullopt;
        return it->second;
    }
    std::vector<pelm::DesktopShortcut> desktopShortcuts() const override { return shortcuts; }
    void press() {
        if (held && onPressed) onPressed();
    }

    Outcome outcome{Grab::grabbed, 0};
    std::optional<std::pair<std::uint32_t, std::uint32_t>> held;
    int grabs = 0;
    int releases = 0;
    std::map<std::uint32_t, QString> names;
    std::vector<pelm::DesktopShortcut> shortcuts;
};

class Workspace final : public pelm::Workspace {
  public:
    std::vector<pelm::AppInfo> handlersForScheme(const QString& scheme) const override {
        return scheme == QLatin1String("https") ? handlers : std::vector<pelm::AppInfo>{};
    }
    std::vector<pelm::RunningApp> runningApplications() const override { return running; }
    std::optional<pelm::RunningApp> frontmost() const override { return front; }
    void openWith(const QString& appId, const QString& address, bool activate, Done done) override {
        openedWith.push_back({appId, address, activate});
        done(failingApps.count(appId) ? std::optional<QString>(QStringLiteral("failed")) : std::nullopt);
    }
    void openDefault(const QString& addressOrPath, Done done) override {
        openedDefault << addressOrPath;
        done(failingDefault.count(addressOrPath) ? std::optional<QString>(QStringLiteral("no handler"))
                                                 : std::nullopt);
    }
    void activateApp(const pelm::RunningApp& app) {
        front = app;
        if (onActivated) onActivated(app);
    }

    struct Opened {
        QString appId, address;
        bool activate;
    };
    std::vector<pelm::AppInfo> handlers;
    std::vector<pelm::RunningApp> running;
    std::optional<pelm::RunningApp> front;
    std::vector<Opened> openedWith;
    QStringList openedDefault;
    std::set<QString> failingApps;
    std::set<QString> failingDefault;
};

}  // namespace fakes
