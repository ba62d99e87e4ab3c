#pragma once

// The services a pull acts through, each listed once. The desktop's are made by PullServices::desktop;
// a test lends its fakes instead. A new pull action's service joins this list and nothing else.

#include <memory>
#include <utility>

#include "light/pull_snapshot.h"

namespace pelm {

class BrowserWatch;
class CoffeeMode;
class MusicKey;
class PowerWatch;
class Settings;
class Wallpaper;
class WindowList;
class Workspace;

// A service the pull owns, or one lent to it by whoever made it, which outlives the pull. An owned one is
// deleted the way it was made, so that whoever holds the list needs none of the services' headers.
template <class T>
class PullService {
  public:
    PullService(T& lent) : service_(&lent) {}
    PullService(std::unique_ptr<T> owned)
        : owned_(owned.release(), [](T* service) { delete service; }), service_(owned_.get()) {}

    T& operator*() const { return *service_; }
    T* operator->() const { return service_; }

  private:
    std::unique_ptr<T, void (*)(T*)> owned_{nullptr, nullptr};
    T* service_;
};

struct PullServices {
    PullService<MusicKey> music;
    PullService<PowerWatch> power;
    PullService<CoffeeMode> coffee;
    PullService<Wallpaper> wallpaper;
    PullService<BrowserWatch> browsers;
    // Opening the chosen item, and the programs a snapshot names.
    PullService<Workspace> workspace;
    // What a music pull's snapshot and guard look at.
    DesktopProbes probes;

    // The desktop's own: the media key, the power and battery watch, Coffee's keep-awake, the wallpaper,
    // and the shared browser watch, workspace, session, players and screens.
    static PullServices desktop(Settings& settings, WindowList& windows);
};

}  // namespace pelm
