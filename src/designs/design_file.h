#pragma once

// The text of a design's design.json, read into plain records: every key with its JSON type, nothing
// clamped or defaulted. The loader (design_loader.cpp) decides what an absent key or an odd number means.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "platform/enum_names.h"

namespace pelm {

namespace designfile {

enum class PullType { knob, tassel, object };
enum class Status { live, draft, held };

inline constexpr EnumNames<PullType, 3> pullTypeNames{
    {{{PullType::knob, "knob"}, {PullType::tassel, "tassel"}, {PullType::object, "object"}}}};
inline constexpr EnumNames<Status, 3> statusNames{
    {{{Status::live, "live"}, {Status::draft, "draft"}, {Status::held, "held"}}}};

// Positions and lengths in pixels of the design's pictures, x to the right and y downwards from the
// top-left corner of off.png.
struct PixelPoint {
    double x = 0;
    double y = 0;
    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

struct PixelRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct Radii {
    double rx = 0;
    double ry = 0;
    friend bool operator==(const Radii&, const Radii&) = default;
};

struct GlowColours {
    QString inner;
    QString outer;
    std::optional<double> artColour;
    friend bool operator==(const GlowColours&, const GlowColours&) = default;
};

struct CoffeeLook {
    QString filament;
    QString glowInner;
    QString glowOuter;
    friend bool operator==(const CoffeeLook&, const CoffeeLook&) = default;
};

struct LightSpot {
    PixelPoint on;
    PixelPoint off;
    QString color;
    friend bool operator==(const LightSpot&, const LightSpot&) = default;
};

struct LayerMotion {
    QString type;
    std::vector<double> maxDegrees;
    std::optional<double> speed;
    std::optional<double> strength;
    std::optional<double> delay;
    std::optional<double> bounce;
    friend bool operator==(const LayerMotion&, const LayerMotion&) = default;

    // The largest turns about the x, y and z axes in radians; a missing entry counts as 0.
    std::array<double, 3> limits() const;
};

struct Layer {
    QString file;
    std::optional<PixelRect> frame;
    std::optional<PixelPoint> center;
    std::optional<double> rotation;
    std::optional<bool> flipX;
    std::optional<bool> flipY;
    std::optional<double> scale;
    std::optional<PixelPoint> anchor;
    std::optional<LayerMotion> motion;
    std::optional<QString> part;
    friend bool operator==(const Layer&, const Layer&) = default;
};

// Factors on the swing constants of a preset (SwingPhysics::scaled).
struct SwingScale {
    std::optional<double> leanSpeed;
    std::optional<double> leanDamping;
    std::optional<double> dipSpring;
    std::optional<double> dipDamping;
    std::optional<double> riseShare;
    std::optional<double> leanShare;
    std::optional<double> maxLean;
    std::optional<double> maxLeanDegrees;
    std::optional<double> lag;
    friend bool operator==(const SwingScale&, const SwingScale&) = default;
};

struct PullFeel {
    double dipPx = 0;
    std::optional<double> dockDipPx;
    std::optional<double> tiltDegrees;
    friend bool operator==(const PullFeel&, const PullFeel&) = default;
};

struct Chain {
    double chillies = 0;
    double lemon = 0;
    friend bool operator==(const Chain&, const Chain&) = default;
};

}  // namespace designfile

namespace SlotMachine {

// The "slot" record: where the slot machine's pictures lie on its canvas, in pixels from the top-left.
struct Layout {
    QString casingOff;
    QString casingOn;
    QString dockTopOff;
    QString dockTopOn;
    designfile::PixelRect dockTop;
    QString reelStrip;
    std::vector<designfile::PixelRect> reels;
    double symbolPitch = 0;
    double loopDistance = 0;
    double firstSymbolCentreY = 0;
    QStringList symbols;
    QStringList leverFrames;
    designfile::PixelPoint leverTopLeft;
    designfile::PixelPoint leverPivot;
    std::vector<std::vector<double>> balls;
    QString chainTile;
    QString chainEnd;
    designfile::PixelPoint ringHole;
    double chainEndBelowHole = 0;
    double shortestChain = 0;
    friend bool operator==(const Layout&, const Layout&) = default;
};

}  // namespace SlotMachine

namespace designfile {

// design.json as written: "name" is required, every other key is optional.
struct File {
    QString name;
    std::optional<QString> festival;
    std::optional<Status> status;
    std::optional<QString> stringColor;
    std::optional<PullType> pullType;
    std::optional<PixelPoint> cordAnchor;
    std::optional<PixelPoint> handleAnchor;
    std::optional<PixelPoint> handleTop;
    std::optional<std::int64_t> order;
    std::optional<double> stringLength;
    std::optional<QString> wireColor;
    std::optional<double> wireWidth;
    std::optional<double> stringWidth;
    std::optional<bool> reviewed;
    std::optional<double> handleSpring;
    std::optional<double> handleDamping;
    std::optional<QString> pullSide;
    std::optional<bool> pullInFront;
    std::optional<double> warmUp;
    std::optional<GlowColours> glow;
    std::optional<GlowColours> glowLight;
    std::optional<CoffeeLook> coffeeLook;
    std::optional<std::vector<LightSpot>> lights;
    std::optional<PixelPoint> glowCentre;
    std::optional<Radii> glowRadii;
    std::optional<Radii> glowGlass;
    std::optional<double> glowTop;
    std::optional<double> glowBottom;
    std::optional<double> glowFade;
    std::optional<double> topCordMaxExtraPx;
    std::optional<PixelRect> socketRegion;
    std::optional<double> cordMaxPx;
    std::optional<bool> pullSideChoice;
    std::optional<bool> idleFlicker;
    std::optional<std::vector<Layer>> layers;
    std::optional<double> sizeLimitScale;
    std::optional<SwingScale> swing;
    std::optional<bool> cordFollowsSize;
    std::optional<SwingScale> swingNatural;
    std::optional<PullFeel> pullNatural;
    std::optional<PixelPoint> knot;
    std::optional<double> largeScale;
    std::optional<double> cordTop;
    std::optional<Chain> chain;
    std::optional<SlotMachine::Layout> slot;
    std::optional<PullFeel> pull;
};

// Why a design.json could not be read. The two kinds are worded differently by the loader.
struct FileFailure {
    enum class Kind {
        // Not JSON, a string that is none of its enumeration's, or a number that does not fit "order".
        notValid,
        // Unreadable, not an object at the top, a required key absent or null, or a value of another type.
        missingOrNotReadable,
    };
    Kind kind = Kind::missingOrNotReadable;
    QString description;
    // The keys down to the failing value; an array position is written "Index N".
    QStringList path;
};

using FileResult = std::variant<File, FileFailure>;

// Every number of design.json is kept within this many units either side of zero: no picture is that
// many pixels large, and no factor, time or angle of a design comes near it. So an absurd number such as
// 1e308 can neither make an infinite size nor overflow when it is added or multiplied.
inline constexpr double largestNumber = 100000;

// Reads the whole text of a design.json.
FileResult readFile(const QByteArray& text);
// Reads the design.json at a path; a file that cannot be read, or is absurdly large, is missing or not
// readable.
FileResult readFileAt(const QString& path);

// The key path as the loader's message writes it: ["glow", "inner"], or [] for none.
QString bracketedPath(const QStringList& path);

}  // namespace designfile

}  // namespace pelm
