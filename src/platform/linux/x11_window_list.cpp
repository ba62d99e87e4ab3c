/*
 * Lists the windows on the display and tells which is active, which workspace is current and
 * whether a full-screen window is in front. The data comes from the shared X11Clients, and frames
 * are converted from native pixels to the program's coordinates on each query. When X11Clients
 * reports changes, changed() compares the new state with the remembered one and fires the
 * callbacks that apply. Without X11Clients the list stays empty and silent.
 */
#include <unistd.h>

#include "platform/linux/x11_clients.h"
#include "platform/native_pixels.h"
#include "platform/screens.h"
#include "platform/window_list.h"

namespace pelm {
namespace {

using linux_desktop::X11Clients;

class X11WindowList final : public WindowList {
  public:
    explicit X11WindowList(X11Clients* clients) : clients_(clients) {
        if (!clients_) return;
        subscription_ = clients_->subscribe([this](std::uint32_t changes) { changed(changes); });
        // The starting state, so that the first report is compared with what was true at creation.
        fullScreen_ = fullScreenInFront();
        activeProgram_ = programOf(activeWindow());
    }
    ~X11WindowList() override {
        if (clients_) clients_->unsubscribe(subscription_);
    }

    std::vector<ClientWindow> windows() const override {
        std::vector<ClientWindow> list;
        if (!clients_) return list;
        const NativePixels pixels = NativePixels::current();
        for (xcb_window_t id : clients_->stacking()) {
            // An id in the stacking order may have no record; it is left out and the others keep
            // their order.
            if (const auto* record = clients_->record(id)) list.push_back(fromRecord(*record, pixels));
        }
        return list;
    }

    std::optional<ClientWindow> activeWindow() const override {
        if (!clients_) return std::nullopt;
        const auto* record = clients_->record(clients_->activeWindow());
        if (!record) return std::nullopt;
        return fromRecord(*record, NativePixels::current());
    }

    int currentWorkspace() const override { return clients_ ? clients_->currentWorkspace() : 0; }

    bool fullScreenInFront() const override {
        const auto screens = Screens::all();
        if (screens.empty() || !clients_) return false;
        // Only the first screen's frame is passed on, so a window is judged against that screen
        // alone.
        return fullScreenWindowInFront(windows(), screens.front().frame, static_cast<int>(::getpid()),
                                       currentWorkspace());
    }

  private:
    static ClientWindow fromRecord(const linux_desktop::ClientRecord& r, const NativePixels& pixels) {
        ClientWindow w = r.window;
        // toAlignedRect rounds outward: a span from 50.5 to 100 becomes 50 to 100, so the frame
        // never loses an edge.
        w.frame = Screens::fromQt(pixels.toQt(r.frame).toAlignedRect());
        return w;
    }

    // A program is its process, or its window where the window does not name its process.
    static std::pair<int, std::uint32_t> programOf(const std::optional<ClientWindow>& w) {
        if (!w) return {0, 0};
        return w->pid != 0 ? std::pair<int, std::uint32_t>{w->pid, 0}
                           : std::pair<int, std::uint32_t>{0, w->id};
    }

    void changed(std::uint32_t changes) {
        // Each callback may drop this list; nothing of it is touched after one fires and says so.
        const bool fullScreen = fullScreenInFront();
        const auto program = programOf(activeWindow());
        // Both are compared on every report, whichever bits are set in changes.
        const bool fullScreenChanged = fullScreen != fullScreen_;
        const bool programChanged = program != activeProgram_;
        // Stored before any callback runs, so that a report arriving during one is compared with
        // the new state.
        fullScreen_ = fullScreen;
        activeProgram_ = program;
        const int workspace = currentWorkspace();

        // The weak pointer expires when alive_ is destroyed with the list. It is a local, as are
        // the values used below, so it can still be asked after a callback has dropped the list.
        auto alive = std::weak_ptr<bool>(alive_);
        if ((changes & X11Clients::windowsChanged) && onWindowsChange) onWindowsChange();
        if (alive.expired()) return;
        if ((changes & X11Clients::workspaceChanged) && onWorkspaceChange) onWorkspaceChange(workspace);
        if (alive.expired()) return;
        if (programChanged && onActiveChange) onActiveChange();
        if (alive.expired()) return;
        if (fullScreenChanged && onFullScreenChange) onFullScreenChange(fullScreen);
    }

    X11Clients* clients_;
    int subscription_ = 0;
    bool fullScreen_ = false;
    std::pair<int, std::uint32_t> activeProgram_{0, 0};
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

std::unique_ptr<WindowList> WindowList::make() {
    // Never null, even without X11Clients: callers then get a list with no windows and workspace
    // 0.
    return std::make_unique<X11WindowList>(X11Clients::shared());
}

}  // namespace pelm
