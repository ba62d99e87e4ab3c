/*
 * Supplies two well-filled JSON texts and a small path walker that breaks them one value at a
 * time. A parsed document goes through collect, which lists paths to its values; withValue takes
 * one of these paths, rebuilds the document around the new value and returns it as JSON text, and
 * describe turns the path into a label for failure messages. A path holds a string for an object
 * key and an int for an array index, and that type alone decides how a step is followed. The
 * source text is never changed, so one text serves for every variant.
 */
#pragma once

// Broken designs made from full ones: a knob with every key of design.json and a slot machine, and the
// means to put any value at any path of their JSON.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "design_fixture.h"

namespace badinput {

// A knob with every key of design.json but "slot".
inline const QByteArray everyKey = R"({
    "name": "Everything", "festival": "Winter", "status": "live", "stringColor": "#112233", "pullType": "knob",
    "cordAnchor": {"x": 20, "y": 10}, "handleAnchor": {"x": 20, "y": 30}, "handleTop": {"x": 5, "y": 1},
    "order": 7, "stringLength": 8, "wireColor": "#445566", "wireWidth": 3, "stringWidth": 2,
    "reviewed": true, "handleSpring": 700, "handleDamping": 30, "pullSide": "left", "pullInFront": false,
    "warmUp": 0.5, "glow": {"inner": "#ffffff", "outer": "#ff8800", "artColour": 0.2},
    "glowLight": {"inner": "#eeeeee", "outer": "#111111", "artColour": 0.1},
    "coffeeLook": {"filament": "#ff0000", "glowInner": "#00ff00", "glowOuter": "#0000ff"},
    "lights": [{"on": {"x": 12, "y": 20}, "off": {"x": 13, "y": 21}, "color": "#ffcc00"}],
    "glowCentre": {"x": 20, "y": 25}, "glowRadii": {"rx": 30, "ry": 25}, "glowGlass": {"rx": 8, "ry": 6},
    "glowTop": 12, "glowBottom": 45, "glowFade": 10, "topCordMaxExtraPx": 300,
    "socketRegion": {"x": 14, "y": 8, "width": 12, "height": 6}, "cordMaxPx": 60, "pullSideChoice": true,
    "idleFlicker": true, "layers": [
        {"file": "piece.png", "frame": {"x": 10, "y": 10, "width": 10, "height": 8}, "center": {"x": 15, "y": 14},
         "rotation": 30, "flipX": true, "flipY": true, "scale": 1.5, "anchor": {"x": 15, "y": 10},
         "motion": {"type": "pull3d", "maxDegrees": [10, 20, 30], "speed": 1.2, "strength": 0.8, "delay": 0.1,
                    "bounce": 0.3}, "part": "lemon"},
        {"file": "piece.png", "frame": {"x": 20, "y": 20, "width": 10, "height": 8}, "part": "cord"}],
    "sizeLimitScale": 1.2, "swing": {"leanSpeed": 1.1, "leanDamping": 0.9, "dipSpring": 1.2, "dipDamping": 0.8,
        "riseShare": 0.3, "leanShare": 1.1, "maxLean": 1.5, "maxLeanDegrees": 20, "lag": 2},
    "cordFollowsSize": true, "swingNatural": {"maxLean": 2, "maxLeanDegrees": 45},
    "pullNatural": {"dipPx": 12, "dockDipPx": 4, "tiltDegrees": 3},
    "knot": {"x": 20, "y": 4}, "largeScale": 1.2, "cordTop": 6, "chain": {"chillies": 30, "lemon": 50},
    "pull": {"dipPx": 8, "dockDipPx": 2, "tiltDegrees": 2}
})";

// Both layers in everyKey use the one piece.png, whose 10 x 8 pixels match their frames. Calling
// this again puts back pictures that a test has overwritten.
inline void everyKeyPictures(fixture::DesignsFolder& designs, const QString& id) {
    fixture::knobPictures(designs, id);
    designs.png(id, "piece.png", fixture::box(10, 8, QRect(0, 0, 10, 8), Qt::red));
}

// The extra keys are a bare fragment without outer braces or a last comma, because slotJSON sets
// them among the keys of its own object.
inline QByteArray slotWithEverything() {
    return fixture::slotJSON(R"("pull": {"dipPx": 8, "dockDipPx": 2, "tiltDegrees": 2},
        "glow": {"inner": "#ffffff", "outer": "#ff8800"}, "glowCentre": {"x": 20, "y": 15},
        "glowRadii": {"rx": 30, "ry": 25}, "socketRegion": {"x": 14, "y": 0, "width": 12, "height": 6})");
}

// Every path to a value in a JSON document, numbers only or every leaf.
using Path = QList<QVariant>;

// The two modes add paths at different places. With numbersOnly a path is added on reaching a
// number; otherwise each member or element is added before going into it, so whole objects and
// arrays are listed too: {"glow": {"inner": "#ffffff"}} gives glow and glow/inner. The path is
// passed by value, so siblings do not see each other's steps.
inline void collect(const QJsonValue& value, Path path, bool numbersOnly, std::vector<Path>& out) {
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            Path next = path;
            next << it.key();
            if (!numbersOnly) out.push_back(next);
            collect(it.value(), next, numbersOnly, out);
        }
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            Path next = path;
            // The cast matters: replaced takes a step as an index only if its type is exactly Int.
            // A qsizetype stored as it is would be a different type on 64-bit systems and would be
            // followed as an object key.
            next << static_cast<int>(i);
            if (!numbersOnly) out.push_back(next);
            collect(array.at(i), next, numbersOnly, out);
        }
    } else if (value.isDouble() && numbersOnly) {
        out.push_back(path);
    }
}

// Returns a copy of the value with the one at the path exchanged. For lights/0/on/x it goes down
// four levels, returns the new value at the end of the path, and each level on the way back stores
// the changed child in its own copy.
inline QJsonValue replaced(const QJsonValue& value, const Path& path, qsizetype at, const QJsonValue& with) {
    if (at == path.size()) return with;
    if (path[at].typeId() == QMetaType::Int) {
        QJsonArray array = value.toArray();
        const int index = path[at].toInt();
        // The index must exist in the array, which holds for paths that collect took from the same
        // document.
        array[index] = replaced(array.at(index), path, at + 1, with);
        return array;
    }
    QJsonObject object = value.toObject();
    const QString key = path[at].toString();
    // A missing key reads as undefined and then as an empty object, so a path through absent keys
    // creates them.
    object[key] = replaced(object.value(key), path, at + 1, with);
    return object;
}

inline QByteArray withValue(const QByteArray& json, const Path& path, const QJsonValue& with) {
    // Text that does not parse becomes an empty object here, without an error.
    const QJsonValue root = QJsonDocument::fromJson(json).object();
    return QJsonDocument(replaced(root, path, 0, with).toObject()).toJson(QJsonDocument::Compact);
}

inline QString describe(const Path& path) {
    QStringList parts;
    for (const auto& p : path) parts << p.toString();
    return parts.join('/');
}

}  // namespace badinput
