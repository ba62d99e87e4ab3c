#pragma once

// Where the light's window goes: hanging from the top of the first screen (under the top panel, or from
// the very top when there is none or a full-screen window covers it), the cord kept at the user's distance
// from the right edge; or, for a slot machine that stands, on the bottom edge or on top of the bottom
// panel when that reaches it. Also what the window list says about the desktop being in sight.
//
// The geometry is a set of plain functions of the screen and the design; LightPlacement holds the little
// state there is (the window-list answers and the cached half-width) and moves the window. Main thread.

#include <QString>
#include <optional>
#include <vector>

#include "light/pull_gesture.h"
#include "platform/geometry.h"
#include "platform/screens.h"

namespace pelm {

class BulbPanel;
class BulbView;
class Settings;
class WindowList;
struct ClientWindow;
struct Design;

// ---- The geometry ----

// What the window list told last.
struct WindowListState {
    // The desktop is in sight: no full-screen window stands in front.
    bool desktopVisible = true;
    // Set the first time the desktop was in sight; until then no window counts as full screen, so a light
    // started over a full-screen program is not hidden.
    bool desktopSeenOnce = false;
    // Another program's full-screen window covers the first screen.
    bool fullScreenInFront = false;
    // The top panel stays in sight over that window.
    bool topPanelAbove = false;

    // The top panel is out of the way because of a full-screen window.
    bool barCoveredByFullScreen() const { return fullScreenInFront && !topPanelAbove; }

    void refresh(bool desktopInSight, bool fullScreenAppInFront);
};

// The top panel (our menu bar) is out of the way: the screen has none that takes room, or a full-screen
// window covers it (`coveredByFullScreen`).
bool menuBarHidden(const ScreenInfo& screen, bool coveredByFullScreen);
// Whether a panel at the top of `screen` stands above the frontmost full-screen window of another process,
// in the stacking order of `windows` (lowest first): some desktops keep their panels above everything.
bool topPanelAboveFullScreen(const std::vector<ClientWindow>& windows, const ScreenInfo& screen, int ownPid);
// The y from which a light hangs on `screen`.
double hangTop(const ScreenInfo& screen, bool menuBarHidden);
// How near either edge the cord may come: 20 points, or the design's half-width when that is larger.
double cordMargin(std::optional<double> halfWidth);
// The cord's x for a cord offset from the right edge, clamped so that the light stays on the screen (the
// right-hand bound wins on a screen narrower than two margins).
double cordCenterX(std::optional<double> halfWidth, const ScreenInfo& screen, double cordOffset);

// The bottom panel's tiles as far as we know them. With no settings of its own to read, a panel counts as
// the defaults: 48-point tiles, nothing pinned, recent programs shown.
struct DockTiles {
    struct Tile {
        QString program;  // the program it starts; empty for a spacer or a folder
        bool smallSpacer = false;
    };
    double tileSize = 48;
    std::vector<Tile> pinned;
    int others = 0;
    std::vector<QString> recent;
    bool showsRecent = true;
};
// The length of the bottom panel modelled from its tiles and the programs running (their class names,
// without ours), in points.
double estimatedDockLength(const DockTiles& tiles, const std::vector<QString>& runningPrograms);
// The running programs a bottom panel would show: the classes of ordinary windows of other processes.
std::vector<QString> runningPrograms(const WindowList& windows, int ownPid);
// The bottom panel's frame: its real extent where its strut gives one, else modelled from the work area's
// gaps and `dockLength`. None over a full-screen window on the first screen, or without a gap of more than
// one point at the bottom or a side.
std::optional<Rect> estimatedDockFrame(const ScreenInfo& screen, bool isFirstScreen, bool fullScreenInFront,
                                       double dockLength);

// The sideways reach of a loaded design at its largest size, at the view's size scale: the larger distance
// from the cord's anchor to the picture's sides at the art scale that size 150 % gives on a screen of
// `screenHeight`, rounded up.
double fixedHalfWidthOf(const Design& loaded, double screenHeight, double sizeScale);

struct StandPlacement {
    double y = 0;  // the window's bottom edge
    bool onDock = false;
    friend bool operator==(const StandPlacement&, const StandPlacement&) = default;
};
// Where a standing light's window goes: its top edge `depth` points above the screen's bottom edge, or above
// the bottom panel's top when the panel, grown by 8 points, meets the light's footprint.
struct StandInput {
    Rect screenFrame;
    double cordX = 0;
    double margin = 20;
    double windowHeight = 0;
    // (rest cord length + the design's object hang) × size scale: how deep the window's top sits.
    double depth = 0;
    std::optional<Rect> dock;
};
StandPlacement standPlacementOf(const StandInput& input);

// The window's frame: the cord at the clamped offset, the window centred on it, hanging from hangTop or
// standing at `standingY`.
Rect panelFrame(const ScreenInfo& screen, std::optional<double> halfWidth, std::optional<double> standingY,
                double cordOffset, Size size, bool menuBarHidden);

enum class PanelMove { none, animate, jump };
// How the window goes from `current` to `target`: only a purely vertical move of the same size animates.
PanelMove panelMove(const Rect& current, const Rect& target, bool mayAnimate);

// The "window" log line of a vertical move, none for any other change.
struct MoveNote {
    bool stands = false;
    bool onDock = false;
    bool menuBarHidden = false;
    bool fullScreenInFront = false;
};
std::optional<QString> movedText(const Rect& before, const Rect& after, const QString& reason,
                                 const MoveNote& note);

// ---- The placement ----

// What the placement asks of the pull engine.
class PlacementHost {
  public:
    virtual ~PlacementHost() = default;
    virtual PullGesture::Mode gestureMode() const = 0;
    // The full-screen hiding looks at the refreshed window-list state.
    virtual void updateFullScreenHiding(const QString& reason) = 0;
    // The window was placed or moved (the engine's onPlaced).
    virtual void placed() = 0;
};

class LightPlacement {
  public:
    struct Links {
        BulbView& view;
        BulbPanel& panel;
        Settings& settings;
        // Every loaded design.
        const std::vector<Design>& designs;
        WindowList& windows;
        PlacementHost& host;
    };
    explicit LightPlacement(Links links);

    // Follows a system event: the window list read again, the full-screen hiding checked, and, unless a
    // pull or a move runs, the window placed (a vertical move slides over 0.3 s and is logged).
    void place(const QString& reason);
    // Places at once, never animated, whatever the gesture; then the layers are drawn and `placed` told.
    void placeNow();

    // Reads the window list into the state.
    void refreshWindowList();
    const WindowListState& windowState() const { return state_; }
    bool menuBarHidden() const;
    // For the first screen, as placement sees it now.
    double hangTop(const ScreenInfo& screen) const;

    // The current design's half-width at its largest size, cached per design; none when the design is not
    // among the loaded ones.
    std::optional<double> fixedHalfWidth();
    // For a slot machine that stands on the bottom edge; none for a light that hangs or without a screen.
    std::optional<StandPlacement> standPlacement();
    // The window's frame with the cord at `cordOffset` (the saved one when none is given); none without a
    // screen. An Option-drag moves the light through this.
    std::optional<Rect> frameAt(std::optional<double> cordOffset = std::nullopt);

  private:
    double savedCordOffset() const;
    std::optional<Rect> dockFrame(const ScreenInfo& first) const;

    Links links_;
    WindowListState state_;
    struct HalfCache {
        QString id;
        double half = 0;
    };
    std::optional<HalfCache> halfCache_;
};

}  // namespace pelm
