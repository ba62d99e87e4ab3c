/*
 * Builds the mask and glows that let each bulb of a lit picture switch by itself, and blinks them
 * from a repeating timer. make gives every light a patch, a glow, a centre and an on flag under
 * one index, and order_ ranks those indices by height for the chase. setPattern first resets the
 * lights, then starts the timer; each tick goes through chaseStep or randomStep to setLight, which
 * changes flag, patch and glow together.
 */
#include "designs/fairy_lights.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

#include "designs/picture_caches.h"
#include "designs/pictures.h"
#include "platform/layers/transaction.h"

namespace pelm {
namespace {

double uniform(double low, double high) {
    return low + (high - low) * QRandomGenerator::global()->generateDouble();
}

// A light placed absurdly far off is kept within a few art sizes of the art, so that no layer or mask is
// made of numbers beyond reason.
double reachOf(const Design& design) {
    // The floor of 1 leaves a reach of 4 even for art without a size.
    return 4 * std::max({design.artSize.width, design.artSize.height, 1.0});
}

// Each axis is held by itself, so the allowed area is a square about the origin.
Point keptNear(Point p, double reach) {
    return {clampNumber(p.x, -reach, reach), clampNumber(p.y, -reach, reach)};
}

QColor withAlpha(QColor colour, double alpha) {
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

constexpr double glowWhenOn = 0.55;

}  // namespace

// Gives one circle per light and skips none, because make pairs circle i with light i of the
// design.
std::vector<FairyLights::Circle> FairyLights::spotCircles(const Design& design) {
    std::vector<Circle> circles;
    if (!design.offImage) return circles;
    const double height = design.offImage->height();
    const double f = design.fitScale;
    const double reach = reachOf(design);
    for (const auto& light : design.lights) {
        // Light places count picture pixels down from the top; this turns them into art points
        // counted upwards, two pixels to a point before the fit. With height 400 and f 1, a lit
        // place of (100, 300) becomes (50, 50) and an unlit one of (100, 290) becomes (50, 55), so
        // the circle has centre (50, 52.5) and radius 2.5 + 5.5 = 8.
        const Point lit = keptNear(Point{light.on.x, height - light.on.y} * (0.5 * f), reach);
        const Point unlit = keptNear(Point{light.off.x, height - light.off.y} * (0.5 * f), reach);
        const double distance = std::hypot(lit.x - unlit.x, lit.y - unlit.y);
        circles.push_back({{(lit.x + unlit.x) / 2, (lit.y + unlit.y) / 2}, distance / 2 + 5.5 * f});
    }
    return circles;
}

std::optional<QImage> FairyLights::drawMask(const std::vector<Circle>& circles, double width, double height,
                                            double scale) {
    const double pixelWidth = std::round(width * scale), pixelHeight = std::round(height * scale);
    if (!pictures::sizeAllowed(pixelWidth, pixelHeight)) return std::nullopt;
    const int W = static_cast<int>(pixelWidth), H = static_cast<int>(pixelHeight);
    // Opacity is gathered as doubles and rounded once at the end, so overlapping circles don't add
    // up rounding errors.
    std::vector<double> opacity(static_cast<std::size_t>(W) * static_cast<std::size_t>(H), 1.0);
    for (const Circle& circle : circles) {
        // Skips a zero or not-a-number radius, by which the distance is divided below.
        if (!(circle.radius > 0)) continue;
        // Only the pixels of the circle's box can change; the rest keep their opacity.
        const auto columnOf = [&](double x) { return clampNumber(std::floor(x * scale - 0.5), 0, W - 1); };
        // Rows count down while y counts up, hence H minus. The clamp comes before the cast to
        // int, so a circle far outside the mask still gives a valid row. The 1 added to the right
        // and bottom ends can step past the last pixel, which the loops' std::min catches.
        const auto rowOf = [&](double y) { return clampNumber(std::floor(H - y * scale - 0.5), 0, H - 1); };
        const int left = static_cast<int>(columnOf(circle.centre.x - circle.radius));
        const int right = static_cast<int>(columnOf(circle.centre.x + circle.radius) + 1);
        const int topRow = static_cast<int>(rowOf(circle.centre.y + circle.radius));
        const int bottomRow = static_cast<int>(rowOf(circle.centre.y - circle.radius) + 1);
        for (int r = topRow; r <= std::min(bottomRow, H - 1); ++r) {
            const double y = (H - r - 0.5) / scale;
            for (int c = left; c <= std::min(right, W - 1); ++c) {
                const double x = (c + 0.5) / scale;
                const double q = std::hypot(x - circle.centre.x, y - circle.centre.y) / circle.radius;
                double coverage = 0;
                if (q <= 0.7) {
                    coverage = 1;
                } else if (q < 1) {
                    // A smooth step over the outer 0.3 of the radius: at q = 0.85, u is 0.5 and so
                    // is the coverage.
                    const double u = (1 - q) / 0.3;
                    coverage = u * u * (3 - 2 * u);
                }
                // Multiplying lets overlapping holes deepen each other without going below zero:
                // two half coverages leave 0.25.
                opacity[static_cast<std::size_t>(r) * W + c] *= 1 - coverage;
            }
        }
    }
    QImage mask(W, H, QImage::Format_ARGB32_Premultiplied);
    if (mask.isNull()) return std::nullopt;
    for (int r = 0; r < H; ++r) {
        auto* line = reinterpret_cast<QRgb*>(mask.scanLine(r));
        for (int c = 0; c < W; ++c) {
            const int byte =
                static_cast<int>(std::lround(opacity[static_cast<std::size_t>(r) * W + c] * 255));
            // In a premultiplied format white at some opacity has all four bytes equal: opacity
            // 0.5 gives 128 in each.
            line[c] = qRgba(byte, byte, byte, byte);
        }
    }
    return mask;
}

std::optional<QImage> FairyLights::maskPicture(const Design& design) {
    if (!design.offImage || design.lights.empty()) return std::nullopt;
    // The id alone is the key, so designs with the same id get the same mask.
    if (auto cached = ArtPictures::maskCache().find(design.id)) return cached;
    // Pixels per art point, so that the mask is as fine as the unlit picture: 400 pixels over 200
    // points give 2.
    const double scale = design.offImage->width() / std::max(1.0, design.artSize.width);
    auto mask = drawMask(spotCircles(design), design.artSize.width, design.artSize.height, scale);
    // A mask that could not be made isn't stored, so the next call tries again.
    if (mask) ArtPictures::maskCache().store(design.id, *mask);
    return mask;
}

std::shared_ptr<GradientLayer> FairyLights::glowLayer(const QColor& colour, double radius, Point centre) {
    auto glow = std::make_shared<GradientLayer>();
    glow->setType(GradientType::Radial);
    glow->setColors({colour, withAlpha(colour, 0.45), withAlpha(colour, 0)});
    glow->setLocations({0, 0.35, 1});
    glow->setStartPoint({0.5, 0.5});
    glow->setEndPoint({1, 1});
    glow->setFrame(Rect::of(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius));
    glow->setBlendMode(BlendMode::Screen);
    return glow;
}

std::unique_ptr<FairyLights> FairyLights::make(const Design& design, Layer& glowParent,
                                               PictureLayer& litPicture) {
    if (!design.offImage) return nullptr;
    std::unique_ptr<FairyLights> lights(new FairyLights);
    // The mask and its picture take the lit picture's bounds, so that the patches, placed in art
    // points, fall on the holes.
    const Rect bounds = litPicture.bounds();
    auto maskLayer = std::make_shared<Layer>();
    maskLayer->setFrame(bounds);
    auto maskPictureLayer = std::make_shared<PictureLayer>();
    maskPictureLayer->setFrame(bounds);
    if (auto mask = maskPicture(design)) maskPictureLayer->setContents(*mask);
    maskPictureLayer->setContentsGravity(ContentsGravity::Resize);
    maskLayer->addSublayer(maskPictureLayer);

    const double f = design.fitScale;
    const double height = design.offImage->height();
    const double reach = reachOf(design);
    const auto circles = spotCircles(design);
    for (std::size_t i = 0; i < circles.size(); ++i) {
        const Circle& circle = circles[i];
        auto patch = std::make_shared<Layer>();
        patch->setFrame(Rect::of(circle.centre.x - circle.radius, circle.centre.y - circle.radius,
                                 2 * circle.radius, 2 * circle.radius));
        patch->setBackgroundColor(Qt::black);
        // Half the side as corner radius turns the square patch into a disc.
        patch->setCornerRadius(circle.radius);
        patch->setOpacity(1);
        maskLayer->addSublayer(patch);
        lights->patches_.push_back(patch);

        const auto& light = design.lights[i];
        // The glow sits on the lit place itself, while the patch is centred between the lit and
        // unlit places.
        const Point lit = keptNear(Point{light.on.x, height - light.on.y} * (0.5 * f), reach);
        const QColor colour = Design::colour(light.color).value_or(QColor(Qt::white));
        auto glow = glowLayer(colour, 6 * f, lit);
        // A new string is steady: every bulb lit, no glow. The flags set below say the same.
        glow->setOpacity(0);
        glowParent.addSublayer(glow);
        lights->glows_.push_back(glow);
        lights->centres_.push_back(lit);
    }
    lights->isOn_.assign(circles.size(), true);
    lights->order_.resize(circles.size());
    for (std::size_t i = 0; i < circles.size(); ++i) lights->order_[i] = i;
    // Ranks the lights from the bottom up; lights at equal height keep the design's order. Heights
    // 30, 10, 20 give the order 1, 2, 0.
    std::stable_sort(lights->order_.begin(), lights->order_.end(), [&](std::size_t a, std::size_t b) {
        return lights->centres_[a].y < lights->centres_[b].y;
    });
    litPicture.setMask(maskLayer);
    return lights;
}

// One range check serves all three vectors, which have equal length; an index beyond them is
// ignored.
void FairyLights::setLight(std::size_t index, bool on) {
    if (index >= isOn_.size()) return;
    isOn_[index] = on;
    patches_[index]->setOpacity(on ? 1 : 0);
    glows_[index]->setOpacity(on ? glowWhenOn : 0);
}

// Reads pattern_ to decide on the glows, so setPattern stores the new pattern before calling this.
void FairyLights::showAll() {
    for (std::size_t i = 0; i < isOn_.size(); ++i) {
        isOn_[i] = true;
        patches_[i]->setOpacity(1);
        glows_[i]->setOpacity(pattern_ ? glowWhenOn : 0);
    }
}

void FairyLights::setPattern(std::optional<Pattern> pattern) {
    if (pattern == pattern_) return;
    pattern_ = pattern;
    // The old timer stops before the lights are reset, so no step of the old pattern follows the
    // reset.
    timer_.cancel();
    {
        Transaction transaction;
        showAll();
    }
    if (!pattern) return;
    step_ = 0;
    const Seconds now = Clock::shared().uptime();
    nextChange_.clear();
    // Spreads the first changes over half a second, so that the bulbs don't all blink together.
    for (std::size_t i = 0; i < isOn_.size(); ++i) nextChange_.push_back(now + uniform(0, 0.5));
    // The timer belongs to the lights, so it stops when they go.
    timer_ = Clock::shared().every(*pattern == Pattern::chase ? 0.22 : 0.1, [this] { tick(); });
    // The first step comes at once; otherwise the chase would show every bulb lit until the
    // timer's first call.
    tick();
}

void FairyLights::tick() {
    Transaction transaction;
    if (pattern_ == Pattern::random) {
        randomStep(Clock::shared().uptime());
    } else if (pattern_ == Pattern::chase) {
        chaseStep();
        ++step_;
    }
}

// Every bulb follows the one below it by one step, lit for four steps and dark for four. At step
// 5, positions 2 to 5 are lit, 0 and 1 are dark again, and 6 and above still wait.
void FairyLights::chaseStep() {
    for (std::size_t position = 0; position < order_.size(); ++position) {
        const std::size_t light = order_[position];
        // Signed arithmetic, because a bulb the band hasn't reached yet needs a negative count;
        // unsigned numbers would wrap round.
        const long long since = static_cast<long long>(step_) - static_cast<long long>(position);
        const bool lit = since >= 0 && (since & 4) == 0;
        if (isOn_[light] != lit) setLight(light, lit);
    }
}

// Flips each bulb whose time has come. The next time counts from now, not from the time that was
// due, so a late tick causes one flip and no catching up. Lit spells average 0.425 seconds and
// dark ones 0.24.
void FairyLights::randomStep(Seconds now) {
    for (std::size_t i = 0; i < isOn_.size() && i < nextChange_.size(); ++i) {
        if (now < nextChange_[i]) continue;
        const bool on = !isOn_[i];
        setLight(i, on);
        nextChange_[i] = now + (on ? uniform(0.15, 0.70) : uniform(0.08, 0.40));
    }
}

}  // namespace pelm
