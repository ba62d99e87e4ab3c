/*
 * Checks the measurements taken from a design's pictures, using tiny images painted pixel by pixel
 * so that the results can be counted by hand. An image is first reduced to its alpha bytes, row by
 * row from the top, and the bounds, solid cells, row coverage and handle string are worked out
 * from those bytes. Sampling the cord takes the whole picture, because it needs colours too. The
 * last tests cover reading files and the size limits, where bad input must be refused.
 */
#include "designs/pictures.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include "design_fixture.h"

using namespace pelm;
using namespace pelm::pictures;
using fixture::box;
using fixture::canvas;
using fixture::paint;

TEST(Pictures, AnAlphaMaskHoldsEveryPixelsAlphaFromTheTopRow) {
    QImage image = canvas(3, 2);
    image.setPixelColor(0, 0, QColor(255, 0, 0, 255));
    image.setPixelColor(2, 1, QColor(0, 0, 255, 26));
    const Picture picture = alphaMask(image);
    EXPECT_EQ(picture.width, 3);
    EXPECT_EQ(picture.height, 2);
    // A pixel's index is y x width + x, so (2, 1) lands at 1 x 3 + 2 = 5.
    EXPECT_EQ(picture.mask, (std::vector<std::uint8_t>{255, 0, 0, 0, 0, 26}));
    QImage opaque(2, 2, QImage::Format_RGB32);
    opaque.fill(Qt::white);
    // A format without an alpha channel counts as fully opaque.
    EXPECT_EQ(alphaMask(opaque).mask, (std::vector<std::uint8_t>{255, 255, 255, 255}));
}

TEST(Pictures, VisibleArtIsAlphaAbove25) {
    QImage image = canvas(10, 10);
    image.setPixelColor(2, 3, QColor(0, 0, 0, 25));
    // A picture with nothing above the threshold has no bounds at all, rather than empty ones.
    EXPECT_FALSE(visibleBounds(alphaMask(image).mask, 10, 10));
    image.setPixelColor(4, 5, QColor(0, 0, 0, 26));
    image.setPixelColor(7, 8, QColor(0, 0, 0, 255));
    // Left, top, width and height, with both end pixels counted: columns 4 to 7 make 4, rows 5 to
    // 8 make 4. The faint pixel at (2, 3) does not stretch them.
    EXPECT_EQ(visibleBounds(alphaMask(image).mask, 10, 10), (PixelBounds{4, 5, 4, 4}));
}

TEST(Pictures, AThreeByThreePictureHasTwoByTwoCellsWithItsBottomRowInCellRowZero) {
    QImage image = canvas(3, 3);
    image.setPixelColor(2, 2, Qt::black);  // the bottom-right pixel
    const Picture picture = alphaMask(image);
    const SolidMask solid = solidMask(picture.mask, 3, 3);
    EXPECT_EQ(solid.width, 2);
    EXPECT_EQ(solid.height, 2);
    // A cell covers 2 x 2 pixels and odd sizes round up, so 3 gives 2. Rows are flipped: pixel (2,
    // 2) goes to column 2 / 2 = 1, row (3 - 1 - 2) / 2 = 0, index 1.
    EXPECT_EQ(solid.cells, (std::vector<bool>{false, true, false, false}));
    image.setPixelColor(0, 0, Qt::black);  // the top-left: row (3 - 1 - 0) / 2 = 1
    EXPECT_EQ(solidMask(alphaMask(image).mask, 3, 3).cells, (std::vector<bool>{false, true, true, false}));
}

TEST(Pictures, RowCoverageCountsVisiblePixelsAndAddsTheirAlpha) {
    QImage image = canvas(6, 1);
    image.setPixelColor(1, 0, QColor(0, 0, 0, 255));
    image.setPixelColor(2, 0, QColor(0, 0, 0, 51));
    image.setPixelColor(3, 0, QColor(0, 0, 0, 20));  // not visible
    image.setPixelColor(5, 0, QColor(0, 0, 0, 255));
    const Picture picture = alphaMask(image);
    const RowCoverage coverage = rowCoverage(0, picture.mask, 6, 1, 5);
    EXPECT_EQ(coverage.count, 2);
    // 255 / 255 + 51 / 255 = 1.2. The pixel too faint to count adds nothing to the sum either, and
    // column 5 lies outside the range, which stops before its end.
    EXPECT_NEAR(coverage.sum, 1.2, 1e-9);
}

TEST(Pictures, TheHandleStringIsTheNarrowTopOfTheHandle) {
    QImage handle = box(10, 12, QRect(0, 4, 10, 8), Qt::black);
    paint(handle, QRect(4, 0, 2, 4), Qt::black);
    const Picture picture = alphaMask(handle);
    const HandleString string = measureHandleString(picture.mask, {0, 0, 10, 12}, 10);
    // Rows 0 to 3 are 2 pixels wide; row 4 jumps to 10 and ends the string.
    EXPECT_EQ(string.rows, 4);
    EXPECT_DOUBLE_EQ(string.width, 2);

    // A top row as wide as the handle (not below its width - 2) has no string.
    const Picture wide = alphaMask(box(10, 12, QRect(1, 0, 8, 12), Qt::black));
    EXPECT_EQ(measureHandleString(wide.mask, {1, 0, 8, 12}, 10).rows, 0);
    // A row one pixel wider than the top still counts as string.
    QImage wider = box(10, 12, QRect(0, 6, 10, 6), Qt::black);
    paint(wider, QRect(4, 0, 2, 3), Qt::black);
    paint(wider, QRect(4, 3, 3, 3), Qt::black);
    // Three rows of width 2 and three of width 3 make 6, so one pixel of unevenness does not cut
    // the string short.
    EXPECT_EQ(measureHandleString(alphaMask(wider).mask, {0, 0, 10, 12}, 10).rows, 6);
}

// The green column starts one row lower than the red one, so a sample taken in the first solid row
// would be 2 wide; the width of 3 shows that a lower row is used.
TEST(Pictures, TheCordIsSampledBelowTheFirstSolidRowNearItsColumn) {
    QImage image = canvas(60, 50);
    paint(image, QRect(30, 3, 1, 20), QColor(255, 0, 0, 255));
    paint(image, QRect(31, 3, 1, 20), QColor(0, 0, 255, 127));
    paint(image, QRect(32, 4, 1, 19), QColor(0, 255, 0, 150));  // alpha 199 or less: found by row 3
    const Picture picture = alphaMask(image);
    const auto sample = sampleWire(picture, 20.7);  // column 20: the band reaches column 44
    ASSERT_TRUE(sample);
    EXPECT_EQ(sample->width, 3);
    // Columns 30 to 32 reach from edge 30 to edge 33, so the middle is 31.5.
    EXPECT_DOUBLE_EQ(sample->centre, (30 + 32 + 1) / 2.0);
    EXPECT_EQ(sample->strip.width(), 3);
    EXPECT_EQ(sample->strip.height(), 1);
    // The colour is the alpha-weighted mean: red 255 x 255, blue 255 x 127 (premultiplied sums).
    const double alpha = 255 + 127 + 150;
    // The alphas add up to 532, giving about 0.479 red, 0.282 green and 0.239 blue. The tolerance
    // leaves room for rounding to 8-bit channels.
    EXPECT_NEAR(sample->colour.redF(), 255 / alpha, 2e-3);
    EXPECT_NEAR(sample->colour.greenF(), 150 / alpha, 2e-3);
    EXPECT_NEAR(sample->colour.blueF(), 127 / alpha, 2e-3);
    EXPECT_EQ(sample->colour.alphaF(), 1);
}

TEST(Pictures, NoSampleForAWideRunOrNoSolidRowAtTheTop) {
    // 41 pixels is too wide to be a cord, while 40 below still passes.
    EXPECT_FALSE(sampleWire(alphaMask(box(60, 50, QRect(5, 0, 41, 10), Qt::black)), 20));
    EXPECT_TRUE(sampleWire(alphaMask(box(60, 50, QRect(5, 0, 40, 10), Qt::black)), 20));
    // The first solid pixel lies in row 40: outside the top 40 rows.
    EXPECT_FALSE(sampleWire(alphaMask(box(60, 50, QRect(20, 40, 2, 10), Qt::black)), 20));
    // Alpha 199 is not solid enough.
    EXPECT_FALSE(sampleWire(alphaMask(box(60, 50, QRect(20, 0, 2, 10), QColor(0, 0, 0, 199))), 20));
    // Far outside the band.
    EXPECT_FALSE(sampleWire(alphaMask(box(60, 50, QRect(50, 0, 2, 10), Qt::black)), 20));
    // Columns are clamped into the picture, whatever the number.
    EXPECT_TRUE(sampleWire(alphaMask(box(60, 50, QRect(58, 0, 2, 10), Qt::black)), 1e300));
    EXPECT_TRUE(sampleWire(alphaMask(box(60, 50, QRect(0, 0, 2, 10), Qt::black)), -1e300));
    // NaN too must end up within reach of the left edge, as this cord occupies columns 0 and 1.
    EXPECT_TRUE(sampleWire(alphaMask(box(60, 50, QRect(0, 0, 2, 10), Qt::black)), std::nan("")));
}

TEST(Pictures, OnlyPNGFilesCountAndTheTypeComesFromTheContent) {
    fixture::DesignsFolder folder;
    const QImage image = box(4, 4, QRect(0, 0, 4, 4), Qt::black);
    folder.png("d", "real.png", image);
    // The format argument overrides the file's ending, so the names and contents disagree on
    // purpose.
    image.save(folder.folder("d") + "/photo.png", "JPEG");
    image.save(folder.folder("d") + "/picture.bmp", "PNG");
    EXPECT_TRUE(readPicture(folder.folder("d") + "/real.png"));
    EXPECT_FALSE(readPicture(folder.folder("d") + "/photo.png"));
    EXPECT_TRUE(readPicture(folder.folder("d") + "/picture.bmp"));
    // Reading the same file with any kind allowed shows that it was refused above for its content,
    // not because it was missing or damaged.
    EXPECT_TRUE(readPicture(folder.folder("d") + "/photo.png", Kind::any));
    EXPECT_FALSE(readPicture(folder.folder("d") + "/none.png"));
    QDir(folder.folder("d")).mkdir("folder.png");
    // The name alone is no proof of a file: a folder can end in .png as well.
    EXPECT_FALSE(readPicture(folder.folder("d") + "/folder.png"));
}

TEST(Pictures, SizeLimits) {
    EXPECT_TRUE(sizeAllowed(1, 1));
    EXPECT_TRUE(sizeAllowed(largestSide, 100));
    EXPECT_FALSE(sizeAllowed(largestSide + 1, 1));
    EXPECT_FALSE(sizeAllowed(5000, 5000));
    EXPECT_FALSE(sizeAllowed(0, 10));
    // Comparisons with NaN are false, so a check that merely looks for sides that are too large
    // would let it pass.
    EXPECT_FALSE(sizeAllowed(std::nan(""), 10));
    // The product overflows to infinity, which must still count as too large.
    EXPECT_FALSE(sizeAllowed(1e308, 1e308));
}
