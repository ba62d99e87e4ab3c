/*
 * Loads the slot machine's pictures and composes its still images. Spec::load checks the layout,
 * reads the pictures in parallel and sizes the canvas; casing and restingPicture then draw from
 * that loaded Spec without touching the disk. Geometry here is in picture pixels with y pointing
 * down. stripOffset supplies the reel position for the resting picture.
 */
#include "designs/slot_machine.h"

#include <QDir>
#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <future>
#include <vector>

#include "designs/pictures.h"

namespace pelm::SlotMachine {
namespace {

// Rectangles from the file are drawn only within this distance of the canvas, so that no absurd number
// reaches the painter.
constexpr double drawableReach = 4.0 * pictures::largestSide;

// Accepts any format Qt can decode, not just PNG, and keeps only the image; the alpha mask is
// dropped.
std::optional<QImage> readImage(const QString& folder, const QString& name) {
    auto picture = pictures::readPicture(QDir(folder).filePath(name), pictures::Kind::any);
    if (!picture) return std::nullopt;
    return picture->image;
}

bool finite(const QRectF& r) {
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) &&
           std::isfinite(r.height());
}

// A rectangle that may be handed to the painter: finite, not empty, and near the canvas.
bool drawable(const QRectF& r) {
    return finite(r) && r.width() > 0 && r.height() > 0 && std::abs(r.x()) <= drawableReach &&
           std::abs(r.y()) <= drawableReach && r.width() <= drawableReach && r.height() <= drawableReach;
}

QRectF rectOf(const designfile::PixelRect& r) {
    return QRectF(r.x, r.y, r.width, r.height);
}

QImage blankImage(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared first. If allocation failed, the null
    // image goes back and the caller has to test for it.
    if (!image.isNull()) image.fill(Qt::transparent);
    return image;
}

}  // namespace

double stripOffset(double centre, double windowHeight, double loopDistance) {
    // The negated test also catches NaN.
    if (!(loopDistance > 0) || !std::isfinite(loopDistance)) return 0;
    // fmod keeps the sign of its first argument. With centre 50, window height 200 and loop 300 it
    // gives -50, which the step below turns into 250.
    double offset = std::fmod(centre - windowHeight / 2, loopDistance);
    if (!std::isfinite(offset)) return 0;
    if (offset < 0) offset += loopDistance;
    // A tiny negative remainder plus the loop can round to the loop itself, which must count as 0.
    if (offset >= loopDistance) offset = 0;
    return offset;
}

std::optional<Spec> Spec::load(const Layout& layout, const QString& folder) {
    // A loop distance of 0 or less would divide by zero wherever a reel turns.
    if (layout.reels.size() != 3 || layout.leverFrames.isEmpty() ||
        layout.balls.size() != static_cast<std::size_t>(layout.leverFrames.size()) ||
        !(layout.loopDistance > 0)) {
        return std::nullopt;
    }
    Spec spec;
    spec.layout = layout;
    // Pairs each target image with its file name. The results are matched to this table by index,
    // so parts must be filled in the same order.
    const std::pair<QImage*, const QString*> pictures[] = {
        {&spec.casingOff, &layout.casingOff},   {&spec.casingOn, &layout.casingOn},
        {&spec.dockTopOff, &layout.dockTopOff}, {&spec.dockTopOn, &layout.dockTopOn},
        {&spec.strip, &layout.reelStrip},       {&spec.chainTile, &layout.chainTile},
        {&spec.chainEnd, &layout.chainEnd},
    };
    // Every picture is read on a thread of its own, side by side: reading is most of a launch's work.
    auto reading = [&folder](const QString& name) {
        // The name is copied into the task, while the folder is only referenced. That holds even
        // on an early return, because the destructor of a future from std::async waits for its
        // task, and folder outlives them.
        return std::async(std::launch::async, [&folder, name] { return readImage(folder, name); });
    };
    std::vector<std::future<std::optional<QImage>>> parts, frames;
    for (const auto& picture : pictures) parts.push_back(reading(*picture.second));
    for (const QString& name : layout.leverFrames) frames.push_back(reading(name));
    // Results are collected in the order the reads were started, whichever finishes first, so the
    // lever frames keep their order.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto read = parts[i].get();
        if (!read) return std::nullopt;
        *pictures[i].first = *read;
    }
    for (auto& frame : frames) {
        auto read = frame.get();
        if (!read) return std::nullopt;
        spec.lever.push_back(*read);
    }
    const QImage& firstFrame = spec.lever.front();
    // The canvas starts at the casing's top left corner and grows to take in the lever at rest. A
    // casing 600 wide with a lever 100 wide at x 580.5 gives 681.
    const double width =
        std::max<double>(spec.casingOff.width(), std::ceil(layout.leverTopLeft.x + firstFrame.width()));
    const double height =
        std::max<double>(spec.casingOff.height(), std::ceil(layout.leverTopLeft.y + firstFrame.height()));
    // Checked before the conversion to int, which therefore cannot overflow.
    if (!pictures::sizeAllowed(width, height)) return std::nullopt;
    spec.canvas = QSize(static_cast<int>(width), static_cast<int>(height));
    return spec;
}

std::optional<QImage> Spec::casing(bool lit, bool dock) const {
    const QImage& plain = lit ? casingOn : casingOff;
    if (!dock) return plain;
    // Painting on this image leaves the stored casing untouched, since QImage detaches when
    // written to.
    QImage docked = plain.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (docked.isNull()) return std::nullopt;
    const QRectF target = rectOf(layout.dockTop);
    if (drawable(target)) {
        QPainter painter(&docked);
        if (!painter.isActive()) return std::nullopt;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // The rectangle is emptied first; otherwise the casing would show through the transparent
        // parts of the dock top.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(target, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(target, lit ? dockTopOn : dockTopOff);
    }
    return docked;
}

std::optional<QImage> Spec::restingPicture(bool lit, bool dock) const {
    QImage picture = blankImage(canvas);
    if (picture.isNull()) return std::nullopt;
    const auto casingPicture = casing(lit, dock);
    QPainter painter(&picture);
    if (!painter.isActive()) return std::nullopt;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF whole(QPointF(0, 0), QSizeF(canvas));

    // The reels are drawn first, so that the casing covers them except where it is transparent.
    // The lever comes last, on top.
    for (const auto& reel : layout.reels) {
        const QRectF window = rectOf(reel);
        if (!finite(window)) continue;
        const QRectF visible = window.intersected(whole);
        if (visible.isEmpty()) continue;
        const double v = stripOffset(layout.firstSymbolCentreY, window.height(), layout.loopDistance);
        const double left = window.x() + (window.width() - strip.width()) / 2;
        const double top = window.y() - v;
        painter.save();
        painter.setClipRect(visible);
        // Two copies cover a window that the first leaves partly bare. With offset 250, loop and
        // strip height 300 and a window of 200, the first covers the top 50 pixels and the second
        // the other 150.
        for (const double copyTop : {top, top + layout.loopDistance}) {
            const QRectF copy(left, copyTop, strip.width(), strip.height());
            if (drawable(copy) && copy.intersects(visible)) painter.drawImage(copy.topLeft(), strip);
            if (!(layout.loopDistance > 0)) break;
        }
        painter.restore();
    }

    // When the casing could not be made, it is left out and the picture is still returned.
    if (casingPicture) painter.drawImage(QPointF(0, 0), *casingPicture);

    if (!lever.empty()) {
        const QImage& rest = lever.front();
        const QRectF leverRect(layout.leverTopLeft.x, layout.leverTopLeft.y, rest.width(), rest.height());
        if (drawable(leverRect) && leverRect.intersects(whole)) painter.drawImage(leverRect.topLeft(), rest);
    }
    // The painter must let go of the image before it is moved into the return value.
    painter.end();
    return picture;
}

double leverTravel(const Spec& spec) {
    const auto& balls = spec.layout.balls;
    if (balls.empty() || balls.front().size() < 2 || balls.back().size() < 2) return 400;
    // Index 1 of a ball is its y. From 120 to 620 the travel is 500; from 50 to 90 it is raised to
    // 100. A NaN difference survives std::max as its first argument, and the next line turns it
    // into 400.
    const double travel = std::max(balls.back()[1] - balls.front()[1], 100.0);
    return std::isfinite(travel) ? travel : 400;
}

}  // namespace pelm::SlotMachine
