#include "leave/holiday_file.h"

#include "common/paths.h"
#include "leave/leave_schema.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace velmora::leave {

HolidayFileError::HolidayFileError(const QString& message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

QString shippedHolidayFile()
{
    return Paths::shipped(QStringLiteral("data/holidays/tatil_takvimi.json"));
}

HolidayFile readHolidayFile(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw HolidayFileError(QStringLiteral("Tatil takvimi dosyası %1 okunamadı.").arg(name));
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (err.error != QJsonParseError::NoError)
        throw HolidayFileError(QStringLiteral("Tatil takvimi dosyası %1 hatalı: %2 (%3. karakter).")
                                   .arg(name, err.errorString())
                                   .arg(err.offset));
    if (!doc.isObject())
        throw HolidayFileError(QStringLiteral("Tatil takvimi dosyası %1 hatalı: nesne bekleniyordu.").arg(name));
    const QJsonObject root = doc.object();
    HolidayFile out;
    auto bad = [&](const QString& what, int k) {
        return HolidayFileError(QStringLiteral("Tatil takvimi dosyası %1 hatalı: %2 listesinin %3. satırı geçersiz.")
                                    .arg(name, what)
                                    .arg(k + 1));
    };
    const QJsonArray fixed = root.value(QStringLiteral("sabit_tatiller")).toArray();
    for (int k = 0; k < fixed.size(); ++k) {
        const QJsonObject o = fixed.at(k).toObject();
        FixedHoliday h{o.value(QStringLiteral("ay")).toInt(), o.value(QStringLiteral("gun")).toInt(),
                       o.value(QStringLiteral("aciklama")).toString(), o.value(QStringLiteral("ilk_yil")).toInt(),
                       o.value(QStringLiteral("yarim_gun")).toString() == QStringLiteral("E")};
        if (!QDate::isValid(2000, h.month, h.day)) // 2000 is a leap year: 29 February passes
            throw bad(QStringLiteral("sabit_tatiller"), k);
        out.fixed << h;
    }
    const QJsonArray rows = root.value(QStringLiteral("tatiller")).toArray();
    for (int k = 0; k < rows.size(); ++k) {
        const QJsonObject o = rows.at(k).toObject();
        HolidayRow r{QDate::fromString(o.value(QStringLiteral("tarih")).toString(), Qt::ISODate),
                     o.value(QStringLiteral("tatil_turu")).toString(),
                     o.value(QStringLiteral("yarim_gun")).toString() == QStringLiteral("E"),
                     o.value(QStringLiteral("aciklama")).toString()};
        if (!r.date.isValid() || (r.kind != kOfficial && r.kind != kReligious))
            throw bad(QStringLiteral("tatiller"), k);
        out.rows << r;
    }
    return out;
}

} // namespace velmora::leave
