#pragma once
#include "rates/rates_store.h"
#include "common/row_store.h"
#include "common/working_period.h"
#include "common/xlsx_writer.h"
#include "timekeeping/day_register.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace velmora::timekeeping {

inline const QString kMsgRangeTooLong = QStringLiteral("250 gündan daha büyük günlerin raporunu alamazsınız!");
inline const QString kMsgStartAfterEnd = QStringLiteral("Başlangıç tarihi son tarihten büyük olamaz!");
inline constexpr int kMaxReportDays = 250;

// The refusal of a report range (both ends counted), empty when the range is accepted.
QString reportRangeRefusal(const QDate& first, const QDate& last);

enum class ReportMode { WorkedHours, Overtime };

// The all-personnel day report: one line per person (number, code, first name and surname as
// stored in the rows), one column per day of the range, the total of hours and its day
// equivalent.
struct DayReport {
    struct Line {
        qint64 perno = 0;
        QString pkod;
        QString name; // `adi` + " " + `soyadi`
        std::vector<double> days;
        double total = 0;
        std::optional<double> dayEquivalent; // empty when the monthly hours are unknown
    };
    QDate first, last;
    QStringList columns; // perno, pkod, Adi_Soyadi, DD_MM_YYYY..., Toplam_Saat, Toplam_Gun
    std::vector<Line> lines;
    QString title;
};

// The title of the report ("GÜNLÜK GELİŞ/GİDİŞ RAPORU - W - D").
QString dayReportTitle(ReportMode mode, const DayFilter& f);

// Builds the report from every register row (filtered by workplace and department), grouped by
// person and name in C++; the range must be accepted first. `monthlyHours` is the rates' monthly
// working hours (0 or less: the day equivalent stays empty).
DayReport buildDayReport(const QSqlDatabase& timeClock, const QDate& first, const QDate& last, ReportMode mode,
                         const DayFilter& f, double monthlyHours);

// The monthly working hours of the rates row covering the month: the rates' own function.
using rates::monthlyWorkingHours;

// The single-person report: the person's rows of the range, in day order.
std::vector<Row> personReportRows(const QSqlDatabase& timeClock, const QString& pkod, const QDate& first,
                                  const QDate& last);
// Marks of a row: late arrival (arrival later than the shift start) and early exit.
bool lateArrival(const Row& r);
bool earlyExit(const Row& r);

// The single-person window's person list, by first name or surname, leavers before the
// working month hidden when asked.
std::vector<Row> reportPersons(const QSqlDatabase& company, bool bySurname, bool hideLeavers,
                               const WorkingPeriod& month);

// Excel workbooks of the two reports: titles in row 3, data from row 4, the company name and
// the title in A1 and A2; the all-personnel book ends with a SUM row under every column.
// The titles of the all-personnel grid and of its workbook: "Pers. No", "Kodu", "Adı ve Soyadı",
// then the result names.
QStringList dayReportTitles(const DayReport& r);
XlsxWriter dayReportWorkbook(const DayReport& r, const QString& company);
// The columns of the single-person grid in order, with their captions.
struct PersonColumn {
    QString field;
    QString caption;
    bool hidden = false;
    enum class Kind { Text, Date, Time, Number } kind = Kind::Text;
};
const std::vector<PersonColumn>& personReportColumns();
XlsxWriter personReportWorkbook(const std::vector<Row>& rows, const QString& company, const QString& title);

} // namespace velmora::timekeeping
