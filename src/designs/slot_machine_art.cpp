/*
 * Builds the slot machine's layer tree and runs its reels, lever and chain. The constructor places
 * chain and machine in the body; afterwards spin, setLeverFrame, setLagTransform and layoutChain
 * only change those layers. A spin picks its results, moves the strips to their final places at
 * once and lays a keyframe animation over them, and two scheduled calls then announce the stop and
 * end the spin. Layout values are picture pixels with y down, while layers use half a unit per
 * pixel times the fit scale with y up, so most positions are flipped against the canvas height.
 */
#include "designs/slot_machine_art.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

#include "designs/art_pictures.h"
#include "designs/desktop_state.h"
#include "platform/layers/transaction.h"

namespace pelm {
namespace {

// The brake's share of the cruising speed lost over its last 0.14 s, and the spring of the overshoot:
// 3.4 Hz with a damping ratio of 0.55.
constexpr double easeIn = 0.18;
constexpr double brake = 0.14;
constexpr double brakeLoss = 0.87;
// Seconds of overshoot after a reel reaches its symbol.
constexpr double settle = 0.36;
// From the angular frequency 2 pi x 3.4 = 21.363: the decay is 0.55 of it, and the turn is it
// times the square root of 1 - 0.55 squared. The two must be changed together.
constexpr double springDecay = 11.749556524425827;
constexpr double springTurn = 17.84148057156957;
constexpr double cruisingSpeed = 2600;  // strip pixels per second
// One per reel, from left to right in layout order; Spec::load insists on three reels.
constexpr Seconds stopTimes[3] = {0.7, 1.1, 1.5};
// Equal to the last reel's stop time, so the two must change together.
constexpr Seconds dingAfter = 1.5;
// 1.91 s, just after the last reel's animation, which runs for 1.5 + 0.36 s.
constexpr Seconds spinEndsAfter = 1.5 + settle + 0.05;
// A chain longer than this many tiles reaches past any screen.
constexpr double mostTiles = 4096;

// Taken into 0 to the loop distance.
double wrapped(double value, double loop) {
    // fmod keeps the sign, so -30 in a loop of 300 becomes 270. The last test catches a sum
    // rounded up to the loop, and NaN, which fails any comparison.
    double v = std::fmod(value, loop);
    if (v < 0) v += loop;
    if (!(v < loop)) v = 0;
    return v;
}

void setFilters(PictureLayer& layer) {
    layer.setContentsGravity(ContentsGravity::Resize);
    layer.setMinificationFilter(ScalingFilter::Trilinear);
    layer.setMagnificationFilter(ScalingFilter::Linear);
}

}  // namespace

SlotMachineArt::SlotMachineArt(const Design& design, const SlotMachine::Spec& spec, Layer& body,
                               const std::shared_ptr<PictureLayer>& offPicture,
                               const std::shared_ptr<PictureLayer>& onPicture,
                               const std::shared_ptr<Layer>& onLayer)
    : spec_(spec),
      fit_(design.fitScale),
      design_(design),
      chain_(std::make_shared<Layer>()),
      machine_(std::make_shared<Layer>()),
      chainTiles_(std::make_shared<ReplicatorLayer>()),
      chainTile_(std::make_shared<PictureLayer>()),
      chainEnd_(std::make_shared<PictureLayer>()),
      lever_(std::make_shared<PictureLayer>()) {
    const auto& layout = spec_.layout;
    // Layer units per picture pixel: at a fit scale of 1.2, 100 pixels take 60 units.
    const double k = 0.5 * fit_;
    const double canvasHeight = spec_.canvas.height();
    // Part of the casing's picture name, so that the docked and the hanging casing do not go by
    // the same name.
    const QString dock = design.slotInDock ? QStringLiteral("true") : QStringLiteral("false");

    // Hung from the canvas top: a casing 900 high on a canvas of 1000 starts 100 pixels above the
    // bottom.
    const Rect casingFrame = Rect::of(0, (canvasHeight - spec_.casingOff.height()) * k,
                                      spec_.casingOff.width() * k, spec_.casingOff.height() * k);
    for (const bool lit : {false, true}) {
        PictureLayer& layer = lit ? *onPicture : *offPicture;
        if (const auto casing = spec_.casing(lit, design.slotInDock)) {
            const QString name = (lit ? QStringLiteral("casing-on-") : QStringLiteral("casing-off-")) + dock;
            layer.setContents(ArtPictures::picture(*casing, name, design_));
        }
        layer.setFrame(casingFrame);
    }

    const QImage& end = spec_.chainEnd;
    // Centred on the ring hole, with its lower edge chainEndBelowHole pixels beneath the hole.
    chainEnd_->setFrame(Rect::of((layout.ringHole.x - end.width() / 2.0) * k,
                                 (canvasHeight - layout.ringHole.y - layout.chainEndBelowHole) * k,
                                 end.width() * k, end.height() * k));
    chainEnd_->setContents(ArtPictures::picture(end, QStringLiteral("chain-end"), design_));
    const QImage& tile = spec_.chainTile;
    chainTile_->setFrame(Rect::of(0, 0, tile.width() * k, tile.height() * k));
    chainTile_->setContents(ArtPictures::picture(tile, QStringLiteral("chain-tile"), design_));
    // The first tile stands on the top edge of the chain end, and each further instance sits one
    // tile higher.
    chainTiles_->setFrame(Rect::of((layout.ringHole.x - tile.width() / 2.0) * k, chainEnd_->frame().maxY(),
                                   tile.width() * k, tile.height() * k));
    chainTiles_->addSublayer(chainTile_);
    chainTiles_->setInstanceTransform(Transform3D::translation(0, tile.height() * k));
    chain_->addSublayer(chainTiles_);
    chain_->addSublayer(chainEnd_);
    chain_->setHidden(design.slotInDock);
    setFilters(*chainEnd_);
    setFilters(*chainTile_);

    // Fetched once and shared by both copies in each window.
    const QImage strip = ArtPictures::picture(spec_.strip, QStringLiteral("reel-strip"), design_);
    const Size stripSize{spec_.strip.width() * k, spec_.strip.height() * k};
    std::vector<std::shared_ptr<Layer>> windows;
    for (const auto& reel : layout.reels) {
        auto window = std::make_shared<Layer>();
        window->setFrame(
            Rect::of(reel.x * k, (canvasHeight - reel.y - reel.height) * k, reel.width * k, reel.height * k));
        window->setMasksToBounds(true);
        auto holder = std::make_shared<Layer>();
        // Anchored at its top left corner, so that position.y is the height of the strip's top
        // edge. placeStrip, reelCentre and the spin animation rely on this.
        holder->setAnchorPoint({0, 1});
        const double holderHeight = (layout.loopDistance + spec_.strip.height()) * k;
        holder->setBounds(Rect::of(0, 0, stripSize.width, holderHeight));
        // Two copies a loop apart, so that the window is always covered.
        for (const double y : {holderHeight - stripSize.height, 0.0}) {
            auto copy = std::make_shared<PictureLayer>();
            copy->setFrame(Rect::of(0, y, stripSize.width, stripSize.height));
            copy->setContents(strip);
            setFilters(*copy);
            holder->addSublayer(copy);
        }
        window->addSublayer(holder);
        windows.push_back(window);
        // Kept in layout order: an index into reelStrips_ is also used for layout.reels, result_
        // and stopTimes.
        reelStrips_.push_back(holder);
    }

    machine_->setAnchorPoint({0, 0});
    machine_->setBounds(body.bounds());
    machine_->setPosition({0, 0});
    // Sublayers stack in the order they are added: reels at the back, then the casing pictures,
    // then the lever.
    for (const auto& window : windows) machine_->addSublayer(window);
    machine_->addSublayer(offPicture);
    machine_->addSublayer(onLayer);
    machine_->addSublayer(lever_);
    // The chain lies behind the machine and outside it, so the lag transform moves the machine
    // alone.
    body.insertSublayer(chain_, 0);
    body.insertSublayer(machine_, 1);

    for (std::size_t i = 0; i < reelStrips_.size(); ++i) placeStrip(i, result_[i]);

    const QImage& rest = spec_.lever.front();
    lever_->setFrame(Rect::of(layout.leverTopLeft.x * k,
                              (canvasHeight - layout.leverTopLeft.y - rest.height()) * k, rest.width() * k,
                              rest.height() * k));
    setFilters(*lever_);
    // setLeverFrame returns early when the index is unchanged, so leverFrame_ must not start at 0
    // or the lever would get no picture here.
    setLeverFrame(0);
}

SlotMachineArt::~SlotMachineArt() = default;

// Canvas pixels to body units. At fit 1 on a canvas 1000 high, (200, 300) becomes (100, 350).
Point SlotMachineArt::pointOf(double x, double y) const {
    return {x * 0.5 * fit_, (spec_.canvas.height() - y) * 0.5 * fit_};
}

// The strip offset that centres the given symbol in a window of this height. Symbols lie
// symbolPitch apart, counted from the centre of symbol 0.
double SlotMachineArt::stripValue(int symbol, double windowHeight) const {
    const auto& layout = spec_.layout;
    return SlotMachine::stripOffset(symbol * layout.symbolPitch + layout.firstSymbolCentreY, windowHeight,
                                    layout.loopDistance);
}

void SlotMachineArt::placeStrip(std::size_t reel, int symbol) {
    const auto& window = spec_.layout.reels[reel];
    const double v = stripValue(symbol, window.height);
    // The factor 0.25 is half the spare width times half a unit per pixel. The strip's top goes v
    // pixels above the window's top: with height 200, v 250 and fit 1, y is 225, which is 125
    // units above the window's top at 100.
    reelStrips_[reel]->setPosition(
        {(window.width - spec_.strip.width()) * 0.25 * fit_, (window.height + v) * 0.5 * fit_});
}

void SlotMachineArt::setLagTransform(const AffineTransform& transform) {
    lagTransform_ = transform;
    machine_->setAffineTransform(transform);
}

void SlotMachineArt::setLeverFrame(double progress) {
    const double last = static_cast<double>(spec_.lever.size()) - 1;
    // Rounds to the nearest frame: with 11 frames, progress 0.26 gives 2.6 and so frame 3. The
    // sign is ignored, and progress beyond 1 stays on the last frame.
    const int index = static_cast<int>(clampNumber(std::round(last * std::abs(progress)), 0, last));
    if (index == leverFrame_) return;
    leverFrame_ = index;
    lever_->setContents(ArtPictures::picture(spec_.lever[static_cast<std::size_t>(index)],
                                             QStringLiteral("lever-%1").arg(index), design_));
}

void SlotMachineArt::layoutChain(double length) {
    if (chain_->isHidden()) return;
    const double tile = spec_.chainTile.height() * 0.5 * fit_;
    const double bottom = chainTiles_->frame().minY();
    // Enough tiles to reach length, plus one spare: 90 units at 20 per tile give 5 + 1 = 6. The
    // divisor is at least 1, so a tile of no height cannot divide by zero.
    const double count =
        clampNumber(std::ceil(std::max(0.0, length - bottom) / std::max(tile, 1.0)) + 1, 1, mostTiles);
    if (static_cast<int>(count) != chainTiles_->instanceCount())
        chainTiles_->setInstanceCount(static_cast<int>(count));
}

bool SlotMachineArt::leverHit(double x, double y, double slop) const {
    const auto& layout = spec_.layout;
    // Spec::load requires one ball per lever frame, so the frame index is valid here. A ball is x,
    // y and radius in pixels of the lever picture.
    const auto& ball = layout.balls[static_cast<std::size_t>(std::max(0, leverFrame_))];
    if (ball.size() < 3) return false;
    const Point knob = pointOf(layout.leverTopLeft.x + ball[0], layout.leverTopLeft.y + ball[1]);
    if (std::hypot(x - knob.x, y - knob.y) <= ball[2] * 0.5 * fit_ + slop) return true;
    const Point pivot = pointOf(layout.leverPivot.x, layout.leverPivot.y);
    const double dx = knob.x - pivot.x, dy = knob.y - pivot.y;
    // The nearest point on the line from pivot to knob, as a share from 0 to 1; the clamp keeps it
    // from running past either end. With the pivot at (0, 0) and the knob at (0, 100), the point
    // (5, 40) gives 0.4 and a distance of 5. The small minimum guards against pivot and knob
    // coinciding.
    const double along =
        clampNumber(((x - pivot.x) * dx + (y - pivot.y) * dy) / std::max(0.0001, dx * dx + dy * dy), 0, 1);
    return std::hypot(x - (pivot.x + along * dx), y - (pivot.y + along * dy)) <= slop + 6 * fit_;
}

// The strip height now in the middle of the window, undoing placeStrip: y 225 at fit 1 and height
// 200 gives offset 250 and centre 350. It reads the presented position, so a spin begun during
// another starts from where the reel is seen.
double SlotMachineArt::reelCentre(std::size_t reel) const {
    const double y = reelStrips_[reel]->presented().position.y;
    const double height = spec_.layout.reels[reel].height;
    return wrapped(2 * y / fit_ - height, spec_.layout.loopDistance) + height / 2;
}

// Samples one reel's run as times in seconds and strip heights at the window's middle. Heights
// fall as the reel turns and are kept within one loop, starting at half the window height.
SlotMachineArt::Keyframes SlotMachineArt::spinKeyframes(const SlotMachine::Spec& spec, double start,
                                                        double target, Seconds stopTime,
                                                        double windowHeight) {
    const double loop = spec.layout.loopDistance;
    const double half = windowHeight / 2;
    const double c = stopTime;
    const double end = c + settle;
    // The distance down to the target within one loop: from 350 to 100 in a loop of 300 it is 250.
    const double remaining = wrapped(start - target, loop);
    // The time that the whole run would take at full speed. Easing in costs half of 0.18 s and
    // braking half of 0.87 x 0.14 s, so a stop at 0.7 s leaves 0.5491 s.
    const double cruiseTime = c - easeIn / 2 - 0.5 * brakeLoss * brake;
    // Picks the number of whole loops that brings the speed nearest to cruising, at least one so
    // that the reel turns. With 250 remaining and a loop of 300, (1427.7 - 250) / 300 rounds to 4;
    // the travel is 1450 and the speed about 2641.
    const double loops = std::max(1.0, std::round((cruisingSpeed * cruiseTime - remaining) / loop));
    const double travel = loops * loop + remaining;
    const double speed = travel / cruiseTime;
    Keyframes frames;
    if (!std::isfinite(travel) || !std::isfinite(speed) || !(cruiseTime > 0)) {
        // A strip too long to travel over: the reel shows its symbol at once.
        frames.times = {0, end};
        frames.values = {start, target};
        return frames;
    }
    const double deceleration = brakeLoss * speed / brake;
    // Distance covered by time t, in pieces that meet at their borders: easing in, cruising,
    // braking and the overshoot. It equals travel at c and again at the end.
    const auto distance = [&](double t) {
        if (t >= end) return travel;
        if (t <= easeIn) return speed * t * t / (2 * easeIn);
        const double cruiseEnd = (c - brake - easeIn) * speed + 0.5 * easeIn * speed;
        if (t <= c - brake) return (t - easeIn) * speed + 0.5 * easeIn * speed;
        if (t <= c) {
            const double since = t - c + brake;
            return -0.5 * deceleration * since * since + speed * since + cruiseEnd;
        }
        const double since = t - c;
        // Braking leaves 0.13 of the speed, and amplitude times springTurn equals just that, so
        // the overshoot begins without a jerk. At speed 2641 the amplitude is about 19 pixels. The
        // linear factor below brings it to exactly zero when settling ends.
        const double amplitude = 0.13 * speed / springTurn;
        return travel + amplitude * std::exp(-springDecay * since) * std::sin(springTurn * since) *
                            std::max(0.0, 1 - since / settle);
    };
    const auto valueAt = [&](double t) { return wrapped(start - distance(t) - half, loop) + half; };

    std::vector<double> sampleTimes;
    for (double t = 0; t < end; t += 1.0 / 120) sampleTimes.push_back(t);
    // Added on its own, because steps of 1 / 120 s need not land on the end.
    sampleTimes.push_back(end);
    for (std::size_t i = 0; i < sampleTimes.size(); ++i) {
        const double t = sampleTimes[i];
        // The last value is the target itself, so no rounding is left between the animation's end
        // and the placed strip.
        const double value = i + 1 == sampleTimes.size() ? target : valueAt(t);
        if (!frames.values.empty()) {
            const double previous = frames.values.back();
            const double previousTime = frames.times.back();
            // A change of more than half a loop between samples is taken for a crossing of the
            // seam, so one step must cover less than that.
            const bool jumpedUp = value - previous > loop / 2;
            const bool jumpedDown = previous - value > loop / 2;
            if (jumpedUp || jumpedDown) {
                // The straight line between the two samples crosses the seam here; the reel jumps across
                // it at once.
                const double toSeam = jumpedUp ? previous - half : half + loop - previous;
                const double across = jumpedUp ? previous - value + loop : value + loop - previous;
                // With half 100 and loop 300, going from 110 to 390 is really 20 pixels across the
                // seam, 10 of them before it, so the jump falls midway between the samples.
                const double seamTime = previousTime + (t - previousTime) * toSeam / std::max(0.0001, across);
                // Two keys at one time make the jump instant; a single key would show the strip
                // racing back through the whole loop.
                frames.times.insert(frames.times.end(), {seamTime, seamTime});
                if (jumpedUp) {
                    frames.values.insert(frames.values.end(), {half, half + loop});
                } else {
                    frames.values.insert(frames.values.end(), {half + loop, half});
                }
            }
        }
        frames.times.push_back(t);
        frames.values.push_back(value);
    }
    return frames;
}

SlotMachineArt::Results SlotMachineArt::spin(bool still) {
    // At least 1, since the random number needs a range that is not empty.
    const int symbols = std::max<int>(1, static_cast<int>(spec_.layout.symbols.size()));
    Results results;
    for (int& r : results) r = static_cast<int>(QRandomGenerator::global()->bounded(symbols));
    std::array<double, 3> starts{};
    // Read before the old animation is removed and the strips are moved; afterwards the positions
    // on show would be lost.
    for (std::size_t i = 0; i < reelStrips_.size(); ++i) starts[i] = reelCentre(i);
    // Keeps the calls left over from an earlier spin from ending this one early.
    ding_.cancel();
    spinEnd_.cancel();
    {
        Transaction transaction;
        for (std::size_t i = 0; i < reelStrips_.size(); ++i) {
            reelStrips_[i]->removeAnimation("spin");
            // The strip is placed at its result before the animation is added, so removing the
            // animation at any moment leaves the right symbol.
            placeStrip(i, results[i]);
        }
    }
    result_ = results;

    // Without animation, onStopped runs inside this call, before the caller has the returned
    // results; result_ is already set by then.
    if (still || !spinAllowed || desktopReducesMotion()) {
        isSpinning_ = false;
        notifyStopped();
        return results;
    }
    isSpinning_ = true;
    for (std::size_t i = 0; i < reelStrips_.size(); ++i) {
        const double height = spec_.layout.reels[i].height;
        const double target = stripValue(results[i], height) + height / 2;
        const Keyframes frames = spinKeyframes(spec_, starts[i], target, stopTimes[i], height);
        KeyframeAnimation animation("position.y");
        const double last = frames.times.empty() ? 0 : frames.times.back();
        for (std::size_t j = 0; j < frames.times.size(); ++j) {
            // A value is the offset plus half the height, so adding the other half gives the same
            // position as placeStrip: 350 + 100 at fit 1 is 225.
            animation.values.push_back((frames.values[j] + height / 2) * 0.5 * fit_);
            // Key times are shares of the duration, from 0 to 1.
            animation.keyTimes.push_back(last > 0 ? frames.times[j] / last : 0);
        }
        animation.duration = last > 0 ? last : 1;
        animation.calculationMode = CalculationMode::Linear;
        reelStrips_[i]->addAnimation(animation, "spin");
    }
    // The work items belong to the art, so they never run once it is gone.
    ding_ = Clock::shared().schedule(dingAfter, [this] { notifyStopped(); });
    // Passes false because the stop has already been announced at 1.5 s.
    spinEnd_ = Clock::shared().schedule(spinEndsAfter, [this] { stop(false); });
    return results;
}

// Ends a spin at once, also midway; the reels then show the results placed by spin. The flag is
// cleared before notifying, so the callback sees a machine at rest.
void SlotMachineArt::stop(bool notify) {
    ding_.cancel();
    spinEnd_.cancel();
    for (const auto& strip : reelStrips_) strip->removeAnimation("spin");
    isSpinning_ = false;
    if (notify) notifyStopped();
}

// In an animated spin this runs while isSpinning_ is still true, as the last reel is yet to
// settle.
void SlotMachineArt::notifyStopped() {
    if (onStopped) onStopped();
}

}  // namespace pelm
