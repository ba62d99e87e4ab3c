#pragma once

// The design pictures as the loader reads them: decoded at once, with an alpha mask of one byte per pixel
// that serves the visible bounds, the solid mask, the handle-string measure and the cord sample.

#include <QColor>
#include <QImage>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace pelm::pictures {

// Visible art: the pixels whose alpha is above this (of 255).
inline constexpr int visibleAlpha = 25;

// Pictures larger than this are refused before they are decoded.
inline constexpr int largestSide = 8192;
inline constexpr std::int64_t largestPixelCount = std::int64_t{4096} * 4096;

// Whether a picture of that many pixels may be decoded or drawn.
bool sizeAllowed(double width, double height);

// A decoded picture: its image (premultiplied ARGB), pixel size and alpha mask, W x H bytes row by row
// from the top row.
struct Picture {
    QImage image;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> mask;

    std::uint8_t alpha(int column, int row) const {
        return mask[static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
                    static_cast<std::size_t>(column)];
    }
};

// A rectangle of pixels, from its left column and top row.
struct PixelBounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const PixelBounds&, const PixelBounds&) = default;
};

// Cells of 2 x 2 pixels, cell row 0 at the bottom; stored row by row from cell row 0.
struct SolidMask {
    std::vector<bool> cells;
    int width = 0;
    int height = 0;
};

struct RowCoverage {
    int count = 0;   // visible pixels
    double sum = 0;  // their alpha / 255, added up
};

struct HandleString {
    int rows = 0;      // pixel rows of the string at the top of the handle picture
    double width = 0;  // alpha sum of its top row, in pixels
};

// The cord where it enters the top of a picture.
struct WireSample {
    QColor colour;
    int width = 0;      // pixels
    double centre = 0;  // pixel column
    QImage strip;       // the run's pixels, one pixel high
};

enum class Kind { png, any };

// Reads a picture file. With Kind::png only a file whose content is a PNG counts. Nothing when the file
// cannot be opened, has no first image, or is larger than the limits above.
std::optional<Picture> readPicture(const QString& path, Kind kind = Kind::png);

// The same four values for an image made in memory. A mask that cannot be made stays all zero.
Picture alphaMask(const QImage& image);

std::optional<PixelBounds> visibleBounds(const std::vector<std::uint8_t>& mask, int width, int height);

SolidMask solidMask(const std::vector<std::uint8_t>& mask, int width, int height);

// The visible pixels of one row from column left (included) to right (excluded).
RowCoverage rowCoverage(int row, const std::vector<std::uint8_t>& mask, int width, int left, int right);

HandleString measureHandleString(const std::vector<std::uint8_t>& mask, const PixelBounds& bounds, int width);

// Samples the cord near column x; nothing when no cord can be found there.
std::optional<WireSample> sampleWire(const Picture& picture, double x);

}  // namespace pelm::pictures
