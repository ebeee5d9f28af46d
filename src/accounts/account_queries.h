#pragma once
#include "common/row_store.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <vector>

namespace velmora::accounts {

// One filter value for every list of the accounts windows. Empty texts, "Hepsi" and year 0
// restrict nothing; every value reaches the statement bound, never as text of it.
struct AccountFilter {
    QString person = {};      // personnel code
    QString workplace = {};   // the person's (balance list, pivot) or the movement's (kind totals)
    QString department = {};
    QString kind = {};        // `muh_kodu`
    QString month = {};       // `bordro_ay`
    int year = 0;        // `bordroyil`; the bulk view ignores years up to 1980
    QDate first = {};
    QDate last = {};          // date bounds, from the first day through the last, when both are valid
    bool byCode = false; // balance list and pivot: by code instead of first name
    bool byDate = false; // movement list: by date instead of month and date
    bool hideZero = false; // balance list: persons whose balance is 0 to the kuruş are left out

    bool hasDates() const { return first.isValid() && last.isValid(); }
};

// The period the movements a filter chooses are of, as a file name carries it: the month when one
// is chosen, else the dates, else the year, else "Tüm Yıllar".
QString filterPeriodText(const AccountFilter& f);

// Amounts in whole kuruş.
struct Totals {
    qint64 debit = 0;
    qint64 credit = 0;
    qint64 balance() const { return debit - credit; }
};

// A kuruş amount as the windows show it ("#,###.00": "1.234,50", "-150,00", ",00").
QString totalText(qint64 kurus);
// The month's Turkish name from the last two characters of `bordro_ay` ("03" "Mart"); empty
// for any other ending.
QString monthNameOf(const QString& bordroAy);

// ---- balance list ----
struct BalanceRow {
    QString code, adi, soyadi, workplace, department;
    double debit = 0, credit = 0;
    QString name() const { return adi + u' ' + soyadi; }
    qint64 balanceKurus() const;
    double balance() const { return balanceKurus() / 100.0; }
};
// One row per person with movements (movements whose code has no person do not appear).
std::vector<BalanceRow> balanceList(const QSqlDatabase& db, const AccountFilter& f);
// "Borç" and "Alacak": the sums above 0 of the shown rows.
Totals balanceTotals(const std::vector<BalanceRow>& rows);

// ---- kinds with totals and the per-kind pivot ----
struct KindTotal {
    QString kind; // empty for movements without a kind
    double debit = 0, credit = 0;
};
// The kinds present under the month, the movement's workplace and department and the year
// (the date bounds do not apply), by the Turkish order of their names.
std::vector<KindTotal> kindTotals(const QSqlDatabase& db, const AccountFilter& f);
Totals kindTotalsSum(const std::vector<KindTotal>& kinds);

struct PivotRow {
    QString code, adi, name, department, workplace;
    std::vector<double> balances; // `Bakiye1..n`: debits above 0 minus credits above 0 of the kind
    double total = 0;              // `GTOPLAM`
};
struct Pivot {
    QStringList kinds;   // the column labels, in column order
    std::vector<PivotRow> rows;
    // The column names of the pivot in order: personel_kodu, ADSOYAD, Bakiye1..n, GTOPLAM,
    // calistigi_bolum, isyeri.
    QStringList fieldNames() const;
};
Pivot kindPivot(const QSqlDatabase& db, const AccountFilter& f, const std::vector<KindTotal>& kinds);

// ---- the selected person ----
struct MonthTotal {
    double year = 0;
    QString code, name, currency, month;
    double debit = 0, credit = 0;
    double balance() const { return (debit - credit); }
};
// Per year, person, name, currency and month of the person (limited to the year when set).
std::vector<MonthTotal> monthlyTotals(const QSqlDatabase& db, const QString& code, int year);

struct Movement {
    Row row;
    qint64 runningKurus = 0; // debit minus credit from the first listed movement through this one
};
// The person's movements under kind, month, year and date bounds, with the running balance.
std::vector<Movement> movementList(const QSqlDatabase& db, const AccountFilter& f);
// "Borç" and "Alacak": the debits and credits above 0.
Totals movementTotals(const std::vector<Movement>& movements);

// ---- bulk view ----
// Movements of every person or one, by kind, month, year (above 1980) and date bounds,
// in the order of the code index.
std::vector<Row> bulkView(const QSqlDatabase& db, const AccountFilter& f);
// Every debit and every credit of the shown movements.
Totals bulkTotals(const std::vector<Row>& rows);

} // namespace velmora::accounts
