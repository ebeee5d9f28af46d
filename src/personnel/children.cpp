#include "personnel/children.h"

#include "common/database.h"
#include "common/prompter.h"
#include "personnel/pers_schema.h"

namespace velmora {

std::optional<int> childAge(const QDate& birth, const WorkingPeriod& month)
{
    if (!birth.isValid() || !month.isValid())
        return std::nullopt;
    const int by = birth.year(), bm = birth.month();
    if (by > month.year() || (by == month.year() && bm > month.month()))
        return std::nullopt;
    int e = month.year() - by;
    if (month.month() < bm)
        --e;
    return e;
}

ChildCounts countChildren(const std::vector<ChildFacts>& children, const WorkingPeriod& month, int periodStartDay)
{
    ChildCounts c;
    for (const auto& ch : children) {
        QDate birth = ch.birth;
        if (periodStartDay > 0 && birth.isValid())
            birth = birth.addDays(periodStartDay);
        const auto age = childAge(birth, month);
        if (!age)
            continue;
        const int e = *age;
        const bool adultStudent = e >= 18 && e < 25 && ch.inSchool && !ch.working;
        if (e < 18 || adultStudent)
            ++c.children;
        if (e < 6)
            ++c.underSix;
        if ((e >= 7 && e < 18) || adultStudent)
            ++c.educationAid;
        c.adultStudent = c.adultStudent || adultStudent;
    }
    return c;
}

std::vector<ChildRow> ChildrenStore::childrenOf(const QString& pkod) const
{
    std::vector<ChildRow> out;
    QSqlQuery q = exec(m_db, QStringLiteral("SELECT aileid, perkod, cocuk_adi, cinsiyeti, dogumtarihi, okuyormu, "
                                            "okul_adi, okulturu, evlimi, calisiyormu, tckimlikno, uyrugu, dogumyeri "
                                            "FROM cocuk WHERE perkod = ? ORDER BY aileid"),
                       {pkod});
    while (q.next()) {
        ChildRow r;
        r.aileid = q.value(0).toInt();
        r.perkod = q.value(1).toString();
        r.cocuk_adi = q.value(2).toString();
        r.cinsiyeti = q.value(3).toString();
        r.dogumtarihi = dateFrom(q.value(4));
        r.okuyormu = q.value(5).toString();
        r.okul_adi = q.value(6).toString();
        r.okulturu = q.value(7).toString();
        r.evlimi = q.value(8).toString();
        r.calisiyormu = q.value(9).toString();
        r.tckimlikno = q.value(10).toString();
        r.uyrugu = q.value(11).toString();
        r.dogumyeri = q.value(12).toString();
        out.push_back(r);
    }
    return out;
}

int ChildrenStore::saveChild(ChildRow& c)
{
    if (c.cocuk_adi.trimmed().size() <= 1) {
        prompter().warning(QString::fromUtf8(kMsgCocukAdi));
        return 0;
    }
    const QVariantList values{c.perkod, c.cocuk_adi, c.cinsiyeti, dateValue(c.dogumtarihi), c.okuyormu,
                              c.okul_adi, c.okulturu, c.evlimi, c.calisiyormu, c.tckimlikno, c.uyrugu,
                              c.dogumyeri};
    const bool exists = c.aileid > 0
        && scalar(m_db, QStringLiteral("SELECT count(*) FROM cocuk WHERE aileid = ?"), {c.aileid}).toInt() > 0;
    if (exists) {
        QVariantList v = values;
        v << c.aileid;
        exec(m_db, QStringLiteral("UPDATE cocuk SET perkod = ?, cocuk_adi = ?, cinsiyeti = ?, dogumtarihi = ?, "
                                  "okuyormu = ?, okul_adi = ?, okulturu = ?, evlimi = ?, calisiyormu = ?, "
                                  "tckimlikno = ?, uyrugu = ?, dogumyeri = ? WHERE aileid = ?"),
             v);
    } else {
        QSqlQuery q = exec(m_db, QStringLiteral("INSERT INTO cocuk (perkod, cocuk_adi, cinsiyeti, dogumtarihi, okuyormu, "
                                                "okul_adi, okulturu, evlimi, calisiyormu, tckimlikno, uyrugu, dogumyeri) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           values);
        c.aileid = q.lastInsertId().toInt();
    }
    return c.aileid;
}

void ChildrenStore::deleteChild(int aileid)
{
    exec(m_db, QStringLiteral("DELETE FROM cocuk WHERE aileid = ?"), {aileid});
}

ChildCounts ChildrenStore::countFor(const QString& pkod, const WorkingPeriod& month, int periodStartDay) const
{
    std::vector<ChildFacts> facts;
    for (const auto& r : childrenOf(pkod))
        facts.push_back({r.dogumtarihi, r.okuyormu == QLatin1String("E"), r.calisiyormu == QLatin1String("E")});
    return countChildren(facts, month, periodStartDay);
}

void ChildrenStore::storeCounts(const QString& pkod, const ChildCounts& c)
{
    // A count of 0 is stored empty, as the payroll reads it.
    const auto orNull = [](int n) { return n > 0 ? QVariant(n) : QVariant(); };
    exec(m_db, QStringLiteral("UPDATE pers SET cocuksayisi = ?, cocuk3_adi = ?, bosint1 = ? WHERE pkod = ?"),
         {orNull(c.children), c.underSix > 0 ? QVariant(QString::number(c.underSix)) : QVariant(),
          orNull(c.educationAid), pkod});
}

ChildCounts ChildrenStore::recountPerson(const QString& pkod, const WorkingPeriod& month, int periodStartDay)
{
    const ChildCounts c = countFor(pkod, month, periodStartDay);
    storeCounts(pkod, c);
    return c;
}

QString ChildrenStore::recountAll(const WorkingPeriod& month, int periodStartDay)
{
    QString names;
    Transaction tx(m_db);
    QSqlQuery q = exec(m_db, QStringLiteral("SELECT pkod, adi, soyadi FROM pers WHERE cikis_tarihi IS NULL "
                                            "OR cikis_tarihi = '' OR cikis_tarihi > ? ORDER BY pkod"),
                       {dateValue(month.firstDay())});
    std::vector<std::tuple<QString, QString, QString>> people;
    while (q.next())
        people.emplace_back(q.value(0).toString(), q.value(1).toString(), q.value(2).toString());
    for (const auto& [pkod, adi, soyadi] : people) {
        const ChildCounts c = countFor(pkod, month, periodStartDay);
        if (c.adultStudent)
            names += adi + QLatin1Char(' ') + soyadi + QStringLiteral(", ");
        storeCounts(pkod, c);
    }
    tx.commit();
    return names;
}

} // namespace velmora
