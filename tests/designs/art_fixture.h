/*
 * Paints small pictures, pairs them with design JSON and writes both under one id through
 * DesignsFolder. Picture functions that take a lit flag keep the same shapes for both states and
 * change only the colours. The coordinates in the JSON are pixels of these pictures, so a shape
 * and the anchors that refer to it have to move together. Once a design is written, configured()
 * loads its folder and applies the user's choices.
 */
#pragma once

// Designs of every kind for the tests of the art, drawn here with QPainter so that their renders look like
// the thing they stand for: a bulb on a knob (with glow, light-mode glow, coffee look and a socket), a
// shade on a tassel, a lantern of swinging pieces, a lemon-and-chilli charm chain, a string of fairy
// lights and a slot machine. Each is written into a designs folder and loaded like any other.

#include <QPainter>
#include <QPainterPath>

#include "design_fixture.h"

namespace artfixture {

using fixture::DesignsFolder;

inline QImage blank(int width, int height) {
    // A new QImage holds uninitialised pixels, so the fill is what makes the background
    // transparent.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Paints into a new picture of that size with antialiasing.
template <typename Draw>
QImage drawn(int width, int height, Draw draw) {
    QImage image = blank(width, height);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Without a pen, shapes have no outline and keep the size they are given. A callback that
    // draws lines sets its own pen.
    painter.setPen(Qt::NoPen);
    draw(painter);
    return image;
}

// ---- The bulb: 120 x 160 pixels, a cord over a socket over a round glass. ----

inline QImage bulbPicture(bool lit) {
    return drawn(120, 160, [lit](QPainter& p) {
        p.setBrush(QColor(40, 40, 44));
        p.drawRect(58, 0, 4, 12);  // the cord
        p.setBrush(QColor(70, 70, 76));
        p.drawRect(48, 10, 24, 24);  // the socket
        p.setBrush(lit ? QColor(255, 232, 160) : QColor(200, 200, 190, 150));
        // Spans x 15 to 105 and y 40 to 140, so its centre is (60, 90), the glowCentre of the
        // JSON, and its lowest point is the handleAnchor at y 140.
        p.drawEllipse(QRectF(15, 40, 90, 100));
        // The filament comes last, over the glass; its two side wires start at the socket's lower
        // edge, y 34.
        p.setPen(QPen(lit ? QColor(255, 255, 235) : QColor(120, 100, 80), 3));
        p.drawLine(48, 90, 72, 90);
        p.drawLine(55, 34, 50, 90);
        p.drawLine(65, 34, 70, 90);
    });
}

// A picture of its own size, 16 x 30, with the stem in the middle at x 8; the tassel handle below
// uses the whole canvas of its shade instead.
inline QImage knobHandle() {
    return drawn(16, 30, [](QPainter& p) {
        p.setBrush(QColor(60, 40, 30));
        p.drawRect(7, 0, 2, 10);
        p.drawRoundedRect(QRectF(0, 10, 16, 20), 6, 6);
    });
}

// Follows the picture: the cord is 4 wide from x 58, so its middle is the cordAnchor at x 60, and
// socketRegion is the very rectangle painted as the socket. The JSON names no picture files.
inline const QByteArray bulbJSON = R"({"name": "Bulb", "status": "live", "order": 1,
    "cordAnchor": {"x": 60, "y": 0}, "handleAnchor": {"x": 60, "y": 140}, "warmUp": 1.5,
    "pullSideChoice": true, "socketRegion": {"x": 48, "y": 10, "width": 24, "height": 24},
    "glow": {"inner": "#fff2c0", "outer": "#ff9a3c", "artColour": 0.2},
    "glowLight": {"inner": "#ffe9a0", "outer": "#ff7a1c"},
    "coffeeLook": {"filament": "#ff6a00", "glowInner": "#ffd2a0", "glowOuter": "#ff5a1c"},
    "glowCentre": {"x": 60, "y": 90}, "glowRadii": {"rx": 110, "ry": 110},
    "glowGlass": {"rx": 50, "ry": 50}, "glowTop": 30, "glowFade": 20})";

// Another JSON can be passed in to vary the keys while the three pictures stay the same;
// coordinates in it should still fit the 120 x 160 canvas.
inline void bulb(DesignsFolder& designs, const QString& id, const QByteArray& json = bulbJSON) {
    designs.add(id, json);
    designs.png(id, "off.png", bulbPicture(false));
    designs.png(id, "on.png", bulbPicture(true));
    designs.png(id, "handle.png", knobHandle());
}

// ---- The shade on a tassel: 80 x 110 pixels; the tassel is drawn on the same canvas. ----

inline QImage shadePicture(bool lit) {
    return drawn(80, 110, [lit](QPainter& p) {
        p.setBrush(QColor(40, 40, 44));
        p.drawRect(38, 0, 4, 20);
        // Widens from 30 pixels at y 20 to 70 at y 65, centred on x 40 like the cord.
        QPainterPath shade;
        shade.moveTo(25, 20);
        shade.lineTo(55, 20);
        shade.lineTo(75, 65);
        shade.lineTo(5, 65);
        shade.closeSubpath();
        p.setBrush(lit ? QColor(250, 210, 120) : QColor(150, 110, 70));
        p.drawPath(shade);
    });
}

inline QImage tasselHandle() {
    // Same canvas size as the shade, so the tassel is already in place: its cord starts at y 72,
    // the handleTop of the JSON, which is 7 below the shade's rim.
    return drawn(80, 110, [](QPainter& p) {
        p.setBrush(QColor(170, 30, 40));
        p.drawRect(39, 72, 2, 12);
        p.drawEllipse(QRectF(35, 82, 10, 8));
        QPainterPath fringe;
        fringe.moveTo(36, 88);
        fringe.lineTo(44, 88);
        fringe.lineTo(47, 108);
        fringe.lineTo(33, 108);
        fringe.closeSubpath();
        p.drawPath(fringe);
    });
}

// handleAnchor is the rim of the shade at y 65 and handleTop the top of the painted tassel at y
// 72. Moving the tassel in its picture means changing the second.
inline const QByteArray tasselJSON = R"({"name": "Shade", "pullType": "tassel",
    "cordAnchor": {"x": 40, "y": 0}, "handleAnchor": {"x": 40, "y": 65}, "handleTop": {"x": 40, "y": 72},
    "glow": {"inner": "#ffe0a0", "outer": "#ff9040"}, "glowCentre": {"x": 40, "y": 70},
    "glowRadii": {"rx": 60, "ry": 45}, "glowTop": 50})";

inline void tassel(DesignsFolder& designs, const QString& id) {
    designs.add(id, tasselJSON);
    designs.png(id, "off.png", shadePicture(false));
    designs.png(id, "on.png", shadePicture(true));
    designs.png(id, "handle.png", tasselHandle());
}

// ---- The lantern: an object of three pieces, two of which swing. ----

inline QImage lanternPicture(bool lit) {
    return drawn(100, 140, [lit](QPainter& p) {
        p.setBrush(QColor(40, 40, 44));
        p.drawRect(48, 0, 4, 20);
        p.setBrush(lit ? QColor(255, 120, 80) : QColor(140, 40, 30));
        // Centred on (50, 65), the point that the JSON gives for both the glow and the body layer.
        p.drawEllipse(QRectF(10, 20, 80, 90));
    });
}

// One tassel.png serves three layers that give different keys: three angles, then a single angle
// with scale, rotation and timing, then a flipped one with no anchor and a sway. In the first, the
// picture is 24 high and centred on y 122, so its top is 122 - 12 = 110, the anchor.
inline const QByteArray lanternJSON = R"({"name": "Lantern", "cordAnchor": {"x": 50, "y": 0},
    "glow": {"inner": "#ffc0a0", "outer": "#ff4020"}, "glowCentre": {"x": 50, "y": 65},
    "glowRadii": {"rx": 70, "ry": 70}, "glowTop": 20,
    "layers": [
      {"file": "body.png", "center": {"x": 50, "y": 65}},
      {"file": "tassel.png", "center": {"x": 50, "y": 122}, "anchor": {"x": 50, "y": 110},
       "motion": {"type": "pull3d", "maxDegrees": [12, 8, 6]}},
      {"file": "tassel.png", "center": {"x": 30, "y": 120}, "anchor": {"x": 30, "y": 108},
       "scale": 0.8, "rotation": 10, "motion": {"type": "pull3d", "maxDegrees": [10], "strength": 0.5,
       "delay": 0.3, "speed": 1.5}},
      {"file": "tassel.png", "center": {"x": 70, "y": 120}, "flipX": true,
       "motion": {"type": "sway", "maxDegrees": [30, 30, 30]}}]})";

inline void lantern(DesignsFolder& designs, const QString& id) {
    designs.add(id, lanternJSON);
    designs.png(id, "off.png", lanternPicture(false));
    designs.png(id, "on.png", lanternPicture(true));
    // Keeps the full width and the top 130 rows, whose middle is (50, 65), so the layer's centre
    // puts the body exactly where it was painted. The piece is cut from the lit picture.
    designs.png(id, "body.png", lanternPicture(true).copy(0, 0, 100, 130));
    designs.png(id, "tassel.png", drawn(10, 24, [](QPainter& p) {
                    p.setBrush(QColor(230, 190, 40));
                    p.drawRect(4, 0, 2, 8);
                    p.drawEllipse(QRectF(1, 8, 8, 16));
                }));
}

// ---- The charm chain: a cord of 4 links, two chillies and a lemon, 80 x 200 pixels. ----

inline QImage charmPicture() {
    // Stacked without gaps: cord to y 120, chillies from 120 to 160, lemon from 160 to 198. The
    // chain values and layer centres of the JSON rest on these edges.
    return drawn(80, 200, [](QPainter& p) {
        p.setBrush(QColor(240, 240, 230));
        p.drawRect(39, 0, 2, 120);
        p.setBrush(QColor(200, 20, 20));
        p.drawEllipse(QRectF(24, 120, 12, 40));
        p.drawEllipse(QRectF(44, 120, 12, 40));
        p.setBrush(QColor(240, 220, 40));
        p.drawEllipse(QRectF(26, 160, 28, 38));
    });
}

// Centres follow from the crops in charm(): the cord starts at 4 and is 116 high, giving 4 + 58 =
// 62; the lemon gives 160 + 19 = 179. One chilli turns only by its third angle and the other is
// still with an empty list of angles.
inline const QByteArray charmJSON = R"({"name": "Charm", "cordAnchor": {"x": 40, "y": 0},
    "knot": {"x": 40, "y": 4}, "cordTop": 4, "chain": {"chillies": 120, "lemon": 160},
    "layers": [
      {"file": "cord.png", "center": {"x": 40, "y": 62}, "part": "cord"},
      {"file": "knot.png", "center": {"x": 40, "y": 4}, "part": "knot"},
      {"file": "chilli.png", "center": {"x": 30, "y": 140}, "anchor": {"x": 30, "y": 122},
       "motion": {"type": "pull3d", "maxDegrees": [0, 0, 10]}},
      {"file": "chilli.png", "center": {"x": 50, "y": 140}, "anchor": {"x": 50, "y": 122}, "flipX": true,
       "motion": {"type": "still", "maxDegrees": []}},
      {"file": "lemon.png", "center": {"x": 40, "y": 179}, "part": "lemon"}]})";

inline void charm(DesignsFolder& designs, const QString& id) {
    designs.add(id, charmJSON);
    // Off and on are the same picture, and the JSON has no glow, so lighting this design changes
    // neither.
    designs.png(id, "off.png", charmPicture());
    designs.png(id, "on.png", charmPicture());
    // Starts at y 4, the cordTop of the JSON, and ends at y 120, where the chillies begin.
    designs.png(id, "cord.png", charmPicture().copy(36, 4, 8, 116));
    designs.png(id, "knot.png", drawn(10, 8, [](QPainter& p) {
                    p.setBrush(QColor(240, 240, 230));
                    p.drawEllipse(QRectF(0, 0, 10, 8));
                }));
    // Only the left chilli is cut out; the right one is the same file with flipX.
    designs.png(id, "chilli.png", charmPicture().copy(24, 120, 12, 40));
    designs.png(id, "lemon.png", charmPicture().copy(26, 160, 28, 38));
}

// ---- Fairy lights: five bulbs on a sagging wire, 200 x 60 pixels. ----

inline const QPointF fairySpots[5] = {{20, 22}, {60, 38}, {100, 44}, {140, 38}, {180, 22}};
// The first four equal the hex colours of the JSON, for example #ff4646 is 255, 70, 70. The fifth
// has no match there, since its colour text does not parse.
inline const QColor fairyColours[5] = {
    {255, 70, 70}, {80, 220, 90}, {90, 140, 255}, {255, 200, 60}, {230, 90, 230}};

inline QImage fairyPicture(bool lit) {
    return drawn(200, 60, [lit](QPainter& p) {
        QPainterPath wire;
        wire.moveTo(0, 8);
        // The curve does not reach its control point: halfway along, at x 100, it is at y 29, so
        // the bulbs hang below the wire.
        wire.quadTo(100, 50, 200, 8);
        p.setPen(QPen(QColor(30, 60, 30), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wire);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 5; ++i) {
            p.setBrush(lit ? fairyColours[i] : QColor(90, 90, 90));
            // Each bulb is centred 6 below its spot, so (20, 22) is painted at (20, 28), the
            // position the JSON gives. A moved spot needs both JSON positions moved as well.
            p.drawEllipse(fairySpots[i] + QPointF(0, 6), 6, 8);
        }
    });
}

// On and off positions are equal because both pictures put the bulbs in the same places.
inline const QByteArray fairyJSON = R"({"name": "Fairy", "cordAnchor": {"x": 100, "y": 8},
    "lights": [
      {"on": {"x": 20, "y": 28}, "off": {"x": 20, "y": 28}, "color": "#ff4646"},
      {"on": {"x": 60, "y": 44}, "off": {"x": 60, "y": 44}, "color": "#50dc5a"},
      {"on": {"x": 100, "y": 50}, "off": {"x": 100, "y": 50}, "color": "#5a8cff"},
      {"on": {"x": 140, "y": 44}, "off": {"x": 140, "y": 44}, "color": "#ffc83c"},
      {"on": {"x": 180, "y": 28}, "off": {"x": 180, "y": 28}, "color": "not a colour"}]})";

inline void fairy(DesignsFolder& designs, const QString& id, const QByteArray& json = fairyJSON) {
    designs.add(id, json);
    designs.png(id, "off.png", fairyPicture(false));
    designs.png(id, "on.png", fairyPicture(true));
}

// ---- The slot machine: a casing of 120 x 90 with three windows of 28 x 40 at y 20; a strip of six
// 40-pixel symbols; three lever frames of 16 x 60 at (120, 10), so the canvas is 136 x 90. ----

inline QColor reelColour(int i) {
    // Hues 0, 60, 120, 180, 240 and 300 run red, yellow, green, cyan, blue, magenta, the order of
    // the symbols in the JSON. The index must stay within 0 to 5, as 6 would give hue 360, outside
    // the range Qt accepts.
    return QColor::fromHsv(i * 60, 200, 230);
}

inline void slotMachine(DesignsFolder& designs, const QString& id, const QByteArray& changes = {}) {
    for (const bool lit : {false, true}) {
        designs.png(id, lit ? "casing-on.png" : "casing-off.png", drawn(120, 90, [lit](QPainter& p) {
                        p.setBrush(lit ? QColor(230, 60, 60) : QColor(140, 40, 40));
                        p.drawRoundedRect(QRectF(0, 0, 120, 90), 10, 10);
                        // Clear erases to transparent whatever the brush, which cuts real holes
                        // for the reels to show through. The three windows are the same rectangles
                        // as the reels in the JSON.
                        p.setCompositionMode(QPainter::CompositionMode_Clear);
                        for (const int x : {10, 46, 82}) p.drawRect(x, 20, 28, 40);
                    }));
        designs.png(id, lit ? "dock-on.png" : "dock-off.png", drawn(120, 14, [lit](QPainter& p) {
                        p.setBrush(lit ? QColor(255, 220, 80) : QColor(160, 130, 40));
                        p.drawRoundedRect(QRectF(0, 0, 120, 14), 6, 6);
                    }));
    }
    // Six symbols at a pitch of 40 make 240 pixels, the loopDistance. Changing the number of
    // symbols or their pitch means changing the height, the loop and the symbol list together.
    designs.png(id, "strip.png", drawn(28, 240, [](QPainter& p) {
                    p.fillRect(QRect(0, 0, 28, 240), QColor(250, 248, 240));
                    for (int i = 0; i < 6; ++i) {
                        p.setBrush(reelColour(i));
                        // Symbol i has its centre at 40 * i + 20, so the first is at 20, the
                        // firstSymbolCentreY.
                        p.drawEllipse(QRectF(4, 40 * i + 10, 20, 20));
                    }
                }));
    designs.png(id, "tile.png", drawn(6, 8, [](QPainter& p) {
                    p.setPen(QPen(QColor(150, 150, 160), 2));
                    p.setBrush(Qt::NoBrush);
                    p.drawEllipse(QRectF(1, 1, 4, 6));
                }));
    designs.png(id, "end.png", drawn(12, 12, [](QPainter& p) {
                    p.setPen(QPen(QColor(150, 150, 160), 2));
                    p.setBrush(Qt::NoBrush);
                    p.drawEllipse(QRectF(1, 1, 10, 10));
                }));
    for (int frame = 0; frame < 3; ++frame) {
        designs.png(id, QStringLiteral("lever%1.png").arg(frame), drawn(16, 60, [frame](QPainter& p) {
                        // The ball's height is 6, 26 and 46 in the three frames, as in the balls
                        // list. The rod's fixed end is at (8, 40) in the frame, and with the frame
                        // at (120, 10) that is (128, 50), the leverPivot. In the last frame the
                        // ball hangs below the pivot.
                        const double y = 6 + frame * 20;
                        p.setPen(QPen(QColor(180, 180, 190), 3));
                        p.drawLine(QPointF(8, 40), QPointF(8, y));
                        p.setPen(Qt::NoPen);
                        p.setBrush(QColor(30, 30, 30));
                        p.drawEllipse(QPointF(8, y), 6, 6);
                    }));
    }
    // Holds only the members of the slot object; the braces go round it at the end, so that
    // further members can still be added.
    QByteArray slot =
        R"("casingOff": "casing-off.png", "casingOn": "casing-on.png", "dockTopOff": "dock-off.png",
        "dockTopOn": "dock-on.png", "dockTop": {"x": 0, "y": 0, "width": 120, "height": 14},
        "reelStrip": "strip.png", "reels": [{"x": 10, "y": 20, "width": 28, "height": 40},
            {"x": 46, "y": 20, "width": 28, "height": 40}, {"x": 82, "y": 20, "width": 28, "height": 40}],
        "symbolPitch": 40, "loopDistance": 240, "firstSymbolCentreY": 20,
        "symbols": ["red", "yellow", "green", "cyan", "blue", "magenta"],
        "leverFrames": ["lever0.png", "lever1.png", "lever2.png"],
        "leverTopLeft": {"x": 120, "y": 10}, "leverPivot": {"x": 128, "y": 50},
        "balls": [[8, 6, 6], [8, 26, 6], [8, 46, 6]],
        "chainTile": "tile.png", "chainEnd": "end.png", "ringHole": {"x": 60, "y": 0},
        "chainEndBelowHole": 4, "shortestChain": 20)";
    // The comma is supplied here, so changes must be bare members such as "key": value, with no
    // braces and no comma in front.
    if (!changes.isEmpty()) slot += ", " + changes;
    designs.add(id, R"({"name": "Slot", "slot": {)" + slot + "}}");
}

// The loaded design with the user's choices at their defaults, at a size percent.
inline pelm::Design configured(const QString& folder, double sizePercent = 100,
                               pelm::DesignChoices choices = {}) {
    // The parameter wins over the size inside choices: passing choices set to 50 without a
    // sizePercent still gives 100.
    choices.sizePercent = sizePercent;
    return fixture::mustLoad(folder).configured(choices);
}

}  // namespace artfixture
