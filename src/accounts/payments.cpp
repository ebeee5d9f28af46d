/*
 * Keeps the advances, private insurance and leave pay of a payroll month, and sums them per person
 * for the payroll. passesMonthLock and paymentFormError answer early, but writes through
 * PaymentStore::save and removeUnlocked read the month lock again inside their own transaction. A
 * save runs beforeSave, writes the row and runs afterWrite before the commit, so what a derived
 * store adds is committed together with the payment. AdvanceStore uses this to keep the posted
 * current-account movement in step through AccountPoster. Both payroll reads go through
 * collectPayments and so add up by the same rules.
 */
#include "accounts/payments.h"

#include "accounts/posting.h"
#include "common/database.h"
#include "common/edited_record.h"
#include "common/record_edit.h"
#include "common/number_text.h"
#include "common/prompter.h"
#include "common/rounding.h"
#include "common/schema.h"
#include "personnel/pers_schema.h"
#include "shell/working_year.h"

#include <QMap>
#include <QSet>
#include <functional>

namespace velmora::accounts {

namespace {
const QString kNl = QStringLiteral("\n\r");
} // namespace

// Unknown means the working year has no row for the month. Callers treat it differently:
// passesMonthLock refuses it, while save and removeUnlocked stop for Locked alone.
MonthState monthState(const QSqlDatabase& db, const WorkingPeriod& month)
{
    const auto row = shell::WorkingYear(db).month(month);
    if (!row)
        return MonthState::Unknown;
    return row->closed() ? MonthState::Locked : MonthState::Open;
}

QString monthLockMessage(const QString& monthName)
{
    return monthName + QStringLiteral(" Ay'ı bordrosu hesaplanmış!") + kNl + QStringLiteral("İşleme devam etmeden önce ") +
           monthName + QStringLiteral(" ayının kayıtlarını silin!");
}

// First collects the persons who still have a payroll row, then looks for someone without one, and
// lists the remaining rows when there is such a person. With no payroll table, no row left or
// nobody missing, the plain message stands.
QString monthLockRefusal(const QSqlDatabase& db, const WorkingPeriod& month, const QString& personCode)
{
    const auto monthRow = shell::WorkingYear(db).month(month);
    const QString name = monthRow && !monthRow->name.isEmpty() ? monthRow->name : month.monthName();
    const QString plain = monthLockMessage(name);
    const QString payrollTable = QStringLiteral("bordro");
    if (!presentTables(db).contains(payrollTable, Qt::CaseInsensitive))
        return plain;
    const QString code = QStringLiteral("personel_kodu");
    const auto nameOf = [](const Row& r, const char* first, const char* last) {
        return (r.text(QString::fromLatin1(first)) + u' ' + r.text(QString::fromLatin1(last))).simplified();
    };
    // The rows left, by workplace.
    QMap<QString, QStringList> left;
    QSet<QString> withRow;
    // Rows come in code order, so the persons under a workplace are sorted by code. A person with
    // several rows is listed once, under the workplace of the first row met.
    for (const Row& r : RowStore(db, payrollTable).list(Where(QStringLiteral("bordro_ay"), month.text()), {Order{code}})) {
        if (withRow.contains(r.text(code)))
            continue;
        withRow.insert(r.text(code));
        left[r.text(QStringLiteral("isyeri")).trimmed()] << r.text(code) + u' ' + nameOf(r, "personel_adi", "personel_soyadi");
    }
    if (withRow.isEmpty())
        return plain;
    // The persons of the month without a row: those a partial deletion took out.
    const RowStore cards(db, QStringLiteral("pers"));
    QString personLine;
    bool partial = false;
    if (!personCode.trimmed().isEmpty()) {
        if (withRow.contains(personCode))
            return plain;
        const std::optional<Row> card = cards.first(Where(QStringLiteral("pkod"), personCode));
        // With no card on file the code stands alone, so the message can still be built for a
        // deleted person.
        const QString who = personCode + (card ? u' ' + nameOf(*card, "adi", "soyadi") : QString());
        personLine = who + QStringLiteral(" personelinin ") + name + QStringLiteral(" ayı bordro kaydı yok (silinmiş ya da hiç hesaplanmamış); "
                                                                           "ay, bordro kaydı duran personel için hesaplanmış sayılıyor.");
        partial = true;
    } else {
        // A person belongs to the month if he entered by its last day and had not left before its
        // first. For March, an exit on 15 March counts and one on 28 February does not; a card
        // without a valid exit date counts as still employed. One person without a row settles the
        // question, because this branch names nobody.
        Where due(QStringLiteral("giris_tarihi"), Cmp::Le, month.lastDay());
        for (const Row& p : cards.list(due))
            if (!withRow.contains(p.text(QStringLiteral("pkod")))
                && (!p.date(QStringLiteral("cikis_tarihi")).isValid() || p.date(QStringLiteral("cikis_tarihi")) >= month.firstDay())) {
                partial = true;
                break;
            }
    }
    if (!partial)
        return plain;
    QString t = name + QStringLiteral(" Ay'ı bordrosu hesaplanmış!");
    if (!personLine.isEmpty())
        t += kNl + personLine;
    t += kNl + name + QStringLiteral(" ayının bordrosunda kaydı duran personel:");
    constexpr int kNamed = 10; // persons named per workplace; the rest counted
    // QMap iterates in key order, so a blank workplace comes first. With 13 persons under a
    // workplace, the first 10 are named and the line ends with "ve 3 personel daha".
    for (auto it = left.cbegin(); it != left.cend(); ++it) {
        const QStringList& persons = it.value();
        QStringList named = persons.mid(0, kNamed);
        QString line = (it.key().isEmpty() ? QStringLiteral("(işyeri boş)") : it.key() + QStringLiteral(" işyeri")) + QStringLiteral(": ")
                       + named.join(QStringLiteral(", "));
        if (persons.size() > kNamed)
            line += QStringLiteral(" ve %1 personel daha").arg(persons.size() - kNamed);
        t += kNl + line;
    }
    return t + kNl + QStringLiteral("İşleme devam etmeden önce bordro penceresinde \"BORDRO SİL\" ile bu kayıtları da silin; ")
           + name + QStringLiteral(" ayının bütün bordro kayıtları silinince ay açılır.");
}

bool passesMonthLock(const QSqlDatabase& db, const WorkingPeriod& month, const QString& personCode)
{
    switch (monthState(db, month)) {
    case MonthState::Open: return true;
    case MonthState::Unknown: return false;
    case MonthState::Locked: break;
    }
    prompter().info(monthLockRefusal(db, month, personCode));
    return false;
}

// PaymentStore holds its kind by reference, so the object has to outlive the stores, which a
// function static does. The initializer is positional: table, key, amount, save text, delete text.
const PaymentKind& PaymentKind::advances()
{
    static const PaymentKind k{&avansTable, pay::bid, pay::advance, QStringLiteral(" avans ödeme kaydı yapılacaktır."),
                               QStringLiteral(" avans ödemesi iptal edilecektir!")};
    return k;
}

const PaymentKind& PaymentKind::insurance()
{
    static const PaymentKind k{&biremekTable, pay::bid, pay::insuranceAmount,
                               QStringLiteral(" şahıs sigorta ödeme kaydı yapılacaktır."),
                               QStringLiteral(" bireysel emeklilik veya şahıs sigorta ödemesi iptal edilecektir!")};
    return k;
}

// The key here is pay::leaveId, while the other two kinds use pay::bid; shared code therefore has
// to go through kind.key.
const PaymentKind& PaymentKind::leavePay()
{
    static const PaymentKind k{&izinucretiTable, pay::leaveId, pay::leaveAmount,
                               QStringLiteral(" izin ücret ödeme kaydı yapılacaktır."),
                               QStringLiteral(" izin ücret ödemesi iptal edilecektir!")};
    return k;
}

// The checks run in a fixed order and the first failure is the one reported. The days are tested
// only when the form carries them, and only for being blank.
QString paymentFormError(const PaymentForm& f)
{
    if (f.daysText && f.daysText->trimmed().isEmpty())
        return QStringLiteral("İzin Ücret Ödeme Gün Girmelisiniz!");
    if (f.firstName.size() < 2)
        return QStringLiteral("Personel Adı Girmelisiniz!");
    if (f.code.size() < 2)
        return QStringLiteral("Personel Kodu Girmelisiniz!");
    // The amount is judged in whole kuruş, so 0.004 is refused like 0. The negated comparison
    // covers negative amounts as well.
    if (f.amountText.size() < 2 || !(toKurus(f.amount) > 0))
        return QStringLiteral("İşlem Tutarı Girmelisiniz!");
    return {};
}

QString saveQuestion(const PaymentKind& kind, const PaymentForm& f)
{
    return f.firstName + u' ' + f.surname + QStringLiteral(" isimli personele ") + kNl + formatNumber(f.amount, QStringLiteral("#,###.00")) +
           kind.saveText + kNl + QStringLiteral("Devam edilsinmi?");
}

QString deleteQuestion(const PaymentKind& kind, const Row& row)
{
    return row.text(pay::firstName) + u' ' + row.text(pay::surname) + kind.deleteText + kNl + QStringLiteral("Devam edilsinmi?");
}

PaymentStore::PaymentStore(const QSqlDatabase& db, const PaymentKind& kind) : m_kind(kind), m_rows(db, kind.table()) {}

std::vector<Row> PaymentStore::monthRows(const QString& month) const
{
    return m_rows.list(Where(pay::month, month), {Order{m_kind.key}});
}

// The wage field is common to the three kinds, while the paid sum follows the kind's own amount
// field. Amounts of 0.10 and 0.20 are added as 10 and 20 kuruş and divided once at the end, giving
// 0.30.
PaymentTotals PaymentStore::totals(const QString& month) const
{
    // Summed in whole kuruş so the shown totals never drift.
    qint64 wage = 0, paid = 0;
    for (const Row& r : monthRows(month)) {
        wage += toKurus(r.number(pay::wage));
        paid += toKurus(r.number(m_kind.amount));
    }
    return {double(wage) / 100.0, double(paid) / 100.0};
}

// The default hooks do nothing, which is what LeavePayStore relies on, as it overrides neither.
void PaymentStore::beforeSave(Row&, bool, const WorkingPeriod&) const {}
QString PaymentStore::afterWrite(qint64, bool, const WorkingPeriod&) { return {}; }

SaveOutcome PaymentStore::save(Row row, qint64 recordNo, const WorkingPeriod& month)
{
    SaveOutcome out;
    // recordNo alone decides which row is written; a key left in the form's row must not reach an
    // insert or name a different record.
    row.drop(m_kind.key);
    // Everything the save depends on is read inside its own write transaction: the month's
    // lock, the corrected row and the person. A payroll run or another copy's delete either
    // committed before (and is seen here) or waits for this commit.
    Transaction tx(db());
    // A computed month takes no payment, new or corrected: the payroll has already read them.
    if (monthState(db(), month) == MonthState::Locked) {
        out.result = SaveResult::Locked;
        return out;
    }
    std::optional<Row> stored;
    if (recordNo > 0) {
        // The payment corrected is no longer in the open file: never a new payment instead.
        stored = m_rows.load(recordNo);
        if (!stored) {
            out.result = SaveResult::Gone;
            out.message = QString::fromUtf8(kMsgRecordGone);
            return out;
        }
    }
    // A payment for a person whose card another copy deleted would never reach a payroll.
    const auto field = [&](const QString& name) { return row.has(name) || !stored ? row.text(name) : stored->text(name); };
    // A correction may carry just some of the fields. The person checked is then taken from the
    // stored row, so a row without a code is still tested against the card it belongs to.
    if (const QString refusal = personGoneRefusal(db(), field(pay::code), field(pay::firstName) + u' ' + field(pay::surname));
        !refusal.isEmpty()) {
        out.result = SaveResult::PersonGone;
        out.message = refusal;
        return out;
    }
    // The key dropped at the start is put back so that the update finds its row. The month is not
    // set here: a corrected row keeps its own unless beforeSave writes one, as AdvanceStore does.
    if (recordNo > 0) {
        beforeSave(row, false, month);
        row.set(m_kind.key, recordNo);
        m_rows.update(row);
        out.key = recordNo;
    } else {
        // The month is set before the hook runs, so beforeSave sees a new row that already belongs
        // to its month.
        row.set(pay::month, month.text());
        beforeSave(row, true, month);
        out.key = m_rows.insert(row);
        out.isNew = true;
    }
    // Runs before the commit and needs the key just written, because AdvanceStore loads the row
    // again by it to bring the posted movement in line.
    out.note = afterWrite(out.key, out.isNew, month);
    tx.commit();
    return out;
}

// A false result has two causes, told apart by locked: true for a computed month, false when no
// payment was removed. A month that is not valid skips the lock test.
bool PaymentStore::removeUnlocked(qint64 key, const WorkingPeriod& month, bool* locked,
                                  std::vector<AccountPoster::Removed>* removedMovements)
{
    // The lock is read inside the delete's transaction: a run that computed the month
    // meanwhile keeps the payment it read.
    if (locked)
        *locked = false;
    Transaction tx(db());
    if (month.isValid() && monthState(db(), month) == MonthState::Locked) {
        if (locked)
            *locked = true;
        return false;
    }
    // The call is virtual, so an advance takes its movement along. The transaction
    // AdvanceStore::remove opens is then nested in this one.
    const bool removed = remove(key, removedMovements);
    tx.commit();
    return removed;
}

// The base has no movements to delete and leaves the caller's list as it was.
bool PaymentStore::remove(qint64 key, std::vector<AccountPoster::Removed>*) { return m_rows.remove(key); }

// Advances.

AdvanceStore::AdvanceStore(const QSqlDatabase& db) : PaymentStore(db, PaymentKind::advances()) {}

void AdvanceStore::beforeSave(Row& row, bool, const WorkingPeriod& month) const
{
    // Every save writes the working month and its year, a correction included.
    row.set(pay::month, month.text());
    row.set(pay::year, month.year());
}

bool AdvanceStore::remove(qint64 key, std::vector<AccountPoster::Removed>* removedMovements)
{
    Transaction tx(db());
    // The movement is touched only if the advance row was really deleted. removeOwned adds the
    // source's marker to the advance id, so a movement with the same id under another marker
    // stays.
    const bool removed = m_rows.remove(key);
    // The movement posted for this advance goes with it, so the account shows no payment
    // that was never made.
    if (removed && presentTables(db()).contains(perscariTable().name, Qt::CaseInsensitive))
        AccountPoster(db()).removeOwned(*postingSource(QStringLiteral("avans")), Where(cari::advanceId, key), removedMovements);
    tx.commit();
    return removed;
}

// Sets person code and advance id, the pair by which AccountPoster::post finds an earlier
// movement. The marker is left out because post writes it. Fields absent from this row are not
// compared there, so their stored values survive.
Row AdvanceStore::movementOf(const Row& a, const WorkingPeriod& month, const QString& kind) const
{
    const QString code = a.text(pay::code);
    Row m{{cari::code, code},
          {cari::name, a.text(pay::firstName) + u' ' + a.text(pay::surname)},
          {cari::month, month.text()},
          {cari::year, double(month.year())},
          {cari::currency, QStringLiteral("TL")},
          {cari::kind, kind},
          {cari::description, defaultDescription(month)},
          {cari::debit, a.number(pay::advance)},
          {cari::advanceId, a.integer(pay::bid)},
          {cari::date, a.value(pay::advanceDate)}};
    // A person no longer on file keeps the workplace and department the movement has.
    if (const auto p = RowStore(db(), pers::table).first(Where(QStringLiteral("pkod"), code))) {
        m.set(cari::workplace, p->text(QStringLiteral("isyeri")));
        m.set(cari::department, p->text(QStringLiteral("calistigi_bolum")));
    }
    return m;
}

QString AdvanceStore::afterWrite(qint64 key, bool isNew, const WorkingPeriod& month)
{
    // A new advance cannot have a movement yet, and a file without the account table has nothing
    // to follow.
    if (isNew || !presentTables(db()).contains(perscariTable().name, Qt::CaseInsensitive))
        return {};
    const PostingSource& source = *postingSource(QStringLiteral("avans"));
    RowStore movements(db(), perscariTable());
    // Read before posting and without regard to month, so the list holds the movements as they
    // stood, including one left in the month or under the person the advance had before.
    const std::vector<Row> posted =
        movements.list(Where(cari::advanceId, key).and_(cari::marker, source.marker), {Order{cari::bid}});
    const std::optional<Row> advance = m_rows.load(key);
    if (posted.empty() || !advance)
        return {}; // never posted: "Cari Hesaba Aktar" posts it as it now stands
    // The kind chosen when the advance was first posted is kept, taken from the movement with the
    // lowest key.
    const Row wanted = movementOf(*advance, month, posted.front().text(cari::kind));
    // The movement found again by person and advance id; one of another person (the advance
    // moved to someone else) goes.
    AccountPoster(db()).post(source, month.text(), {wanted});
    QStringList changed;
    // With person and month unchanged, post has updated the movement in place: 500 changed to 750
    // removes nothing and gives one line with both amounts. If the person or month changed, post
    // found no match and appended a movement, so the old one must go or the advance would be
    // debited twice. A change of date or month alone adds no line to the note.
    for (const Row& m : posted) {
        const bool samePerson = m.text(cari::code) == wanted.text(cari::code);
        if (!samePerson || m.text(cari::month) != month.text())
            movements.remove(m.integer(cari::bid));
        if (!samePerson || toKurus(m.number(cari::debit)) != toKurus(wanted.number(cari::debit)))
            changed << source.label + QStringLiteral(": ") + m.text(cari::name).trimmed() + u' ' + formatMoney(m.number(cari::debit))
                           + QStringLiteral(" → ") + wanted.text(cari::name).trimmed() + u' ' + formatMoney(wanted.number(cari::debit));
    }
    if (changed.isEmpty())
        return {};
    return QStringLiteral("Bu avansın cari hesaba aktarılmış kaydı da düzeltildi:\n\r") + changed.join(QStringLiteral("\n\r"));
}

QString AdvanceStore::defaultDescription(const WorkingPeriod& month)
{
    return month.monthName() + QStringLiteral(" Ayı Avans Ödemesi");
}

// The test is made in kuruş, so a net of 0.004 yields no proposal. A net of 1500.50 gives 750.25.
std::optional<double> AdvanceStore::halfOfNet(double net)
{
    if (!(toKurus(net) > 0))
        return std::nullopt;
    return R2(net / 2.0);
}

int AdvanceStore::postToAccounts(const WorkingPeriod& month, const QString& kind)
{
    const PostingSource* source = postingSource(QStringLiteral("avans"));
    // The advances read and their movements written as one step: an advance another copy
    // deletes or adds meanwhile is either posted as it now stands or waits for this commit.
    Transaction tx(db());
    std::vector<Row> movements;
    for (const Row& a : monthRows(month.text()))
        movements.push_back(movementOf(a, month, kind));
    const PostingReport report = AccountPoster(db()).post(*source, month.text(), movements);
    tx.commit();
    // The count includes movements that were already correct, since post counts a match as updated
    // even when no field differs. Advances it skips are not counted.
    return report.appended + report.updated;
}

// Private insurance.

InsuranceStore::InsuranceStore(const QSqlDatabase& db) : PaymentStore(db, PaymentKind::insurance()) {}

void InsuranceStore::beforeSave(Row& row, bool, const WorkingPeriod&) const
{
    // The window enters insurance only: a corrected pension row becomes an insurance payment.
    row.clear(pay::pension);
}

// Leave pay.

LeavePayStore::LeavePayStore(const QSqlDatabase& db) : PaymentStore(db, PaymentKind::leavePay()) {}

// Counts a month as 30 days and rounds once, after multiplying. A wage of 10000 for 7 days gives
// 2333.33; rounding the daily wage to 333.33 first would give 2333.31.
double LeavePayStore::proposal(double wage, int days)
{
    return R2(wage / 30.0 * days);
}

int LeavePayStore::completeMissing(const QString& month)
{
    Transaction tx(db());
    int n = 0;
    // Works on a list already read in full, so the updates do not disturb the reading. Amounts
    // already entered stay as they are, and a second run finds nothing left to complete.
    for (const Row& r : monthRows(month))
        if (r.isEmpty(pay::leaveAmount) && r.integer(pay::days) > 0) {
            m_rows.update(Row{{pay::leaveId, r.integer(pay::leaveId)},
                              {pay::leaveAmount, proposal(r.number(pay::wage), int(r.integer(pay::days)))}});
            ++n;
        }
    tx.commit();
    return n;
}

// The payroll's read.

namespace {
// The callback chooses the sums a row is added to: the same object for a single person, one per
// code for a whole month. The condition is applied to three tables, so it may use only fields they
// share, such as month and code.
void collectPayments(const QSqlDatabase& db, const Where& w, const std::function<PayrollPayments&(const QString&)>& of)
{
    for (const Row& r : RowStore(db, avansTable()).list(w))
        of(r.text(pay::code)).advances += r.number(pay::advance);
    for (const Row& r : RowStore(db, biremekTable()).list(w))
        of(r.text(pay::code)).insurance += r.number(pay::insuranceAmount);
    for (const Row& r : RowStore(db, izinucretiTable()).list(w)) {
        // The reference is used within this pass only; the next call may insert into the hash and
        // move its entries.
        PayrollPayments& p = of(r.text(pay::code));
        const int days = int(r.integer(pay::days));
        // A row the window has not completed yet counts with the amount it would get.
        p.leavePay += r.isEmpty(pay::leaveAmount) ? LeavePayStore::proposal(r.number(pay::wage), days)
                                                  : r.number(pay::leaveAmount);
        p.leaveDays += days;
        // Set by the mere presence of a leave row, so it can be true while the amount and the days
        // are 0.
        p.hasLeavePay = true;
    }
}

// Rounding follows the summing, so binary remainders such as 0.1 + 0.2 = 0.30000000000000004 come
// out as 0.3.
void roundSums(PayrollPayments& p)
{
    p.advances = R2(p.advances);
    p.insurance = R2(p.insurance);
    p.leavePay = R2(p.leavePay);
}
} // namespace

// The condition already limits the rows to one person, so the callback ignores the code. Without
// payments the result keeps its zeros.
PayrollPayments payrollPayments(const QSqlDatabase& db, const QString& code, const QString& month)
{
    PayrollPayments out;
    collectPayments(db, Where(pay::month, month).and_(pay::code, code), [&](const QString&) -> PayrollPayments& { return out; });
    roundSums(out);
    return out;
}

// An entry is created by the first payment found for a code. A person without payments is absent
// from the hash, and callers must read that as zero sums.
QHash<QString, PayrollPayments> payrollPaymentsOfMonth(const QSqlDatabase& db, const QString& month)
{
    QHash<QString, PayrollPayments> out;
    collectPayments(db, Where(pay::month, month), [&](const QString& code) -> PayrollPayments& { return out[code]; });
    for (auto& p : out)
        roundSums(p);
    return out;
}

} // namespace velmora::accounts
