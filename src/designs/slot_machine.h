#pragma once

// The slot machine's data: its "slot" record with the pictures it names, the casing with the bottom
// panel's top drawn in, the resting picture that stands in for off.png and on.png, and the lever travel.
// The layers and the spin are the art's (SlotMachineArt).

#include <QImage>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

#include "designs/design_file.h"

namespace pelm::SlotMachine {

struct Spec {
    Layout layout;
    QSize canvas;  // pixels: the casing and the lever
    QImage casingOff;
    QImage casingOn;
    QImage dockTopOff;
    QImage dockTopOn;
    QImage strip;
    std::vector<QImage> lever;  // one per "leverFrames" entry, from rest to fully pulled
    QImage chainTile;
    QImage chainEnd;

    // Reads the pictures the layout names from the design folder; nothing when the layout is unusable
    // (not three reels, no lever frame, balls that do not match the frames, a loop distance of 0 or less), a
    // picture cannot be read, or the canvas would be absurdly large.
    static std::optional<Spec> load(const Layout& layout, const QString& folder);

    // The casing; on the bottom panel with the panel's top drawn into its "dockTop" rectangle.
    std::optional<QImage> casing(bool lit, bool dock) const;

    // The machine at rest, canvas-sized: symbol 0 in every reel window, the casing, the first lever frame.
    std::optional<QImage> restingPicture(bool lit, bool dock) const;
};

// How far the lever's knob travels, in pixels of the lever pictures: from the first ball to the last,
// at least 100; 400 without two usable balls.
double leverTravel(const Spec& spec);

// Where the strip's top lies above a reel window's top so that the symbol at strip height `centre` sits in
// the window's middle: (centre - window height / 2) taken into 0 to the loop distance.
double stripOffset(double centre, double windowHeight, double loopDistance);

}  // namespace pelm::SlotMachine
