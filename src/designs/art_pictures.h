#pragma once

// The pictures the art shows in place of a design's own: the cord area turned dark grey for the black
// cord style, a copy redrawn at the size the art is shown when that is smaller than its pictures, and the
// coffee look's tinted copy of the lit picture. Each is made once per key and cached for the life of the
// process (picture_caches.h); a variant that cannot be made falls back to the picture it came from.

#include <QImage>
#include <QString>
#include <array>
#include <future>
#include <optional>
#include <vector>

#include "designs/design.h"

namespace pelm::ArtPictures {

// The picture an art layer shows for one of the design's pictures (`name` as "off", "on", or the slot
// machine's own names): black-cord when the design shows the black cord style and has a socket region,
// resampled to the art scale when that is below 1.
QImage picture(const QImage& image, const QString& name, const Design& design);

// The picture with its cord region (pixels from the top-left; the whole picture when none) in dark
// grey, cached under "black-" + key.
QImage blackCordPicture(const QImage& image, const QString& key,
                        const std::optional<Design::PixelRect>& region = std::nullopt);
// Cached under "resampled-" + key + "-" + the scale; asking for a new scale of a key forgets the old.
QImage resampledPicture(const QImage& image, const QString& key, double scale);
// The brightest parts of the lit picture in the filament colour, cached under "hot-" + id + "-" + the
// colour text. Nothing when the colour cannot be read.
std::optional<QImage> hotPicture(const QImage& onImage, const QString& colourText, const Design& design);

// The drawing behind them; nothing when no bitmap can be made.
std::optional<QImage> blackenCord(const QImage& image, const std::optional<Design::PixelRect>& region);
std::optional<QImage> resample(const QImage& image, double scale);
QImage tintHot(const QImage& image, const std::array<double, 3>& colour);

// Fills the picture cache with what the art of this design will ask for at that size percent: the
// black-cord and resampled off and on pictures, for each cord style the design can show.
void prewarm(const Design& design, double sizePercent);

// The pre-render after launch: for every design its pictures at that size percent, its glows and its
// fairy-light mask, on a thread of its own. The designs are copied; the future is ready when it is done.
std::future<void> prerender(std::vector<Design> designs, double sizePercent);

}  // namespace pelm::ArtPictures
