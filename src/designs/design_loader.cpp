// Design::load and Design::loadAll: the checks, in order, each refusing the design with its one message,
// then every value derived from the folder. The designs folder is read once at start-up; the records are
// never changed afterwards.

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <future>
#include <numbers>
#include <utility>
#include <vector>

#include "designs/design.h"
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

Design::Problem problem(const QString& message) {
    return Design::Problem{message};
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

}  // namespace

Design::LoadResult Design::load(const QString& folderPath) {
    const QDir folder(folderPath);

    // Checks 1 and 2: design.json.
    auto read = designfile::readFileAt(folder.filePath(QStringLiteral("design.json")));
    if (const auto* failure = std::get_if<FileFailure>(&read)) {
        if (failure->kind == FileFailure::Kind::notValid) {
            return problem(QStringLiteral("design.json is not valid: ") + failure->description +
                           QLatin1Char(' ') + designfile::bracketedPath(failure->path));
        }
        return problem(QStringLiteral("design.json is missing or not readable (") + failure->description +
                       QLatin1Char(')'));
    }
    const File& file = std::get<File>(read);

    // Check 3.
    if (file.status == Status::held) return problem(QStringLiteral("held (not part of the app)"));

    // Check 4.
    std::optional<SlotMachine::Spec> slot;
    if (file.slot) {
        slot = SlotMachine::Spec::load(*file.slot, folder.absolutePath());
        if (!slot)
            return problem(
                QStringLiteral("a slot machine picture is missing or design.json \"slot\" is wrong"));
    }

    // Checks 5 to 8: the pictures.
    // The two pictures are read side by side.
    auto onRead = std::async(std::launch::async,
                             [&slot, &folder] { return designPicture(slot, true, folder, "on.png"); });
    const auto off = designPicture(slot, false, folder, "off.png");
    if (!off) return problem(QStringLiteral("off.png is missing or not a PNG"));
    const auto on = onRead.get();
    if (!on) return problem(QStringLiteral("on.png is missing or not a PNG"));
    if (off->width != on->width || off->height != on->height) {
        return problem(QStringLiteral("off.png and on.png are not the same size"));
    }
    const auto bounds = pictures::visibleBounds(off->mask, off->width, off->height);
    if (!bounds) return problem(QStringLiteral("off.png is fully transparent"));
    const auto handle = pictures::readPicture(folder.filePath(QStringLiteral("handle.png")));

    const double W = off->width, H = off->height;
    Design d;
    d.id = folderName(folderPath);
    d.folder = folder.absolutePath();
    d.name = file.name;
    d.festival = file.festival;
    d.status = file.status.value_or(Status::draft);
    d.available = true;
    d.order = file.order.value_or(100);

    // Pull type: a knob or tassel needs visible handle art.
    d.pullType = file.pullType.value_or(handle ? PullType::knob : PullType::object);
    const auto handleBounds =
        handle ? pictures::visibleBounds(handle->mask, handle->width, handle->height) : std::nullopt;
    if (!handleBounds && d.pullType != PullType::object) {
        d.notes << QStringLiteral("pull type %1 needs handle.png, so the whole object is pulled")
                       .arg(d.pullType == PullType::tassel ? QStringLiteral("tassel")
                                                           : QStringLiteral("knob"));
        d.pullType = PullType::object;
    }
    const bool hasHandle = d.pullType != PullType::object;

    // Anchors, in pre-fit points.
    const Rect art = prefitRect(*bounds, H);
    const double artBottom = art.minY();
    Point cordAnchor;
    if (file.cordAnchor) {
        cordAnchor = prefit(*file.cordAnchor, H);
    } else {
        cordAnchor = prefit({bounds->left + bounds->width / 2.0, static_cast<double>(bounds->top)}, H);
        d.notes << QStringLiteral("cord anchor not given: top centre of off.png's visible art");
    }
    Point pullAnchor{art.midX(), art.midY()};
    if (hasHandle) {
        if (file.handleAnchor) {
            pullAnchor = prefit(*file.handleAnchor, H);
        } else {
            pullAnchor = prefit(
                {bounds->left + bounds->width / 2.0, static_cast<double>(bounds->top + bounds->height)}, H);
            d.notes << QStringLiteral("handle anchor not given: bottom centre of off.png's visible art");
        }
    }

    // The handle: on the off picture's canvas, or a picture of its own hanging from the pull string.
    Rect handleRect;
    Point handleTop;
    double restString = 0;
    if (hasHandle) {
        if (handle->width == off->width && handle->height == off->height) {
            handleRect = prefitRect(*handleBounds, H);
            handleTop =
                file.handleTop ? prefit(*file.handleTop, H) : Point{handleRect.midX(), handleRect.maxY()};
        } else {
            const double ownHeight = handle->height;
            const Rect own = prefitRect(*handleBounds, ownHeight);
            Point ownTop;
            if (file.handleTop) {
                ownTop = prefit(*file.handleTop, ownHeight);
            } else {
                ownTop = {own.midX(), own.maxY()};
                d.notes << QStringLiteral("handle top not given: top centre of handle.png's visible art");
            }
            const double stringLength = file.stringLength ? std::max(*file.stringLength * 0.5, 0.5) : 4;
            handleRect = own.offsetBy(pullAnchor.x - ownTop.x, pullAnchor.y - stringLength - ownTop.y);
            handleTop = {pullAnchor.x, pullAnchor.y - stringLength};
        }
        restString = std::max(pullAnchor.y - handleTop.y, 0.5);
    }

    // Hang and fit scale.
    double hang = cordAnchor.y - artBottom;
    if (hasHandle) {
        hang = std::max(hang, (handleTop.y - handleRect.minY()) + (cordAnchor.y - pullAnchor.y + restString));
    }
    const double limitScale = std::max(1.0, file.sizeLimitScale.value_or(1));
    const double pointsWide = W * 0.5;
    const double f = std::min({180 * limitScale / std::max(hang, 1.0), 100 * limitScale / pointsWide, 1.0});
    d.fitScale = f;
    if (f < 1) {
        d.notes << QString::asprintf("too large (%.0f pt wide, hangs %.0f pt): shown at %.0f%%", pointsWide,
                                     hang, 100 * f);
    }

    // Solid mask.
    const auto solid = pictures::solidMask(off->mask, off->width, off->height);
    d.solid = solid.cells;
    d.solidWidth = solid.width;
    d.solidHeight = solid.height;

    // Values taken from the file.
    d.lightOn.warmUp = file.warmUp.value_or(0);
    d.lightOn.flickerDips = 2;
    d.stringColor = colour(file.stringColor).value_or(QColor::fromRgbF(0.42f, 0.42f, 0.44f, 1.0f));
    d.wireColor = colour(file.wireColor);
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
    d.lights = file.lights.value_or(std::vector<LightSpot>{});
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
        d.chainJoints = ChainJoints{(H - file.chain->chillies) * 0.5 * f, (H - file.chain->lemon) * 0.5 * f};
    d.pullAll = file.pull;
    d.pullNatural = file.pullNatural;
    d.socketRegion = file.socketRegion;
    d.topCordMaxExtraPx = file.topCordMaxExtraPx ? std::max(*file.topCordMaxExtraPx, 2.0) : 240;
    d.cordMaxPx = file.cordMaxPx ? std::max(*file.cordMaxPx, 1.0) : 80;

    // Geometry at load, in design points.
    d.size = d.artSize = Size{W * 0.5 * f, H * 0.5 * f};
    d.cordAnchor = cordAnchor * f;
    d.pullAnchor = pullAnchor * f;
    if (hasHandle) {
        d.handleBox = scaledRect(handleRect, f);
        d.handleTop = handleTop * f;
        d.bottomPad = 0;
        d.maxDip = 10;
        d.pullString = PullString{restString * f, 48};
        d.handleImage = handle->image.copy(handleBounds->left, handleBounds->top, handleBounds->width,
                                           handleBounds->height);
        const auto string = pictures::measureHandleString(handle->mask, *handleBounds, handle->width);
        d.handleStringHeight = string.rows * 0.5 * f;
        d.handleStringWidth = string.width * 0.5 * f;
    } else {
        d.bottomPad = artBottom * f;
        d.maxDip = 20;
    }
    d.objectHang = d.unscaledObjectHang = (cordAnchor.y - artBottom) * f;
    d.hangHeight = d.unscaledHang = hang * f;
    d.artBottomGap = artBottom * f;
    d.offImage = off->image;
    d.onImage = on->image;
    d.clearBelowY = file.socketRegion ? (H - (file.socketRegion->y + file.socketRegion->height)) * 0.5 * f
                                      : d.pullAnchor.y;

    // Glow shape, in pixels as the file gives them.
    if (file.glow) {
        if (!file.glowCentre || !file.glowRadii) {
            systemLog(asOneLine(
                QStringLiteral(
                    "Pelmlight: design %1 has glow colours but no glowCentre and glowRadii: no glow")
                    .arg(d.id)));
        } else {
            GlowShape glow;
            glow.centre = *file.glowCentre;
            glow.rx = std::max(file.glowRadii->rx, 1.0);
            glow.ry = std::max(file.glowRadii->ry, 1.0);
            const Radii glass =
                file.glowGlass.value_or(Radii{0.4 * file.glowRadii->rx, 0.4 * file.glowRadii->ry});
            // Cut to the radii already raised to 1, so that radii of 0 or less still give a real ellipse.
            glow.gx = std::min(std::max(glass.rx, 1.0), glow.rx);
            glow.gy = std::min(std::max(glass.ry, 1.0), glow.ry);
            glow.top = file.glowTop.value_or(0);
            glow.bottom = file.glowBottom;
            glow.fade = std::max(file.glowFade.value_or(30), 1.0);
            glow.limitTop = file.socketRegion
                                ? std::min(glow.top, file.socketRegion->y + file.socketRegion->height)
                                : glow.top;
            d.glowShape = glow;
        }
    }

    // Glow margin, cord and top-cord defaults.
    d.glowMargin = d.glowMarginAt(GlowSize::large);
    d.defaultTopCord = d.topCord = topCordDefault(hasHandle ? 190 : 159, hang * f, d.topCordMaxExtraPx);
    d.defaultCord = d.cord = hasHandle ? percent(restString * 2 / d.cordMaxPx * 100) : 0;

    // The look of the largest size with the default choices.
    {
        double a = 0.4 * refreshPrimaryScreenHeight();
        if (d.size.height > 1) a /= d.size.height;
        d.sizePercent = 150;
        d.sizeCapped = a < 0.99;
        // At least 0.01: the scale is divided by.
        d.artScale = std::max(std::floor(std::min(a, 0.99) * 100) / 100, 0.01);
        d.cordStyle = CordStyle::classic;
        d.glowSize = GlowSize::large;
        d.glowMargin = d.glowMarginAt(GlowSize::large) * d.artScale;
        d.topCord = percent(d.defaultTopCord);
        d.objectHang = d.objectHang * d.artScale;
        if (hasHandle) {
            const double scale = d.artScale;
            d.cord = percent(d.defaultCord);
            double rest = d.cordMaxPx * d.cord / 100 * 0.5 * f;
            const double boxWidth = d.handleBox->width();
            d.handleScale = std::max(scale, boxWidth <= 0.1 ? 1.0 : std::min(5 / boxWidth, 1.0));
            d.handleStringWidthScale =
                d.handleStringWidth > 0 ? std::max(scale, std::min(1 / d.handleStringWidth, 1.0)) : scale;
            rest = std::max(rest, 0.5);
            d.ringRadius = std::max(2.5 * scale, 1.5) / scale;
            Point hangsFrom = d.pullAnchor;
            if (!d.sideClearance(d.pullAnchor.x, d.pullAnchor.y, 0)) {
                d.ringCentre.reset();
                d.stringHang.reset();
            } else {
                const double offset = std::max(1.5 * scale, 1.0) / scale + d.ringRadius;
                const double x =
                    d.pullAnchor.x >= d.cordAnchor.x ? d.pullAnchor.x + offset : d.pullAnchor.x - offset;
                d.ringCentre = Point{x, d.pullAnchor.y};
                d.stringHang = Point{x, d.pullAnchor.y - d.ringRadius};
                hangsFrom = *d.stringHang;
            }
            const Point newTop{hangsFrom.x, std::min(hangsFrom.y - 0.5, d.pullAnchor.y - rest)};
            d.handleBox = d.handleBox->offsetBy(newTop.x - d.handleTop->x, newTop.y - d.handleTop->y);
            d.handleTop = newTop;
            d.pullString = PullString{(hangsFrom.y - newTop.y) * scale, 48};
            d.hangHeight =
                std::max(d.objectHang, d.handleSize().height + (d.cordAnchor.y - newTop.y) * scale);
        }
        if (std::abs(d.hangHeight - hang * f) > 0.01) {
            d.unscaledHang = d.hangHeight;
            d.defaultTopCord = d.topCord = topCordDefault(190, d.hangHeight, d.topCordMaxExtraPx);
        }
    }

    // Moving pieces, in file order: checks 9 and 10.
    for (const Layer& layer : file.layers.value_or(std::vector<Layer>{})) {
        const auto picture = pictures::readPicture(folder.filePath(layer.file));
        if (!picture) return problem(QStringLiteral("layer %1 is missing or not a PNG").arg(layer.file));
        designfile::PixelPoint centre;
        if (layer.center) {
            centre = *layer.center;
        } else if (layer.frame) {
            centre = {layer.frame->x + layer.frame->width / 2, layer.frame->y + layer.frame->height / 2};
        } else {
            return problem(QStringLiteral("layer %1 needs a frame or a center").arg(layer.file));
        }
        MovingPiece piece;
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
        d.pieces.push_back(std::move(piece));
    }

    // A slot machine, or the cord sampled where it enters the off and on pictures.
    if (slot) {
        d.slot = std::move(slot);
        d.defaultTopCord = d.topCord = 33;
    } else {
        const double x = file.cordAnchor ? file.cordAnchor->x : bounds->left + bounds->width / 2.0;
        if (const auto offSample = pictures::sampleWire(*off, x)) {
            d.wireColorOff = offSample->colour;
            d.wireStripOff = offSample->strip;
            d.wireWidthSampled = offSample->width * 0.5 * f;
            d.cordAnchor.x = offSample->centre * 0.5 * f;
            if (const auto onSample = pictures::sampleWire(*on, offSample->centre)) {
                d.wireColorOn = onSample->colour;
                d.wireStripOn = onSample->strip;
                d.wireWidthOn = onSample->width * 0.5 * f;
                d.wireShiftOn = (onSample->centre - offSample->centre) * 0.5 * f;
            }
        }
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
        if (design.status == Status::held) continue;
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
