#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <memory>
#include <optional>

namespace velmora {

namespace reporting {
class Report;
}

// Messages of the photo and the scanned documents, each shown from one place.
namespace picmsg {
// After "Resim Boyutu " and the size in KB.
inline constexpr const char* TooLargeTail = " KB 120 KB tan büyük resim yüklemesi yapamazsınız!";
// A chosen file that no image reader can decode is never stored.
inline constexpr const char* NotAPicture = "Seçilen dosya okunabilir bir resim değil!\n\rResim yüklenmedi.";
inline constexpr const char* Unreadable = "Seçilen dosya okunamadı!\n\rResim yüklenmedi.";
inline constexpr const char* NoPicture = "Gösterilecek resim yok!";
inline constexpr const char* FileExists = "Dosya mevcut Üzerine kayıt edilsinmi?";
inline constexpr const char* OpenFile = "Dosyayı açmak istermisiniz?";
// %1: the file, %2: the reason.
inline constexpr const char* WriteFailed = "%1 dosyası yazılamadı!\n\rSistem Mesajı: %2";
} // namespace picmsg

// The photo of `pers.foto` is at most 120 KB (120 x 1024 bytes).
inline constexpr qint64 kPhotoLimitBytes = 120 * 1024;

// "Resim Boyutu <KB> KB 120 KB tan ..." for a photo file above the limit, empty when it fits.
// The size is in KB rounded to two decimals, without trailing zeros, with a decimal comma.
QString photoSizeRefusal(qint64 bytes);

// The bytes of a chosen picture file when it may be stored: within `limitBytes` (0: no
// limit) and decodable as an image. Otherwise nullopt with the message in `refusal`.
std::optional<QByteArray> readPictureFile(const QString& path, qint64 limitBytes, QString* refusal);

// The stored picture as the outputs use it: decoded (a JPEG too) onto a bitmap of its own size.
QImage handOverImage(const QByteArray& stored);

// JPEG at the JPEG library's default settings (libjpeg-turbo's libjpeg API); empty with the
// reason in `error` when the image cannot be encoded.
QByteArray encodeJpeg(const QImage& image, QString* error = nullptr);
// Writes the JPEG of `image` to `path` through a temporary file beside it.
bool writeJpeg(const QImage& image, const QString& path, QString* error = nullptr);

// "JPG Olarak Sakla": the chosen name gets ".jpg" unless it already holds ".jpg".
QString jpgFileName(const QString& chosen);

// The run's private folder of temporary pictures (mode 0700, under the system's temporary
// folder), made on first use; empty when it cannot be made.
QString pictureTempFolder();
// Removes the folder with its files (the program's close).
void removePictureTempFolder();

// The portrait (`frReport17`) or landscape (`frReport16`) print of a document, the picture
// handed to the template in memory. nullptr (after the template's message) when it is missing.
std::unique_ptr<reporting::Report> documentReport(bool landscape, const QImage& picture);

} // namespace velmora
