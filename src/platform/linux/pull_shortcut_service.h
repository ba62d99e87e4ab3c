#pragma once

// The running light's end of the pull shortcut on desktops that run it themselves: a small object on the
// session bus, under the name of this user's light on this display, that a press reaches.

#include <QDBusContext>
#include <QObject>
#include <QString>
#include <functional>

namespace pelm::linux_desktop {

inline constexpr const char* pullShortcutObjectPath = "/site/pelm/Pelmlight/PullShortcut";
inline constexpr const char* pullShortcutInterface = "site.pelm.Pelmlight.PullShortcut";

class PullShortcutService final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "site.pelm.Pelmlight.PullShortcut")
  public:
    explicit PullShortcutService(QString display);
    // Gives the name back, for another light.
    ~PullShortcutService() override;

    // Takes the name and serves the object, once; false when there is no bus of this user's, or when
    // another light holds the name. A light that does not hold it hears no press.
    bool serve();
    bool serving() const { return serving_; }

    // Runs on the main thread for each press that a program of this user sends.
    std::function<void()> onPress;

  public Q_SLOTS:
    Q_SCRIPTABLE void Press();

  private:
    QString name_;
    bool tried_ = false;
    bool serving_ = false;
};

}  // namespace pelm::linux_desktop
