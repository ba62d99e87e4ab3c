// ImageArt: the moving pieces, their swing after a pull, and the charm chain's links.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "designs/image_art.h"
#include "platform/layers/transaction.h"

namespace pelm {
namespace {

constexpr int linkCount = 6;
constexpr Seconds swingLength = 2;
// A delay longer than this only keeps a piece waiting; bounded so that the swing's keyframes stay few.
constexpr Seconds longestDelay = 10;

// The chain's joints when the design gives none: far below the art, so the cord links take it all.
constexpr double noChilliJoint = -4000;
constexpr double noLemonJoint = -4001;
// The lemon's band reaches this far down.
constexpr double lowestBand = -4000;

// Each axis of a swing reaches its amplitude at its first peak and fades out over its last half second.
double swingShape(double omega, double peak, Seconds tau) {
    if (!(tau > 0 && tau < swingLength)) return 0;
    const double u = clampNumber(2 * (tau - 1.5), 0, 1);
    const double fadeOut = 1 - u * u * (3 - 2 * u);
    return std::exp(-2 * tau) * std::sin(omega * tau) / peak * fadeOut;
}

// The limits of a motion in radians; a limit that is not a number keeps its axis still.
std::array<double, 3> limitsOf(const Design::LayerMotion& motion) {
    auto limits = motion.limits();
    for (double& limit : limits) {
        if (!std::isfinite(limit)) limit = 0;
    }
    return limits;
}

AffineTransform rotationAbout(double angle, Point pivot) {
    return AffineTransform::translation(-pivot.x, -pivot.y)
        .concatenated(AffineTransform::rotation(angle))
        .concatenated(AffineTransform::translation(pivot.x, pivot.y));
}

// A layer over the whole art whose transform acts directly in the art's space.
void coverArt(Layer& layer, Size size) {
    layer.setAnchorPoint({0, 0});
    layer.setBounds(Rect::of(0, 0, size.width, size.height));
    layer.setPosition({0, 0});
}

std::shared_ptr<Layer> fullArtLayer(Size size) {
    auto layer = std::make_shared<Layer>();
    coverArt(*layer, size);
    return layer;
}

}  // namespace

// ---- Building ----

std::shared_ptr<Layer> ImageArt::pieceLayer(const Design::MovingPiece& piece, bool smoothing) {
    auto outer = std::make_shared<Layer>();
    outer->setBounds({});
    outer->setPosition(piece.anchor);
    Transform3D perspective;
    perspective.m34 = -0.0025;
    outer->setSublayerTransform(perspective);

    auto swinging = std::make_shared<Layer>();
    swinging->setBounds({});
    swinging->setPosition({0, 0});
    outer->addSublayer(swinging);

    auto picture = std::make_shared<PictureLayer>();
    picture->setBounds(Rect::of(0, 0, piece.size.width, piece.size.height));
    picture->setPosition(piece.centre - piece.anchor);
    picture->setContents(piece.image);
    picture->setContentsGravity(ContentsGravity::Resize);
    picture->setTransform(Transform3D::scale(piece.flipX ? -piece.scale : piece.scale,
                                             piece.flipY ? -piece.scale : piece.scale, 1)
                              .rotated(piece.rotation, 0, 0, 1));
    picture->setMagnificationFilter(ScalingFilter::Linear);
    const bool smooth = smoothing || piece.scale != 1 || piece.rotation != 0;
    picture->setMinificationFilter(smooth ? ScalingFilter::Trilinear : ScalingFilter::Linear);
    swinging->addSublayer(picture);

    if (piece.motion && piece.motion->type == QStringLiteral("pull3d")) {
        tilts_.push_back({swinging, *piece.motion, static_cast<int>(tilts_.size())});
    }
    return outer;
}

void ImageArt::buildPieces() {
    offPicture_->setHidden(true);
    onPicture_->setHidden(true);
    piecesLayer_->setFrame(Rect::of(0, 0, design_.artSize.width, design_.artSize.height));
    const bool smoothing = design_.fitScale < 1 || design_.artScale < 1;
    if (design_.knot) {
        buildChain(smoothing);
    } else {
        for (const auto& piece : design_.pieces) piecesLayer_->addSublayer(pieceLayer(piece, smoothing));
    }
    body_->addSublayer(piecesLayer_);
}

void ImageArt::buildChain(bool smoothing) {
    const Size size = design_.artSize;
    for (int j = 0; j < linkCount; ++j) {
        auto frame = fullArtLayer(size);
        auto clip = std::make_shared<Layer>();
        clip->setAnchorPoint({0, 0});
        clip->setMasksToBounds(true);
        auto slide = fullArtLayer(size);
        clip->addSublayer(slide);
        frame->addSublayer(clip);
        piecesLayer_->addSublayer(frame);
        linkFrames_.push_back(frame);
        linkClips_.push_back(clip);
        linkSlides_.push_back(slide);
    }
    for (const auto& layer : {chilliFrame_, chilliSlide_, lemonFrame_, lemonSlide_}) coverArt(*layer, size);
    chilliFrame_->addSublayer(chilliSlide_);
    lemonFrame_->addSublayer(lemonSlide_);
    piecesLayer_->addSublayer(chilliFrame_);
    piecesLayer_->addSublayer(lemonFrame_);

    int holders = 0;
    for (const auto& piece : design_.pieces) {
        const QString part = piece.part.value_or(QString());
        if (part == QStringLiteral("cord")) {
            for (const auto& slide : linkSlides_) slide->addSublayer(pieceLayer(piece, smoothing));
        } else if (part == QStringLiteral("knot")) {
            piecesLayer_->addSublayer(pieceLayer(piece, smoothing));
        } else if (part == QStringLiteral("lemon")) {
            lemonSlide_->addSublayer(pieceLayer(piece, smoothing));
        } else {
            auto layer = pieceLayer(piece, smoothing);
            chilliSlide_->addSublayer(layer);
            if (piece.motion) {
                chilliHolders_.push_back({layer, ((3 * holders) % 4) * 0.15 + 0.3});
                ++holders;
            }
        }
    }
}

// ---- Swing ----

void ImageArt::setMotionAllowed(bool allowed) {
    if (tilts_.empty() || allowed == motionAllowed_) return;
    motionAllowed_ = allowed;
    if (allowed) return;
    swings_.clear();
    for (const auto& tilt : tilts_) tilt.layer->removeAnimation("pull");
}

void ImageArt::swing(double strength) {
    if (tilts_.empty() || !motionAllowed_) return;
    const Seconds now = Clock::shared().uptime();
    const double s = strength > 0.15 ? std::min(strength, 1.0) : 0.15;
    if (swings_.size() != tilts_.size()) swings_.assign(tilts_.size(), {});
    const int count = ++pullCount_;

    Transaction transaction;
    transaction.setCompletion([this, alive = std::weak_ptr<bool>(alive_), count] {
        if (alive.expired() || pullCount_ != count) return;
        for (const auto& tilt : tilts_) tilt.layer->removeAnimation("pull");
    });
    for (const Tilt& tilt : tilts_) {
        const auto limits = limitsOf(tilt.motion);
        const double weight = clampNumber(tilt.motion.strength.value_or(1), 0, 1);
        const double sign = tilt.index % 2 == 0 ? 1 : -1;
        auto& running = swings_[static_cast<std::size_t>(tilt.index)];
        std::erase_if(running, [now](const Swing& swing) { return !(now - swing.start < swingLength); });
        const Seconds delay = clampNumber(tilt.motion.delay.value_or(0), 0, longestDelay);
        running.push_back(
            {now + delay,
             {sign * limits[0] * weight * s, -sign * limits[1] * weight * s, sign * limits[2] * weight * s}});

        Seconds latest = now;
        for (const Swing& swing : running) latest = std::max(latest, swing.start);
        const Seconds duration = latest + swingLength - now;
        const int frames = std::max(2, static_cast<int>(std::floor(60 * duration)));
        KeyframeAnimation animation("transform");
        animation.values.reserve(static_cast<std::size_t>(frames) + 1);
        for (int j = 0; j <= frames; ++j) {
            const auto [a, b, c] = swingAngles(tilt.index, tilt.motion, now + duration * j / frames);
            animation.values.push_back(
                Transform3D::rotation(a, 1, 0, 0).rotated(b, 0, 1, 0).rotated(c, 0, 0, 1));
        }
        animation.duration = duration;
        animation.beginTime = now;
        animation.calculationMode = CalculationMode::Linear;
        tilt.layer->addAnimation(animation, "pull");
    }
}

std::array<double, 3> ImageArt::swingAngles(int index, const Design::LayerMotion& motion,
                                            Seconds time) const {
    std::array<double, 3> angles{0, 0, 0};
    if (index < 0 || static_cast<std::size_t>(index) >= swings_.size()) return angles;
    // A piece without a speed has no swing to show: a frequency of 0 would divide 0 by 0.
    const double speed = motion.speed.value_or(1);
    if (!(speed > 0) || !std::isfinite(speed)) return angles;
    constexpr std::array<double, 3> frequencies{1.6, 2.05, 2.4};
    const auto limits = limitsOf(motion);
    for (std::size_t k = 0; k < 3; ++k) {
        const double omega = 2 * std::numbers::pi * frequencies[k] * speed;
        if (!std::isfinite(omega)) return {0, 0, 0};
        const double peakTime = std::atan(omega / 2) / omega;
        const double peak = std::exp(-2 * peakTime) * std::sin(omega * peakTime);
        double theta = 0;
        for (const Swing& swing : swings_[static_cast<std::size_t>(index)]) {
            theta += swing.amplitude[k] * swingShape(omega, peak, time - swing.start);
        }
        const double limit = limits[k];
        if (limit > 0 && std::abs(theta) > 0.8 * limit) {
            const double bent =
                0.8 * limit + 0.2 * limit * std::tanh((std::abs(theta) - 0.8 * limit) / (0.2 * limit));
            theta = std::copysign(bent, theta);
        }
        angles[k] = std::isfinite(theta) ? theta : 0;
    }
    return angles;
}

// ---- The charm chain ----

void ImageArt::layoutChain(double angle, double drop, double lagChillies, double lagLemon) {
    if (!design_.knot || linkFrames_.size() != linkCount) return;
    const Point knot = *design_.knot;
    hangingDrop_ = drop;
    const double top = design_.cordTop.value_or(design_.artSize.height);
    const double chillies = (design_.chainJoints ? design_.chainJoints->chillies : noChilliJoint) - drop;
    const double lemon = (design_.chainJoints ? design_.chainJoints->lemon : noLemonJoint) - drop;

    double rows[5];
    for (int m = 0; m <= 4; ++m) rows[m] = top - (m / 4.0) * (top - chillies);
    double angles[linkCount];
    for (int j = 0; j < 4; ++j) angles[j] = angle + std::pow((j + 1) / 5.0, 1.4) * lagChillies;
    angles[4] = angle + lagChillies;
    angles[5] = angle + lagChillies + lagLemon;
    const Point pivots[linkCount] = {
        knot, {knot.x, rows[1]}, {knot.x, rows[2]}, {knot.x, rows[3]}, {knot.x, chillies}, {knot.x, lemon}};

    linkTransforms_.clear();
    for (int j = 0; j < linkCount; ++j) {
        const double turn = angles[j] - (j > 0 ? angles[j - 1] : 0);
        AffineTransform link = rotationAbout(turn, pivots[j]);
        if (j > 0) link = link.concatenated(linkTransforms_.back());
        linkTransforms_.push_back(link);
    }

    const double tops[linkCount] = {rows[0], rows[1], rows[2], rows[3], chillies, lemon};
    const double bottoms[linkCount] = {rows[1], rows[2], rows[3], rows[4], lemon, lowestBand};
    const double width = design_.artSize.width;
    const AffineTransform slide = AffineTransform::translation(0, -drop);
    Transaction transaction;
    for (std::size_t j = 0; j < linkCount; ++j) {
        linkFrames_[j]->setAffineTransform(linkTransforms_[j]);
        // Neighbouring bands overlap a little, so that no seam shows between bent links.
        const double lower = j + 1 < linkCount ? bottoms[j] - 0.75 : bottoms[j];
        const Rect band = Rect::of(-width, lower, 3 * width, std::max(0.0, tops[j] - lower));
        linkClips_[j]->setBounds(band);
        linkClips_[j]->setPosition(band.origin);
        linkSlides_[j]->setAffineTransform(slide);
    }
    chilliFrame_->setAffineTransform(linkTransforms_[4]);
    lemonFrame_->setAffineTransform(linkTransforms_[5]);
    chilliSlide_->setAffineTransform(slide);
    lemonSlide_->setAffineTransform(slide);
    for (const auto& holder : chilliHolders_) {
        holder.layer->setAffineTransform(AffineTransform::rotation(holder.share * lagChillies));
    }
}

bool ImageArt::chainHitTest(Point point) const {
    if (!design_.knot || !design_.cordTop || point.y >= *design_.cordTop ||
        linkTransforms_.size() != linkCount) {
        return design_.isSolid(point);
    }
    const double cordTop = *design_.cordTop;
    const double drop = hangingDrop_;
    const auto& joints = design_.chainJoints;

    const Point inLemon = linkTransforms_[5].inverted().map(point);
    const double lemonY = inLemon.y + drop;
    if (lemonY < (joints ? joints->lemon : noLemonJoint) && design_.isSolid({inLemon.x, lemonY})) return true;

    const Point inChillies = linkTransforms_[4].inverted().map(point);
    const double chilliY = inChillies.y + drop;
    if (chilliY >= (joints ? joints->lemon : noLemonJoint) && chilliY < cordTop &&
        design_.isSolid({inChillies.x, chilliY})) {
        return true;
    }

    const double length = cordTop - ((joints ? joints->chillies : noChilliJoint) - drop);
    for (int k = 0; k < 4; ++k) {
        const Point inLink = linkTransforms_[static_cast<std::size_t>(k)].inverted().map(point);
        if (inLink.y >= cordTop - ((k + 1) / 4.0) * length - 1 && inLink.y <= cordTop - (k / 4.0) * length &&
            std::abs(inLink.x - design_.knot->x) <= 3) {
            return true;
        }
    }
    return false;
}

}  // namespace pelm
