// The desktop's pictures: Plasma's shell on Plasma, xfce4-desktop's backdrop where Xfce's settings serve
// the desktop, GNOME's settings elsewhere (which say so when the desktop does not have them).

#include "platform/desktop_pictures.h"

#include "platform/linux/desktop_session.h"
#include "platform/linux/gnome_background.h"
#include "platform/linux/plasma_wallpaper.h"
#include "platform/linux/xfce_backdrop.h"
#include "platform/linux/xfconf.h"

namespace pelm {
namespace {
DesktopPictures* installedPictures = nullptr;
}

DesktopPictures& DesktopPictures::shared() {
    if (installedPictures) return *installedPictures;
    static DesktopPictures* desktop = []() -> DesktopPictures* {
        using linux_desktop::DesktopKind, linux_desktop::DesktopSession;
        if (DesktopSession::current().kind == DesktopKind::plasma)
            return new linux_desktop::PlasmaWallpaper(linux_desktop::AsyncBus::session());
        if (linux_desktop::xfconf::servesThisDesktop()) return new linux_desktop::XfceBackdrop();
        return new linux_desktop::GnomeBackground();
    }();
    return *desktop;
}

void DesktopPictures::install(DesktopPictures* pictures) {
    installedPictures = pictures;
}

}  // namespace pelm
