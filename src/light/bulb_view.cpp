/*
 * Builds the layer tree that draws the light, and works out where the pointer touches it. A new
 * design gets its art and geometry first; updateLayers then places cord, art and string from the
 * pose, the size scale and that geometry, and has to run again after any of them changes. Hit
 * testing goes the other way, taking a point back through the layers' inverse transforms into art
 * and content coordinates. Shapes for the window's input region are sampled from the same test and
 * kept until the pose, size or design changes.
 */
#include "light/bulb_view.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "designs/art_pictures.h"
#include "designs/fairy_lights.h"
#include "designs/image_art.h"
#include "designs/slot_machine_art.h"
#include "platform/floating_window.h"
#include "platform/layers/picture_layer.h"
#include "platform/layers/renderer.h"
#include "platform/layers/shape_layer.h"
#include "store/event_log.h"

namespace pelm {
namespace {

// The black cord style's colour: a dark grey, as a black flex looks against a desktop.
const QColor blackCord = QColor::fromRgbF(0.067f, 0.067f, 0.067f, 1);

// The hover's slack is a few points; the hit shape grows by no more than this.
constexpr double maxHitSlack = 32;

// A thin line never goes below its own width or one point, whichever is smaller.
double scaledLineWidth(double width, double scale) {
    // A width of 3 at scale 0.2 would be 0.6 and is raised to 1; a width of 0.5 at scale 0.66
    // stays 0.5.
    return std::max(std::min(width, 1.0), width * scale);
}

QPainterPath line(Point from, Point to) {
    QPainterPath path;
    path.moveTo(from.x, from.y);
    path.lineTo(to.x, to.y);
    return path;
}

}  // namespace

BulbView::BulbView(Design design, ClickMode clickMode, Size size)
    : cordLayer_(std::make_shared<ShapeLayer>()),
      wireLayer_(std::make_shared<PictureLayer>()),
      wireMask_(std::make_shared<ShapeLayer>()),
      stringLayer_(std::make_shared<ShapeLayer>()),
      handleLayer_(std::make_shared<Layer>()),
      contentLayer_(std::make_shared<Layer>()) {
    // The art and the geometry are made from the member, as the argument has been moved from after
    // this line.
    design_ = std::move(design);
    art_ = std::make_unique<ImageArt>(design_);
    geometry_ = BulbGeometry::of(design_, clickMode);
    const Size largest = ViewGeometry::largestWindow();
    resize(static_cast<int>(std::ceil(clampNumber(size.width, 0, largest.width))),
           static_cast<int>(std::ceil(clampNumber(size.height, 0, largest.height))));
    // A hidden widget hears of its size only when shown; the layers need it now.
    setSize(viewSize());
    setupLayers();
}

BulbView::~BulbView() = default;

Size BulbView::viewSize() const {
    return {static_cast<double>(width()), static_cast<double>(height())};
}

ViewGeometry BulbView::layout() const {
    // Made afresh on each call, so that it has the present design, geometry, scale and size.
    return ViewGeometry(design_, geometry_, sizeScale_, viewSize());
}

void BulbView::setupLayers() {
    rootLayer().addSublayer(contentLayer_);
    // Comes before the other layers are placed, because they are all laid out in the content
    // points it sets up.
    layoutContent();
    cordLayer_->setFillColor(Qt::transparent);
    cordLayer_->setLineCap(LineCap::Butt);
    stringLayer_->setFillColor(Qt::transparent);
    stringLayer_->setLineCap(LineCap::Round);
    contentLayer_->addSublayer(cordLayer_);
    // The anchor is the middle of the strip's lower edge, as y runs upward; layoutStrip places the
    // strip by the cord's lower end and turns it there.
    wireLayer_->setAnchorPoint({0.5, 0});
    wireLayer_->setContentsGravity(ContentsGravity::Resize);
    wireLayer_->setMagnificationFilter(ScalingFilter::Linear);
    wireMask_->setFillColor(Qt::black);
    contentLayer_->addSublayer(wireLayer_);
    contentLayer_->addSublayer(stringLayer_);
    attachArt();
    setLit(true, 0, 0);
    updateLayers();
}

void BulbView::attachArt() {
    const auto& body = art_->body();
    // The art turns about its cord anchor.
    const Size size = design_.size;
    // The anchor point is a share of the size, so x 50 in a width of 200 is 0.25. An empty size
    // falls back to the top centre instead of dividing by zero.
    body->setAnchorPoint({size.width > 0 ? design_.cordAnchor.x / size.width : 0.5,
                          size.height > 0 ? design_.cordAnchor.y / size.height : 1});

    handleLayer_->removeFromSuperlayer();
    // Art without a handle gets an empty layer, so handleLayer_ is never null and its users need
    // no check.
    handleLayer_ = art_->handle() ? art_->handle() : std::make_shared<Layer>();
    // Taken out and put back below, since its place in front of or behind the art depends on the
    // design.
    stringLayer_->removeFromSuperlayer();

    contentLayer_->addSublayer(body);
    // The handle goes in after the string in both branches, so it covers the string's end.
    if (design_.pullInFront || design_.ringCentre) {
        contentLayer_->addSublayer(stringLayer_);
        contentLayer_->addSublayer(handleLayer_);
    } else {
        contentLayer_->insertSublayerBelow(stringLayer_, body.get());
        contentLayer_->insertSublayerBelow(handleLayer_, body.get());
    }

    updateCordLook();
    stringLayer_->setStrokeColor(design_.stringColor);
    const double scale = cordScale(design_);
    // A sampled width wins over the given one, and the black cord is half as wide: 4 becomes 2,
    // which at scale 0.66 draws as 1.32.
    double wire = design_.wireWidthSampled.value_or(design_.wireWidthGiven);
    if (design_.cordStyle == CordStyle::black) wire *= 0.5;
    cordLayer_->setLineWidth(scaledLineWidth(wire, scale));
    stringLayer_->setLineWidth(scaledLineWidth(design_.stringWidth, scale));

    showPullStringIfUsed();
    updateContentsScale();
}

void BulbView::showPullStringIfUsed() {
    const bool shown = showsPullString();
    stringLayer_->setHidden(!shown);
    handleLayer_->setHidden(!shown);
}

// The cord is drawn either as a picture strip or as a plain line. Both layers are set up here on
// each call, and the end of the method picks which of them shows, so this must run again whenever
// the lit state, the cord style or the design changes.
void BulbView::updateCordLook() {
    const bool black = design_.cordStyle == CordStyle::black;
    QColor colour = blackCord;
    if (!black) {
        const auto& chosen = isLit_ ? design_.wireColorOn : design_.wireColorOff;
        // The colour for the lit state comes first, then the design's general wire colour, then
        // the string's colour.
        colour = chosen.value_or(design_.wireColor.value_or(design_.stringColor));
    }
    cordLayer_->setStrokeColor(colour);

    // A lit light without a lit strip of its own uses the unlit strip; with neither, the image is
    // null and the plain line is drawn.
    const bool litStrip = isLit_ && design_.wireStripOn.has_value();
    QImage strip = litStrip ? *design_.wireStripOn : design_.wireStripOff.value_or(QImage());
    if (black && !strip.isNull()) {
        // The name holds the lit state as well as the id, so a design's two strips are told apart.
        strip = ArtPictures::blackCordPicture(
            strip, design_.id + QStringLiteral("-strip-") +
                       (litStrip ? QStringLiteral("true") : QStringLiteral("false")));
    }
    wireLayer_->setContents(strip);

    // Chain designs and slot machines draw their own cord in the art.
    const bool ownCord = !design_.knot && !design_.slot;
    // With an own cord exactly one of the two layers shows; without one both are hidden.
    wireLayer_->setHidden(strip.isNull() || !ownCord);
    cordLayer_->setHidden(!strip.isNull() || !ownCord);
}

// A call that doesn't change the state still passes it on to the art, which setDesign and
// setupLayers need for art just made. It skips the callback, the log entry and the layout.
void BulbView::setLit(bool lit, int flickerDips, Seconds warmUp) {
    const bool changed = lit != isLit_;
    isLit_ = lit;
    if (!changed) {
        art_->setLit(lit, flickerDips, warmUp);
        updateCordLook();
        return;
    }
    // isLit_ is already new when the listener runs, but the art and the cord still have their old
    // look.
    if (onLitChanged) onLitChanged(lit);
    EventLog::shared().bulbChanged(lit);
    art_->setLit(lit, flickerDips, warmUp);
    updateCordLook();
    // The strip's width and shift depend on the lit state, so the layout has to follow.
    updateLayers();
}

void BulbView::setDesign(Design design, ClickMode clickMode) {
    // The hit caches compare the art's address, and new art may land at the address of the old.
    // The count tells them apart.
    ++shapeGeneration_;
    // The old art's pattern and animations are ended, and its layers taken out of the tree, while
    // art_ still points to it.
    if (auto* lights = art_->lights()) lights->setPattern(std::nullopt);
    art_->body()->removeAllAnimations();
    art_->body()->removeFromSuperlayer();
    handleLayer_->removeFromSuperlayer();

    design_ = std::move(design);
    art_ = std::make_unique<ImageArt>(design_);
    geometry_ = BulbGeometry::of(design_, clickMode);

    // Stretch, lag and the rest of the motion belong to the old design and are dropped; the hover
    // drift carries over.
    const double drift = pose.hoverDrift;
    pose = LightPose{};
    pose.hoverDrift = drift;

    attachArt();
    // The state is the same, so the new art takes it on without a callback or a log entry.
    setLit(isLit_, 0, 0);
    // Set on the art directly, since setCoffeeLook would return early with the look already on.
    if (coffeeLook_) art_->setCoffee(true);
    updateLayers();
}

// Swaps the design's data alone: art, geometry, pose and layers stay as they were, so it doesn't
// suit a design with other pictures or measures. The new count makes the next hitShape call sample
// again.
void BulbView::replaceDesign(Design design) {
    ++shapeGeneration_;
    design_ = std::move(design);
}

// Puts each layer where the current pose wants it. It does not choose which layers are visible;
// updateCordLook and showPullStringIfUsed do that.
void BulbView::updateLayers() {
    const ViewGeometry view = layout();
    const CordPoints cord = view.cordPoints(pose);
    Point top = cord.top, end = cord.end;
    double angle = cord.angle;
    const double artScale = design_.artScale;

    if (design_.knot) {
        // Lengths inside the art are in its own units, hence the division: an extra of 10 and a
        // stretch of 5 at scale 0.5 make 30. The floor of 0.01 keeps a scale of 0 from dividing by
        // zero.
        art_->layoutChain(angle, (knotTopExtra(design_) + pose.stretch) / std::max(0.01, artScale),
                          pose.chainLag.chillies, pose.chainLag.lemon);
        // The art hangs from the top point and the chain does the swinging.
        angle = 0;
        end = top;
    }

    if (SlotMachineArt* slot = art_->slot()) {
        // The lever's frame is a share of its reach, so a pull of 30 on a reach of 60 gives 0.5.
        // The floor of 1 covers a reach of 0.
        slot->setLeverFrame(pose.leverPull / std::max(1.0, leverReach(design_)));
        // A light lifted above rest has a negative stretch, which counts as 0 here, so the chain
        // keeps at least its rest length.
        slot->layoutChain((std::max(0.0, pose.stretch) + geometry_.restCordLength) /
                              std::max(0.01, artScale) +
                          design_.cordAnchor.y + 4);
        // A docked machine does not sway, whatever lag the pose holds.
        const double lag = design_.slotInDock ? 0 : pose.chainLag.chillies;
        const SlotMachine::Spec& spec = slot->spec();
        // The ring hole is measured down from the canvas top while layers count upward, hence the
        // height minus y.
        const Point pivot{spec.layout.ringHole.x * 0.5 * slot->fit(),
                          (spec.canvas.height() - spec.layout.ringHole.y) * 0.5 * slot->fit()};
        // Moves the ring hole to the origin, turns, and moves it back, so that the machine sways
        // about the hole and the hole itself stays put.
        slot->setLagTransform(AffineTransform::translation(-pivot.x, -pivot.y)
                                  .concatenated(AffineTransform::rotation(lag))
                                  .concatenated(AffineTransform::translation(pivot.x, pivot.y)));
    }

    // One point past the end, so that the cord runs into the art.
    const Point down{std::sin(angle), -std::cos(angle)};
    const Point past = end + down;
    cordLayer_->setPath(line(top, past));
    layoutStrip(top, end, angle);

    const auto& body = art_->body();
    // The body's anchor point is the cord anchor, set in attachArt, so this hangs the art from the
    // cord's end and the turn below keeps that point in place.
    body->setPosition(end);
    body->setAffineTransform(
        AffineTransform::scale(artScale, artScale).concatenated(AffineTransform::rotation(angle)));

    // Without a string the old path and handle position stay as they are, since both layers are
    // hidden.
    if (view.showsPullString()) {
        const StringPoints string = view.stringGeometry(pose);
        stringLayer_->setPath(line(string.top, string.end));
        handleLayer_->setPosition(string.end);
        // A string hanging straight down, {0, -1}, gives angle 0; one pulled to the right, {0.6,
        // -0.8}, turns the handle by about 0.64 radians.
        handleLayer_->setAffineTransform(
            AffineTransform::rotation(std::atan2(string.direction.x, -string.direction.y)));
    }
}

// Lays the cord's picture along the cord and masks it where picture and line differ in width. The
// layer takes the wider of the two: a black cord of wire 4, at art scale 0.5 and cord scale 0.66,
// has a line of 1.32 and a picture of 2, so the layer is 2 wide.
void BulbView::layoutStrip(Point top, Point end, double angle) {
    const double length = std::hypot(top.x - end.x, top.y - end.y);
    const bool litStrip = isLit_ && design_.wireStripOn.has_value();
    // The lit width counts only while the lit strip is the one shown, as it measures that picture.
    const double wire = litStrip && design_.wireWidthOn
                            ? *design_.wireWidthOn
                            : design_.wireWidthSampled.value_or(design_.wireWidthGiven);
    const double shift = litStrip ? design_.wireShiftOn * design_.artScale : 0;
    const double lineWidth =
        scaledLineWidth(design_.cordStyle == CordStyle::black ? wire * 0.5 : wire, cordScale(design_));
    const double pictureWidth = wire * design_.artScale;
    const double width = std::max(lineWidth, pictureWidth);

    // The extra point matches the cord line, which also runs one point into the art.
    const Rect bounds = Rect::of(0, 0, width, length + 1);
    wireLayer_->setBounds(bounds);
    // The first offset goes one point down the cord; the second goes across it, to the right at
    // angle 0, by the lit picture's shift.
    wireLayer_->setPosition(end + Point{std::sin(angle), -std::cos(angle)} +
                            Point{std::cos(angle), std::sin(angle)} * shift);
    wireLayer_->setAffineTransform(AffineTransform::rotation(angle));

    // Where it meets the art the strip is as wide as its picture; it narrows to the line over a short taper.
    const double difference = std::abs(lineWidth - pictureWidth);
    // Written as a negated test so that a NaN difference also ends here, without a mask.
    if (!(difference > 0.05)) {
        if (wireLayer_->mask()) wireLayer_->setMask(nullptr);
        return;
    }
    // The taper is twice the difference but at least 2 points, and stays half a point short of the
    // cord's end: on a cord 1.5 long it is 1 instead of 2.
    const double taper = std::min(std::max(2.0, 2 * difference), std::max(0.5, length - 0.5));
    const double c = width / 2, wa = pictureWidth / 2, lw = lineWidth / 2;
    QPainterPath path;
    // The outline starts at the art: picture width for the one point inside it, then narrowing to
    // the line's width at the taper's end, and straight from there to the top.
    path.moveTo(c - wa, 0);
    path.lineTo(c + wa, 0);
    path.lineTo(c + wa, 1);
    path.lineTo(c + lw, taper + 1);
    path.lineTo(c + lw, length + 1);
    path.lineTo(c - lw, length + 1);
    path.lineTo(c - lw, taper + 1);
    path.lineTo(c - wa, 1);
    path.closeSubpath();
    wireMask_->setFrame(bounds);
    wireMask_->setPath(path);
    // This runs at each layout, so the mask is set just when it isn't already in place.
    if (wireLayer_->mask() != wireMask_) wireLayer_->setMask(wireMask_);
}

void BulbView::setCoffeeLook(bool on) {
    if (on == coffeeLook_) return;
    // Remembered so that setDesign can give the look to the art it makes.
    coffeeLook_ = on;
    art_->setCoffee(on);
}

void BulbView::layoutContent() {
    const Size size = viewSize();
    contentLayer_->setAnchorPoint({0, 0});
    // The bounds shrink by the scale and the transform enlarges by it, so the layers inside work
    // in content points at any size: a view 272 wide at scale 2 has content 136 wide. Both depend
    // on the view's size, so a resize must come through here.
    contentLayer_->setBounds(Rect::of(0, 0, size.width / sizeScale_, size.height / sizeScale_));
    contentLayer_->setPosition({0, 0});
    contentLayer_->setAffineTransform(AffineTransform::scale(sizeScale_, sizeScale_));
}

void BulbView::updateContentsScale() {
    // The tree is painted at the device's own pixel ratio; what the layers keep is their pictures' density
    // for pictures shown at their own size.
    const double ratio = window_ ? window_->devicePixelRatio() : 2;
    const double scale = std::max(1.0, ratio * sizeScale_);
    // The lambda takes itself as an argument because it cannot name itself. It goes into masks as
    // well as sublayers, so pictures used as masks get the same density.
    auto apply = [scale](auto& self, Layer& layer) -> void {
        if (auto* picture = dynamic_cast<PictureLayer*>(&layer)) picture->setContentsScale(scale);
        if (layer.mask()) self(self, *layer.mask());
        for (const auto& sublayer : layer.sublayers()) self(self, *sublayer);
    };
    for (Layer* layer : {static_cast<Layer*>(cordLayer_.get()), static_cast<Layer*>(wireLayer_.get()),
                         static_cast<Layer*>(stringLayer_.get()), handleLayer_.get(), art_->body().get()}) {
        apply(apply, *layer);
    }
    setNeedsFrame();
}

// Hiding covers the cord, the strip, the string and the handle. Showing again can't just unhide
// them, since the design decides which are used, so the two methods that make that choice run
// again.
void BulbView::setCordsHidden(bool hidden) {
    art_->hideAllButGlow(hidden);
    if (hidden) {
        for (Layer* layer : {static_cast<Layer*>(cordLayer_.get()), static_cast<Layer*>(wireLayer_.get()),
                             static_cast<Layer*>(stringLayer_.get()), handleLayer_.get()}) {
            layer->setHidden(true);
        }
        return;
    }
    updateCordLook();
    showPullStringIfUsed();
}

// ---- The pointer ----

bool BulbView::hitPart(Point screen, double slack) const {
    if (!window_) return false;
    const Rect frame = window_->frame();
    // The window's frame origin turns the screen point into a view point. This frame has no solid
    // reach, so the art is tested through chainHitTest as it is now.
    return hits(hitFrame(layout()), {screen.x - frame.minX(), screen.y - frame.minY()}, slack);
}

// Works out the inverse transforms once, so that many points can be tested against them. The
// result holds for the present pose and layout; after either changes a new one is needed.
BulbView::HitFrame BulbView::hitFrame(const ViewGeometry& view) const {
    HitFrame frame;
    frame.touches = view.touches(pose);
    frame.toContent = contentLayer_->transformToRootSpace().inverted();
    frame.toArt = art_->body()->transformToRootSpace().inverted();
    if (SlotMachineArt* slot = art_->slot()) {
        const AffineTransform unlag = slot->lagTransform().inverted();
        // QTransform applies the left factor first, so a point goes into the art and then has the
        // sway undone; the tests after that see the machine upright.
        frame.toArt *= QTransform(unlag.a, unlag.b, unlag.c, unlag.d, unlag.tx, unlag.ty);
    }
    return frame;
}

// Tries the art, the slot lever, the small-art margin, the art again with slack, and last the pull
// string; the first hit ends the search.
bool BulbView::hits(const HitFrame& frame, Point inView, double slack) const {
    const QPointF point(inView.x, inView.y);
    const QPointF inContent = frame.toContent.map(point), mapped = frame.toArt.map(point);
    const Point content{inContent.x(), inContent.y()}, inArt{mapped.x(), mapped.y()};
    auto onArt = [&](Point p) { return frame.solid ? frame.solid->contains(p) : art_->chainHitTest(p); };

    if (onArt(inArt)) return true;
    if (SlotMachineArt* slot = art_->slot();
        slot &&
        slot->leverHit(inArt.x, inArt.y, (6 / sizeScale_ + slack) / std::max(0.01, design_.artScale))) {
        return true;
    }
    if (frame.touches.smallArt(content, slack)) return true;
    if (slack > 0) {
        // Slack round the art is tried at four points, to the sides, above and below, and not over
        // the full disc that hitShape grows by.
        for (const Point step : {Point{slack, 0}, Point{-slack, 0}, Point{0, slack}, Point{0, -slack}}) {
            if (onArt(inArt + step)) return true;
        }
    }
    return frame.touches.pullString(content, slack);
}

// Gives up to three boxes, for art, cord and string, in view points. Each covers both the resting
// pose and the present one, so the light's place at rest stays inside while it swings.
std::vector<Rect> BulbView::reachBoxes() const {
    const ViewGeometry view = layout();
    Rect art, cord, string;
    auto box = [](std::initializer_list<Point> points) {
        double x0 = points.begin()->x, x1 = x0, y0 = points.begin()->y, y1 = y0;
        for (const Point p : points) {
            x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
        }
        return Rect::of(x0, y0, x1 - x0, y1 - y0);
    };
    LightPose rest;
    rest.hoverDrift = pose.hoverDrift;
    for (const LightPose& p : {rest, pose}) {
        const Size a = design_.artSize;
        Rect shown = box({view.contentPoint(p, {0, 0}), view.contentPoint(p, {a.width, 0}),
                          view.contentPoint(p, {0, a.height}), view.contentPoint(p, {a.width, a.height})});
        // A charm chain swings its charms inside the art's reach on either side of the cord.
        if (design_.knot) {
            const double middle = view.contentSize().width / 2;
            const double reach = std::max(geometry_.sideNeed, shown.width() / 2);
            shown = Rect::of(middle - reach, shown.minY(), 2 * reach, shown.height());
        }
        art = art.united(shown);
        const CordPoints c = view.cordPoints(p);
        // A cord hanging straight has no width, so its box is widened by a point on each side.
        cord = cord.united(box({c.top, c.end}).insetBy(-1, 0));
        if (view.showsPullString()) {
            const StringPoints s = view.stringGeometry(p);
            const double half = design_.handleSize().width / 2;
            string = string.united(box({s.top, s.end, s.handle}).insetBy(-half, -half));
        }
    }
    std::vector<Rect> boxes;
    for (const Rect& r : {art, cord, string}) {
        // A box is dropped when it is empty both ways; one that is flat in a single direction is
        // kept.
        if (r.width() <= 0 && r.height() <= 0) continue;
        boxes.push_back(Rect::of(r.minX() * sizeScale_, r.minY() * sizeScale_, r.width() * sizeScale_,
                                 r.height() * sizeScale_));
    }
    return boxes;
}

// The boxes grown by the margin and cut to the view. A box from -5 to 20 with margin 4 becomes 0
// to 24, and one wholly outside the view is left out.
InputRegion BulbView::reachShape(double margin) const {
    const Size size = viewSize();
    std::vector<Rect> rects;
    for (const Rect& r : reachBoxes()) {
        const Rect grown = r.insetBy(-margin, -margin);
        const double x0 = std::max(grown.minX(), 0.0), y0 = std::max(grown.minY(), 0.0);
        const double x1 = std::min(grown.maxX(), size.width), y1 = std::min(grown.maxY(), size.height);
        if (x1 > x0 && y1 > y0) rects.push_back(Rect::of(x0, y0, x1 - x0, y1 - y0));
    }
    return InputRegion::of(std::move(rects));
}

// The same boxes joined into one before growing and cutting; an empty Rect means that nothing lies
// within the view.
Rect BulbView::shownBox(double margin) const {
    Rect all;
    for (const Rect& r : reachBoxes()) all = all.united(r);
    if (all.width() <= 0 || all.height() <= 0) return {};
    const Size size = viewSize();
    const Rect grown = all.insetBy(-margin, -margin);
    const double x0 = std::max(grown.minX(), 0.0), y0 = std::max(grown.minY(), 0.0);
    const double x1 = std::min(grown.maxX(), size.width), y1 = std::min(grown.maxY(), size.height);
    if (x1 <= x0 || y1 <= y0) return {};
    return Rect::of(x0, y0, x1 - x0, y1 - y0);
}

InputRegion BulbView::hitShape(double slack) const {
    if (!window_) return InputRegion::none();
    const HitShapeKey key{pose, window_->frame().size, viewSize(), sizeScale_, art_.get(), shapeGeneration_};
    // countHitShape fills hitShape_, so the dereference below is valid on both paths. It also
    // starts a new cache, which drops the shapes grown for the old key.
    if (!hitShape_ || !(hitShape_->key == key)) countHitShape(key);
    HitShapeCache& cache = *hitShape_;
    for (const auto& [counted, shape] : cache.shapes) {
        // Slacks are compared exactly, so a caller has to pass the same number again to get the
        // kept shape.
        if (counted == slack) return shape;
    }

    // Grown by the slack: a disc of that radius round every point on the light, as the pointer's distance
    // is measured, within the view.
    const int reach = static_cast<int>(std::ceil(clampNumber(slack, 0, maxHitSlack)));
    const int width = static_cast<int>(std::ceil(key.viewSize.width));
    const int height = static_cast<int>(std::ceil(key.viewSize.height));
    // The grown grid reaches past the sampled one on each side but stops at the view: cells from
    // 10, 40 wide, with a reach of 3 in a view 100 wide give left 7 and 46 columns.
    const int left = std::max(0, cache.left - reach), bottom = std::max(0, cache.bottom - reach);
    const int columns = std::min(width, cache.left + cache.columns + reach) - left;
    const int rows = std::min(height, cache.bottom + cache.rows + reach) - bottom;
    InputRegion shape = InputRegion::none();
    if (reach == 0) {
        shape = InputRegion::ofCells(cache.on, cache.columns, cache.rows,
                                     {static_cast<double>(cache.left), static_cast<double>(cache.bottom)});
    } else if (columns > 0 && rows > 0) {
        std::vector<Point> disc;
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                // The test uses the slack itself, not its rounded reach: for 2.5 the offset (2, 1)
                // is in, as 5 <= 6.25, while (2, 2) and (3, 0) are out.
                if (dx * dx + dy * dy <= slack * slack) disc.push_back({double(dx), double(dy)});
            }
        }
        std::vector<std::uint8_t> grown(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows),
                                        0);
        for (int y = 0; y < cache.rows; ++y) {
            for (int x = 0; x < cache.columns; ++x) {
                if (!cache.on[static_cast<std::size_t>(y) * static_cast<std::size_t>(cache.columns) +
                              static_cast<std::size_t>(x)]) {
                    continue;
                }
                for (const Point d : disc) {
                    const int gx = cache.left + x + int(d.x) - left,
                              gy = cache.bottom + y + int(d.y) - bottom;
                    // Offsets that carry a cell past the view's edge are dropped; without this
                    // check they would write outside the grid or into another row.
                    if (gx < 0 || gy < 0 || gx >= columns || gy >= rows) continue;
                    grown[static_cast<std::size_t>(gy) * static_cast<std::size_t>(columns) +
                          static_cast<std::size_t>(gx)] = 1;
                }
            }
        }
        shape = InputRegion::ofCells(grown, columns, rows, {double(left), double(bottom)});
    }
    // The hover asks for two slacks by turns; a third is rare.
    if (cache.shapes.size() >= 2) cache.shapes.erase(cache.shapes.begin());
    cache.shapes.emplace_back(slack, shape);
    return shape;
}

// Samples the light cell by cell into a grid of one-point cells that covers the joined boxes. This
// is the slow step, which is why hitShape calls it just when the key has changed.
void BulbView::countHitShape(const HitShapeKey& key) const {
    ++hitShapesCounted_;
    HitShapeCache cache;
    cache.key = key;
    // The light is tested point by point inside the boxes that hold it. The handle and a small art are hit
    // a little past their boxes.
    constexpr double pastTheBoxes = 14;
    const int width = static_cast<int>(std::ceil(key.viewSize.width));
    const int height = static_cast<int>(std::ceil(key.viewSize.height));
    std::vector<QRect> boxes;
    QRect all;
    for (const Rect& box : reachBoxes()) {
        const Rect sampled = box.insetBy(-pastTheBoxes, -pastTheBoxes);
        const int x0 = static_cast<int>(clampNumber(std::floor(sampled.minX()), 0, width));
        const int y0 = static_cast<int>(clampNumber(std::floor(sampled.minY()), 0, height));
        const int x1 = static_cast<int>(clampNumber(std::ceil(sampled.maxX()), 0, width));
        const int y1 = static_cast<int>(clampNumber(std::ceil(sampled.maxY()), 0, height));
        if (x1 <= x0 || y1 <= y0) continue;
        boxes.emplace_back(x0, y0, x1 - x0, y1 - y0);
        all = all.united(boxes.back());
    }
    // With no box inside the view this is an empty rectangle, and the grid has no cells.
    cache.left = all.x(), cache.bottom = all.y(), cache.columns = all.width(), cache.rows = all.height();
    cache.on.assign(static_cast<std::size_t>(cache.columns) * static_cast<std::size_t>(cache.rows), 0);

    HitFrame frame = hitFrame(layout());
    // Without a knot the art is tested against a shape that is read once for each art and
    // generation. A charm chain moves its parts with the pose, so it goes through chainHitTest for
    // each cell.
    if (!design_.knot) {
        const std::pair<const ImageArt*, int> made{art_.get(), shapeGeneration_};
        if (!solidReach_ || solidReach_->first != made) solidReach_.emplace(made, design_.solidReach());
        frame.solid = &solidReach_->second;
    }
    for (const QRect& box : boxes) {
        // QRect's bottom and right are the last cells inside, hence <=. As y runs upward here,
        // top() is the lowest row, which makes all.y() the grid's bottom.
        for (int y = box.top(); y <= box.bottom(); ++y) {
            std::uint8_t* row = cache.on.data() + static_cast<std::size_t>(y - cache.bottom) *
                                                      static_cast<std::size_t>(cache.columns);
            for (int x = box.left(); x <= box.right(); ++x) {
                std::uint8_t& cell = row[x - cache.left];
                // Cells are tested at their centre. The boxes may overlap, and a cell already on
                // is not tested again.
                if (!cell && hits(frame, {x + 0.5, y + 0.5}, 0)) cell = 1;
            }
        }
    }
    hitShape_ = std::move(cache);
}

Point BulbView::screenPoint(Point content) const {
    // The null target stands for the root layer's space. Without a window the view point is
    // returned as it is.
    const Point inView = contentLayer_->convertPointTo(content, nullptr);
    if (!window_) return inView;
    return inView + window_->frame().origin;
}

void BulbView::pointer(const PointerEvent& event) {
    if (!input_) return;
    switch (event.phase) {
        case PointerPhase::pressed:
            // A press that opens the settings is not a pull: its drag and release go nowhere.
            pressOpenedSettings_ =
                event.button == PointerButton::right ||
                (event.button == PointerButton::left && event.modifiers.has(Modifiers::control));
            if (pressOpenedSettings_) {
                input_->openSettings();
            } else if (event.button == PointerButton::left) {
                input_->pointerPressed(event);
            }
            break;
        case PointerPhase::dragged:
            if (event.button == PointerButton::left && !pressOpenedSettings_) input_->pointerDragged();
            break;
        case PointerPhase::released:
            // The flag is read here before the lines below clear it; the other way round, the
            // release after a Control press would reach the input as the end of a pull.
            if (event.button == PointerButton::left && !pressOpenedSettings_) input_->pointerReleased(event);
            if (event.button == PointerButton::left || event.button == PointerButton::right)
                pressOpenedSettings_ = false;
            break;
        case PointerPhase::entered:
        case PointerPhase::moved:
        case PointerPhase::exited:
            input_->pointerMoved();
            break;
    }
}

// ---- The view's own opacity ----

void BulbView::fadeTo(double alpha, Seconds duration) {
    alpha = clampNumber(alpha, 0, 1);
    Layer& root = rootLayer();
    // Read before the running fade is removed, as this is the opacity now on show; a fade that
    // breaks into another starts there without a jump.
    const double from = root.presented().opacity;
    root.removeAnimation("fade");
    // The layer takes its final value at once and the animation merely plays over it, so alpha()
    // gives the target during a fade.
    root.setOpacity(alpha);
    duration = sanitisedDelay(duration);
    if (duration <= 0 || from == alpha) return;
    BasicAnimation fade("opacity");
    fade.from = from;
    fade.to = alpha;
    fade.duration = duration;
    fade.timingFunction = TimingFunction::easeInEaseOut();
    root.addAnimation(fade, "fade");
}

double BulbView::alpha() const {
    return rootLayer().opacity();
}

QImage BulbView::picture(double scale) const {
    return renderLayerTree(rootLayer(), viewSize(), scale);
}

void BulbView::resizeEvent(QResizeEvent* event) {
    LayerWidget::resizeEvent(event);
    // The content layer's bounds come from the view's size, so they are renewed before
    // updateLayers places anything in them.
    layoutContent();
    // The cord hangs from the top centre, which moved with the size.
    updateLayers();
    // And where the window takes the pointer moved with it.
    if (input_) input_->pointerMoved();
}

}  // namespace pelm
