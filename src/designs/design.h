#pragma once

// One design: the record the loader makes from a design folder, once, and never changes. The user's
// choices are applied to copies (Design::configured, through Settings::configured in store/).
//
// Coordinate spaces:
// - pixels: positions in the pictures as design.json writes them, y downwards from the top-left of
//   off.png; two pixels per point;
// - design points: pixels x 0.5 x fitScale, origin at the bottom-left of the off picture, y upwards;
//   the record's geometry is in these unless a field says otherwise;
// - shown points: design points x artScale.

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

#include "designs/choices.h"
#include "designs/design_file.h"
#include "designs/slot_machine.h"
#include "platform/geometry.h"

class QPainter;

namespace pelm {

// The choices that shape a copy of a design: what Settings::configured reads from the store, and what the
// thumbnail fixes.
struct DesignChoices {
    double sizePercent = 150;
    CordStyle cordStyle = CordStyle::classic;
    GlowSize glowSize = GlowSize::large;
    std::optional<double> topCord;     // percent; the design's default when none
    std::optional<double> cord;        // percent; the design's default when none
    std::optional<bool> pullSideLeft;  // none: the side the pictures draw
    bool pullCordHidden = false;
    SlotPlacement slotPlacement = SlotPlacement::menuBar;
};

struct Design {
    using PullType = designfile::PullType;
    using Status = designfile::Status;
    using PixelPoint = designfile::PixelPoint;
    using PixelRect = designfile::PixelRect;
    using Radii = designfile::Radii;
    using GlowColours = designfile::GlowColours;
    using CoffeeLook = designfile::CoffeeLook;
    using LightSpot = designfile::LightSpot;
    using Layer = designfile::Layer;
    using LayerMotion = designfile::LayerMotion;
    using SwingScale = designfile::SwingScale;
    using PullFeel = designfile::PullFeel;
    using File = designfile::File;

    struct LightOn {
        std::int64_t flickerDips = 2;
        double warmUp = 0;  // seconds of the glow's fade-in
    };

    struct PullString {
        double restLength = 0;  // shown points, from where the string hangs to the handle top
        double maxStretch = 48;
    };

    // The glow ellipse, in pixels of the off picture (y downwards).
    struct GlowShape {
        PixelPoint centre;
        double rx = 1, ry = 1;  // the glow's radii, each at least 1
        double gx = 1, gy = 1;  // the glass: at least 1, at most rx and ry
        double top = 0;
        std::optional<double> bottom;
        double fade = 30;     // at least 1
        double limitTop = 0;  // the smaller of top and the socket region's lower edge
    };

    struct MovingPiece {
        QImage image;
        Size size;            // design points
        Point centre;         // design points
        Point anchor;         // the point the piece turns about
        double rotation = 0;  // radians
        bool flipX = false;
        bool flipY = false;
        double scale = 1;
        std::optional<LayerMotion> motion;
        std::optional<QString> part;  // the piece's role in a charm chain
    };

    struct ChainJoints {
        double chillies = 0;  // design points above the picture's bottom
        double lemon = 0;
    };

    // The loader's refusal of a design folder, in one line.
    struct Problem {
        QString message;
    };

    // The glow ellipse in design points, y upwards.
    struct GlowEllipse {
        Point centre;
        Size radii;
    };

    // The outcome of loading the designs folder: the designs in display order, or the message that stops
    // the program (never both, never an empty list). The caller writes the message to the system log and
    // ends the program with a non-zero status.
    struct List {
        std::vector<Design> designs;
        std::optional<QString> stop;
    };

    QString id;
    QString folder;
    QString name;
    std::optional<QString> festival;
    Status status = Status::draft;
    bool available = true;
    std::int64_t order = 100;
    PullType pullType = PullType::object;
    LightOn lightOn;
    Size size;
    double fitScale = 1;
    Point cordAnchor;
    Point pullAnchor;
    std::optional<Rect> handleBox;
    std::optional<Point> handleTop;
    double glowMargin = 2;  // shown points
    double bottomPad = 0;
    double maxDip = 20;
    std::optional<PullString> pullString;
    QColor stringColor;
    std::optional<QColor> wireColor;
    double wireWidthGiven = 2;  // points
    std::optional<double> wireWidthSampled;
    double stringWidth = 1.5;  // points
    double objectHang = 0;     // shown points
    std::optional<QImage> offImage;
    std::optional<QImage> onImage;
    std::optional<QImage> handleImage;
    std::vector<bool> solid;
    int solidWidth = 0;
    int solidHeight = 0;
    QStringList notes;
    bool reviewed = true;
    double handleSpring = 900;
    double handleDamping = 38;
    bool pullInFront = false;
    std::optional<GlowColours> glowColours;
    std::optional<GlowColours> glowColoursLight;
    std::optional<CoffeeLook> coffeeLook;
    std::vector<LightSpot> lights;
    std::optional<SwingScale> swingAll;
    std::optional<SwingScale> swingNatural;
    std::optional<Point> knot;
    std::optional<double> largeScale;
    std::optional<double> cordTop;
    std::optional<ChainJoints> chainJoints;
    std::optional<SlotMachine::Spec> slot;
    bool slotInDock = false;
    std::optional<PullFeel> pullAll;
    std::optional<PullFeel> pullNatural;
    std::vector<MovingPiece> pieces;
    std::optional<GlowShape> glowShape;
    GlowSize glowSize = GlowSize::large;
    double topCordMaxExtraPx = 240;  // pixels
    double defaultTopCord = 0;       // percent
    double topCord = 0;              // percent
    double artBottomGap = 0;
    double cordMaxPx = 80;   // pixels
    double defaultCord = 0;  // percent
    double cord = 0;         // percent
    bool pullSideChoice = false;
    bool drawnPullSideIsLeft = false;
    bool pullSideIsLeft = false;
    bool canIdleFlicker = true;
    std::optional<QColor> wireColorOff;
    std::optional<QColor> wireColorOn;
    std::optional<QImage> wireStripOff;
    std::optional<QImage> wireStripOn;
    std::optional<double> wireWidthOn;
    double wireShiftOn = 0;
    bool pullCordHidden = false;
    Size artSize;
    double unscaledHang = 0;
    double unscaledObjectHang = 0;
    double handleStringHeight = 0;
    double handleStringWidth = 0;
    double handleScale = 1;
    double handleStringWidthScale = 1;
    std::optional<Point> stringHang;
    double clearBelowY = 0;
    std::optional<Point> ringCentre;
    double ringRadius = 2.5;
    double hangHeight = 0;  // design points for an object at load, else shown points
    double artScale = 0.99;
    double sizePercent = 150;
    bool sizeCapped = false;
    bool cordFollowsSize = false;
    CordStyle cordStyle = CordStyle::classic;
    std::optional<PixelRect> socketRegion;  // pixels

    // ---- Loading (design_loader.cpp) ----

    // Every design folder of the bundle's resources/Designs.
    static List loadAll();
    // Every design folder of the given designs folder.
    static List loadAll(const QString& designsFolder);
    // One design folder.
    using LoadResult = std::variant<Design, Problem>;
    static LoadResult load(const QString& folder);

    // ---- The user's choices (design_configure.cpp) ----

    // The scale at which a size percent shows the design: 0.66 x the percent (clamped to 50..150) / 100,
    // capped so that the light is at most 0.4 of the screen's height, rounded down to a multiple of 0.01
    // and never below 0.01. Refreshes primaryScreenHeight on the main thread.
    struct ShownScale {
        double percent = 150;  // the clamped size percent
        double scale = 0.99;
        bool capped = false;  // the screen's cap lowered the scale
    };
    ShownScale shownScale(double percent) const;
    // The same on a screen `screenHeight` points high.
    ShownScale shownScale(double percent, double screenHeight) const;

    // A copy with the choices applied. Give it the design as loaded, never a configured copy: some values
    // (objectHang, glowMargin) are multiplied by the scale each time.
    Design configured(const DesignChoices& choices) const;

    // ---- Geometry queries (design_geometry.cpp) ----

    // How far a pull dips the light, in shown points; none without a pull feel in force.
    std::optional<double> pullDipPoints() const;
    double pullTiltRadians() const;
    double chainTopOffset() const;
    std::optional<GlowEllipse> glowRect(GlowSize size) const;
    // The horizontal room the glow of that size needs beyond the art, in design points, at least 2.
    double glowMarginAt(GlowSize size) const;
    double glowBelowArt() const;
    bool isSolid(Point point) const;
    // The solid mask grown by the cells that isSolid looks round a point, to ask many points at one look
    // each: `contains` answers as isSolid does.
    struct SolidReach {
        std::vector<std::uint8_t> cells;  // (solidWidth + 6) x (solidHeight + 6), three cells of border
        int width = 0;
        int height = 0;
        double fitScale = 1;
        bool contains(Point point) const;
    };
    SolidReach solidReach() const;
    // Where a string hanging from (x, y) must move sideways to pass the art below it; none when it
    // passes already.
    std::optional<double> sideClearance(double x, double y, double margin) const;
    // The handle with its string, in shown points.
    Size handleSize() const;
    // Draws the pull string and the handle. The painter's y must run upwards; a design point p lands at
    // (p.x x scale + offsetX, p.y x scale + offsetY).
    void drawHandle(QPainter& painter, double scale, double offsetX, double offsetY) const;

    // A colour of design.json: six hexadecimal digits, one leading "#" allowed, spaces around ignored.
    static std::optional<QColor> colour(const std::optional<QString>& text);

    // ---- Thumbnail (design_thumbnail.cpp) ----

    // The design at its largest look with the default choices, lit or not, fitted into width x height
    // points; an image of two pixels per point. The empty image of that size when it cannot be drawn.
    QImage thumbnail(bool lit, double width, double height) const;
};

// The glow scale of a glow size between the glass (0) and the full glow (1).
double glowScale(GlowSize size);

}  // namespace pelm
