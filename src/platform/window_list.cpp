/*
 * Walks the stacking order from the top down until one window settles whether the screen is
 * covered.
 */
#include "platform/window_list.h"

namespace pelm {
namespace {

bool decides(const ClientWindow& w, int ownPid, int workspace) {
    if (w.kind == WindowKind::dock || w.kind == WindowKind::desktop || w.kind == WindowKind::other)
        return false;
    if (w.minimised || w.transient) return false;
    // A pid of 0 is unknown, so such a window still counts as another program's.
    if (w.pid != 0 && w.pid == ownPid) return false;
    return w.workspace == -1 || w.workspace == workspace;
}

}  // namespace

bool fullScreenWindowInFront(const std::vector<ClientWindow>& windows, const Rect& screen, int ownPid,
                             int workspace) {
    for (auto w = windows.rbegin(); w != windows.rend(); ++w) {
        if (!decides(*w, ownPid, workspace) || !w->frame.intersects(screen)) continue;
        // A full-screen window further down is not looked at.
        return w->fullScreen;
    }
    return false;
}

}  // namespace pelm
