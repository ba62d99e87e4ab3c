// Design::load and Design::loadAll. Loading one folder runs the steps of Design::load in order: the
// checks, each refusing the design with its one message, then the values derived from design.json and
// the pictures. The designs folder is read once at start-up; the records are never changed afterwards.

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <future>
#include <numbers>
#include <utility>
#include <vector>

#include "designs/design.h"
#include "designs/design_look.h"
#include "designs/pictures.h"
#include "platform/bundle.h"
#include "platform/free_memory.h"
#include "platform/system_log.h"

namespace pelm {
namespace {

using designfile::File;
using designfile::FileFailure;
using pictures::Picture;
using pictures::PixelBounds;
using PullType = Design::PullType;
using Problem = Design::Problem;

// A step's value, or the problem that refuses the design.
template <typename T>
using Checked = std::variant<T, Problem>;

Problem problem(const QString& message) {
    return Problem{message};
}

// A pixel position as a pre-fit point: y upwards from the bottom edge of a picture H pixels high.
Point prefit(const designfile::PixelPoint& p, double pictureHeight) {
    return {p.x * 0.5, (pictureHeight - p.y) * 0.5};
}

Rect prefitRect(const PixelBounds& b, double pictureHeight) {
    return Rect::of(b.left * 0.5, (pictureHeight - (b.top + b.height)) * 0.5, b.width * 0.5, b.height * 0.5);
}

Rect scaledRect(const Rect& r, double factor) {
    return Rect::of(r.minX() * factor, r.minY() * factor, r.width() * factor, r.height() * factor);
}

double percent(double value) {
    return clampNumber(value, 0, 100);
}

// The top-cord default that lets a light of that hang reach down to `reach` points.
double topCordDefault(double reach, double hang, double maxExtraPx) {
    return percent((std::max(reach - hang, 20.0) - 20) / (maxExtraPx * 0.5) * 100);
}

QString folderName(const QString& folder) {
    return QDir(QDir::cleanPath(folder)).dirName();
}

// Code-point order of two texts (QString's own order is by UTF-16 units).
bool codePointsBefore(const QString& a, const QString& b) {
    const auto left = a.toUcs4(), right = b.toUcs4();
    return std::lexicographical_compare(left.begin(), left.end(), right.begin(), right.end());
}

// The system log keeps one line a message: a line break or another control character that a folder's
// name or a text of design.json brings along is written as an escape.
QString asOneLine(const QString& text) {
    QString line;
    line.reserve(text.size());
    for (const QChar c : text) {
        const auto kind = c.category();
        if (c == QLatin1Char('\n')) {
            line += QStringLiteral("\\n");
        } else if (c == QLatin1Char('\r')) {
            line += QStringLiteral("\\r");
        } else if (kind == QChar::Other_Control || kind == QChar::Separator_Line ||
                   kind == QChar::Separator_Paragraph) {
            line += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        } else {
            line += c;
        }
    }
    return line;
}

// The pictures that checks 5 to 8 let through, and handle.png where the folder has one.
struct Art {
    Picture off;
    Picture on;
    PixelBounds bounds;  // of off.png's visible art
    std::optional<Picture> handle;
    std::optional<PixelBounds> handleBounds;
};

// The geometry in pre-fit points, before the fit scale is known.
struct Prefit {
    double pictureHeight = 0;  // off.png's, in pixels
    double artBottom = 0;
    Point cordAnchor;
    Point pullAnchor;
    Rect handleRect;  // knob or tassel only, like handleTop
    Point handleTop;
    double restString = 0;  // from the pull anchor down to the handle top; 0 for an object
    double hang = 0;        // from the cord anchor down to the lowest point, art or handle
};

// Checks 1 and 2: design.json is there, readable and valid.
Checked<File> readDesignFile(const QDir& folder) {
    auto read = designfile::readFileAt(folder.filePath(QStringLiteral("design.json")));
    if (const auto* failure = std::get_if<FileFailure>(&read)) {
        if (failure->kind == FileFailure::Kind::notValid) {
            return problem(QStringLiteral("design.json is not valid: ") + failure->description +
                           QLatin1Char(' ') + designfile::bracketedPath(failure->path));
        }
        return problem(QStringLiteral("design.json is missing or not readable (") + failure->description +
                       QLatin1Char(')'));
    }
    return std::get<File>(std::move(read));
}

// Check 3: a held design is not part of the app.
std::optional<Problem> refusalOfHeld(const File& file) {
    if (file.status == Design::Status::held) return problem(QStringLiteral("held (not part of the app)"));
    return std::nullopt;
}

// Check 4: a slot machine's pictures and layout, when design.json has "slot".
Checked<std::optional<SlotMachine::Spec>> readSlotMachine(const File& file, const QDir& folder) {
    if (!file.slot) return std::optional<SlotMachine::Spec>{};
    auto slot = SlotMachine::Spec::load(*file.slot, folder.absolutePath());
    if (!slot) {
        return problem(QStringLiteral("a slot machine picture is missing or design.json \"slot\" is wrong"));
    }
    return slot;
}

// The off or on picture: the slot machine's resting picture when it can be composed, else the file.
std::optional<Picture> designPicture(const std::optional<SlotMachine::Spec>& slot, bool lit,
                                     const QDir& folder, const char* fileName) {
    if (slot) {
        if (auto composed = slot->restingPicture(lit, false)) {
            Picture picture = pictures::alphaMask(*composed);
            if (picture.width > 0 && picture.height > 0) return picture;
        }
    }
    return pictures::readPicture(folder.filePath(QLatin1String(fileName)));
}

// Checks 5 to 8: off.png and on.png read, match in size, and off.png shows art; handle.png is optional.
Checked<Art> readPictures(const std::optional<SlotMachine::Spec>& slot, const QDir& folder) {
    // The two pictures are read side by side.
    auto onRead = std::async(std::launch::async,
                             [&slot, &folder] { return designPicture(slot, true, folder, "on.png"); });
    auto off = designPicture(slot, false, folder, "off.png");
    if (!off) return problem(QStringLiteral("off.png is missing or not a PNG"));
    auto on = onRead.get();
    if (!on) return problem(QStringLiteral("on.png is missing or not a PNG"));
    if (off->width != on->width || off->height != on->height) {
        return problem(QStringLiteral("off.png and on.png are not the same size"));
    }
    const auto bounds = pictures::visibleBounds(off->mask, off->width, off->height);
    if (!bounds) return problem(QStringLiteral("off.png is fully transparent"));
    auto handle = pictures::readPicture(folder.filePath(QStringLiteral("handle.png")));
    const auto handleBounds =
        handle ? pictures::visibleBounds(handle->mask, handle->width, handle->height) : std::nullopt;
    return Art{std::move(*off), std::move(*on), *bounds, std::move(handle), handleBounds};
}

// An anchor more than the picture's own width or height beyond its edges would hang the art out of the
// light's window, out of sight: such a design is refused with the anchor named.
std::optional<Problem> refusalOfFarAnchors(const File& file, const Art& art, bool hasHandle) {
    const double W = art.off.width, H = art.off.height;
    auto far = [&](const std::optional<designfile::PixelPoint>& p) {
        return p && !(p->x >= -W && p->x <= 2 * W && p->y >= -H && p->y <= 2 * H);
    };
    if (far(file.cordAnchor)) return problem(QStringLiteral("cordAnchor lies far outside off.png"));
    if (hasHandle && far(file.handleAnchor))
        return problem(QStringLiteral("handleAnchor lies far outside off.png"));
    return std::nullopt;
}

// The record's name, place and standing in the list.
Design identified(const QString& folderPath, const QDir& folder, const File& file) {
    Design d;
    d.id = folderName(folderPath);
    d.folder = folder.absolutePath();
    d.name = file.name;
    d.festival = file.festival;
    d.status = file.status.value_or(Design::Status::draft);
    d.available = true;
    d.order = file.order.value_or(100);
    return d;
}

// The pull type: design.json's or a knob with handle.png; without visible handle art, the whole object.
void choosePullType(Design& d, const File& file, const Art& art) {
    d.pullType = file.pullType.value_or(art.handle ? PullType::knob : PullType::object);
    if (!art.handleBounds && d.pullType != PullType::object) {
        d.notes << QStringLiteral("pull type %1 needs handle.png, so the whole object is pulled")
                       .arg(d.pullType == PullType::tassel ? QStringLiteral("tassel")
                                                           : QStringLiteral("knob"));
        d.pullType = PullType::object;
    }
}

// The cord and pull anchors: design.json's, else points of off.png's visible art.
void placeAnchors(Prefit& geometry, const File& file, const Art& art, bool hasHandle, QStringList& notes) {
    const double H = geometry.pictureHeight;
    const PixelBounds& bounds = art.bounds;
    const Rect artRect = prefitRect(bounds, H);
    geometry.artBottom = artRect.minY();
    if (file.cordAnchor) {
        geometry.cordAnchor = prefit(*file.cordAnchor, H);
    } else {
        geometry.cordAnchor = prefit({bounds.left + bounds.width / 2.0, static_cast<double>(bounds.top)}, H);
        notes << QStringLiteral("cord anchor not given: top centre of off.png's visible art");
    }
    geometry.pullAnchor = Point{artRect.midX(), artRect.midY()};
    if (!hasHandle) return;
    if (file.handleAnchor) {
        geometry.pullAnchor = prefit(*file.handleAnchor, H);
    } else {
        geometry.pullAnchor =
            prefit({bounds.left + bounds.width / 2.0, static_cast<double>(bounds.top + bounds.height)}, H);
        notes << QStringLiteral("handle anchor not given: bottom centre of off.png's visible art");
    }
}

// The handle of a knob or tassel: on off.png's canvas, or a picture of its own hung from the pull string.
void placeHandle(Prefit& geometry, const File& file, const Art& art, QStringList& notes) {
    const Picture& handle = *art.handle;
    const Point pullAnchor = geometry.pullAnchor;
    if (handle.width == art.off.width && handle.height == art.off.height) {
        const double H = geometry.pictureHeight;
        geometry.handleRect = prefitRect(*art.handleBounds, H);
        geometry.handleTop = file.handleTop ? prefit(*file.handleTop, H)
                                            : Point{geometry.handleRect.midX(), geometry.handleRect.maxY()};
    } else {
        const double ownHeight = handle.height;
        const Rect own = prefitRect(*art.handleBounds, ownHeight);
        Point ownTop;
        if (file.handleTop) {
            ownTop = prefit(*file.handleTop, ownHeight);
        } else {
            ownTop = {own.midX(), own.maxY()};
            notes << QStringLiteral("handle top not given: top centre of handle.png's visible art");
        }
        const double stringLength = file.stringLength ? std::max(*file.stringLength * 0.5, 0.5) : 4;
        geometry.handleRect = own.offsetBy(pullAnchor.x - ownTop.x, pullAnchor.y - stringLength - ownTop.y);
        geometry.handleTop = {pullAnchor.x, pullAnchor.y - stringLength};
    }
    geometry.restString = std::max(pullAnchor.y - geometry.handleTop.y, 0.5);
}

// How far the light reaches below its cord anchor: to the bottom of its art, or of its handle if lower.
double hangOf(const Prefit& geometry, bool hasHandle) {
    const double artHang = geometry.cordAnchor.y - geometry.artBottom;
    if (!hasHandle) return artHang;
    return std::max(artHang, (geometry.handleTop.y - geometry.handleRect.minY()) +
                                 (geometry.cordAnchor.y - geometry.pullAnchor.y + geometry.restString));
}

// All the geometry in pre-fit points: the anchors, the handle and the hang.
Prefit prefitGeometry(const File& file, const Art& art, bool hasHandle, QStringList& notes) {
    Prefit geometry;
    geometry.pictureHeight = art.off.height;
    placeAnchors(geometry, file, art, hasHandle, notes);
    if (hasHandle) placeHandle(geometry, file, art, notes);
    geometry.hang = hangOf(geometry, hasHandle);
    return geometry;
}

// The fit scale: a light over 100 points wide or 180 deep (times the file's size limit) is shown smaller.
double fitScaleOf(const File& file, double hang, double pointsWide, QStringList& notes) {
    const double limitScale = std::max(1.0, file.sizeLimitScale.value_or(1));
    const double f = std::min({180 * limitScale / std::max(hang, 1.0), 100 * limitScale / pointsWide, 1.0});
    if (f < 1) {
        notes << QString::asprintf("too large (%.0f pt wide, hangs %.0f pt): shown at %.0f%%", pointsWide,
                                   hang, 100 * f);
    }
    return f;
}

// The solid mask: which cells of 2 x 2 pixels of off.png hold visible art.
void takeSolidMask(Design& d, const Picture& off) {
    const auto solid = pictures::solidMask(off.mask, off.width, off.height);
    d.solid = solid.cells;
    d.solidWidth = solid.width;
    d.solidHeight = solid.height;
}

// The values that design.json gives, with their defaults; positions in design points.
void takeFileValues(Design& d, const File& file, double H) {
    const double f = d.fitScale;
    d.lightOn.warmUp = file.warmUp.value_or(0);
    d.lightOn.flickerDips = 2;
    d.stringColor = Design::colour(file.stringColor).value_or(QColor::fromRgbF(0.42f, 0.42f, 0.44f, 1.0f));
    d.wireColor = Design::colour(file.wireColor);
    d.wireWidthGiven = file.wireWidth ? *file.wireWidth * 0.5 : 2;
    d.stringWidth = file.stringWidth ? *file.stringWidth * 0.5 : 1.5;
    d.reviewed = file.reviewed.value_or(true);
    // A handle that is not sprung back or not damped would swing for ever and keep the frame loop awake;
    // such values take the defaults.
    d.handleSpring = file.handleSpring.value_or(900) > 0 ? file.handleSpring.value_or(900) : 900;
    d.handleDamping = file.handleDamping.value_or(38) > 0 ? file.handleDamping.value_or(38) : 38;
    d.pullInFront = file.pullInFront.value_or(false);
    d.glowColours = file.glow;
    d.glowColoursLight = file.glowLight;
    d.coffeeLook = file.coffeeLook;
    d.lights = file.lights.value_or(std::vector<Design::LightSpot>{});
    d.drawnPullSideIsLeft = d.pullSideIsLeft = file.pullSide == QStringLiteral("left");
    d.pullSideChoice = file.pullSideChoice.value_or(false);
    d.canIdleFlicker = file.idleFlicker.value_or(true);
    d.swingAll = file.swing;
    d.swingNatural = file.swingNatural;
    d.cordFollowsSize = file.cordFollowsSize.value_or(false);
    d.largeScale = file.largeScale;
    if (file.cordTop) d.cordTop = (H - *file.cordTop) * 0.5 * f;
    if (file.knot) d.knot = prefit(*file.knot, H) * f;
    if (file.chain)
        d.chainJoints =
            Design::ChainJoints{(H - file.chain->chillies) * 0.5 * f, (H - file.chain->lemon) * 0.5 * f};
    d.pullAll = file.pull;
    d.pullNatural = file.pullNatural;
    d.socketRegion = file.socketRegion;
    d.topCordMaxExtraPx = file.topCordMaxExtraPx ? std::max(*file.topCordMaxExtraPx, 2.0) : 240;
    d.cordMaxPx = file.cordMaxPx ? std::max(*file.cordMaxPx, 1.0) : 80;
}

// The geometry at the fit scale, in design points: size, anchors, handle and string, hangs and pictures.
void placeAtFitScale(Design& d, const File& file, const Prefit& geometry, const Art& art) {
    const double f = d.fitScale, H = geometry.pictureHeight;
    d.size = d.artSize = Size{art.off.width * 0.5 * f, H * 0.5 * f};
    d.cordAnchor = geometry.cordAnchor * f;
    d.pullAnchor = geometry.pullAnchor * f;
    if (d.pullType != PullType::object) {
        const Picture& handle = *art.handle;
        const PixelBounds& handleBounds = *art.handleBounds;
        d.handleBox = scaledRect(geometry.handleRect, f);
        d.handleTop = geometry.handleTop * f;
        d.bottomPad = 0;
        d.maxDip = 10;
        d.pullString = Design::PullString{geometry.restString * f, 48};
        d.handleImage =
            handle.image.copy(handleBounds.left, handleBounds.top, handleBounds.width, handleBounds.height);
        const auto string = pictures::measureHandleString(handle.mask, handleBounds, handle.width);
        d.handleStringHeight = string.rows * 0.5 * f;
        d.handleStringWidth = string.width * 0.5 * f;
    } else {
        d.bottomPad = geometry.artBottom * f;
        d.maxDip = 20;
    }
    d.objectHang = d.unscaledObjectHang = (geometry.cordAnchor.y - geometry.artBottom) * f;
    d.hangHeight = d.unscaledHang = geometry.hang * f;
    d.artBottomGap = geometry.artBottom * f;
    d.offImage = art.off.image;
    d.onImage = art.on.image;
    d.clearBelowY = file.socketRegion ? (H - (file.socketRegion->y + file.socketRegion->height)) * 0.5 * f
                                      : d.pullAnchor.y;
}

// The glow ellipse in the file's pixels; none, with a line in the log, for colours without centre and radii.
std::optional<Design::GlowShape> glowShapeOf(const File& file, const QString& id) {
    if (!file.glow) return std::nullopt;
    if (!file.glowCentre || !file.glowRadii) {
        systemLog(asOneLine(
            QStringLiteral("Pelmlight: design %1 has glow colours but no glowCentre and glowRadii: no glow")
                .arg(id)));
        return std::nullopt;
    }
    Design::GlowShape glow;
    glow.centre = *file.glowCentre;
    glow.rx = std::max(file.glowRadii->rx, 1.0);
    glow.ry = std::max(file.glowRadii->ry, 1.0);
    const Design::Radii glass =
        file.glowGlass.value_or(Design::Radii{0.4 * file.glowRadii->rx, 0.4 * file.glowRadii->ry});
    // Cut to the radii already raised to 1, so that radii of 0 or less still give a real ellipse.
    glow.gx = std::min(std::max(glass.rx, 1.0), glow.rx);
    glow.gy = std::min(std::max(glass.ry, 1.0), glow.ry);
    glow.top = file.glowTop.value_or(0);
    glow.bottom = file.glowBottom;
    glow.fade = std::max(file.glowFade.value_or(30), 1.0);
    glow.limitTop =
        file.socketRegion ? std::min(glow.top, file.socketRegion->y + file.socketRegion->height) : glow.top;
    return glow;
}

// The large glow's margin, and the defaults of the top cord and of the pull cord.
void setCordDefaults(Design& d, const Prefit& geometry) {
    const bool hasHandle = d.pullType != PullType::object;
    d.glowMargin = d.glowMarginAt(GlowSize::large);
    d.defaultTopCord = d.topCord =
        topCordDefault(hasHandle ? 190 : 159, geometry.hang * d.fitScale, d.topCordMaxExtraPx);
    d.defaultCord = d.cord = hasHandle ? percent(geometry.restString * 2 / d.cordMaxPx * 100) : 0;
}

// The look of the largest size with the default choices; the top cord's default follows a changed hang.
void giveLargestLook(Design& d, double fittedHang) {
    designlook::scaleTo(d, DesignChoices{});
    if (d.pullType != PullType::object) {
        d.cord = percent(d.defaultCord);
        // cordMaxPx times the cord first: the order of the products fixes the last bit of the handle's
        // place.
        designlook::hangHandle(d, d.cordMaxPx * d.cord / 100 * 0.5 * d.fitScale);
    }
    if (std::abs(d.hangHeight - fittedHang) > 0.01) {
        d.unscaledHang = d.hangHeight;
        d.defaultTopCord = d.topCord = topCordDefault(190, d.hangHeight, d.topCordMaxExtraPx);
    }
}

// The pictures of the "layers" entries, each read on a thread of its own from the start, beside the off
// and on pictures: they are taken in file order once the checks before them have passed.
using LayerReads = std::vector<std::future<std::optional<Picture>>>;

LayerReads startReadingLayers(const File& file, const QDir& folder) {
    LayerReads reads;
    for (const Design::Layer& layer : file.layers.value_or(std::vector<Design::Layer>{})) {
        reads.push_back(std::async(std::launch::async, [path = folder.filePath(layer.file)] {
            return pictures::readPicture(path);
        }));
    }
    return reads;
}

// Checks 9 and 10 for one "layers" entry, its picture and its centre; then the piece it makes.
Checked<Design::MovingPiece> movingPiece(const Design::Layer& layer, const std::optional<Picture>& picture,
                                         double H, double f) {
    if (!picture) return problem(QStringLiteral("layer %1 is missing or not a PNG").arg(layer.file));
    designfile::PixelPoint centre;
    if (layer.center) {
        centre = *layer.center;
    } else if (layer.frame) {
        centre = {layer.frame->x + layer.frame->width / 2, layer.frame->y + layer.frame->height / 2};
    } else {
        return problem(QStringLiteral("layer %1 needs a frame or a center").arg(layer.file));
    }
    Design::MovingPiece piece;
    piece.image = picture->image;
    piece.centre = prefit(centre, H) * f;
    piece.anchor = layer.anchor ? prefit(*layer.anchor, H) * f : piece.centre;
    piece.size = Size{picture->width * 0.5 * f, picture->height * 0.5 * f};
    piece.rotation = -layer.rotation.value_or(0) * std::numbers::pi / 180;
    piece.flipX = layer.flipX.value_or(false);
    piece.flipY = layer.flipY.value_or(false);
    piece.scale = layer.scale.value_or(1);
    piece.motion = layer.motion;
    piece.part = layer.part;
    return piece;
}

// The moving pieces, in file order, each entry checked as it comes.
std::optional<Problem> addMovingPieces(Design& d, const File& file, LayerReads& reads, double H) {
    const std::vector<Design::Layer> layers = file.layers.value_or(std::vector<Design::Layer>{});
    for (std::size_t i = 0; i < layers.size() && i < reads.size(); ++i) {
        auto piece = movingPiece(layers[i], reads[i].get(), H, d.fitScale);
        if (auto* refused = std::get_if<Problem>(&piece)) return std::move(*refused);
        d.pieces.push_back(std::get<Design::MovingPiece>(std::move(piece)));
    }
    return std::nullopt;
}

// The cord's colour, width and centre where it enters the off and on pictures, where they can be told.
void sampleCord(Design& d, const File& file, const Art& art) {
    const double f = d.fitScale;
    const double x = file.cordAnchor ? file.cordAnchor->x : art.bounds.left + art.bounds.width / 2.0;
    const auto offSample = pictures::sampleWire(art.off, x);
    if (!offSample) return;
    d.wireColorOff = offSample->colour;
    d.wireStripOff = offSample->strip;
    d.wireWidthSampled = offSample->width * 0.5 * f;
    d.cordAnchor.x = offSample->centre * 0.5 * f;
    if (const auto onSample = pictures::sampleWire(art.on, offSample->centre)) {
        d.wireColorOn = onSample->colour;
        d.wireStripOn = onSample->strip;
        d.wireWidthOn = onSample->width * 0.5 * f;
        d.wireShiftOn = (onSample->centre - offSample->centre) * 0.5 * f;
    }
}

// A slot machine hangs on a top cord of its own length; its cord is not sampled.
void takeSlotMachine(Design& d, SlotMachine::Spec slot) {
    d.slot = std::move(slot);
    d.defaultTopCord = d.topCord = 33;
}

}  // namespace

Design::LoadResult Design::load(const QString& folderPath) {
    const QDir folder(folderPath);
    auto fileRead = readDesignFile(folder);
    if (const auto* refused = std::get_if<Problem>(&fileRead)) return *refused;
    const File& file = std::get<File>(fileRead);
    if (const auto refused = refusalOfHeld(file)) return *refused;
    auto slotRead = readSlotMachine(file, folder);
    if (const auto* refused = std::get_if<Problem>(&slotRead)) return *refused;
    auto& slot = std::get<std::optional<SlotMachine::Spec>>(slotRead);
    LayerReads layerReads = startReadingLayers(file, folder);
    const auto artRead = readPictures(slot, folder);
    if (const auto* refused = std::get_if<Problem>(&artRead)) return *refused;
    const Art& art = std::get<Art>(artRead);

    Design d = identified(folderPath, folder, file);
    choosePullType(d, file, art);
    const bool hasHandle = d.pullType != PullType::object;
    if (auto refused = refusalOfFarAnchors(file, art, hasHandle)) return *std::move(refused);
    const Prefit geometry = prefitGeometry(file, art, hasHandle, d.notes);
    d.fitScale = fitScaleOf(file, geometry.hang, art.off.width * 0.5, d.notes);
    takeSolidMask(d, art.off);
    takeFileValues(d, file, geometry.pictureHeight);
    placeAtFitScale(d, file, geometry, art);
    d.glowShape = glowShapeOf(file, d.id);
    setCordDefaults(d, geometry);
    giveLargestLook(d, geometry.hang * d.fitScale);
    if (auto refused = addMovingPieces(d, file, layerReads, geometry.pictureHeight))
        return *std::move(refused);
    if (slot) {
        takeSlotMachine(d, std::move(*slot));
    } else {
        sampleCord(d, file, art);
    }
    return d;
}

Design::List Design::loadAll() {
    return loadAll(Bundle::main().resourcePath(QStringLiteral("Designs")));
}

Design::List Design::loadAll(const QString& designsFolder) {
    const QFileInfo info(designsFolder);
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) {
        return List{{}, QStringLiteral("Pelmlight: the Designs folder is missing from the app")};
    }
    const QFileInfoList entries =
        QDir(designsFolder)
            .entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDir::Unsorted);
    // Each folder is read on a thread of its own: decoding the pictures is most of a launch's work, and
    // the folders share nothing. The results are taken in the folders' order.
    std::vector<std::pair<QString, std::future<LoadResult>>> loading;
    for (const QFileInfo& entry : entries) {
        if (!entry.isDir()) continue;
        loading.emplace_back(
            entry.fileName(),
            std::async(std::launch::async, [path = entry.absoluteFilePath()] { return load(path); }));
    }
    List list;
    for (auto& [folder, result] : loading) {
        auto loaded = result.get();
        if (const auto* refused = std::get_if<Problem>(&loaded)) {
            systemLog(
                asOneLine(QStringLiteral("Pelmlight: skipped design %1: %2").arg(folder, refused->message)));
            continue;
        }
        Design& design = std::get<Design>(loaded);
        list.designs.push_back(std::move(design));
    }
    // The threads are done; what they freed while decoding goes back.
    returnFreedMemory();
    if (list.designs.empty()) {
        list.stop = QStringLiteral("Pelmlight: no usable design in the Designs folder");
        return list;
    }
    std::stable_sort(list.designs.begin(), list.designs.end(), [](const Design& a, const Design& b) {
        if (a.order != b.order) return a.order < b.order;
        return codePointsBefore(a.id, b.id);
    });
    return list;
}

}  // namespace pelm
