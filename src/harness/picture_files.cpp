/*
 * Makes blank bitmaps, lays pictures out on a contact sheet, and writes files while keeping a list
 * of those that failed. contactSheet() first measures every row to size the bitmap, then paints
 * with the same measurements. A picture that cannot be made travels as a null QImage:
 * blankPicture() returns it, contactSheet() passes it on, and PictureFiles turns it into a
 * recorded failure. finish() reads that list, so it belongs after the last write.
 */
#include "harness/picture_files.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/atomic_file.h"
#include "platform/system_log.h"
#include "ui/fonts.h"

namespace pelm::harness {

Backdrop brightBackdrop() {
    return {QStringLiteral("bright"), QColor::fromRgbF(0.99f, 0.97f, 0.88f),
            QColor::fromRgbF(0.72f, 0.87f, 1.0f)};
}

Backdrop darkBackdrop() {
    return {QStringLiteral("dark"), QColor::fromRgbF(0.08f, 0.08f, 0.16f),
            QColor::fromRgbF(0.0f, 0.0f, 0.02f)};
}

namespace {

// A picture's size in points, as a 3x picture.
double pointWidth(const QImage& picture) {
    // QImage::width() counts pixels whatever the picture's device pixel ratio, so a picture 300
    // pixels wide is 100 points here.
    return picture.width() / sheetScale;
}
double pointHeight(const QImage& picture) {
    return picture.height() / sheetScale;
}

}  // namespace

// Works in doubles so that sizes can be checked before they are cast to int and the product cannot
// overflow. Both limits count: 30000 by 5000 just passes, 30000 by 5001 does not.
bool sheetSizeAllowed(double pixelWidth, double pixelHeight) {
    constexpr double largestSide = 30000;
    constexpr double largestPixels = 150e6;
    return pixelWidth >= 1 && pixelHeight >= 1 && pixelWidth <= largestSide && pixelHeight <= largestSide &&
           pixelWidth * pixelHeight <= largestPixels;
}

QImage blankPicture(double width, double height, double scale) {
    // Rounded down before the check, so a side that comes to less than one pixel is refused.
    const double pixelWidth = std::floor(scale * width), pixelHeight = std::floor(scale * height);
    if (!sheetSizeAllowed(pixelWidth, pixelHeight)) return {};
    QImage image(static_cast<int>(pixelWidth), static_cast<int>(pixelHeight),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    // Lets painters on this image draw in points; the fill after it is needed because a new QImage
    // holds uninitialised pixels.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    return image;
}

// All columns share the width of the widest picture on the sheet, while each row has its own
// height. One row of two pictures of 300 by 600 pixels gives a cell of 100 points and a row of
// 236, so the sheet is 230 by 246 points, or 690 by 738 pixels.
QImage contactSheet(const std::vector<SheetRow>& rows) {
    double cell = 0;
    std::size_t columns = rows.empty() ? 1 : 0;
    bool anyPicture = false;
    std::vector<double> rowHeights;
    for (const SheetRow& row : rows) {
        columns = std::max(columns, row.frames.size());
        double tallest = 0;
        for (const SheetFrame& frame : row.frames) {
            anyPicture = true;
            cell = std::max(cell, pointWidth(frame.picture));
            tallest = std::max(tallest, pointHeight(frame.picture));
        }
        // 20 points above the pictures hold the title and 16 below the tallest one hold its
        // caption; the painting loop relies on the same 20.
        rowHeights.push_back(tallest + 16 + 20);
    }
    // Without pictures the cell would be 0 wide and leave the titles almost no room.
    if (!anyPicture) cell = 100;
    columns = std::max<std::size_t>(columns, 1);
    const double width = static_cast<double>(columns) * (cell + 10) + 10;
    double height = 10;
    for (double rowHeight : rowHeights) height += rowHeight;

    QImage sheet = blankPicture(width, height, sheetScale);
    if (sheet.isNull()) return {};
    sheet.fill(QColor::fromRgbF(0.96f, 0.96f, 0.96f));

    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QFont titleFont = appFont(11, FontWeight::semibold);
    const QFont captionFont = appFont(7, FontWeight::regular);
    QPen guide(QColor::fromRgbF(0, 0.85f, 1.0f, 0.9f));
    guide.setWidthF(0.6);

    // From the top down, in points with y downward.
    double top = 0;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const SheetRow& row = rows[r];
        painter.setPen(Qt::black);
        painter.setFont(titleFont);
        painter.drawText(QPointF(10, top + 14), row.title);
        for (std::size_t n = 0; n < row.frames.size(); ++n) {
            const QImage& picture = row.frames[n].picture;
            const double x = static_cast<double>(n) * (cell + 10) + 10;
            const double w = pointWidth(picture), h = pointHeight(picture);
            // The target is in points on a sheet of the same scale, so the picture's pixels are
            // copied one to one in size. A picture narrower than the cell sits at its left edge.
            painter.drawImage(QRectF(x, top + 20, w, h), picture);
            // Set again for each frame, since the guide of the frame before leaves its own pen
            // behind.
            painter.setPen(Qt::black);
            painter.setFont(captionFont);
            painter.drawText(QPointF(x, top + 20 + h + 11), row.frames[n].caption);
            if (row.guideDepth > 0) {
                painter.setPen(guide);
                // A depth of 50 lands 94 points below the row's top: 20 for the title, 24 for the
                // frame's margin, then the depth. It is drawn after the picture so that it lies on
                // top.
                const double y = top + 20 + frameMargin + row.guideDepth;
                painter.drawLine(QPointF(x, y), QPointF(x + w, y));
            }
        }
        top += rowHeights[r];
    }
    // Ended by hand so that no painter is still active on the sheet when it is returned.
    painter.end();
    return sheet;
}

std::optional<QImage> readPicture(const QString& path) {
    QImageReader reader(path);
    QImage picture = reader.read();
    if (picture.isNull()) return std::nullopt;
    return picture;
}

bool PictureFiles::writePNG(const QImage& picture, const QString& path) {
    if (picture.isNull()) {
        missed(path, QStringLiteral("no picture could be made"));
        return false;
    }
    return written(path, [&] { return writePNGAtomically(picture, path); });
}

bool PictureFiles::writeFile(const QByteArray& bytes, const QString& path) {
    return written(path, [&] { return writeFileAtomically(path, bytes); });
}

// The shared path of both writers: it makes the folder, runs `write` and records any failure once.
// `write` returns an error text, so a value means failure and an empty optional means success.
bool PictureFiles::written(const QString& path, const std::function<std::optional<QString>()>& write) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        missed(path, QStringLiteral("its folder could not be made"));
        return false;
    }
    if (const auto error = write()) {
        missed(path, *error);
        return false;
    }
    return true;
}

// The result of writePNG() can be dropped because a failure is already in the list by then.
void PictureFiles::writeSheet(const QImage& sheet, const QString& path, const QString& why) {
    if (sheet.isNull()) return missed(path, why);
    writePNG(sheet, path);
}

void PictureFiles::missed(const QString& path, const QString& why) {
    failures_ << path;
    systemLog(QStringLiteral("Pelmlight: could not write ") + path + QStringLiteral(": ") + why);
}

// After any failure `line` is withheld, so a claim of success is never printed beside a lost file.
int PictureFiles::finish(const QString& line) const {
    if (failed()) return 1;
    printLine(line);
    return 0;
}

}  // namespace pelm::harness
