#include "system/sound.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include "platform/main_thread.h"
#include "platform/system_log.h"
#include "platform/user_defaults.h"
#include "store/keys.h"
#include "store/settings.h"

namespace pelm {

BackgroundPlayer::BackgroundPlayer(AudioOutput& output) : output_(output) {}

BackgroundPlayer::~BackgroundPlayer() {
    queue_.waitUntilIdle();
}

void BackgroundPlayer::play(const QString& path) {
    queue_.async([this, path] { playNow(path); });
}

void BackgroundPlayer::prepare(const QString& path) {
    queue_.async([this, path] { player(path); });
}

void BackgroundPlayer::playNow(const QString& path) {
    if (AudioPlayer* found = player(path)) found->playFromStart();
}

AudioPlayer* BackgroundPlayer::player(const QString& path) {
    if (auto found = players_.find(path); found != players_.end()) return found->second.get();
    // A file that is no sound is tried again at its next play, silently.
    auto made = output_.player(path);
    if (!made) return nullptr;
    made->setVolume(1.0);
    made->prepareToPlay();
    return players_.emplace(path, std::move(made)).first->second.get();
}

QString Sound::kindName(Kind kind) {
    switch (kind) {
        case Kind::pull:
            return QStringLiteral("pull");
        case Kind::flicker:
            return QStringLiteral("flicker");
        case Kind::slotDing:
            return QStringLiteral("slotDing");
    }
    return {};
}

Sound::Sound(Settings& settings, AudioOutput& output, const Bundle& bundle)
    : settings_(settings), bundle_(bundle), player_(output) {}

QString Sound::nameOf(Kind kind) const {
    switch (kind) {
        case Kind::pull:
            return QStringLiteral("pull");
        case Kind::flicker:
            switch (settings_.flickerSound()) {
                case Settings::FlickerSound::a:
                    return QStringLiteral("flickerA");
                case Settings::FlickerSound::b:
                    return QStringLiteral("flickerB");
                case Settings::FlickerSound::c:
                    return QStringLiteral("flickerC");
            }
            return QStringLiteral("flickerC");
        case Kind::slotDing:
            return QStringLiteral("slot-ding");
    }
    return {};
}

void Sound::play(Kind kind) {
    assertMainThread();
    QElapsedTimer held;
    held.start();
    if (!settings_.defaults().boolValue(keys::SoundOn)) return;
    const auto path = url(nameOf(kind));
    if (!path) return;
    if (onPlay) onPlay();
    player_.play(*path);
    if (measureSoundTiming) {
        const double milliseconds = static_cast<double>(held.nsecsElapsed()) / 1e6;
        printLine(QStringLiteral("Pelmlight measure: %1 sound: main thread busy %2 ms")
                      .arg(kindName(kind), QString::number(milliseconds, 'f', 1)));
    }
}

void Sound::warmUp() {
    assertMainThread();
    const auto stored = settings_.defaults().value(keys::FlickerSound);
    const QString* text = stored ? stored->text() : nullptr;
    const QString choice = text ? *text : QString();
    const QString flicker = choice == QStringLiteral("a")   ? QStringLiteral("flickerA")
                            : choice == QStringLiteral("b") ? QStringLiteral("flickerB")
                                                            : QStringLiteral("flickerC");
    for (const QString& name : {QStringLiteral("pull"), flicker}) {
        if (const auto path = url(name)) player_.prepare(*path);
    }
}

std::optional<QString> Sound::url(const QString& name) {
    if (auto found = urls_.find(name); found != urls_.end()) return found->second;
    if (missing_.contains(name)) return std::nullopt;
    static const char* const extensions[] = {"wav", "aiff", "aif", "caf", "m4a", "mp3"};
    for (const char* extension : extensions) {
        const QString file = name + QLatin1Char('.') + QLatin1String(extension);
        for (const QString& relative : {file, QStringLiteral("Sounds/") + file}) {
            const QString path = bundle_.resourcePath(relative);
            if (!QFileInfo(path).isFile()) continue;
            urls_[name] = path;
            return path;
        }
    }
    missing_.insert(name);
    systemLog(QStringLiteral("Pelmlight: sound file '%1' not found").arg(name));
    return std::nullopt;
}

}  // namespace pelm
