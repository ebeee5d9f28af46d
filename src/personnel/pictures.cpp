/*
 * Checks, converts and encodes the personnel card's pictures and hands them to printing. A chosen
 * file is size-checked, read and test-decoded, and its original bytes are what the caller gets to
 * store. Stored bytes are later flattened onto white for the outputs, encoded as JPEG in memory
 * through libjpeg and written to disk, or placed in a report template. The temporary folder is the
 * one state kept between calls: made on demand, shared by its two functions and dropped on
 * removal.
 */
#include "personnel/pictures.h"

#include "common/file_io.h"
#include "reporting/report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace velmora {

QString photoSizeRefusal(qint64 bytes)
{
    const double kb = double(bytes) / 1024.0;
    // Exactly 122880 bytes still fits; one byte more is refused, although the size shown then
    // rounds to "120".
    if (kb <= double(kPhotoLimitBytes) / 1024.0)
        return {};
    QString shown = QString::number(std::round(kb * 100.0) / 100.0, 'f', 2);
    // The decimal point stops this loop, so zeros of the whole part survive: 125440 bytes gives
    // "122.50", then "122,5", while "130.00" ends as "130".
    while (shown.endsWith(QLatin1Char('0')))
        shown.chop(1);
    if (shown.endsWith(QLatin1Char('.')))
        shown.chop(1);
    shown.replace(QLatin1Char('.'), QLatin1Char(','));
    return QStringLiteral("Resim Boyutu ") + shown + QString::fromUtf8(picmsg::TooLargeTail);
}

std::optional<QByteArray> readPictureFile(const QString& path, qint64 limitBytes, QString* refusal)
{
    const auto say = [refusal](const QString& text) {
        if (refusal)
            *refusal = text;
        return std::nullopt;
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return say(QString::fromUtf8(picmsg::Unreadable));
    // The size is tested before reading, so an oversized photo is never loaded into memory.
    if (limitBytes > 0)
        if (const QString tooLarge = photoSizeRefusal(f.size()); !tooLarge.isEmpty())
            return say(tooLarge);
    const QByteArray bytes = f.readAll();
    if (QImage::fromData(bytes).isNull())
        return say(QString::fromUtf8(picmsg::NotAPicture));
    return bytes;
}

QImage handOverImage(const QByteArray& stored)
{
    const QImage decoded = QImage::fromData(stored);
    if (decoded.isNull())
        return {};
    // Drawn on a white bitmap, so a transparent picture prints as it shows.
    QImage bitmap(decoded.size(), QImage::Format_RGB888);
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    painter.drawImage(0, 0, decoded);
    painter.end();
    return bitmap;
}

namespace {

// `mgr` must stay the first member: libjpeg only knows a pointer to it, and jpegErrorExit casts
// that pointer back to the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default handler, which ends the process. It must not return to the library,
// so it keeps the message and jumps back into compress().
void jpegErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Only plain C objects live between setjmp and longjmp; the caller owns the buffers.
bool compress(const uchar* rgb, int width, int height, qsizetype stride, unsigned char** out, unsigned long* outSize,
              char* message)
{
    jpeg_compress_struct cinfo;
    JpegError err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegErrorExit;
    err.message[0] = '\0';
    // setjmp gives 0 on the first pass and 1 after a jump from jpegErrorExit, so it has to stand
    // before the library calls that can fail.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::snprintf(message, JMSG_LENGTH_MAX, "%s", err.message);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, out, outSize);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // Needs `in_color_space` set beforehand, because the defaults are derived from it.
    jpeg_set_defaults(&cinfo); // the library's default quality and settings
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Rows are found by stride, not by width * 3, because QImage pads each line to four bytes:
        // 5 pixels take 15 bytes but the stride is 16. jpeg_write_scanlines advances
        // `next_scanline`, which ends the loop.
        JSAMPROW row = const_cast<JSAMPROW>(rgb + qsizetype(cinfo.next_scanline) * stride);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

} // namespace

QByteArray encodeJpeg(const QImage& image, QString* error)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        if (error)
            *error = QString::fromUtf8(picmsg::NoPicture);
        return {};
    }
    // compress() reads three bytes per pixel, so other formats are converted first.
    const QImage rgb = image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {};
    const bool ok = compress(rgb.constBits(), rgb.width(), rgb.height(), rgb.bytesPerLine(), &buffer, &size, message);
    QByteArray bytes;
    if (ok)
        bytes = QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size));
    else if (error)
        *error = QString::fromLocal8Bit(message);
    std::free(buffer);
    return bytes;
}

bool writeJpeg(const QImage& image, const QString& path, QString* error)
{
    const QByteArray bytes = encodeJpeg(image, error);
    if (bytes.isEmpty())
        return false;
    return writeFileAtomically(path, bytes, error);
}

QString jpgFileName(const QString& chosen)
{
    return chosen.contains(QStringLiteral(".jpg")) ? chosen : chosen + QStringLiteral(".jpg");
}

namespace {
std::unique_ptr<QTemporaryDir>& tempFolder()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
} // namespace

QString pictureTempFolder()
{
    auto& dir = tempFolder();
    if (!dir) {
        // mkdtemp makes the folder for this user only; the mode is set again to be sure.
        dir = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("velmora-resim-XXXXXX")));
        if (!dir->isValid()) {
            // Dropping the invalid object lets the next call try again.
            dir.reset();
            return {};
        }
        QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return dir->path();
}

void removePictureTempFolder()
{
    tempFolder().reset(); // QTemporaryDir removes the folder and its files
}

std::unique_ptr<reporting::Report> documentReport(bool landscape, const QImage& picture)
{
    auto report = reporting::Report::open(QStringLiteral("Tozluk"), landscape ? QStringLiteral("frReport16")
                                                                               : QStringLiteral("frReport17"));
    // A null report is passed on, so callers must test the result.
    if (report)
        report->setPicture(QStringLiteral("Picture1"), picture);
    return report;
}

} // namespace velmora
