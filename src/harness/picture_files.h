#pragma once

// What the picture renders share: the PNG writer, the contact sheet that lays pictures out in titled rows
// with a caption under each, and the tally of files that could not be written, so that a render which
// lost a file says which on standard error and ends with status 1 instead of claiming it wrote them.

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace pelm::harness {

// The two-colour vertical gradient behind a framed picture of the light.
struct Backdrop {
    QString name;
    QColor top;
    QColor bottom;
};
Backdrop brightBackdrop();
Backdrop darkBackdrop();

// One picture on a sheet. Its pixels are three times its points, as framed pictures are.
struct SheetFrame {
    QString caption;
    QImage picture;
};

struct SheetRow {
    QString title;  // may be empty
    std::vector<SheetFrame> frames;
    // Above 0: a thin guide across every picture of the row, this many points below the top edge of the
    // light's window inside a framed picture.
    double guideDepth = 0;
};

// Pixels per point of framed pictures and sheets.
inline constexpr double sheetScale = 3;
// How far a framed picture's window sits in from each edge, points.
inline constexpr double frameMargin = 24;

// Whether a sheet of that many pixels may be made: far larger than a design's pictures may be, as a
// sheet of every design's frames is.
bool sheetSizeAllowed(double pixelWidth, double pixelHeight);
// A clear picture of that many points at `scale` pixels a point, or null when none can be made.
QImage blankPicture(double width, double height, double scale);

// The sheet as a picture: rows from the top, the widest row deciding the width. Null when no bitmap of
// that size can be made.
QImage contactSheet(const std::vector<SheetRow>& rows);

// A picture read back from a file; nothing when it cannot be read.
std::optional<QImage> readPicture(const QString& path);

// Writes PNG files and remembers each that could not be written.
class PictureFiles {
  public:
    // Makes the folders above the file. False, and the path named on standard error, when the picture is
    // empty or the file cannot be written in full.
    bool writePNG(const QImage& picture, const QString& path);
    // Plain bytes, written whole or not at all.
    bool writeFile(const QByteArray& bytes, const QString& path);
    // A sheet as writePNG() writes it; a null one, which the render could not make at all, is counted as
    // missed for `why`.
    void writeSheet(const QImage& sheet, const QString& path, const QString& why);
    // A file the render meant to write but could not make at all.
    void missed(const QString& path, const QString& why);

    bool failed() const { return !failures_.isEmpty(); }
    const QStringList& failures() const { return failures_; }
    // Prints `line` when every file was written; the exit status of the run (0, or 1 after a failure).
    int finish(const QString& line) const;

  private:
    bool written(const QString& path, const std::function<std::optional<QString>()>& write);

    QStringList failures_;
};

}  // namespace pelm::harness
