#include "system/picture_file.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <mutex>
#include <thread>

#include "platform/regular_file.h"

namespace pelm {
namespace {

// Qt's image decoders hand back a picture with the missing rest filled in when a file is cut short, and
// say so only in a warning ("Premature end of JPEG file"): a picture counts when it decodes with none.
std::mutex decodeLock;
QtMessageHandler previousHandler = nullptr;
std::thread::id decodingThread;
bool decoderWarned = false;

void noteDecoderWarning(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (std::this_thread::get_id() == decodingThread && type == QtWarningMsg) {
        decoderWarned = true;
        return;
    }
    if (previousHandler) previousHandler(type, context, message);
}

QString tooLarge(QSize size, int bytesPerPixel) {
    const qint64 largest = qint64(PictureFile::largestDecodeMegabytes) * 1024 * 1024 / bytesPerPixel;
    return QStringLiteral("This picture is too large (%1 × %2 pixels): pick one of up to %3 megapixels.")
        .arg(size.width())
        .arg(size.height())
        .arg(largest / 1000000);
}

const QString notAPicture = QStringLiteral("This file is not a picture Pelm can read.");

}  // namespace

std::variant<QByteArray, QString> PictureFile::contents(const QString& path) {
    auto read = readRegularFile(path, largestFileMegabytes * 1024 * 1024);
    if (auto* bytes = std::get_if<QByteArray>(&read)) return std::move(*bytes);
    const FileReadFailure& failure = std::get<FileReadFailure>(read);
    switch (failure.kind) {
        case FileReadFailure::Kind::absent:
            return QStringLiteral("The picture is not there any more.");
        case FileReadFailure::Kind::notRegular:
            return QStringLiteral("Only a picture file can be a wallpaper, not a pipe or a device.");
        case FileReadFailure::Kind::tooLarge:
            return QStringLiteral("This file is over %1 MB: pick a smaller picture.")
                .arg(largestFileMegabytes);
        case FileReadFailure::Kind::cannotOpen:
        case FileReadFailure::Kind::cannotRead:
            break;
    }
    return failure.reason.isEmpty() ? QStringLiteral("The picture cannot be read.")
                                    : QStringLiteral("The picture cannot be read (%1).").arg(failure.reason);
}

PictureFile::Read PictureFile::read(const QString& path, int longestSide) {
    auto bytes = contents(path);
    if (auto* problem = std::get_if<QString>(&bytes)) return *problem;
    return decode(std::get<QByteArray>(bytes), longestSide);
}

PictureFile::Read PictureFile::decode(const QByteArray& contents, int longestSide) {
    QBuffer device;
    device.setData(contents);
    if (!device.open(QIODevice::ReadOnly)) return notAPicture;
    const std::lock_guard guard(decodeLock);
    decodingThread = std::this_thread::get_id();
    decoderWarned = false;
    previousHandler = qInstallMessageHandler(noteDecoderWarning);
    QImageReader reader(&device);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(largestDecodeMegabytes);
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    const bool larger = size.isValid() && std::max(size.width(), size.height()) > longestSide;
    // A JPEG decodes straight to a fraction of its size, so that no photo is too large for it.
    if (larger && reader.supportsOption(QImageIOHandler::ScaledSize))
        reader.setScaledSize(size.scaled(longestSide, longestSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    qInstallMessageHandler(previousHandler);
    decodingThread = {};

    if (image.isNull()) {
        const int bytesPerPixel = format == QImage::Format_Invalid
                                      ? 4
                                      : std::max(1, QImage::toPixelFormat(format).bitsPerPixel() / 8);
        if (size.isValid() && qint64(size.width()) * size.height() * bytesPerPixel >
                                  qint64(largestDecodeMegabytes) * 1024 * 1024)
            return tooLarge(size, bytesPerPixel);
        return notAPicture;
    }
    if (decoderWarned) return QStringLiteral("This picture is damaged or cut short.");
    if (std::max(image.width(), image.height()) > longestSide)
        image = image.scaled(longestSide, longestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

}  // namespace pelm
