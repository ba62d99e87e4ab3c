/*
 * Assembles the desktop's list of services, some created for this list and others borrowed from
 * shared instances.
 */
#include "light/pull_services.h"

#include "platform/media_players.h"
#include "platform/screens.h"
#include "platform/session_watch.h"
#include "platform/workspace.h"
#include "system/browser_watch.h"
#include "system/coffee_mode.h"
#include "system/music_key.h"
#include "system/power_watch.h"
#include "system/wallpaper.h"

namespace pelm {

PullServices PullServices::desktop(Settings& settings, WindowList& windows) {
    // The values follow the order of the fields. A unique_ptr selects PullService's owning
    // constructor, a reference the lending one.
    return PullServices{
        std::make_unique<MusicKey>(),
        std::make_unique<PowerWatch>(),
        std::make_unique<CoffeeMode>(),
        std::make_unique<Wallpaper>(settings),
        BrowserWatch::shared(),
        Workspace::shared(),
        DesktopProbes{Workspace::shared(), windows, SessionWatch::shared(), MediaPlayers::shared(),
                      [] { return Screens::all(); }},
    };
}

}  // namespace pelm
