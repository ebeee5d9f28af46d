/*
 * Works out the days a payroll month covers, sums the earlier months, checks the persons due
 * against the month's rows and deletes payrolls. The run in yukle takes its period, cumulative
 * bases and closing check from here. Both deletions follow one path: followingMonthRefusal, the
 * question, the refusal again inside a transaction, the rows, then the postings of persons left
 * without a row, and messages only after the transaction has ended. Months are matched and ordered
 * by their text, such as "201709", so text order is time order. The month's lock in WorkingYear is
 * shared with the run, which sets it, while tabloyusil clears it.
 */
#include "payroll/payroll_month.h"

#include "accounts/posting.h"
#include "accounts/posting_notes.h"
#include "common/database.h"
#include "common/maintenance.h"
#include "common/prompter.h"
#include "common/row_store.h"
#include "personnel/pers_schema.h"
#include "shell/working_year.h"

#include <QSet>
#include <algorithm>
#include <optional>

namespace velmora::payroll {

namespace {
const QString kAll = QStringLiteral("Hepsi");
const QString kBreak = QStringLiteral("\n\r");

bool chosen(bool on, const QString& name) { return on && name.size() >= 2 && name != kAll; }

QString nameOf(const QString& adi, const QString& soyadi) { return adi + QLatin1Char(' ') + soyadi; }

// The net accrual and the payments posted from payroll rows of the month that are being deleted
// go with them: a payroll that no longer exists keeps nothing in the accounts.
std::vector<const accounts::PostingSource*> payrollSources()
{
    return accounts::postingSourcesOf({QStringLiteral("bordro"), QStringLiteral("banka")});
}

// Returns what went, for the clerk: a deletion names the postings it took out of the accounts.
std::vector<accounts::AccountPoster::Removed> removePostingsOf(const QSqlDatabase& db, const WorkingPeriod& month,
                                                               const QStringList& codes)
{
    std::vector<accounts::AccountPoster::Removed> removed;
    // With no codes the poster is not called at all. tabloyusil gets here with none when its
    // filter matched no row, or when each person deleted still has another row in the month.
    if (!codes.isEmpty())
        accounts::AccountPoster(db).removeFor(payrollSources(), month.text(), codes, &removed);
    return removed;
}

// The postings a payroll deletion took out, with the way back.
QString removedPayrollPostings(const std::vector<accounts::AccountPoster::Removed>& removed)
{
    const QString gone = accounts::removedPostingsText(removed);
    // The empty text is the callers' sign that no posting went, so they add or show nothing about
    // the accounts.
    if (gone.isEmpty())
        return {};
    return gone + kBreak + QStringLiteral("Bordro yeniden hesaplandıktan sonra bu aktarımları bordro penceresinin \"Cari Hesaba "
                                          "Aktarma\" bölümünden yeniden yapın.");
}
} // namespace

void registerPayrollDeleteFollowers()
{
    // The follower is handed only the database, with no month or person codes, so it goes by the
    // `bordro` rows and not by a code list as removePostingsOf does.
    setBulkDeleteFollower(QStringLiteral("bordro"), QStringLiteral("bordro"), [](const QSqlDatabase& db) {
        std::vector<accounts::AccountPoster::Removed> removed;
        accounts::AccountPoster(db).removeForRowsOf(payrollSources(), QStringLiteral("bordro"), &removed);
        return accounts::removedPostingLines(removed);
    });
}

// A complete single-person choice switches the workplace and department off, so the three never
// combine. If the box is on but the number or code is absent, single() is false and these two
// count again.
bool RunRestriction::workplaceApplies() const { return !single() && chosen(workplaceOn, workplace); }
bool RunRestriction::departmentApplies() const { return !single() && chosen(departmentOn, department); }

// Without `withSingle` a single-person choice gives an empty text, because the workplace and
// department are off as well. tabloyusil then words its question for all persons, which agrees
// with the filter it builds.
QString RunRestriction::text(bool withSingle) const
{
    QString t;
    if (withSingle && single())
        t = QLatin1Char('"') + singleName + QLatin1Char('"') + QStringLiteral(" ADLI PERSONELİN ") + kBreak + kBreak;
    if (workplaceApplies())
        t += QLatin1Char('"') + workplace + QLatin1Char('"') + QStringLiteral(" İŞYERİ ") + kBreak + kBreak;
    if (departmentApplies())
        t += QLatin1Char('"') + department + QLatin1Char('"') + QStringLiteral(" BÖLÜMÜ ") + kBreak + kBreak;
    return t;
}

// `length` counts real days and is capped at the month's calendar days. With period day 15, April
// runs from 16 March to 15 April, which is 31 days and is cut to 30.
RunPeriod runPeriod(const WorkingPeriod& month, bool thirtyDayMonth, int periodDay)
{
    RunPeriod p;
    p.month = month;
    const int calendar = month.firstDay().daysInMonth();
    p.first = month.firstDay();
    p.last = month.lastDay();
    if (periodDay > 0) {
        const QDate prev = p.first.addMonths(-1);
        // The period day is cut to the previous month's length before one day is added. Day 30 for
        // March in a common year gives 28 February plus one, so 1 March. `last` uses the same cut
        // for its own month, so each period starts the day after the one before it ends.
        p.first = QDate(prev.year(), prev.month(), std::min(periodDay, prev.daysInMonth())).addDays(1);
        p.last = QDate(month.year(), month.month(), std::min(periodDay, calendar));
        p.periodDay = periodDay;
    }
    // Both ends count: 16 February to 15 March is 28 days.
    p.length = std::clamp(int(p.first.daysTo(p.last)) + 1, 0, calendar);
    // This is the divisor of monthly amounts and can differ from `length`. February under the
    // thirty-day rule has a length of 28 but divides by 30, so buildRow pays wage / 30 * paid
    // days.
    p.prorationDays = thirtyDayMonth ? 30 : calendar;
    return p;
}

QString followingMonthRefusal(const QSqlDatabase& db, const WorkingPeriod& month)
{
    // A later month of the year that is locked or still holds payroll rows carries cumulative
    // bases built on this month: the last such month is named, since it goes first.
    const shell::WorkingYear year(db);
    const RowStore rows(db, QStringLiteral("bordro"));
    for (int m = 12; m > month.month(); --m) {
        const WorkingPeriod later(month.year(), m);
        const auto row = year.month(later);
        // Either sign is enough to refuse. A month emptied row by row through
        // BuKiininBordrosunuSil has no rows left but is still locked; running tabloyusil on it
        // finds nothing to delete and opens it.
        if (!(row && row->closed()) && !rows.exists(Where(QStringLiteral("bordro_ay"), later.text())))
            continue;
        const QString name = row ? row->name : later.monthName();
        return name + QStringLiteral(" Ay'ı bordrosu hesaplanmış!") + kBreak + QStringLiteral("İşleme devam etmeden önce ") + name
            + QStringLiteral(" ayının kayıtlarını silin!");
    }
    return {};
}

// The month itself is left out of the sums, so running it again starts from the same totals. The
// year filter keeps earlier years out of the cumulative base. January gives an empty hash, and
// yukle reads a missing code as zeros.
QHash<QString, EarlierMonths> SQLBordroRaporu(const QSqlDatabase& db, const WorkingPeriod& month)
{
    const RowStore rows(db, QStringLiteral("bordro"));
    QVariantList values;
    const QString where = rows.whereSql(Where(QStringLiteral("bordroyil"), month.year())
                                            .and_(QStringLiteral("bordro_ay"), Cmp::Lt, month.text()),
                                        values);
    QSqlQuery q = exec(db, QStringLiteral("SELECT %1, SUM(%2), SUM(%3) FROM %4%5 GROUP BY %1")
                               .arg(rows.columnSql(QStringLiteral("personel_kodu")), rows.columnSql(QStringLiteral("gv_matrahi")),
                                    rows.columnSql(QStringLiteral("ozel_indirim")), rows.tableSql(), where),
                       values);
    QHash<QString, EarlierMonths> out;
    while (q.next())
        out.insert(q.value(0).toString(), EarlierMonths{q.value(1).toDouble(), q.value(2).toDouble()});
    return out;
}

// There is no year filter here, unlike in SQLBordroRaporu. The run uses the set to leave a card's
// wage alone once a later month was computed from it, and the card carries that wage over the
// year's end.
QSet<QString> personsComputedAfter(const QSqlDatabase& db, const WorkingPeriod& month)
{
    const RowStore rows(db, QStringLiteral("bordro"));
    QVariantList values;
    const QString where = rows.whereSql(Where(QStringLiteral("bordro_ay"), Cmp::Gt, month.text()), values);
    QSqlQuery q = exec(db, QStringLiteral("SELECT DISTINCT %1 FROM %2%3").arg(rows.columnSql(QStringLiteral("personel_kodu")), rows.tableSql(), where),
                       values);
    QSet<QString> out;
    while (q.next())
        out.insert(q.value(0).toString());
    return out;
}

// The counts alone can look right while the check fails. With 10 due and 10 rows, one of them for
// a person not due, due minus rows is 0, yet one payroll is missing and one is stale.
QString MonthCheck::message(const QString& monthName) const
{
    if (passes())
        return {};
    QString t = monthName + QStringLiteral(" ayı tüm personellerin bordrosu hesaplanmamıştır! ") + kBreak + kBreak
        + QStringLiteral("Hesaplanması gereken toplam personel sayısı   : ") + QString::number(due) + kBreak + kBreak
        + QStringLiteral("Hesaplanan toplam personel sayısı                  : ") + QString::number(rows) + kBreak + kBreak
        // The persons due without a row: rows of persons not due do not make up for them.
        + QStringLiteral("Hesaplanmamış toplam personel sayısı           : ") + QString::number(missing.size());
    if (!missing.isEmpty())
        t += kBreak + kBreak + QStringLiteral("Bordrosu olmayan personel: ") + missing.join(QStringLiteral(", "));
    if (!stale.isEmpty())
        t += kBreak + kBreak + QStringLiteral("Bu ay çalışmayan personelin bordrosu: ") + stale.join(QStringLiteral(", "))
            + kBreak + QStringLiteral("Bu bordrolar hesaplanmadı; \"Bu Kişinin Bordrosunu Sil\" ile silin!");
    return t;
}

// Both ends belong to the period. For 16 February to 15 March, a hire on 15 March or an exit on 16
// February is due, while an exit on 15 February is not. A card without a valid hire date is not
// due; one without a valid exit date counts as still employed.
bool dueIn(const QDate& hire, const QDate& exit, const RunPeriod& period)
{
    return hire.isValid() && hire <= period.last && !(exit.isValid() && exit < period.first);
}

MonthCheck BordroKontrol(const std::vector<Row>& cards, const std::vector<Row>& monthRows, const RunPeriod& period)
{
    QHash<QString, QString> due;
    for (const Row& r : cards)
        if (dueIn(r.date(QStringLiteral("giris_tarihi")), r.date(QStringLiteral("cikis_tarihi")), period))
            due.insert(r.text(QStringLiteral("pkod")), nameOf(r.text(QStringLiteral("adi")), r.text(QStringLiteral("soyadi"))));
    return BordroKontrol(due, monthRows);
}

// The other overloads end here, and yukle calls it directly with the persons it collected. Missing
// and stale are decided by person code, but `rows` counts each row, so a person with two rows adds
// two.
MonthCheck BordroKontrol(const QHash<QString, QString>& due, const std::vector<Row>& monthRows)
{
    MonthCheck c;
    QSet<QString> written;
    written.reserve(qsizetype(monthRows.size()));
    const QString codeColumn = QStringLiteral("personel_kodu");
    for (const Row& r : monthRows) {
        const int at = r.column(codeColumn);
        const QString code = at >= 0 ? r.textAt(at) : r.text(codeColumn);
        written.insert(code);
        ++c.rows;
        if (!due.contains(code))
            c.stale << nameOf(r.text(QStringLiteral("personel_adi")), r.text(QStringLiteral("personel_soyadi")));
    }
    c.due = int(due.size());
    QStringList codes; // the persons due without a row, in code order
    for (auto it = due.cbegin(); it != due.cend(); ++it)
        if (!written.contains(it.key()))
            codes << it.key();
    // QHash iterates in no fixed order, so without the sort the names in the message could change
    // places from one call to the next.
    std::sort(codes.begin(), codes.end());
    for (const QString& code : codes)
        c.missing << due.value(code);
    return c;
}

// The hire-date condition only narrows what is read; dueIn still has to drop the persons who left
// before the period. Ordering the rows by code puts the stale names in code order.
MonthCheck BordroKontrol(const QSqlDatabase& db, const WorkingPeriod& month, const RunPeriod& period)
{
    return BordroKontrol(RowStore(db, pers::table).list(Where(QStringLiteral("giris_tarihi"), Cmp::Le, period.last)),
                         RowStore(db, QStringLiteral("bordro"))
                             .list(Where(QStringLiteral("bordro_ay"), month.text()), {Order{QStringLiteral("personel_kodu")}}),
                         period);
}

bool tabloyusil(const QSqlDatabase& db, const WorkingPeriod& month, const RunRestriction& restriction)
{
    const QString text = restriction.text(false);
    const QString question = text.isEmpty()
        ? QStringLiteral("BÜTÜN PERSONELLERİN BORDRO İPTAL İŞLEMİ YAPILACAKTIR!")
        : text + QStringLiteral("KISITLAMASI İLE BORDRO İPTAL İŞLEMİ YAPILACAKTIR!") + kBreak + kBreak
            + QStringLiteral("DİĞER PERSONELLER İÇİN AYRICA İPTAL YAPTIRMANIZ GEREKLİDİR!");
    // Checked before the question, so the clerk is not asked to confirm a deletion that would be
    // refused.
    const QString refusal = followingMonthRefusal(db, month);
    if (!refusal.isEmpty()) {
        prompter().info(refusal);
        return false;
    }
    if (prompter().yesNo(question + kBreak + kBreak + QStringLiteral("DEVAM EDİLSİNMİ?"), Icon::None) != Answer::Yes)
        return false;
    Where w(QStringLiteral("bordro_ay"), month.text());
    if (restriction.workplaceApplies())
        w.and_(QStringLiteral("isyeri"), restriction.workplace);
    if (restriction.departmentApplies())
        w.and_(QStringLiteral("calis_bolum"), restriction.department);
    // The rows and the opened month go together, or neither; the following month's lock is
    // read again inside, as a run of it may have ended since the question.
    std::optional<Transaction> tx(std::in_place, db);
    if (const QString again = followingMonthRefusal(db, month); !again.isEmpty()) {
        // Ends the transaction before the message opens, so the database is not held while the
        // clerk reads it.
        tx.reset();
        prompter().info(again);
        return false;
    }
    RowStore rows(db, QStringLiteral("bordro"));
    QStringList codes;
    // The codes must be collected before removeWhere, since afterwards nothing tells whose rows
    // went.
    for (const Row& r : rows.list(w))
        codes << r.text(QStringLiteral("personel_kodu"));
    rows.removeWhere(w);
    // A person with a row left in the month (another workplace's) keeps his postings.
    for (const Row& r : rows.list(Where(QStringLiteral("bordro_ay"), month.text())))
        codes.removeAll(r.text(QStringLiteral("personel_kodu")));
    // Postings are taken out by month and person code, with no workplace, so a code left in the
    // list by mistake would lose the postings of a row that stays.
    const auto removed = removePostingsOf(db, month, codes);
    // The month opens only when none of its rows is left: rows of another workplace keep the
    // lock, so no earlier month is computed again under cumulative bases built on it.
    const int left = rows.count(Where(QStringLiteral("bordro_ay"), month.text()));
    if (left == 0)
        shell::WorkingYear(db).setClosed(month, false);
    // The message comes after the commit, from `left` and `removed` already in hand. If 5 of 12
    // rows went, `left` is 7, the lock stays and the text below says so.
    tx->commit();
    const auto row = shell::WorkingYear(db).month(month);
    const QString name = row ? row->name : month.monthName();
    QString done = QString::number(month.year()) + QLatin1Char(' ') + name + QStringLiteral(" Ay'ı Bordro silme işlemi tamamlandı!");
    if (left > 0)
        done += kBreak + kBreak + name + QStringLiteral(" ayında ") + QString::number(left)
            + QStringLiteral(" personelin bordrosu duruyor; ay hesaplanmış sayılır. Önceki aylar, bu ayın bütün bordroları "
                             "silinmeden yeniden hesaplanamaz.");
    if (const QString gone = removedPayrollPostings(removed); !gone.isEmpty())
        done += kBreak + kBreak + gone;
    prompter().info(done);
    // True means the deletion went through, even if the filter matched no row.
    return true;
}

// The row is found by `bid` alone, while the refusal and the postings go by `month`, so the caller
// must pass the month that row belongs to.
bool BuKiininBordrosunuSil(const QSqlDatabase& db, const WorkingPeriod& month, qint64 bid)
{
    const QString refusal = followingMonthRefusal(db, month);
    if (!refusal.isEmpty()) {
        prompter().info(refusal);
        return false;
    }
    RowStore rows(db, QStringLiteral("bordro"));
    const std::optional<Row> row = rows.load(bid);
    // A row that is already gone ends the call with no message. The loaded copy also supplies the
    // name and code needed after the row is deleted.
    if (!row)
        return false;
    if (prompter().yesNo(QLatin1Char('"') + nameOf(row->text(QStringLiteral("personel_adi")), row->text(QStringLiteral("personel_soyadi")))
                             + QLatin1Char('"') + kBreak + kBreak + QStringLiteral("adlı personelin bordrosu silinecektir!")
                             + kBreak + kBreak + QStringLiteral("Devam edilsinmi?"),
                         Icon::None)
        != Answer::Yes)
        return false;
    std::optional<Transaction> tx(std::in_place, db);
    if (const QString again = followingMonthRefusal(db, month); !again.isEmpty()) {
        tx.reset();
        prompter().info(again);
        return false;
    }
    rows.remove(bid);
    std::vector<accounts::AccountPoster::Removed> removed;
    // Asked after the removal, so it sees only other rows. A person with a second row in the month
    // keeps his postings.
    if (!rows.exists(Where(QStringLiteral("bordro_ay"), month.text()).and_(QStringLiteral("personel_kodu"), row->text(QStringLiteral("personel_kodu")))))
        removed = removePostingsOf(db, month, {row->text(QStringLiteral("personel_kodu"))});
    tx->commit();
    // The deletion itself says nothing; what it took out of the accounts is told.
    if (const QString gone = removedPayrollPostings(removed); !gone.isEmpty())
        prompter().info(QLatin1Char('"') + nameOf(row->text(QStringLiteral("personel_adi")), row->text(QStringLiteral("personel_soyadi")))
                        + QStringLiteral("\" adlı personelin bordrosu silindi.") + kBreak + kBreak + gone);
    return true;
}

} // namespace velmora::payroll
