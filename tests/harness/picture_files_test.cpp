#include "harness/picture_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace pelm::harness {
namespace {

// A 3x picture of `width` by `height` points in one colour.
QImage swatch(double width, double height, QColor colour) {
    QImage image(int(width * sheetScale), int(height * sheetScale), QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

// The sheet's pixel at a point measured from its top-left, in points.
QColor at(const QImage& sheet, double x, double y) {
    return sheet.pixelColor(int(x * sheetScale), int(y * sheetScale));
}

bool isSheetGrey(QColor colour) {
    return std::abs(colour.red() - 245) <= 1 && colour.red() == colour.green() &&
           colour.green() == colour.blue();
}

bool isGuide(QColor colour) {
    return colour.green() > 150 && colour.blue() > 150 && colour.red() < 100;
}

TEST(ContactSheet, EmptyAndTitleOnlyRowsKeepTheirSize) {
    const QImage empty = contactSheet({});
    EXPECT_EQ(empty.width(), 360);
    EXPECT_EQ(empty.height(), 30);
    EXPECT_TRUE(isSheetGrey(empty.pixelColor(100, 15)));

    // One cell of 100 points, one column; a row without pictures is 36 points high.
    const QImage titled = contactSheet({SheetRow{}, SheetRow{}});
    EXPECT_EQ(titled.width(), 360);
    EXPECT_EQ(titled.height(), int(sheetScale * (36 + 36 + 10)));
}

TEST(ContactSheet, LaysPicturesOutInRowsWithGuidesOnlyWhereAsked) {
    const QColor red(220, 30, 30);
    SheetRow guided{QStringLiteral("guided"),
                    {{QStringLiteral("a"), swatch(40, 80, red)}, {QStringLiteral("b"), swatch(30, 60, red)}},
                    10};
    SheetRow plain{QStringLiteral("plain"), {{QStringLiteral("c"), swatch(40, 50, red)}}, 0};
    const QImage sheet = contactSheet({guided, plain});
    // Two columns of the widest picture: 2 x (40 + 10) + 10; rows of the tallest picture + 36, + 10.
    ASSERT_EQ(sheet.width(), int(sheetScale * 110));
    ASSERT_EQ(sheet.height(), int(sheetScale * ((80 + 36) + (50 + 36) + 10)));

    // The first picture hangs 20 points below the row's top, 10 in from the left; the second a cell on.
    EXPECT_EQ(at(sheet, 30, 60), red);
    EXPECT_EQ(at(sheet, 65, 60), red);
    EXPECT_TRUE(isSheetGrey(at(sheet, 5, 60)));

    // The guide lies its depth below the window's top inside a framed picture (24 points in).
    const double guideY = 20 + frameMargin + 10;
    EXPECT_TRUE(isGuide(at(sheet, 30, guideY)));
    EXPECT_TRUE(isGuide(at(sheet, 65, guideY)));
    EXPECT_FALSE(isGuide(at(sheet, 5, guideY)));

    // The second row: no guide, and grey where it has no second picture.
    const double rowTop = 80 + 36;
    EXPECT_EQ(at(sheet, 30, rowTop + 20 + frameMargin + 10), red);
    EXPECT_TRUE(isSheetGrey(at(sheet, 75, rowTop + 40)));
}

TEST(PictureFiles, MakesFoldersAndReportsWhatItCouldNotWrite) {
    QTemporaryDir dir;
    PictureFiles files;
    const QString nested = QDir(dir.path()).filePath(QStringLiteral("frames/deeper/one.png"));
    EXPECT_TRUE(files.writePNG(swatch(10, 10, Qt::blue), nested));
    const auto back = readPicture(nested);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), QSize(30, 30));
    EXPECT_FALSE(files.failed());
    EXPECT_EQ(files.finish(QStringLiteral("Pelmlight test pictures written to somewhere")), 0);

    // A folder in place of a file, a path under a plain file, and an empty picture all fail.
    const QString blocker = QDir(dir.path()).filePath(QStringLiteral("plain"));
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_FALSE(files.writePNG(swatch(10, 10, Qt::blue), blocker + QStringLiteral("/under.png")));
    EXPECT_FALSE(
        files.writePNG(swatch(10, 10, Qt::blue), QDir(dir.path()).filePath(QStringLiteral("frames"))));
    EXPECT_FALSE(files.writePNG(QImage(), QDir(dir.path()).filePath(QStringLiteral("empty.png"))));
    // Whatever is at the path and not a regular file stays; a rename would have put a picture there.
    const QByteArray pipe = QFile::encodeName(QDir(dir.path()).filePath(QStringLiteral("pipe.png")));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    EXPECT_FALSE(files.writePNG(swatch(10, 10, Qt::blue), QFile::decodeName(pipe)));
    struct stat status {};
    EXPECT_TRUE(::lstat(pipe.constData(), &status) == 0 && S_ISFIFO(status.st_mode));
    EXPECT_EQ(files.failures().size(), 4);
    EXPECT_FALSE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("empty.png"))));
    EXPECT_EQ(files.finish(QStringLiteral("not printed")), 1);
    EXPECT_FALSE(readPicture(blocker));
}

}  // namespace
}  // namespace pelm::harness
