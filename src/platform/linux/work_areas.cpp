#include "platform/linux/work_areas.h"

#include "platform/linux/x11_clients.h"
#include "platform/linux/x11_connection.h"

namespace pelm::linux_desktop {

std::optional<std::vector<WorkArea>> workAreas(const std::vector<QRect>& screens) {
    X11Clients* clients = X11Clients::shared();
    if (!clients || !clients->listKept()) return std::nullopt;
    const std::vector<Strut> struts = clients->struts();
    const auto managerArea = clients->managerWorkArea();
    // Struts tell each screen its own room, and a bottom panel's real stretch. A desktop whose bars are no
    // windows of their own (a shell that draws its top bar itself) says it only through its work area,
    // which spans every screen: it is the best there is then.
    if (struts.empty() && !managerArea) return std::nullopt;
    std::vector<WorkArea> areas;
    for (const QRect& screen : screens) {
        if (!struts.empty()) {
            areas.push_back(workAreaOf(screen, X11Connection::shared()->displaySize(), struts));
        } else {
            const QRect visible = screen.intersected(*managerArea);
            areas.push_back({visible.isEmpty() ? screen : visible, std::nullopt});
        }
    }
    return areas;
}

}  // namespace pelm::linux_desktop
