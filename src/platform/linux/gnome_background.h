#pragma once

// Desktop pictures through GSettings' org.gnome.desktop.background: one picture for every screen, with a
// light and a dark key. The work runs on a queue of its own: a write counts only once the settings store
// has confirmed it, and a store that does not answer holds only that queue.

#include <memory>

#include "platform/desktop_pictures.h"
#include "platform/serial_queue.h"

namespace pelm::linux_desktop {

class GnomeBackground final : public DesktopPictures {
  public:
    explicit GnomeBackground(QString schemaId = QStringLiteral("org.gnome.desktop.background"));
    ~GnomeBackground() override;

    void read(std::function<void(std::optional<Places>, QString reason)> done) override;
    void show(const QString& place, const DesktopPicture& picture,
              std::function<void(std::optional<QString> error)> done) override;
    DesktopPicture pictureForFile(const QString& path) const override;

    static constexpr const char* placeKey = "gnome";
    // How long a write may wait for the store's confirmation.
    static constexpr double confirmSeconds = 5;

  private:
    QString schemaId_;
    std::shared_ptr<SerialQueue> queue_;
};

}  // namespace pelm::linux_desktop
