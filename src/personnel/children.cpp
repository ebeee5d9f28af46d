/*
 * Keeps the children of the staff and derives from them the counts stored on the person's row. The
 * age rules are plain functions without database access; ChildrenStore reads the rows, reduces
 * them to ChildFacts, has them counted for a month and writes the result. Saving or deleting a
 * child does not touch the stored counts, so a recount has to follow.
 */
#include "personnel/children.h"

#include <QHash>
#include <algorithm>

#include "common/database.h"
#include "common/prompter.h"
#include "common/row_fields.h"
#include "personnel/pers_schema.h"

namespace velmora {

// Age in whole years by year and month alone; the day is ignored. A child born in September 2010
// is 9 in August 2020 and 10 from September 2020. A birth after the month, or an invalid date,
// gives no age, and the child is not counted.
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
        // Moving the birth forward makes the later days of a month count as the next one: with 15,
        // a birth on 20 March becomes 4 April, so each age is reached a month later.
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
        // The groups overlap: children aged 4, 10 and a student of 20 without work give 3
        // children, 1 under six and 2 for education aid. A child of 6 is in the first count only.
        if ((e >= 7 && e < 18) || adultStudent)
            ++c.educationAid;
        c.adultStudent = c.adultStudent || adultStudent;
    }
    return c;
}

namespace {

// `cocuk` as a ChildRow, member by column.
const Field<ChildRow> kChildFields[] = {
    {"aileid", &ChildRow::aileid},       {"perkod", &ChildRow::perkod},
    {"cocuk_adi", &ChildRow::cocuk_adi}, {"cinsiyeti", &ChildRow::cinsiyeti},
    {"dogumtarihi", &ChildRow::dogumtarihi}, {"okuyormu", &ChildRow::okuyormu},
    {"okul_adi", &ChildRow::okul_adi},   {"okulturu", &ChildRow::okulturu},
    {"evlimi", &ChildRow::evlimi},       {"calisiyormu", &ChildRow::calisiyormu},
    {"tckimlikno", &ChildRow::tckimlikno}, {"uyrugu", &ChildRow::uyrugu},
    {"dogumyeri", &ChildRow::dogumyeri}};

const QString kChildKey = QStringLiteral("aileid");

} // namespace

std::vector<ChildRow> ChildrenStore::childrenOf(const QString& pkod) const
{
    std::vector<ChildRow> out;
    for (const Row& r : RowStore(m_db, pers::children).list(Where(QStringLiteral("perkod"), pkod), {Order{kChildKey}}))
        out.push_back(fromRow<ChildRow>(r, kChildFields));
    return out;
}

int ChildrenStore::saveChild(ChildRow& c)
{
    // A name of fewer than two characters is refused with a warning and 0, and nothing is written.
    // Otherwise the row's id is put back into c, so saving it again meets the same row.
    if (c.cocuk_adi.trimmed().size() <= 1) {
        prompter().warning(QString::fromUtf8(kMsgCocukAdi));
        return 0;
    }
    Row row = toRow(c, kChildFields);
    c.aileid = int(RowStore(m_db, pers::children).upsert(row));
    return c.aileid;
}

void ChildrenStore::deleteChild(int aileid) { RowStore(m_db, pers::children).remove(aileid); }

ChildCounts ChildrenStore::countFor(const QString& pkod, const WorkingPeriod& month, int periodStartDay) const
{
    std::vector<ChildFacts> facts;
    // Only "E" means yes; an empty or other mark counts as not in school and not working.
    for (const auto& r : childrenOf(pkod))
        facts.push_back({r.dogumtarihi, r.okuyormu == QLatin1String("E"), r.calisiyormu == QLatin1String("E")});
    return countChildren(facts, month, periodStartDay);
}

void ChildrenStore::storeCounts(const QString& pkod, const ChildCounts& c)
{
    // A count of 0 is stored empty, as the payroll reads it.
    const auto orNull = [](int n) { return n > 0 ? QVariant(n) : QVariant(); };
    // The columns' names mislead: cocuk3_adi holds the under-six count, as text, and bosint1 the
    // education-aid count. adultStudent is not stored.
    RowStore(m_db, pers::table)
        .updateWhere(Where(QStringLiteral("pkod"), pkod),
                     Row{{QStringLiteral("cocuksayisi"), orNull(c.children)},
                         {QStringLiteral("cocuk3_adi"), c.underSix > 0 ? QVariant(QString::number(c.underSix)) : QVariant()},
                         {QStringLiteral("bosint1"), orNull(c.educationAid)}});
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
    // All the writes of the run belong to one transaction, committed after the last person.
    Transaction tx(m_db);
    // Every child read at once, by person; a person's counts are written only when they change.
    QHash<QString, std::vector<ChildFacts>> children;
    for (const Row& r : RowStore(m_db, pers::children).list({}, {Order{kChildKey}})) {
        const ChildRow c = fromRow<ChildRow>(r, kChildFields);
        children[c.perkod].push_back({c.dogumtarihi, c.okuyormu == QLatin1String("E"), c.calisiyormu == QLatin1String("E")});
    }
    // Still there: no exit date, or an exit after the month's first day, compared as the file
    // holds it (its stored text against the month's first day in stored form), in byte order of
    // the code as the file's own index gives it.
    RowStore staff(m_db, pers::table);
    const QByteArray firstDay = staff.bound(QStringLiteral("cikis_tarihi"), month.firstDay()).toString().toUtf8();
    struct Stored {
        QString pkod, adi, soyadi;
        int children, underSix, educationAid;
        bool noCode;      // a NULL code sorts first
        QByteArray order; // the code as the file sorts it
    };
    // People are collected first and written after the read has ended, so the table is not updated
    // while it is being read.
    std::vector<Stored> people;
    staff.read({QStringLiteral("pkod"), QStringLiteral("adi"), QStringLiteral("soyadi"), QStringLiteral("cocuksayisi"),
                QStringLiteral("cocuk3_adi"), QStringLiteral("bosint1"), QStringLiteral("cikis_tarihi")},
               {}, {}, [&](const ColumnReader& r) {
                   const QString exit = r.storedText(6);
                   // Returning true moves on to the next row. A NULL or empty exit keeps the
                   // person, an exit held as a number drops them, and so does one equal to the
                   // first day.
                   if (!exit.isNull() && (r.holdsNumber(6) || (!exit.isEmpty() && exit.toUtf8() <= firstDay)))
                       return true;
                   // No child and no count stored: nothing to write and nobody to name.
                   if (r.integer(3) == 0 && r.text(4).toInt() == 0 && r.integer(5) == 0
                       && (children.isEmpty() || !children.contains(r.text(0))))
                       return true;
                   const QString pkod = r.storedText(0);
                   people.push_back({r.text(0), r.text(1), r.text(2), int(r.integer(3)), r.text(4).toInt(), int(r.integer(5)),
                                     pkod.isNull(), pkod.toUtf8()});
                   return true;
               });
    std::stable_sort(people.begin(), people.end(), [](const Stored& a, const Stored& b) {
        return a.noCode != b.noCode ? a.noCode : a.order < b.order;
    });
    for (const Stored& s : people) {
        // Someone whose children are all gone gets an empty list and so zero counts, which clears
        // what was stored.
        const ChildCounts c = countChildren(children.value(s.pkod), month, periodStartDay);
        // Named whether or not the counts changed. The returned text ends in a comma and a blank,
        // and is empty when nobody qualifies.
        if (c.adultStudent)
            names += s.adi + QLatin1Char(' ') + s.soyadi + QStringLiteral(", ");
        if (c.children != s.children || c.underSix != s.underSix || c.educationAid != s.educationAid)
            storeCounts(s.pkod, c);
    }
    tx.commit();
    return names;
}

} // namespace velmora
