/*
 * Works out where the light's window goes on a screen, hanging from the top or standing on a panel
 * or the bottom edge. Y runs up from the bottom, so maxY is a top edge, and the gaps between a
 * screen's frame and its visibleFrame show where panels take room. panelFrame joins the parts:
 * cordCenterX gives the x, and the y comes from a standing height if there is one, otherwise from
 * hangTop. panelMove and movedText then compare two such frames. Only WindowListState keeps
 * anything between calls.
 */
#include "light/placement.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "designs/design.h"
#include "platform/window_list.h"

namespace pelm {

// A full-screen app counts only once the desktop has been seen, and never while it is in sight.
// Before the first sight of it, fullScreenInFront stays false whatever the caller reports.
void WindowListState::refresh(bool desktopInSight, bool fullScreenAppInFront) {
    desktopVisible = desktopInSight;
    if (desktopVisible) {
        desktopSeenOnce = true;
        fullScreenInFront = false;
    } else {
        fullScreenInFront = desktopSeenOnce && fullScreenAppInFront;
    }
}

namespace {

// The stretch of the screen above its work area: where a top panel takes room.
Rect topStrip(const ScreenInfo& screen) {
    const double bottom = screen.visibleFrame.maxY();
    return Rect::of(screen.frame.minX(), bottom, screen.frame.width(), screen.frame.maxY() - bottom);
}

}  // namespace

// The one point of slack absorbs rounding: with the screen's top at 1080, a work area ending at
// 1048 means a panel is shown, one ending at 1079.5 means none.
bool menuBarHidden(const ScreenInfo& screen, bool coveredByFullScreen) {
    // A top panel that takes room leaves the work area's top below the screen's; one that hides itself, or
    // none at all, leaves the top free.
    const bool topPanelShown = screen.visibleFrame.maxY() < screen.frame.maxY() - 1;
    return !topPanelShown || coveredByFullScreen;
}

bool topPanelAboveFullScreen(const std::vector<ClientWindow>& windows, const ScreenInfo& screen, int ownPid) {
    const Rect strip = topStrip(screen);
    // Without a strip no panel takes room at the top, so there is nothing to find above the
    // full-screen window.
    if (!(strip.height() > 1)) return false;
    std::optional<std::size_t> fullScreen;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        const ClientWindow& window = windows[i];
        // The last match wins, which is the topmost if the list runs from bottom to top, as the
        // search below assumes. Our own windows are passed over; a pid of 0 is unknown and never
        // taken for ours.
        if (window.fullScreen && !window.minimised && !(window.pid != 0 && window.pid == ownPid))
            fullScreen = i;
    }
    if (!fullScreen) return false;
    // Looks only at windows after the full-screen one, so a dock underneath it does not count.
    return std::any_of(windows.begin() + static_cast<std::ptrdiff_t>(*fullScreen) + 1, windows.end(),
                       [&](const ClientWindow& window) {
                           return window.kind == WindowKind::dock && !window.minimised &&
                                  window.frame.intersects(strip);
                       });
}

double hangTop(const ScreenInfo& screen, bool menuBarHidden) {
    const double top = screen.frame.maxY();
    // These screens have no camera housing: a hidden bar leaves the very top.
    if (menuBarHidden) return top;
    // Uses the same one point of slack as menuBarHidden, so both agree on whether a panel is
    // there.
    const double visibleTop = screen.visibleFrame.maxY();
    return visibleTop < top - 1 ? visibleTop : top;
}

// Half a width of 33.2 gives 34, and 12 gives the minimum of 20, as does no width.
double cordMargin(std::optional<double> halfWidth) {
    return halfWidth ? std::max(20.0, std::ceil(*halfWidth)) : 20.0;
}

// The offset counts from the right edge. On a screen 1920 wide starting at 0, with a margin of 34,
// an offset of 10 becomes 34 and the cord hangs at 1886.
double cordCenterX(std::optional<double> halfWidth, const ScreenInfo& screen, double cordOffset) {
    const double margin = cordMargin(halfWidth);
    const double width = screen.frame.width();
    // The right-hand bound wins on a screen narrower than two margins.
    const double offset = std::min(width - margin, std::max(margin, cordOffset));
    return screen.frame.maxX() - offset;
}

// The sizes are for tiles of 34 points and scale with tileSize. Five pinned tiles, one other and
// no extra programs count as 8 with the divider and trash: 36 * 8 + 16.4 + 6.4 = 310.8 points, or
// 621.6 with tiles of 68.
double estimatedDockLength(const DockTiles& tiles, const std::vector<QString>& runningPrograms) {
    std::set<QString> pinned;
    double count = 0;
    for (const DockTiles::Tile& tile : tiles.pinned) {
        if (!tile.program.isEmpty()) pinned.insert(tile.program);
        count += tile.smallSpacer ? 0.5 : 1;
    }
    // A set, so a program that both runs and is recent adds one tile; pinned ones add none.
    std::set<QString> extra;
    for (const QString& program : runningPrograms)
        if (!program.isEmpty() && !pinned.contains(program)) extra.insert(program);
    if (tiles.showsRecent)
        for (const QString& program : tiles.recent)
            if (!program.isEmpty() && !pinned.contains(program)) extra.insert(program);
    // The pinned tiles, the divider, the other tiles, the extra programs and the trash.
    count += 1 + tiles.others + static_cast<double>(extra.size()) + 1;
    const double dividers = extra.empty() ? 16.4 : 32.8;
    return (36 * count + dividers + 6.4) * tiles.tileSize / 34;
}

// Lists each program once, in the order its first ordinary window appears, leaving out our own and
// transient windows.
std::vector<QString> runningPrograms(const WindowList& windows, int ownPid) {
    std::vector<QString> programs;
    for (const ClientWindow& window : windows.windows()) {
        if (window.kind != WindowKind::normal || window.transient) continue;
        if (window.pid != 0 && window.pid == ownPid) continue;
        // The class name is preferred and the instance name stands in when it is empty; a window
        // with neither is skipped.
        const QString& name = window.className.isEmpty() ? window.instanceName : window.className;
        if (name.isEmpty() || std::find(programs.begin(), programs.end(), name) != programs.end()) continue;
        programs.push_back(name);
    }
    return programs;
}

std::optional<Rect> estimatedDockFrame(const ScreenInfo& screen, bool isFirstScreen, bool fullScreenInFront,
                                       double dockLength) {
    // Full screen removes the dock from the first screen only; other screens still get an
    // estimate.
    if (fullScreenInFront && isFirstScreen) return std::nullopt;
    const Rect& frame = screen.frame;
    const Rect& visible = screen.visibleFrame;
    const double bottom = visible.minY() - frame.minY();
    const double left = visible.minX() - frame.minX();
    const double right = frame.maxX() - visible.maxX();
    // The edge with the widest gap is taken as the dock's. On equal gaps the order of the tests
    // below decides: bottom, then left, then right.
    const double thickness = std::max(right, std::max(bottom, left));
    if (!(thickness > 1)) return std::nullopt;
    // Exact comparison works because thickness is a copy of one of the three gaps.
    if (bottom == thickness) {
        // The panel's own strut tells its real extent along the edge; without one it is modelled.
        if (screen.bottomPanel && !screen.bottomPanel->isEmpty()) return screen.bottomPanel;
        const double length = std::min(frame.width(), dockLength);
        return Rect::of(frame.midX() - length / 2, frame.minY(), length, thickness);
    }
    // A side dock is centred on the work area's height and cannot be longer than it.
    const double length = std::min(visible.height(), dockLength);
    const double x = left == thickness ? frame.minX() : frame.maxX() - right;
    return Rect::of(x, visible.midY() - length / 2, thickness, length);
}

double fixedHalfWidthOf(const Design& loaded, double screenHeight, double sizeScale) {
    // The art scale of the largest size, 150 %, on this screen.
    const double scale = loaded.shownScale(150, screenHeight).scale;
    // Takes the longer side from the cord: a design 100 wide with its cord at 30 reaches 70, which
    // at a scale of 1.5 gives 105.
    const double reach = std::max(loaded.cordAnchor.x, loaded.size.width - loaded.cordAnchor.x);
    return std::ceil(reach * scale * sizeScale);
}

// Returns the window's lower edge, chosen so that the point `depth` below its top rests on the
// surface. A window 400 high with depth 300 has 100 below that point, so on a panel whose top is
// at 64 it gets y = -36.
StandPlacement standPlacementOf(const StandInput& input) {
    const double above = input.windowHeight - input.depth;
    if (input.dock) {
        // Within 8 points of the panel counts as reaching it; the light then stands on the panel's top.
        const Rect reach = input.dock->insetBy(-8, -8);
        // At least one point high, so a depth of zero still leaves an area to test against the
        // panel.
        const Rect footprint = Rect::of(input.cordX - input.margin, input.screenFrame.minY(),
                                        2 * input.margin, std::max(1.0, input.depth));
        if (reach.intersects(footprint)) return {input.dock->maxY() - above, true};
    }
    return {input.screenFrame.minY() - above, false};
}

Rect panelFrame(const ScreenInfo& screen, std::optional<double> halfWidth, std::optional<double> standingY,
                double cordOffset, Size size, bool menuBarHidden) {
    const double cordX = cordCenterX(halfWidth, screen, cordOffset);
    // A standing height wins over the top edge, and menuBarHidden then has no effect.
    const double y = standingY ? std::round(*standingY) : hangTop(screen, menuBarHidden) - size.height;
    return Rect::of(std::round(cordX - size.width / 2), y, size.width, size.height);
}

// Only a purely vertical move of more than half a point is animated. A change of size, a sideways
// shift or a smaller step jumps, and equal frames need nothing.
PanelMove panelMove(const Rect& current, const Rect& target, bool mayAnimate) {
    if (mayAnimate && current.size == target.size && std::abs(current.minX() - target.minX()) < 0.5 &&
        std::abs(current.minY() - target.minY()) > 0.5)
        return PanelMove::animate;
    return current == target ? PanelMove::none : PanelMove::jump;
}

std::optional<QString> movedText(const Rect& before, const Rect& after, const QString& reason,
                                 const MoveNote& note) {
    // A resize or a sideways move of half a point or more is not told as moving up or down.
    if (before.size != after.size || !(std::abs(after.minX() - before.minX()) < 0.5)) return std::nullopt;
    const char* where =
        note.stands
            ? (note.onDock ? "onto the bottom panel (the bottom panel reaches it)" : "to the bottom edge")
            : (note.menuBarHidden ? "to the top edge (top bar hidden)" : "below the top bar");
    // Y runs up, so going from 700 to 732 reads "moved up 32 pt".
    return QString::asprintf("moved %s %.0f pt %s after %s%s", after.minY() > before.minY() ? "up" : "down",
                             std::abs(after.minY() - before.minY()), where, qUtf8Printable(reason),
                             note.fullScreenInFront ? " (full-screen app)" : "");
}

}  // namespace pelm
