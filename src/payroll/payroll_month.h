#pragma once
#include "common/row_store.h"
#include "common/working_period.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace velmora::payroll {

// The restriction of a run or a month deletion: a workplace, a department (each only when its
// box is on and a name other than "Hepsi" of two characters or more is chosen) and, for the
// run, one person.
struct RunRestriction {
    QString workplace;
    bool workplaceOn = false;
    QString department;
    bool departmentOn = false;
    int singlePerno = 0;     // the single-person target
    QString singlePkod;
    QString singleName;      // as the label shows it
    bool singleOn = false;

    bool single() const { return singleOn && singlePerno > 0 && !singlePkod.isEmpty(); }
    bool workplaceApplies() const;
    bool departmentApplies() const;
    // The text that opens the restriction message (empty without a restriction).
    QString text(bool withSingle = true) const;
};

// The period a payroll month covers: the calendar month, or from the day after the period
// day of the previous month to the period day.
struct RunPeriod {
    WorkingPeriod month;
    QDate first, last;
    int length = 0;        // L: the period's days, both ends counted, at most the calendar days
    int prorationDays = 0; // W: 30 under `aydakigunuygula`, else the calendar days
    int periodDay = 0;     // 0 for the calendar month
};
RunPeriod runPeriod(const WorkingPeriod& month, bool thirtyDayMonth, int periodDay);

// "<Ay> Ay'ı bordrosu hesaplanmış!\n\rİşleme devam etmeden önce <Ay> ayının kayıtlarını silin!"
// when a later month of the working year is locked or still holds payroll rows, naming the last
// such month (the run and both deletions stop); empty otherwise. December is never refused:
// the cumulative bases start again with the year.
QString followingMonthRefusal(const QSqlDatabase& db, const WorkingPeriod& month);

// The earlier months of the year (`SQLBordroRaporu`): per person code the sums of `gv_matrahi`
// and `ozel_indirim` of the rows before the month.
struct EarlierMonths {
    double taxBases = 0;       // Sg
    double exemptionBases = 0; // So
};
QHash<QString, EarlierMonths> SQLBordroRaporu(const QSqlDatabase& db, const WorkingPeriod& month);

// The codes of the persons with a payroll row of a month after `month` (of any later year).
QSet<QString> personsComputedAfter(const QSqlDatabase& db, const WorkingPeriod& month);

// The month check (`BordroKontrol`): persons due in the period against the month's rows, as
// sets of person codes.
struct MonthCheck {
    int due = 0;
    int rows = 0;
    QStringList missing; // due, without a row ("Adı Soyadı")
    QStringList stale;   // a row whose person is not due
    bool passes() const { return missing.isEmpty() && stale.isEmpty(); }
    QString message(const QString& monthName) const; // empty when it passes
};
MonthCheck BordroKontrol(const QSqlDatabase& db, const WorkingPeriod& month, const RunPeriod& period);
// The same over cards and month rows already read (the run's own, inside its transaction).
MonthCheck BordroKontrol(const std::vector<Row>& cards, const std::vector<Row>& monthRows, const RunPeriod& period);
// The same from the persons due (person code -> name) and the month's rows.
MonthCheck BordroKontrol(const QHash<QString, QString>& due, const std::vector<Row>& monthRows);
// Whether a card with these dates is due in the period: hired by its end, not gone before its start.
bool dueIn(const QDate& hire, const QDate& exit, const RunPeriod& period);

// The postings of the payroll rows (net pay and the payments) go with the rows when
// "Tüm Bordro/Puantajı Sil" empties the table.
void registerPayrollDeleteFollowers();

// "BORDRO SİL": the month's rows (restricted by workplace and department) deleted, in one
// transaction, after the refusal and the question; the month is opened only when none of its
// rows is left. True when it ran.
bool tabloyusil(const QSqlDatabase& db, const WorkingPeriod& month, const RunRestriction& restriction);
// "Bu Kişinin Bordrosunu Sil": one row by `bid`, after the refusal and the question; the lock stays.
bool BuKiininBordrosunuSil(const QSqlDatabase& db, const WorkingPeriod& month, qint64 bid);

} // namespace velmora::payroll
