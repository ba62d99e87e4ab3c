/*
 * Works out where the light's window belongs on the first screen and moves it there.
 * refreshWindowList() first records the full-screen state in state_, and the menu bar, dock and
 * frame calculations then read it. frameAt() combines the cord's offset, the design's width and,
 * for designs standing in the dock, a stand height into one rectangle. place() moves there by
 * slide or jump and logs the change, while placeNow() sets the frame directly.
 */
#include <QCoreApplication>
#include <algorithm>

#include "designs/choices.h"
#include "designs/design.h"
#include "light/bulb_panel.h"
#include "light/bulb_view.h"
#include "light/caption_panel.h"
#include "light/placement.h"
#include "platform/floating_window.h"
#include "platform/window_list.h"
#include "store/event_log.h"
#include "store/settings.h"

namespace pelm {

// ---- LightPlacement ----

LightPlacement::LightPlacement(Links links) : links_(links) {}

void LightPlacement::refreshWindowList() {
    const std::vector<ScreenInfo> screens = Screens::all();
    // Without a screen the desktop counts as in sight and nothing as full screen.
    if (screens.empty()) {
        state_.refresh(true, false);
        state_.topPanelAbove = false;
        return;
    }
    const bool inFront = links_.windows.fullScreenInFront();
    state_.refresh(!inFront, inFront);
    // The window list is fetched only when something is full screen, thanks to the short circuit;
    // otherwise the flag is simply false.
    state_.topPanelAbove = state_.fullScreenInFront &&
                           topPanelAboveFullScreen(links_.windows.windows(), screens.front(),
                                                   static_cast<int>(QCoreApplication::applicationPid()));
}

bool LightPlacement::menuBarHidden() const {
    const std::vector<ScreenInfo> screens = Screens::all();
    if (screens.empty()) return state_.barCoveredByFullScreen();
    // The namespace is spelled out because the member of the same name hides the free function.
    return pelm::menuBarHidden(screens.front(), state_.barCoveredByFullScreen());
}

double LightPlacement::hangTop(const ScreenInfo& screen) const {
    return pelm::hangTop(screen, pelm::menuBarHidden(screen, state_.barCoveredByFullScreen()));
}

// The result is cached under the design's id. A design not among the loaded ones gives no width
// and is not cached, so the next call looks again.
std::optional<double> LightPlacement::fixedHalfWidth() {
    const QString& id = links_.view.design().id;
    if (halfCache_ && halfCache_->id == id) return halfCache_->half;
    const auto loaded = std::find_if(links_.designs.begin(), links_.designs.end(),
                                     [&](const Design& design) { return design.id == id; });
    if (loaded == links_.designs.end()) return std::nullopt;
    const double half = fixedHalfWidthOf(*loaded, refreshPrimaryScreenHeight(), links_.view.sizeScale());
    halfCache_ = HalfCache{id, half};
    return half;
}

double LightPlacement::savedCordOffset() const {
    return links_.settings.cordOffsetFromRight(CaptionView::contentSize().width);
}

std::optional<Rect> LightPlacement::dockFrame(const ScreenInfo& first) const {
    // The length is an estimate from the programs now running, while the full-screen flag is the
    // one from the last refreshWindowList().
    const double length = estimatedDockLength(
        DockTiles{}, runningPrograms(links_.windows, int(QCoreApplication::applicationPid())));
    return estimatedDockFrame(first, true, state_.fullScreenInFront, length);
}

// Empty for a design that does not stand in the dock and when there is no screen; frameAt() then
// passes no stand height to panelFrame().
std::optional<StandPlacement> LightPlacement::standPlacement() {
    const Design& design = links_.view.design();
    if (!design.slot || !design.slotInDock) return std::nullopt;
    const std::vector<ScreenInfo> screens = Screens::all();
    if (screens.empty()) return std::nullopt;
    const ScreenInfo& first = screens.front();
    const std::optional<double> half = fixedHalfWidth();
    StandInput input;
    input.screenFrame = first.frame;
    input.cordX = cordCenterX(half, first, savedCordOffset());
    input.margin = cordMargin(half);
    input.windowHeight = links_.view.preferredSize().height;
    // Cord and object are measured in content points, so their sum is scaled to screen points:
    // (100 + 40) x 1.5 gives 210.
    input.depth = (links_.view.geometry().restCordLength + design.objectHang) * links_.view.sizeScale();
    input.dock = dockFrame(first);
    return standPlacementOf(input);
}

// A given offset takes the place of the saved one, so a position can be tried without touching the
// settings. The full-screen state is used as last recorded, so refresh it first.
std::optional<Rect> LightPlacement::frameAt(std::optional<double> cordOffset) {
    const std::vector<ScreenInfo> screens = Screens::all();
    if (screens.empty()) return std::nullopt;
    const ScreenInfo& first = screens.front();
    const std::optional<StandPlacement> stand = standPlacement();
    return panelFrame(first, fixedHalfWidth(), stand ? std::optional<double>(stand->y) : std::nullopt,
                      cordOffset.value_or(savedCordOffset()), links_.view.preferredSize(),
                      pelm::menuBarHidden(first, state_.barCoveredByFullScreen()));
}

void LightPlacement::place(const QString& reason) {
    refreshWindowList();
    // Comes before the gesture check, so hiding for full screen still reacts while the hand holds
    // the light; only the move is skipped then.
    links_.host.updateFullScreenHiding(reason);
    const PullGesture::Mode mode = links_.host.gestureMode();
    if (mode == PullGesture::Mode::pulling || mode == PullGesture::Mode::moving) return;

    const std::optional<Rect> target = frameAt();
    if (!target) return;
    BulbPanel& panel = links_.panel;
    // The last target, not the window's present frame, which lies somewhere in between during a
    // slide.
    const Rect before = panel.placedFrame;
    panel.placedFrame = *target;
    // A slide already on its way there goes on undisturbed.
    const bool underWay = panel.isMoving() && *target == before;
    // The choice is made from where the window really is, so a window that has strayed is brought
    // back even if the target is unchanged.
    switch (underWay ? PanelMove::none : panelMove(panel.window().frame(), *target, true)) {
        case PanelMove::animate:
            panel.animateFrame(*target, 0.3);
            break;
        case PanelMove::jump:
            panel.setFrame(*target);
            break;
        case PanelMove::none:
            break;
    }
    // With an unchanged target the host is not told and nothing is logged, so repeated calls stay
    // quiet.
    if (*target == before) return;
    links_.host.placed();

    const std::optional<StandPlacement> stand = standPlacement();
    const MoveNote note{.stands = stand.has_value(),
                        .onDock = stand && stand->onDock,
                        .menuBarHidden = menuBarHidden(),
                        .fullScreenInFront = state_.fullScreenInFront};
    if (const std::optional<QString> text = movedText(before, *target, reason, note))
        EventLog::shared().add("window", *text);
}

// Unlike place(), it does not look at the gesture, never slides and logs nothing. repairDangle()
// uses it to put a wrong position or size right in one go.
void LightPlacement::placeNow() {
    refreshWindowList();
    if (const std::optional<Rect> target = frameAt()) {
        links_.panel.placedFrame = *target;
        if (links_.panel.window().frame() != *target) links_.panel.setFrame(*target);
    }
    // Runs even without a screen, when no frame could be worked out and the window stays where it
    // was.
    links_.view.updateLayers();
    links_.host.placed();
}

}  // namespace pelm
