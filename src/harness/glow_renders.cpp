/*
 * Puts the live light into chosen designs, looks and poses and writes what it shows to disk as
 * pictures, sheets and lines of values. The three entry points work alike: a LightStage brings the
 * light into the wanted state, a PictureFiles writes the results and keeps track of failures, and
 * putBack() closes the work on the stage. The two that change settings also make a RememberedLook
 * before the first change and restore it before putBack(). Sheets are painted after their pictures
 * are collected, because the largest picture sets the size of the cells.
 */
#include "harness/glow_renders.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <functional>

#include "designs/glow_pictures.h"
#include "designs/image_art.h"
#include "harness/light_stage.h"
#include "harness/picture_files.h"
#include "harness/runner_tools.h"
#include "light/bulb_view.h"
#include "light/pull_controller.h"
#include "platform/system_log.h"
#include "store/settings.h"
#include "ui/fonts.h"

namespace pelm::harness {
namespace {

QString fixed(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

// Pixels divided by the picture's own scale: 400 pixels at a ratio of 2 are 200 points. The sheets
// are laid out in points, so pictures must be measured this way and not by their raw width.
double pointWidth(const QImage& image) {
    return image.width() / image.devicePixelRatio();
}
double pointHeight(const QImage& image) {
    return image.height() / image.devicePixelRatio();
}

// A pull to hold the light at: how far down, and how far to the side, where negative is left. The
// name goes into the values and the file names.
struct Pose {
    const char* name;
    double pulledDown;
    double sideways;
};
constexpr Pose edgePoses[] = {
    {"rest", 0, 0}, {"pulled", 300, 0}, {"lean-left", 300, -300}, {"lean-right", 300, 300}};

}  // namespace

int checkGlowEdges(PullController& pull, const QString& valuesPath) {
    LightStage stage(pull);
    Settings& settings = stage.settings();
    // Made before the loops touch the size and the glow, so that it holds the look to return to.
    const RememberedLook look(settings);
    PictureFiles files;
    const QDir dir = QFileInfo(valuesPath).absoluteDir();
    QStringList lines{QStringLiteral("design,glow,size,mode,pose,window,edgeAlpha,pictureEdgeAlpha")};
    double largest = 0;

    for (const Design& design : pull.designs()) {
        if (design.status == Design::Status::draft) continue;
        // Kept apart from the loops below because these pictures depend on the design and the glow
        // alone; inside them the same file would be written again for each size and pose.
        for (const GlowSize glow : glowLevels) {
            if (const auto picture =
                    ArtPictures::glowPicture(settings.configured(design), glow, true, false)) {
                files.writePNG(*picture, dir.filePath(QStringLiteral("glow-pictures/") + design.id +
                                                      QStringLiteral("-") + glowSizeNames.raw(glow) +
                                                      QStringLiteral(".png")));
            }
        }
        for (const GlowSize glow : glowLevels) {
            for (const ArtSize size : sizeLevels) {
                // Size and glow are set before the design is shown and lit, and stay fixed while
                // the appearances and poses below are gone through.
                settings.setSizePercent(Settings::percentOf(size));
                stage.setGlowSize(glow);
                stage.show(design);
                stage.light();
                for (const bool dark : {true, false}) {
                    stage.setDark(dark);
                    for (const Pose& pose : edgePoses) {
                        stage.holdTargets(pose.pulledDown, pose.sideways);
                        const QImage picture = stage.glowPicture(2);
                        const double edge = LightStage::edgeAlpha(picture);
                        const QString poseName = QLatin1String(pose.name);
                        // Saves a selection: dark appearance only, with all four poses at the
                        // large size and just "lean-right" at the others. The values line below is
                        // added for every check, whether or not its picture is saved.
                        if (dark && (size == ArtSize::large || poseName == QLatin1String("lean-right")) &&
                            !picture.isNull()) {
                            files.writePNG(
                                picture,
                                dir.filePath(QStringLiteral("glow-only/") + design.id + QStringLiteral("-") +
                                             glowSizeNames.raw(glow) + QStringLiteral("-") +
                                             artSizeNames.raw(size) + QStringLiteral("-") + poseName +
                                             QStringLiteral(".png")));
                        }
                        largest = std::max(largest, edge);
                        // The order must match the heading line above. The last two values come
                        // from different sources: the first is measured on the picture just taken,
                        // the second is what the design's art reports about itself.
                        lines << QStringList{design.id,
                                             glowSizeNames.raw(glow),
                                             artSizeNames.raw(size),
                                             dark ? QStringLiteral("dark") : QStringLiteral("light"),
                                             poseName,
                                             fixed(stage.view().width(), 0) + QStringLiteral("x") +
                                                 fixed(stage.view().height(), 0),
                                             fixed(edge, 4),
                                             fixed(stage.view().art().glowEdgeAlpha(), 4)}
                                     .join(QLatin1Char(','));
                    }
                }
                // Lets go of the last pose, so the next size does not begin from a full lean.
                stage.rest();
            }
        }
    }
    files.writeFile((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), valuesPath);
    look.restore();
    stage.putBack();
    // The heading is one of the lines, hence the minus one. This summary is printed even when a
    // file failed; the exit status tells the two apart.
    printLine(QStringLiteral("Pelmlight glow edges: ") + QString::number(lines.size() - 1) +
              QStringLiteral(" checks, largest edge alpha ") + fixed(largest, 4));
    return files.failed() ? 1 : 0;
}

namespace {

// One design's row on the sheet. The width and height are the view's, in points, and serve for
// both pictures.
struct Preview {
    QString label;
    QImage unlit;
    QImage lit;
    double width = 0;
    double height = 0;
};

QImage previewSheet(const std::vector<Preview>& previews) {
    // With previews the cell starts at 0 and grows to the widest one; the fixed width stands in
    // when there are none.
    double cell = previews.empty() ? 136 : 0, tallest = 0;
    for (const Preview& preview : previews) {
        cell = std::max(cell, preview.width);
        tallest = std::max(tallest, preview.height);
    }
    // The 22 points above each picture hold its label. With a tallest preview of 200 points a row
    // is 222 high, and the third row starts at 444.
    const double row = previews.empty() ? 247 : tallest + 22;
    QImage sheet = blankPicture(4 * cell, static_cast<double>(previews.size()) * row, 2);
    if (sheet.isNull()) return sheet;
    const double height = static_cast<double>(previews.size()) * row;
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The left two columns lie on the light half, the right two on the dark half.
    painter.fillRect(QRectF(0, 0, 2 * cell, height), QColor::fromRgbF(0.93f, 0.93f, 0.93f));
    painter.fillRect(QRectF(2 * cell, 0, 2 * cell, height), QColor::fromRgbF(0.07f, 0.07f, 0.10f));
    painter.setFont(appFont(10, FontWeight::semibold));
    for (std::size_t k = 0; k < previews.size(); ++k) {
        const Preview& preview = previews[k];
        const double top = static_cast<double>(k) * row;
        // Centres the picture in its cell: in a cell of 200, a width of 140 gives 30, so the four
        // columns draw at 30, 230, 430 and 630.
        const double x0 = (cell - preview.width) / 2;
        // The same two pictures are drawn on both halves, in the order unlit, lit, unlit, lit.
        const QImage* pictures[] = {&preview.unlit, &preview.lit, &preview.unlit, &preview.lit};
        for (int column = 0; column < 4; ++column)
            painter.drawImage(QRectF(x0 + column * cell, top + 22, preview.width, preview.height),
                              *pictures[column]);
        // The label is written once per half, in dark ink on the light one and in pale ink on the
        // dark one, to stay readable on both.
        painter.setPen(QColor::fromRgbF(0.1f, 0.1f, 0.1f));
        painter.drawText(QPointF(6, top + 14), preview.label);
        painter.setPen(QColor::fromRgbF(0.92f, 0.92f, 0.92f));
        painter.drawText(QPointF(2 * cell + 6, top + 14), preview.label);
    }
    painter.end();
    return sheet;
}

}  // namespace

int renderDesignPreviews(PullController& pull, const QString& folder) {
    LightStage stage(pull);
    PictureFiles files;
    const QDir dir(folder);
    std::vector<Preview> previews;
    for (const Design& design : pull.designs()) {
        stage.show(design);
        Preview preview;
        preview.label = design.name;
        if (design.status == Design::Status::draft) preview.label += QStringLiteral("  (DRAFT)");
        // The light is brought to rest after each change of state, before its picture is taken.
        for (const bool lit : {false, true}) {
            stage.setLit(lit);
            stage.rest();
            const QImage picture = stage.picture(2);
            // The missing picture leaves its field empty, which the check after the loop uses to
            // keep the design off the sheet. The other state's file is still written.
            if (picture.isNull()) continue;
            (lit ? preview.lit : preview.unlit) = picture;
            files.writePNG(picture, dir.filePath(design.id + (lit ? QStringLiteral("_on.png")
                                                                  : QStringLiteral("_off.png"))));
        }
        const BulbView& view = stage.view();
        preview.width = view.width();
        preview.height = view.height();
        const BulbGeometry& geometry = view.geometry();
        printLine(QStringLiteral("Pelmlight window: ") + design.id + QStringLiteral(" ") +
                  fixed(preview.width, 0) + QStringLiteral(" x ") + fixed(preview.height, 0) +
                  QStringLiteral(" pt (wire ") + fixed(geometry.restCordLength, 1) +
                  QStringLiteral(", hang ") + fixed(geometry.hangHeight, 1) + QStringLiteral(", total ") +
                  fixed(geometry.restCordLength + geometry.hangHeight, 1) + QStringLiteral(" design pt)"));
        // A row needs both pictures. The preview is moved from here, so nothing may read it
        // afterwards.
        if (!preview.unlit.isNull() && !preview.lit.isNull()) previews.push_back(std::move(preview));
    }
    stage.putBack();
    const QString sheetPath = dir.filePath(QStringLiteral("contact_sheet.png"));
    files.writeSheet(previewSheet(previews), sheetPath, QStringLiteral("no design could be pictured"));
    return files.finish(QStringLiteral("Pelmlight design previews written to ") + folder);
}

namespace {

// A column of the glow sheet: its title, and the settings to apply to the stage before a design is
// pictured in it.
struct Column {
    QString title;
    std::function<void(LightStage&)> prepare;
};

std::vector<Column> glowSheetColumns(const QString& name) {
    std::vector<Column> columns;
    if (name == QLatin1String("size")) {
        for (const ArtSize size : sizeLevels) {
            // The size is captured by value because the columns are used after this loop has
            // ended. The glow is held at large, so the columns differ in size alone.
            columns.push_back({QStringLiteral("Size ") + artSizeNames.raw(size), [size](LightStage& stage) {
                                   stage.setGlowSize(GlowSize::large);
                                   stage.settings().setSizePercent(Settings::percentOf(size));
                               }});
        }
    } else if (name == QLatin1String("style")) {
        // The style is the outer loop, so all sizes of the classic cord come first, then all sizes
        // of the black one.
        for (const CordStyle style : {CordStyle::classic, CordStyle::black}) {
            for (const ArtSize size : sizeLevels) {
                columns.push_back(
                    {capitalised(cordStyleNames.raw(style)) + QStringLiteral(" ") + artSizeNames.raw(size),
                     [size, style](LightStage& stage) {
                         stage.setGlowSize(GlowSize::large);
                         stage.settings().setSizePercent(Settings::percentOf(size));
                         stage.setCordStyle(style);
                     }});
            }
        }
    } else {
        // Any name other than "size" and "style" ends up here. The size is held at 150 percent so
        // that the columns differ in glow alone.
        for (const GlowSize glow : glowLevels) {
            columns.push_back({QStringLiteral("Glow ") + glowSizeNames.raw(glow), [glow](LightStage& stage) {
                                   stage.setGlowSize(glow);
                                   stage.settings().setSizePercent(150);
                               }});
        }
    }
    return columns;
}

// One background to picture on. `dark` sets the light's own appearance, while the backdrop is what
// is painted behind it; the two are set separately and have to agree.
struct Desktop {
    const char* label = nullptr;
    bool dark = false;
    Backdrop backdrop;
};

struct Cell {
    QString caption;
    QImage picture;
};

// Lays the cells out in a grid whose cell is as wide as the widest picture and whose rows fit the
// tallest. Rows may differ in length; the longest sets the number of columns.
QImage glowSheet(const std::vector<std::vector<Cell>>& rows) {
    double cell = 0, tallest = 0;
    std::size_t columns = 0;
    // Tells whether there is any cell at all, which is not the same as having rows: a row stays
    // empty when none of its pictures could be taken.
    bool any = false;
    for (const auto& row : rows) {
        columns = std::max(columns, row.size());
        for (const Cell& c : row) {
            any = true;
            cell = std::max(cell, pointWidth(c.picture));
            tallest = std::max(tallest, pointHeight(c.picture));
        }
    }
    if (!any) cell = 160;
    const double rowHeight = any ? tallest + 16 : 316;
    if (rows.empty()) columns = 6;
    const double height = static_cast<double>(rows.size()) * rowHeight;
    QImage sheet = blankPicture(static_cast<double>(columns) * cell, height, 2);
    if (sheet.isNull()) return sheet;
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(QRectF(0, 0, static_cast<double>(columns) * cell, height),
                     QColor::fromRgbF(0.5f, 0.5f, 0.5f));
    painter.setFont(appFont(6.5, FontWeight::semibold));
    painter.setPen(Qt::white);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const double top = static_cast<double>(k) * rowHeight;
        for (std::size_t i = 0; i < rows[k].size(); ++i) {
            const Cell& c = rows[k][i];
            const double w = pointWidth(c.picture), h = pointHeight(c.picture);
            // Centred across the cell and set 16 points below the row's top, which leaves a strip
            // for the caption.
            painter.drawImage(QRectF((cell - w) / 2 + static_cast<double>(i) * cell, top + 16, w, h),
                              c.picture);
            QString caption = c.caption;
            // Changes the drawn caption only; the cell keeps its commas. The ending "dark desktop,
            // Dark Mode" is drawn as "dark desktop · Dark Mode".
            caption.replace(QStringLiteral(", "), QStringLiteral(" · "));
            painter.drawText(QPointF(static_cast<double>(i) * cell + 3, top + 11), caption);
        }
    }
    painter.end();
    return sheet;
}

}  // namespace

int renderGlowSheet(PullController& pull, const QString& path, const QString& name) {
    LightStage stage(pull);
    const RememberedLook look(stage.settings());
    PictureFiles files;
    const std::vector<Column> columns = glowSheetColumns(name);
    const Desktop desktops[] = {
        {"dark desktop, Dark Mode",
         true,
         {QStringLiteral("dark"), QColor::fromRgbF(0.10f, 0.11f, 0.17f),
          QColor::fromRgbF(0.02f, 0.02f, 0.04f)}},
        {"light desktop, Light Mode",
         false,
         {QStringLiteral("light"), QColor::fromRgbF(0.98f, 0.96f, 0.90f),
          QColor::fromRgbF(0.74f, 0.86f, 0.98f)}},
    };
    // The cord styles are pictured just for designs that have a socket region; the other sheets
    // take every design.
    const bool sockets = name == QLatin1String("style");
    std::vector<std::vector<Cell>> rows;
    for (const Design& design : pull.designs()) {
        if (sockets && !design.socketRegion) continue;
        std::vector<Cell> row;
        for (const Desktop& desktop : desktops) {
            // The desktop is the outer loop, so a row shows all columns on the dark desktop first
            // and then the same columns on the light one.
            for (const Column& column : columns) {
                // Comes before show(), so the design is shown with this column's size, glow and
                // cord already set.
                column.prepare(stage);
                stage.show(design);
                stage.light();
                stage.setDark(desktop.dark);
                QImage picture = stage.framedPicture(desktop.backdrop, 10, 2, 0.6);
                // Cells are placed by their position in the row, so a skipped picture moves the
                // later ones one place to the left; the caption tells which is which.
                if (picture.isNull()) continue;
                row.push_back({design.name + QStringLiteral(" ") + column.title + QStringLiteral(", ") +
                                   QLatin1String(desktop.label),
                               std::move(picture)});
            }
        }
        // Added even when empty, so a design without pictures still takes up a row.
        rows.push_back(std::move(row));
    }
    // The cells hold finished pictures by now, so the light can be put back before the sheet is
    // painted.
    look.restore();
    stage.putBack();
    files.writeSheet(glowSheet(rows), path, QStringLiteral("no design to picture"));
    return files.finish(QStringLiteral("Pelmlight glow sheet written to ") + path);
}

}  // namespace pelm::harness
