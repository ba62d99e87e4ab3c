#pragma once

// Desktop pictures on Xfce: xfce4-desktop's backdrop properties in Xfce's settings store, one place per
// monitor (/backdrop/screen0/monitorNAME), each with a picture for every workspace. A picture is set on
// all of a monitor's workspaces and counts once the store gives it back, and only while Xfce's desktop
// (xfdesktop) runs to show it. The work runs on a queue of its own.

#include <QVariantMap>
#include <memory>
#include <vector>

#include "platform/desktop_pictures.h"
#include "platform/serial_queue.h"

namespace pelm::linux_desktop {

class XfceBackdrop final : public DesktopPictures {
  public:
    XfceBackdrop();
    ~XfceBackdrop() override;

    void read(std::function<void(std::optional<Places>, QString reason)> done) override;
    void show(const QString& place, const DesktopPicture& picture,
              std::function<void(std::optional<QString> error)> done) override;
    DesktopPicture pictureForFile(const QString& path) const override;

    // A monitor's place and its pictures, from the store's properties: "/backdrop/screen0/monitorX"
    // and the workspaces' last-image properties under it, in order.
    struct Monitor {
        QString place;
        QString name;  // as Xfce names the monitor: the output's name, or its number
        std::vector<QString> images;
        DesktopPicture picture;  // the first workspace's
    };
    static std::vector<Monitor> monitorsOf(const QVariantMap& properties);

    static constexpr const char* channel = "xfce4-desktop";
    // "zoomed": proportional, filling the screen, cut where needed.
    static constexpr int zoomed = 5;

  private:
    std::shared_ptr<SerialQueue> queue_;
};

}  // namespace pelm::linux_desktop
