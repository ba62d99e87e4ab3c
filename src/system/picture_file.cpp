#include "system/picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImageReader>
#include <algorithm>
#include <cerrno>
#include <mutex>
#include <thread>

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

std::optional<QString> PictureFile::openPlain(QFile& file, const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const QString notPlain =
        QStringLiteral("Only a picture file can be a wallpaper, not a pipe or a device.");
    auto cannotOpen = [](int error) {
        return QStringLiteral("The picture cannot be opened (%1).").arg(qt_error_string(error));
    };
    // Looked at before it is opened, so that opening a device has no effect of its own; and again once
    // open, for a file that was swapped in between.
    struct stat before {};
    if (::stat(name.constData(), &before) != 0) return cannotOpen(errno);
    if (!S_ISREG(before.st_mode)) return notPlain;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return cannotOpen(errno);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return notPlain;
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return cannotOpen(EIO);
    }
    return std::nullopt;
}

PictureFile::Read PictureFile::read(const QString& path, int longestSide) {
    QFile file;
    if (auto problem = openPlain(file, path)) return *problem;
    return decode(file, longestSide);
}

PictureFile::Read PictureFile::decode(QIODevice& device, int longestSide) {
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
