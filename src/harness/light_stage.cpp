/*
 * Poses the live light through its controller and renders its window into images. A caller shows a
 * design, sets its look, holds a pose and takes a picture, then calls putBack(). Glow and cord
 * choices go through the stored settings, while poses go straight to the controller.
 * RememberedLook covers the stored choices that putBack() leaves alone, so a run that changes them
 * needs both.
 */
#include "harness/light_stage.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

#include "designs/glow_pictures.h"
#include "designs/image_art.h"
#include "light/bulb_view.h"
#include "light/drag_targets.h"
#include "light/pull_controller.h"
#include "platform/user_defaults.h"
#include "platform/value.h"
#include "store/keys.h"
#include "store/settings.h"

namespace pelm::harness {

LightStage::LightStage(PullController& pull) : pull_(pull), design_(pull.view().design()) {}

BulbView& LightStage::view() const {
    return pull_.view();
}

Settings& LightStage::settings() const {
    return pull_.settings();
}

void LightStage::show(const Design& design) {
    pull_.posedForPictures = true;
    // The posed flag is set before the switch, so that the design comes up already posed.
    pull_.switchDesign(design, true);
}

void LightStage::light() {
    setLit(true);
}

void LightStage::setLit(bool lit) {
    view().setLit(lit, 0, 0);
}

void LightStage::setDark(bool dark) {
    ImageArt& art = view().art();
    art.setDark(dark);
    // A fade still running under this key is dropped, so a picture taken next does not catch it
    // half way.
    art.peakLayer()->removeAnimation("opacity");
}

void LightStage::setGlowSize(GlowSize size) {
    settings().defaults().set(keys::GlowSize, Value(glowSizeNames.raw(size)));
}

void LightStage::setCordStyle(CordStyle style) {
    settings().defaults().set(keys::CordStyle, Value(cordStyleNames.raw(style)));
}

// The pose comes from the controller's own targets for a drag. Without a pull string the handle
// keeps its default offset and the knob is held at the zero point.
void LightStage::holdTargets(double pulledDown, double sideways) {
    const MotionTargets targets = pull_.targetsFor(pulledDown, sideways);
    LightPose pose;
    pose.stretch = targets.stretch;
    pose.angle = targets.angle;
    if (view().showsPullString())
        pose.handleOffset = view().layout().clampHandleOffset(pose, targets.knob, 4);
    pull_.holdStill(pose, view().showsPullString() ? targets.knob : Point{});
}

// Splits the pull between the light and its knob. With a travel of 100, a share of 0.5 and a dip
// share of 0.2, the pull is 50: the light stretches by 10 and the knob takes the other 40, as y =
// -40. Without a pull string only the stretch of 10 is held.
void LightStage::holdPull(double share) {
    const double pull = share * pullTravel();
    LightPose pose;
    pose.stretch = pull * dipShare();
    Point knob;
    if (view().showsPullString()) {
        knob = {0, -(pull - pose.stretch)};
        pose.handleOffset = view().layout().clampHandleOffset(pose, knob, 4);
    }
    pull_.holdStill(pose, knob);
}

void LightStage::rest() {
    pull_.holdStill(LightPose{}, Point{});
}

double LightStage::pullTravel() const {
    return pelm::pullTravel(view().geometry());
}

double LightStage::dipShare() const {
    return pull_.motionTuning().dipShare;
}

QImage LightStage::picture(double scale) const {
    return view().picture(scale);
}

QImage LightStage::glowPicture(double scale) const {
    // Nothing may return between the two calls, or the live light would stay without its cords.
    view().setCordsHidden(true);
    QImage glow = picture(scale);
    view().setCordsHidden(false);
    return glow;
}

double LightStage::edgeAlpha(const QImage& glowOnly) {
    // A missing picture counts as fully opaque at the edge, so a failed capture cannot pass for a
    // glow that fades out in time.
    if (glowOnly.isNull()) return 1.0;
    return ArtPictures::edgeAlpha(glowOnly, 0);
}

QImage LightStage::framedPicture(const Backdrop& backdrop, double margin, double scale,
                                 double outlineAlpha) const {
    const double w = view().width(), h = view().height();
    // Sizes here are in points; a window of 200 by 300 with a margin of 20 gives 240 by 340. The
    // scale goes only to the pictures.
    const double width = w + 2 * margin, height = h + 2 * margin;
    QImage framed = blankPicture(width, height, scale);
    if (framed.isNull()) return {};
    const QImage window = picture(scale);

    QPainter painter(&framed);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QLinearGradient gradient(0, 0, 0, height);
    gradient.setColorAt(0, backdrop.top);
    gradient.setColorAt(1, backdrop.bottom);
    painter.fillRect(QRectF(0, 0, width, height), gradient);
    const QRectF inside(margin, margin, w, h);
    // When the window's picture fails, the result still has the gradient and the outline; only a
    // failed blank picture gives null.
    if (!window.isNull()) {
        painter.save();
        painter.setClipRect(inside);
        painter.drawImage(inside, window);
        // The clip must end before the outline is drawn: the line is centred on the window's edge,
        // so a quarter point of it lies outside.
        painter.restore();
    }
    QPen outline(QColor::fromRgbF(1.0f, 0.2f, 0.6f, static_cast<float>(outlineAlpha)));
    outline.setWidthF(0.5);
    // Three points on and three off: a pen's dashes count in line widths.
    outline.setDashPattern({3 / 0.5, 3 / 0.5});
    // The default square cap would add a quarter point to both ends of a dash, making 3.5 on and
    // 2.5 off.
    outline.setCapStyle(Qt::FlatCap);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(inside);
    // Painting has to end before the image is handed to the caller.
    painter.end();
    return framed;
}

LightStage::TakenFrame LightStage::take(const QString& path, const QString& caption) const {
    return {path, caption, framedPicture(darkBackdrop())};
}

void LightStage::addTaken(PictureFiles& files, const TakenFrame& frame, SheetRow& row) {
    // The row gets the picture as read back from the file, so the sheet shows what was really
    // written.
    if (!files.writePNG(frame.picture, frame.path)) return;
    if (auto back = readPicture(frame.path)) row.frames.push_back({frame.caption, *back});
}

void LightStage::addFramed(PictureFiles& files, const QString& path, const QString& caption,
                           SheetRow& row) const {
    addTaken(files, take(path, caption), row);
}

void LightStage::putBack() {
    // Cleared before the switch, so that the user's design does not come up posed.
    pull_.posedForPictures = false;
    pull_.switchDesign(design_, true);
}

RememberedLook::RememberedLook(Settings& settings)
    : settings_(settings),
      size_(Settings::artSizeOf(settings.sizePercent())),
      glow_(settings.glowSize()),
      cord_(settings.cordStyle()) {}

// The size was kept as a level, so that level's percent is what gets stored. Glow and cord are
// written only if they differ from what was remembered.
void RememberedLook::restore() const {
    settings_.setSizePercent(Settings::percentOf(size_));
    if (settings_.glowSize() != glow_)
        settings_.defaults().set(keys::GlowSize, Value(glowSizeNames.raw(glow_)));
    if (settings_.cordStyle() != cord_)
        settings_.defaults().set(keys::CordStyle, Value(cordStyleNames.raw(cord_)));
}

}  // namespace pelm::harness
