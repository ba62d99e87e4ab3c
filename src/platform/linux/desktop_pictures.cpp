// The desktop's pictures: Plasma's shell on Plasma, xfce4-desktop's backdrop on Xfce, GNOME's settings
// elsewhere (which say so when the desktop does not have them).

#include "platform/desktop_pictures.h"

#include "platform/linux/desktop_session.h"
#include "platform/linux/gnome_background.h"
#include "platform/linux/plasma_wallpaper.h"
#include "platform/linux/xfce_backdrop.h"

namespace pelm {
namespace {
DesktopPictures* installedPictures = nullptr;
}

DesktopPictures& DesktopPictures::shared() {
    if (installedPictures) return *installedPictures;
    static DesktopPictures* desktop = []() -> DesktopPictures* {
        using linux_desktop::DesktopSession, linux_desktop::LookStore;
        switch (DesktopSession::current().lookStore()) {
            case LookStore::plasma:
                return new linux_desktop::PlasmaWallpaper(linux_desktop::AsyncBus::session());
            case LookStore::xfce:
                return new linux_desktop::XfceBackdrop();
            case LookStore::gnome:
                break;
        }
        return new linux_desktop::GnomeBackground();
    }();
    return *desktop;
}

void DesktopPictures::install(DesktopPictures* pictures) {
    installedPictures = pictures;
}

}  // namespace pelm
