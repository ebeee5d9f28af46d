/*
 * Keeps the holiday table in memory as a map from date to day class and a set of listed years, so
 * that day() and hasYear() answer without touching the database. reload() reads the stored rows
 * and hands them to index(), which rebuilds both; save(), remove() and addYear() call it after
 * writing, so lookups follow each edit. fillNewHolidayTable() works on the table alone: a calendar
 * object built earlier sees its rows only after a reload().
 */
#include "leave/holiday_calendar.h"

#include "common/database.h"
#include "common/prompter.h"
#include "leave/leave_schema.h"

#include <algorithm>

namespace velmora::leave {

namespace {

HolidayRow fromRow(const Row& r)
{
    return HolidayRow{r.date(QStringLiteral("tarih")), r.text(QStringLiteral("tatil_turu")),
                      r.flag(QStringLiteral("yarim_gun")), r.text(QStringLiteral("aciklama"))};
}

Row toRow(const HolidayRow& h)
{
    return Row{{QStringLiteral("tarih"), h.date},
               {QStringLiteral("tatil_turu"), h.kind},
               {QStringLiteral("yarim_gun"), h.halfDay},
               {QStringLiteral("aciklama"), h.text}};
}

// The auto number of an AUTOINCREMENT table is kept in sqlite_sequence from its first insert
// on, even after every row was deleted: that tells an emptied table from a new one.
bool neverFilled(const QSqlDatabase& db)
{
    RowStore store(db, kHolidayTable);
    if (store.count() > 0)
        return false;
    // SQLite creates sqlite_sequence with the first AUTOINCREMENT table, so without it no row has
    // been numbered yet; the query below would then fail on a missing table.
    if (scalar(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_sequence'")).toInt() == 0)
        return true;
    return scalar(db, QStringLiteral("SELECT count(*) FROM sqlite_sequence WHERE name = ?"), {kHolidayTable}).toInt() == 0;
}

} // namespace

QString unlistedYearMessage(int year)
{
    return QStringLiteral("%1 yılı tatil takviminde kayıtlı değil; bu yılın resmi ve dini bayram tatilleri sayılmadı.")
        .arg(year);
}

HolidayCalendar::HolidayCalendar(QSqlDatabase genel) : m_db(std::move(genel)) { reload(); }

HolidayCalendar::HolidayCalendar(const QList<HolidayRow>& rows) { index(rows); }

void HolidayCalendar::reload()
{
    // Leaves the index as it stands, so a calendar built from given rows, which has no database,
    // keeps them through a reload.
    if (!m_db.isValid() || !m_db.isOpen())
        return;
    QList<HolidayRow> rows;
    for (const Row& r : RowStore(m_db, kHolidayTable).list())
        rows << fromRow(r);
    index(rows);
}

void HolidayCalendar::index(const QList<HolidayRow>& rows)
{
    m_days.clear();
    m_years.clear();
    for (const HolidayRow& h : rows) {
        if (!h.date.isValid())
            continue;
        m_years.insert(h.date.year());
        // A kind other than kReligious counts as official, and of two rows for one date the later
        // one in the list wins.
        m_days.insert(h.date, CalendarDay{h.kind == kReligious ? DayClass::Religious : DayClass::Official, h.halfDay});
    }
}

CalendarDay HolidayCalendar::day(const QDate& d) const { return m_days.value(d); }

// The years already told stay in m_warned, which index() does not clear, so an edit of the
// calendar brings no second message for the same year.
void HolidayCalendar::warnUnlisted(const QList<int>& years)
{
    for (int y : years)
        if (!m_warned.contains(y)) {
            m_warned.insert(y);
            prompter().warning(unlistedYearMessage(y));
        }
}

std::vector<Row> HolidayCalendar::yearRows(int year) const
{
    return RowStore(m_db, kHolidayTable)
        .list(Where().between(QStringLiteral("tarih"), QDate(year, 1, 1), QDate(year, 12, 31)),
              {Order{QStringLiteral("tarih")}});
}

bool HolidayCalendar::save(Row& row)
{
    RowStore store(m_db, kHolidayTable);
    Where same(QStringLiteral("tarih"), row.date(QStringLiteral("tarih")));
    // A stored row is left out of its own check; otherwise saving it with its date unchanged would
    // be refused as a duplicate.
    if (!row.isEmpty(QStringLiteral("tid")))
        same.and_(QStringLiteral("tid"), Cmp::Ne, row.integer(QStringLiteral("tid")));
    if (row.isEmpty(QStringLiteral("yarim_gun")))
        row.set(QStringLiteral("yarim_gun"), false);
    // The date's check is read inside the write: the same date added by another copy meanwhile
    // is seen, never stored twice. Told once the file is free again.
    bool taken = false;
    {
        Transaction t(m_db);
        taken = store.exists(same);
        if (!taken) {
            store.upsert(row);
            t.commit();
        }
    }
    if (taken) {
        prompter().warning(QString::fromUtf8(kMsgDateTaken));
        return false;
    }
    reload();
    return true;
}

bool HolidayCalendar::remove(qint64 tid)
{
    const bool done = RowStore(m_db, kHolidayTable).remove(tid);
    reload();
    return done;
}

int HolidayCalendar::addYear(int year, const QList<FixedHoliday>& fixed)
{
    RowStore store(m_db, kHolidayTable);
    const QList<HolidayRow> rows = fixedHolidayRows(year, fixed);
    // The year's check is read inside the write: a year another copy added meanwhile is seen.
    Transaction t(m_db);
    // A single row in the year, even one entered by hand, is enough to stop the fill and return 0.
    if (store.exists(Where().between(QStringLiteral("tarih"), QDate(year, 1, 1), QDate(year, 12, 31))))
        return 0;
    for (const HolidayRow& h : rows)
        store.insert(toRow(h));
    t.commit();
    reload();
    return int(rows.size());
}

QList<HolidayRow> fixedHolidayRows(int year, const QList<FixedHoliday>& fixed)
{
    QList<HolidayRow> out;
    // With firstYear 2009 the year 2008 is skipped and 2009 kept; 29 February is dropped in a year
    // such as 2023, where the date does not exist.
    for (const FixedHoliday& f : fixed)
        if (year >= f.firstYear && QDate::isValid(year, f.month, f.day))
            out << HolidayRow{QDate(year, f.month, f.day), kOfficial, f.halfDay, f.text};
    std::sort(out.begin(), out.end(), [](const HolidayRow& a, const HolidayRow& b) { return a.date < b.date; });
    return out;
}

int fillNewHolidayTable(QSqlDatabase genel, const QString& holidayFile)
{
    if (!neverFilled(genel))
        return 0;
    // The file is read before the transaction opens, so a bad file throws with nothing written,
    // and a table that has held rows does not need the file.
    const HolidayFile file = readHolidayFile(holidayFile);
    RowStore store(genel, kHolidayTable);
    Transaction t(genel);
    for (const HolidayRow& h : file.rows)
        store.insert(toRow(h));
    t.commit();
    return int(file.rows.size());
}

} // namespace velmora::leave
