/*
 * Checks a leave typed in the editor, stores it as one row with a copy of the person's data, and
 * adds stored rows up for lists, reports and the monthly attendance sheet. Single rows go through
 * m_store, while the reports build their own SUM queries in grouped(), which withDeductedDays()
 * runs a second time for the deducted leaves alone. The sheet hand-over reads row by row instead,
 * since a leave that crosses a month end has to be split by day. Writes are made under a
 * BesideCompanyWrite and need its commit().
 */
#include "leave/leave_register.h"

#include "common/database.h"
#include "common/edited_record.h"
#include "common/prompter.h"
#include "common/record_edit.h"
#include "leave/leave_schema.h"
#include "leave/leave_time.h"

#include <optional>
#include <QRegularExpression>
#include <map>
#include <tuple>

namespace velmora::leave {

namespace {

// A time of day alone is stored on the day the Access-era files used for it.
const QDate kTimeBase(1899, 12, 30);

// A count of 0 clears the field instead of storing a 0. The sums read an empty field as 0, so
// totals do not change by it.
void setOrClear(Row& row, const QString& column, int n)
{
    if (n != 0)
        row.set(column, n);
    else
        row.clear(column);
}

void setIfGiven(Row& row, const QString& column, const QString& text)
{
    if (!text.isEmpty())
        row.set(column, text);
}

// The order here is tied to the sums[] array in grouped(), which reads the results by position. A
// column added or moved here must be added or moved there too, or the figures land in the wrong
// fields.
const QStringList& sumColumns()
{
    static const QStringList c{QStringLiteral("izin_gun"),        QStringLiteral("izin_saat"),
                               QStringLiteral("dusulecek_ucret"), QStringLiteral("izin_isgunu"),
                               QStringLiteral("izin_hafta_tatili"), QStringLiteral("izin_bayram_gunu"),
                               QStringLiteral("izin_resmi_tatil")};
    return c;
}

} // namespace

// "08:30" becomes 30 December 1899 08:30. A box without a time gives an invalid QDateTime, which
// timeText() turns back into an empty text.
QDateTime storedTime(const QString& box)
{
    const auto t = timeOf(box);
    return t ? QDateTime(kTimeBase, *t) : QDateTime();
}

QString timeText(const QVariant& stored)
{
    const QDateTime dt = stored.toDateTime();
    return dt.isValid() ? dt.time().toString(QStringLiteral("HH:mm")) : QString();
}

// m_db and the store's handle are copies of one QSqlDatabase and so share one connection: the SUM
// queries see the same data as the row operations.
LeaveRegister::LeaveRegister(QSqlDatabase leaveDb, QSqlDatabase company)
    : m_db(leaveDb), m_company(std::move(company)), m_store(leaveDb, kRegisterTable)
{
}

// The checks run from the entry alone to the database: each early one shows its message and
// returns 0 before a row is built. The question about the payroll month comes last of them, so the
// user is not asked to confirm an entry that an earlier check would refuse.
qint64 LeaveRegister::save(const LeaveEntry& e, const std::optional<Row>& person, const std::function<QString(Row&)>& beforeWrite)
{
    // A day count its field cannot hold is refused, never stored cut or wrapped round.
    for (const auto& [caption, days] : {std::pair{"İşgünü", e.workdays}, std::pair{"Hafta Tatili", e.rest},
                                        std::pair{"Resmi Tatil", e.official}, std::pair{"Bayram Tat.", e.religious},
                                        std::pair{"Toplam İzinli Gün", e.totalDays()}})
        if (const QString refusal = leaveDaysRefusal(QString::fromUtf8(caption), days); !refusal.isEmpty()) {
            prompter().warning(refusal);
            return 0;
        }
    // Only workdays and hours count here. Two rest days with no workday and no hours are refused,
    // while 0 workdays with hours of "02:00" pass as a leave of hours.
    if (e.workdays == 0 && !holdsTime(e.hours)) {
        prompter().warning(QString::fromUtf8(kMsgNoDaysNoHours));
        return 0;
    }
    if (e.perno <= 0) {
        prompter().warning(QString::fromUtf8(kMsgPickPerson));
        return 0;
    }
    if (!person) {
        prompter().warning(QString::fromUtf8(kMsgPersonNotListed));
        return 0;
    }
    // A leave ends and its person returns on or after its first day.
    if (e.first.isValid() && ((e.last.isValid() && e.last < e.first) || (e.returnDay.isValid() && e.returnDay < e.first))) {
        prompter().warning(QString::fromUtf8(kMsgStartAfterEnd));
        return 0;
    }
    // The person is back at work after the leave's last day, not before it.
    if (e.last.isValid() && e.returnDay.isValid() && e.returnDay < e.last) {
        prompter().warning(QString::fromUtf8(kMsgReturnBeforeEnd));
        return 0;
    }
    // The sheet takes a deducted leave only in the month of its first day and under that
    // month's name: any other name would never reduce a pay.
    if (e.deducted && e.first.isValid() && e.payrollMonth != WorkingPeriod::monthName(e.first.month()) &&
        prompter().yesNo(QString::fromUtf8(kMsgMonthDiffers)) != Answer::Yes)
        return 0;

    Row row;
    // A new leave carries no izid, and that is what makes upsert() add a row instead of writing
    // over one.
    if (e.izid > 0)
        row.set(QStringLiteral("izid"), e.izid);
    const Row& p = *person;
    // These columns have the same name in the person's row and in the register, so one name serves
    // for reading and writing. The two pay columns below change their name on the way and are set
    // only when the person's row has a value.
    for (const char* f : {"perno", "pkod", "adi", "soyadi", "tckimlik", "kizlik_soyadi", "cinsiyeti", "ev_telefon",
                          "cep_tel", "sskno", "calistigi_bolum", "gorevi", "isyeri", "ucret_bruttenmi"}) {
        const QString c = QString::fromLatin1(f);
        row.set(c, p.value(c));
    }
    row.set(QStringLiteral("giris_tarihi"), p.date(QStringLiteral("giris_tarihi")));
    row.set(QStringLiteral("cikis_tarihi"), p.date(QStringLiteral("cikis_tarihi")));
    if (!p.isEmpty(QStringLiteral("aldigi_ucret_brut")))
        row.set(QStringLiteral("brut_ucreti"), p.number(QStringLiteral("aldigi_ucret_brut")));
    if (!p.isEmpty(QStringLiteral("aldigi_ucret_net")))
        row.set(QStringLiteral("net_ucreti"), p.number(QStringLiteral("aldigi_ucret_net")));
    row.set(QStringLiteral("bordro_ay"), e.payrollMonth);

    row.set(QStringLiteral("izin_basvuru_tarihi"), e.processed);
    row.set(QStringLiteral("izin_cikis_tarihi"), e.first);
    row.set(QStringLiteral("izin_donus_tarihi"), e.last);
    row.set(QStringLiteral("izin_isbasi_tarihi"), e.returnDay);

    // With 5 workdays, 1 rest day and 1 official holiday, these lines store 5, 1 and 1, clear
    // izin_bayram_gunu and put 7 in izin_gun. The total is stored rather than worked out later,
    // because the reports sum izin_gun directly.
    setOrClear(row, QStringLiteral("izin_isgunu"), e.workdays);
    setOrClear(row, QStringLiteral("izin_hafta_tatili"), e.rest);
    setOrClear(row, QStringLiteral("izin_resmi_tatil"), e.official);
    setOrClear(row, QStringLiteral("izin_bayram_gunu"), e.religious);
    setOrClear(row, QStringLiteral("izin_gun"), e.totalDays());

    static const QRegularExpression digit(QStringLiteral("\\d"));
    // A text without a digit, such as brackets and spaces only, is stored as empty. Unlike the
    // texts set by setIfGiven() below, this one replaces the stored number of an edited row.
    row.set(QStringLiteral("izinde_ulasilacak_telefon"), e.phone.contains(digit) ? QVariant(e.phone) : QVariant());

    row.set(QStringLiteral("izin_cikis_saati"), storedTime(e.startTime));
    row.set(QStringLiteral("izin_donus_saati"), storedTime(e.endTime));
    row.set(QStringLiteral("izin_saat_sure"), storedTime(e.hours));
    row.set(QStringLiteral("izin_saat"), e.decimalHours != 0.0 ? QVariant(e.decimalHours) : QVariant());

    // An emptied box keeps the stored text of an edited row.
    setIfGiven(row, QStringLiteral("aciklama"), e.description);
    setIfGiven(row, QStringLiteral("izin_nedeni"), e.reason);
    setIfGiven(row, QStringLiteral("sgk_eksik_gun"), e.sgkReason);
    setIfGiven(row, QStringLiteral("izin_adres_genel"), e.address);
    row.set(QStringLiteral("ucretten_dusulecek"), e.deducted);

    // The checks and the write in one write of the company file and the leave file: the
    // person's card deleted by another copy, the leave corrected deleted, another copy's change
    // of it, are seen, and nothing of them changes until the leave is written.
    QString refusal;
    qint64 key = 0;
    {
        // The order inside this block matters: the person and the edited row are checked under the
        // same write that stores the leave, so what was checked still holds when upsert() runs. On
        // a refusal commit() is not reached and key stays 0.
        BesideCompanyWrite write(m_store.db(), m_company);
        refusal = write.personGone(p.text(QStringLiteral("pkod")),
                                   p.text(QStringLiteral("adi")) + u' ' + p.text(QStringLiteral("soyadi")));
        // The leave corrected is no longer in the open file: never a new leave instead.
        if (refusal.isEmpty() && e.izid > 0 && !m_store.load(e.izid))
            refusal = QString::fromUtf8(kMsgRecordGone);
        // The hook runs after the check that the leave still exists and gets the finished row, so
        // what it changes in the row is what upsert() writes. A text it returns stops the write.
        if (refusal.isEmpty() && beforeWrite && e.izid > 0)
            refusal = beforeWrite(row);
        if (refusal.isEmpty()) {
            key = m_store.upsert(row);
            write.commit();
        }
    }
    // Shown only after the block has ended and the write object is gone, so the files are not held
    // while the message waits for the user.
    if (!refusal.isEmpty())
        prompter().warning(refusal);
    return key;
}

std::optional<Row> LeaveRegister::load(qint64 izid) const { return m_store.load(izid); }

bool LeaveRegister::remove(qint64 izid)
{
    if (izid <= 0)
        return false;
    BesideCompanyWrite write(m_store.db(), m_company);
    // The result tells whether a row was removed; the commit is made in either case.
    const bool removed = m_store.remove(izid);
    write.commit();
    return removed;
}

// Each filter that is on narrows the result further, and with none on every leave matches. The
// month filter compares a month name without a year: "Ocak" alone takes the January leaves of all
// years, unless a range narrows them.
Where LeaveRegister::where(const LeaveFilter& f) const
{
    Where w;
    if (f.singlePerson)
        w.and_(QStringLiteral("perno"), f.perno);
    // With a range of 10 to 20 March, a leave of 5 to 12 March is taken, since 5 March is before
    // the 21st and 12 March is not before the 10th. One of 1 to 9 March is left out by the second
    // condition.
    if (f.range) {
        // Every leave that overlaps the range: it starts on or before the last date and ends
        // on or after the first (a leave over the whole range included).
        w.and_(QStringLiteral("izin_cikis_tarihi"), Cmp::Lt, f.last.addDays(1));
        w.and_(QStringLiteral("izin_donus_tarihi"), Cmp::Ge, f.first);
    }
    if (f.restrictMonth)
        w.and_(QStringLiteral("bordro_ay"), f.month);
    return w;
}

std::vector<Row> LeaveRegister::list(const LeaveFilter& f) const
{
    // The izid settles the order of leaves that start on the same day, so the list does not
    // shuffle between two readings.
    return m_store.list(where(f), {Order{QStringLiteral("izin_cikis_tarihi")}, Order{QStringLiteral("izid")}});
}

// Selects the group columns first and the sums after them, then reads each result row by a running
// position. With an empty groupBy there is no GROUP BY, and SQL then returns exactly one row even
// when no leave matches, its sums being NULL.
std::vector<LeaveSums> LeaveRegister::grouped(const Where& where, const QStringList& groupBy) const
{
    QStringList select;
    QStringList group;
    for (const QString& g : groupBy) {
        select << m_store.columnSql(g);
        group << m_store.columnSql(g);
    }
    for (const QString& s : sumColumns())
        select << QStringLiteral("SUM(%1)").arg(m_store.columnSql(s));
    QVariantList values;
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(select.join(QStringLiteral(", ")), m_store.tableSql()) +
                  m_store.whereSql(where, values);
    if (!group.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + group.join(QStringLiteral(", "));
    QSqlQuery q = exec(m_db, sql, values);
    std::vector<LeaveSums> out;
    while (q.next()) {
        LeaveSums s;
        int k = 0;
        // The position moves on for each group column, also for one that has no field below, so
        // the sums that follow are still read from their own columns.
        for (const QString& g : groupBy) {
            const QString v = q.value(k++).toString();
            if (g == QStringLiteral("pkod"))
                s.pkod = v;
            else if (g == QStringLiteral("adi"))
                s.adi = v;
            else if (g == QStringLiteral("soyadi"))
                s.soyadi = v;
            else if (g == QStringLiteral("sgk_eksik_gun"))
                s.sgkReason = v;
        }
        double* sums[] = {&s.days, &s.hours, &s.deductedPay, &s.workdays, &s.rest, &s.religious, &s.official};
        for (double* d : sums)
            *d = q.value(k++).toDouble(); // NULL (a sum over empty fields) reads as 0
        out.push_back(s);
    }
    return out;
}

LeaveSums LeaveRegister::totals(const LeaveFilter& f) const
{
    auto rows = withDeductedDays(where(f), {});
    return rows.empty() ? LeaveSums{} : rows.front();
}

std::vector<LeaveSums> LeaveRegister::withDeductedDays(const Where& where, const QStringList& groupBy) const
{
    auto rows = grouped(where, groupBy);
    // `dusulecek_ucret` is never written; the days deducted from pay are those of the leaves so marked.
    Where deducted = where;
    deducted.and_(QStringLiteral("ucretten_dusulecek"), true);
    // Groups are matched by code and names. A column not grouped by is empty on both sides, so the
    // single row of totals() finds its partner too. The SGK reason is not compared, so a grouping
    // by it would need it added here. A person with 5 marked and 3 unmarked days gets days 8 and
    // deductedDays 5; without marked leaves deductedDays stays 0.
    for (const LeaveSums& d : grouped(deducted, groupBy))
        for (LeaveSums& s : rows)
            if (s.pkod == d.pkod && s.adi == d.adi && s.soyadi == d.soyadi)
                s.deductedDays = d.days;
    return rows;
}

// Goes by the first day alone, unlike the overlap test in where(). A leave that began before the
// range is left out, and one that starts inside it counts with all its days, even those after the
// range.
std::vector<LeaveSums> LeaveRegister::rangeTotals(const QDate& first, const QDate& last) const
{
    return withDeductedDays(Where().between(QStringLiteral("izin_cikis_tarihi"), first, last),
                            {QStringLiteral("pkod"), QStringLiteral("adi"), QStringLiteral("soyadi")});
}

std::vector<LeaveSums> LeaveRegister::personTotals(const LeaveFilter& f) const
{
    return withDeductedDays(where(f), {QStringLiteral("pkod"), QStringLiteral("adi"), QStringLiteral("soyadi")});
}

LeaveSums LeaveRegister::personTotals(const QString& pkod) const
{
    // Uses grouped() directly, so deductedDays stays 0 here. A person without leaves gives no
    // group at all, which is why the code is set again below.
    auto rows = grouped(Where(QStringLiteral("pkod"), pkod), {QStringLiteral("pkod")});
    LeaveSums s = rows.empty() ? LeaveSums{} : rows.front();
    s.pkod = pkod;
    return s;
}

SheetLeave LeaveRegister::sheetLeave(const WorkingPeriod& month, const HolidayCalendar& calendar, const RestDaysOf& restOf) const
{
    const QDate F = month.firstDay(), E = month.lastDay();
    // The query limits only the start, to the month's last day or earlier. Leaves that ended
    // before the month are dropped in the loop, where a missing end date can be handled first.
    Where w(QStringLiteral("ucretten_dusulecek"), true);
    w.and_(QStringLiteral("izin_cikis_tarihi"), Cmp::Lt, E.addDays(1));
    std::map<std::tuple<QString, QString, QString>, LeaveSums> persons;
    std::map<std::pair<QString, QString>, LeaveSums> reasons;
    for (const Row& r : m_store.list(w, {Order{QStringLiteral("izid")}})) {
        const QDate first = r.date(QStringLiteral("izin_cikis_tarihi"));
        QDate last = r.date(QStringLiteral("izin_donus_tarihi"));
        // A leave with no end date, or with one before its start, counts as a leave of one day.
        if (!last.isValid() || last < first)
            last = first;
        // A leave reaches a sheet only under the name of the month it starts in.
        if (!first.isValid() || last < F || r.text(QStringLiteral("bordro_ay")) != WorkingPeriod::monthName(first.month()))
            continue;
        LeaveSums part;
        // A leave wholly inside the month keeps its stored counts, even where the calendar would
        // now split its days differently.
        if (first >= F && last <= E) {
            part.days = r.number(QStringLiteral("izin_gun"));
            part.hours = r.number(QStringLiteral("izin_saat"));
            part.deductedPay = r.number(QStringLiteral("dusulecek_ucret"));
            part.workdays = r.number(QStringLiteral("izin_isgunu"));
            part.rest = r.number(QStringLiteral("izin_hafta_tatili"));
            part.official = r.number(QStringLiteral("izin_resmi_tatil"));
            part.religious = r.number(QStringLiteral("izin_bayram_gunu"));
        } else {
            // Only the leave's days inside the month come off this month's row.
            const QDate a = std::max(first, F), b = std::min(last, E);
            // For a leave of 28 January to 3 February, the February sheet splits 1 to 3 February
            // and the January sheet 28 to 31 January, so no day is handed over twice. Both need
            // the leave to carry the name "Ocak".
            const RestDays rest = restOf ? restOf(int(r.integer(QStringLiteral("perno")))) : RestDays{};
            const std::optional<DaySplit> split = splitRange(calendar, a, b, RestMode::One, rest);
            // Without a split there are no day counts to hand over, so the leave is left out of
            // this month, hours included.
            if (!split)
                continue;
            part.days = split->total();
            part.workdays = split->workdays;
            part.rest = split->rest;
            part.official = split->official;
            part.religious = split->religious;
            // The hours belong to the leave as a whole and cannot be divided by day. They go to
            // the month the leave starts in, or each month it touches would count them again.
            if (a == first)
                part.hours = r.number(QStringLiteral("izin_saat"));
        }
        const auto add = [&part](LeaveSums& s) {
            s.days += part.days;
            s.hours += part.hours;
            s.deductedPay += part.deductedPay;
            s.workdays += part.workdays;
            s.rest += part.rest;
            s.official += part.official;
            s.religious += part.religious;
        };
        const QString pkod = r.text(QStringLiteral("pkod")), adi = r.text(QStringLiteral("adi")),
                      soyadi = r.text(QStringLiteral("soyadi")), sgk = r.text(QStringLiteral("sgk_eksik_gun"));
        // The same part is added to both maps, so their totals agree. The keys differ: leaves
        // saved under an earlier surname form a second entry in persons, but share one in reasons,
        // where only the code and the SGK reason count.
        LeaveSums& p = persons[{pkod, adi, soyadi}];
        p.pkod = pkod;
        p.adi = adi;
        p.soyadi = soyadi;
        add(p);
        LeaveSums& g = reasons[{pkod, sgk}];
        g.pkod = pkod;
        g.sgkReason = sgk;
        add(g);
    }
    SheetLeave out;
    // The maps are ordered by key, so both lists come out sorted by the person's code first,
    // whatever order the leaves were saved in.
    for (auto& [k, v] : persons)
        out.persons.push_back(v);
    for (auto& [k, v] : reasons)
        out.reasons.push_back(v);
    return out;
}

} // namespace velmora::leave
