/*
 * Turns the shipped JSON calendar into typed lists: the yearly fixed holidays and the dated rows.
 * Each entry is checked as it is read and the first bad one throws, so a caller gets a complete
 * result or none.
 */
#include "leave/holiday_file.h"

#include "common/paths.h"
#include "leave/leave_schema.h"

#include <QJsonArray>
#include <QJsonObject>

namespace velmora::leave {

QString shippedHolidayFile()
{
    return Paths::shipped(QStringLiteral("data/holidays/tatil_takvimi.json"));
}

HolidayFile readHolidayFile(const QString& path)
{
    const QJsonObject root = shipped::readObject(path);
    HolidayFile out;
    auto bad = [&](const QString& what, int k) {
        return HolidayFileError(path, QStringLiteral("Tatil takvimi: %1 listesinin %2. satırı geçersiz.").arg(what).arg(k + 1));
    };
    const QJsonArray fixed = shipped::member(path, root, QStringLiteral("sabit_tatiller")).toArray();
    for (int k = 0; k < fixed.size(); ++k) {
        // An entry that is no object reads as an empty one, so its month and day are 0 and the
        // check below refuses it. A missing "ilk_yil" gives 0, which sets no first year.
        const QJsonObject o = fixed.at(k).toObject();
        FixedHoliday h{o.value(QStringLiteral("ay")).toInt(), o.value(QStringLiteral("gun")).toInt(),
                       o.value(QStringLiteral("aciklama")).toString(), o.value(QStringLiteral("ilk_yil")).toInt(),
                       o.value(QStringLiteral("yarim_gun")).toString() == QStringLiteral("E")};
        if (!QDate::isValid(2000, h.month, h.day)) // 2000 is a leap year: 29 February passes
            throw bad(QStringLiteral("sabit_tatiller"), k);
        out.fixed << h;
    }
    const QJsonArray rows = shipped::member(path, root, QStringLiteral("tatiller")).toArray();
    for (int k = 0; k < rows.size(); ++k) {
        const QJsonObject o = rows.at(k).toObject();
        // Only the text "E" makes a half day; a JSON true reads as false here.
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
