#pragma once

// Desktop pictures on Plasma, through its shell's scripting interface (org.kde.PlasmaShell on the session
// bus): one picture per screen, read and written by small scripts, each call with a time limit.

#include <QObject>

#include "platform/desktop_pictures.h"
#include "platform/linux/async_bus.h"

namespace pelm::linux_desktop {

class PlasmaWallpaper final : public QObject, public DesktopPictures {
    Q_OBJECT
  public:
    explicit PlasmaWallpaper(AsyncBus& bus);

    void read(std::function<void(std::optional<Places>, QString reason)> done) override;
    void show(const QString& place, const DesktopPicture& picture,
              std::function<void(std::optional<QString> error)> done) override;
    DesktopPicture pictureForFile(const QString& path) const override;

    // The scripts, for the tests that check them.
    static QString readScript();
    static QString showScript(int screen, const DesktopPicture& picture);

  private:
    void evaluate(const QString& script,
                  const std::function<void(std::optional<QString> output, QString error)>& done);
    AsyncBus& bus_;
};

}  // namespace pelm::linux_desktop
