/*
 * Decodes picture files and measures their alpha. readPicture checks file and size, decodes, and
 * passes the image to alphaMask, whose byte mask the measuring functions then scan. Those
 * functions take mask and dimensions separately and do not check that they agree, so width times
 * height must equal the mask's length. Rows count from the top, except in the cells of solidMask,
 * which count from the bottom.
 */
#include "designs/pictures.h"

#include <QFileInfo>
#include <QImageReader>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/geometry.h"

namespace pelm::pictures {

bool sizeAllowed(double width, double height) {
    // Written as negated comparisons so that NaN is refused as well.
    if (!(width >= 1) || !(height >= 1)) return false;
    if (width > largestSide || height > largestSide) return false;
    // Both limits apply: 8192 x 2048 is exactly the largest pixel count and passes, while 8192 x
    // 4096 has allowed sides but too many pixels.
    return width * height <= static_cast<double>(largestPixelCount);
}

std::optional<Picture> readPicture(const QString& path, Kind kind) {
    // Only plain files: a pipe or a device of the name would block or never end.
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) return std::nullopt;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // Without the stored orientation applied, the size asked for below and the decoded image agree
    // on which side is the width.
    reader.setAutoTransform(false);
    if (kind == Kind::png && reader.format() != "png") return std::nullopt;
    // The size is asked for before decoding, so an oversized picture is refused without allocating
    // its pixels. A format that cannot tell its size in advance is refused too.
    const QSize size = reader.size();
    if (!size.isValid() || !sizeAllowed(size.width(), size.height())) return std::nullopt;
    QImage image;
    if (!reader.read(&image) || image.isNull()) return std::nullopt;
    // The decoded image is measured again, since its size need not match what was announced.
    if (!sizeAllowed(image.width(), image.height())) return std::nullopt;
    return alphaMask(image);
}

Picture alphaMask(const QImage& source) {
    Picture picture;
    if (source.isNull()) return picture;
    picture.image = source.format() == QImage::Format_ARGB32_Premultiplied
                        ? source
                        : source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    picture.width = source.width();
    picture.height = source.height();
    picture.mask.assign(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height),
                        0);
    const QImage alpha = picture.image.convertToFormat(QImage::Format_Alpha8);
    if (alpha.isNull() || alpha.width() != picture.width || alpha.height() != picture.height) return picture;
    for (int row = 0; row < picture.height; ++row) {
        // Copied row by row because QImage pads its lines to four bytes: a row 5 pixels wide takes
        // 8 bytes there and 5 in the mask.
        std::memcpy(
            picture.mask.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(picture.width),
            alpha.constScanLine(row), static_cast<std::size_t>(picture.width));
    }
    return picture;
}

std::optional<PixelBounds> visibleBounds(const std::vector<std::uint8_t>& mask, int width, int height) {
    // The minimums start past the far edge and the maximums before the near one, so the first
    // visible pixel sets them all. A maxX still at -1 means that nothing was visible.
    int minX = width, minY = height, maxX = -1, maxY = -1;
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* line =
            mask.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
        for (int column = 0; column < width; ++column) {
            if (line[column] > visibleAlpha) {
                minX = std::min(minX, column);
                maxX = std::max(maxX, column);
                minY = std::min(minY, row);
                maxY = row;
            }
        }
    }
    if (maxX < 0) return std::nullopt;
    // Both ends are included, hence the + 1: columns 3 to 7 give a width of 5.
    return PixelBounds{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

SolidMask solidMask(const std::vector<std::uint8_t>& mask, int width, int height) {
    SolidMask solid;
    // Rounded up, so an odd last column or row still gets a cell.
    solid.width = (width + 1) / 2;
    solid.height = (height + 1) / 2;
    solid.cells.assign(static_cast<std::size_t>(solid.width) * static_cast<std::size_t>(solid.height), false);
    for (int row = 0; row < height; ++row) {
        // Turns the rows over: with height 5, row 4 lands in cell row 0 and row 0 alone in cell
        // row 2. One visible pixel is enough to make a cell solid.
        const int cellRow = (height - 1 - row) / 2;
        const std::uint8_t* line =
            mask.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
        for (int column = 0; column < width; ++column) {
            if (line[column] > visibleAlpha) {
                solid.cells[static_cast<std::size_t>(column / 2) +
                            static_cast<std::size_t>(cellRow) * static_cast<std::size_t>(solid.width)] = true;
            }
        }
    }
    return solid;
}

RowCoverage rowCoverage(int row, const std::vector<std::uint8_t>& mask, int width, int left, int right) {
    RowCoverage coverage;
    // Clamped to the row; an empty range gives zero coverage. The row itself is not checked and
    // must lie inside the mask.
    const int from = std::max(left, 0), to = std::min(right, width);
    const std::uint8_t* line = mask.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(width);
    for (int column = from; column < to; ++column) {
        if (line[column] > visibleAlpha) {
            ++coverage.count;
            coverage.sum += line[column] / 255.0;
        }
    }
    return coverage;
}

HandleString measureHandleString(const std::vector<std::uint8_t>& mask, const PixelBounds& bounds,
                                 int width) {
    const int left = bounds.left, right = bounds.left + bounds.width;
    const RowCoverage top = rowCoverage(bounds.top, mask, width, left, right);
    // A top row that is empty or nearly as wide as the whole art is no string: with bounds 40
    // wide, 38 visible pixels or more give zero rows.
    if (top.count == 0 || top.count >= bounds.width - 2) return {};
    HandleString string;
    for (int row = bounds.top; row < bounds.top + bounds.height; ++row) {
        // Compared with the top row and not the row before, so a slowly widening shape cannot pass
        // as string. With 3 pixels at the top, rows of up to 4 count and the first with 5 ends it.
        if (rowCoverage(row, mask, width, left, right).count > top.count + 1) break;
        ++string.rows;
    }
    string.width = top.sum;
    return string;
}

std::optional<WireSample> sampleWire(const Picture& picture, double x) {
    const int width = picture.width, height = picture.height;
    if (width < 1 || height < 1 || picture.image.isNull()) return std::nullopt;
    const int c = static_cast<int>(clampNumber(std::trunc(x), 0, width - 1));
    // The cord is looked for at most 24 columns to either side of x, cut off at the picture's
    // edges.
    const int bandLeft = std::max(c - 24, 0), bandRight = std::min(c + 24, width - 1);

    int found = -1;
    // Finds the first row, within the top 40, that holds a nearly opaque pixel in the band.
    for (int row = 0; row < std::min(height, 40) && found < 0; ++row) {
        for (int column = bandLeft; column <= bandRight; ++column) {
            if (picture.alpha(column, row) > 199) {
                found = row;
                break;
            }
        }
    }
    if (found < 0) return std::nullopt;
    // Sampling happens one row further down, or on the same row when that is the last.
    const int row = std::min(found + 1, height - 1);

    int start = -1;
    for (int column = bandLeft; column <= bandRight; ++column) {
        if (picture.alpha(column, row) == 0) continue;
        // Takes the non-transparent column nearest to x; of two equally near, the left one stays
        // because the comparison is strict.
        if (start < 0 || std::abs(column - c) < std::abs(start - c)) start = column;
    }
    if (start < 0) return std::nullopt;
    // The run grows both ways until a fully transparent pixel or the picture's edge, and may leave
    // the search band.
    int first = start, last = start;
    while (first - 1 >= 0 && picture.alpha(first - 1, row) != 0) --first;
    while (last + 1 < width && picture.alpha(last + 1, row) != 0) ++last;
    const int length = last - first + 1;
    if (length > 40) return std::nullopt;

    // The picture is premultiplied sRGB already: its row is the bitmap the run is summed over.
    const QImage line =
        picture.image.copy(0, row, width, 1).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (line.isNull()) return std::nullopt;
    const auto* pixels = reinterpret_cast<const QRgb*>(line.constScanLine(0));
    double red = 0, green = 0, blue = 0, alpha = 0;
    for (int column = first; column <= last; ++column) {
        // Premultiplied sums divided by the alpha sum give an average weighted by alpha. Red 200
        // at alpha 255 and red 100 at alpha 128 give 300 / 383, about 0.78, the same red as the
        // opaque pixel alone.
        red += qRed(pixels[column]);
        green += qGreen(pixels[column]);
        blue += qBlue(pixels[column]);
        alpha += qAlpha(pixels[column]);
    }
    if (alpha == 0) return std::nullopt;

    WireSample sample;
    sample.colour = QColor::fromRgbF(static_cast<float>(red / alpha), static_cast<float>(green / alpha),
                                     static_cast<float>(blue / alpha), 1.0f);
    sample.width = length;
    // The middle between the run's outer edges: columns 10 to 12 give 11.5.
    sample.centre = (first + last + 1) / 2.0;
    sample.strip = picture.image.copy(first, row, length, 1);
    return sample;
}

}  // namespace pelm::pictures
