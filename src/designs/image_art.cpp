// ImageArt: building the tree, and the lit, dark and coffee looks.

#include "designs/image_art.h"

#include <algorithm>

#include "designs/art_pictures.h"
#include "designs/desktop_state.h"
#include "designs/fairy_lights.h"
#include "designs/glow_pictures.h"
#include "designs/slot_machine_art.h"
#include "platform/appearance_mode.h"
#include "platform/layers/transaction.h"

namespace pelm {
namespace {

// The appearance's share of the glow: a lit bulb shows less halo against a dark desktop.
double glowShare(bool dark, bool coffee) {
    if (coffee) return dark ? 0.85 : 0.95;
    return dark ? 0.7 : 0.85;
}

// A warm-up this long is already a light that stays dark; longer ones would keep frames coming for
// nothing.
constexpr Seconds longestWarmUp = 10;

// A change of opacity that eases over a quarter second, as a glow does when the desktop's look changes.
void fadeOpacity(Layer& layer, double opacity) {
    const double from = layer.presented().opacity;
    layer.setOpacity(opacity);
    if (from == opacity) return;
    BasicAnimation fade("opacity");
    fade.from = from;
    fade.to = opacity;
    fade.duration = 0.25;
    fade.timingFunction = TimingFunction::easeDefault();
    layer.addAnimation(fade, "opacity");
}

}  // namespace

ImageArt::ImageArt(Design design)
    : body_(std::make_shared<Layer>()),
      design_(std::move(design)),
      onLayer_(std::make_shared<Layer>()),
      glowLayer_(std::make_shared<Layer>()),
      peakLayer_(std::make_shared<PictureLayer>()),
      offPicture_(std::make_shared<PictureLayer>()),
      onPicture_(std::make_shared<PictureLayer>()),
      isDark_(systemIsDark()),
      piecesLayer_(std::make_shared<Layer>()),
      chilliFrame_(std::make_shared<Layer>()),
      chilliSlide_(std::make_shared<Layer>()),
      lemonFrame_(std::make_shared<Layer>()),
      lemonSlide_(std::make_shared<Layer>()) {
    const Rect whole = Rect::of(0, 0, design_.artSize.width, design_.artSize.height);
    body_->setBounds(whole);

    buildGlow();

    offPicture_->setName(QStringLiteral("off"));
    onPicture_->setName(QStringLiteral("on"));
    for (auto& [layer, image, name] : {std::tuple{offPicture_, design_.offImage, QStringLiteral("off")},
                                       std::tuple{onPicture_, design_.onImage, QStringLiteral("on")}}) {
        layer->setFrame(whole);
        if (image) layer->setContents(ArtPictures::picture(*image, name, design_));
        setPictureSettings(*layer);
    }
    body_->addSublayer(offPicture_);
    onLayer_->setFrame(whole);
    onLayer_->addSublayer(onPicture_);

    if (!design_.lights.empty()) lights_ = FairyLights::make(design_, *onLayer_, *onPicture_);
    body_->addSublayer(onLayer_);

    if (design_.slot) {
        slot_ = std::make_unique<SlotMachineArt>(design_, *design_.slot, *body_, offPicture_, onPicture_,
                                                 onLayer_);
    }
    if (!design_.pieces.empty()) buildPieces();
    if (design_.ringCentre) buildRing();
    if (design_.handleImage && design_.handleBox && design_.handleTop) buildHandle();
    layoutChain(0, 0, 0, 0);
}

ImageArt::~ImageArt() = default;

bool ImageArt::systemIsDark() {
    // The program's own look: a look fixed at launch holds, else the desktop's.
    return AppearanceMode::shared().fixed().value_or(desktopLooksDark());
}

void ImageArt::setPictureSettings(PictureLayer& layer) const {
    layer.setContentsGravity(ContentsGravity::Resize);
    layer.setMagnificationFilter(ScalingFilter::Linear);
    const bool smaller = design_.fitScale < 1 || design_.artScale < 1;
    layer.setMinificationFilter(smaller ? ScalingFilter::Trilinear : ScalingFilter::Linear);
}

void ImageArt::buildGlow() {
    const auto ellipse = design_.glowRect(design_.glowSize);
    if (!ellipse) return;
    const auto picture = ArtPictures::glowPicture(design_, design_.glowSize, isDark_, false);
    if (!picture) return;
    glowLayer_->setFrame(Rect::of(0, 0, design_.artSize.width, design_.artSize.height));
    peakLayer_->setFrame(Rect::of(ellipse->centre.x - ellipse->radii.width,
                                  ellipse->centre.y - ellipse->radii.height, 2 * ellipse->radii.width,
                                  2 * ellipse->radii.height));
    peakLayer_->setContents(*picture);
    peakLayer_->setContentsGravity(ContentsGravity::Resize);
    peakLayer_->setOpacity(glowShare(isDark_, false));
    // A round glow that nothing cuts looks the same turned, and upright it costs half as much.
    peakLayer_->setDrawsUpright(ArtPictures::glowLooksSameTurned(design_, design_.glowSize));
    glowLayer_->addSublayer(peakLayer_);
    body_->addSublayer(glowLayer_);
}

// ---- Lit state ----

KeyframeAnimation ImageArt::flickerAnimation(int dips) {
    // Past the first dip or two the key times run past the end anyway.
    dips = std::clamp(dips, 0, 8);
    KeyframeAnimation flicker("opacity");
    flicker.duration = 0.35;
    flicker.values = {0.0, 1.0};
    flicker.keyTimes = {0, 0.12};
    for (int i = 0; i < dips; ++i) {
        flicker.values.insert(flicker.values.end(), {0.4, 1.0});
        flicker.keyTimes.insert(flicker.keyTimes.end(), {0.34 + 0.44 * i, 0.56 + 0.44 * i});
    }
    if (flicker.keyTimes.back() < 1) {
        flicker.values.push_back(1.0);
        flicker.keyTimes.push_back(1);
    }
    for (double& time : flicker.keyTimes) time = std::min(time, 1.0);
    flicker.timingFunctions.assign(flicker.values.size() - 1, TimingFunction::easeInEaseOut());
    return flicker;
}

void ImageArt::setLit(bool lit, int dips, Seconds warmUp) {
    const bool glow = hasGlow();
    onLayer_->removeAllAnimations();
    if (glow) glowLayer_->removeAllAnimations();
    {
        Transaction transaction;
        onLayer_->setOpacity(lit ? 1 : 0);
        if (glow) glowLayer_->setOpacity(lit ? 1 : 0);
    }
    if (!lit) return;

    Seconds warmUpDelay = 0;
    const KeyframeAnimation flicker = flickerAnimation(dips);
    if (dips > 0) {
        onLayer_->addAnimation(flicker, "flicker");
        warmUpDelay = 0.35;
    }
    if (warmUp > 0 && glow) {
        BasicAnimation fadeIn("opacity");
        fadeIn.from = 0.0;
        fadeIn.to = 1.0;
        fadeIn.duration = std::min(warmUp, longestWarmUp);
        fadeIn.beginTime = Clock::shared().uptime() + warmUpDelay;
        fadeIn.fillMode = FillMode::Backwards;
        fadeIn.timingFunction = TimingFunction::easeOut();
        glowLayer_->addAnimation(fadeIn, "warmUp");
    }
    if (warmUp == 0 && dips > 0 && glow) glowLayer_->addAnimation(flicker, "flicker");
}

void ImageArt::pulse() {
    auto pulseOf = [](double amount) {
        KeyframeAnimation pulse("opacity");
        pulse.values = {0.0, amount, 0.0};
        pulse.keyTimes = {0, 0.35, 1};
        pulse.duration = 0.15;
        pulse.additive = true;
        pulse.timingFunctions = {TimingFunction::easeOut(), TimingFunction::easeIn()};
        return pulse;
    };
    onLayer_->addAnimation(pulseOf(0.25), "pulse");
    if (hasGlow()) glowLayer_->addAnimation(pulseOf(0.35), "pulse");
}

// ---- Appearance and coffee ----

void ImageArt::setDark(bool dark) {
    isDark_ = dark;
    if (coffeeOn_ && design_.coffeeLook) return;
    fadeOpacity(*peakLayer_, glowShare(dark, false));
    if (peakLayer_->contents().isNull()) return;
    if (const auto picture = ArtPictures::glowPicture(design_, design_.glowSize, dark, false)) {
        Transaction transaction;
        peakLayer_->setContents(*picture);
    }
}

void ImageArt::setCoffee(bool on) {
    coffeeOn_ = on;
    if (!design_.coffeeLook) return;
    Transaction transaction;
    if (hotLayer_) {
        hotLayer_->removeFromSuperlayer();
        hotLayer_.reset();
    }
    const bool showsGlow = !peakLayer_->contents().isNull();
    if (!on) {
        if (showsGlow) {
            if (const auto picture = ArtPictures::glowPicture(design_, design_.glowSize, isDark_, false))
                peakLayer_->setContents(*picture);
        }
        peakLayer_->removeAnimation("opacity");
        peakLayer_->setOpacity(glowShare(isDark_, false));
        return;
    }
    if (showsGlow) {
        if (const auto picture = ArtPictures::glowPicture(design_, design_.glowSize, isDark_, true)) {
            peakLayer_->setContents(*picture);
            peakLayer_->removeAnimation("opacity");
            peakLayer_->setOpacity(glowShare(isDark_, true));
        }
    }
    if (!design_.onImage) return;
    const auto hot = ArtPictures::hotPicture(*design_.onImage, design_.coffeeLook->filament, design_);
    if (!hot) return;
    hotLayer_ = std::make_shared<PictureLayer>();
    hotLayer_->setFrame(Rect::of(0, 0, design_.artSize.width, design_.artSize.height));
    hotLayer_->setContents(*hot);
    setPictureSettings(*hotLayer_);
    hotLayer_->setBlendMode(BlendMode::Plus);
    onLayer_->addSublayer(hotLayer_);
}

// ---- The glow alone ----

void ImageArt::hideAllButGlow(bool hide) {
    if (hide) {
        // Only the first hiding remembers: a second one would remember everything hidden.
        if (!hiddenBefore_.empty()) return;
        for (const auto& layer : body_->sublayers()) {
            if (layer == glowLayer_) continue;
            hiddenBefore_.emplace_back(layer, layer->isHidden());
            layer->setHidden(true);
        }
        return;
    }
    for (const auto& [layer, hidden] : hiddenBefore_) layer->setHidden(hidden);
    hiddenBefore_.clear();
}

double ImageArt::glowEdgeAlpha() const {
    if (peakLayer_->contents().isNull()) return 0;
    return ArtPictures::edgeAlpha(peakLayer_->contents(), 0);
}

}  // namespace pelm
