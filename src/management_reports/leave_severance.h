#pragma once
#include "common/working_period.h"
#include "management_reports/rapor_restriction.h"
#include "rates/payroll_options.h"
#include "rates/rate_rules.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>
#include <vector>

namespace velmora::management {

// ---- paid leave ----

// The seniority bands of the rates row: lengths of the first three bands in years and the
// days a year of bands 1 to 4 (the fourth is open-ended).
struct LeaveBands {
    int y1 = 0, y2 = 0, y3 = 0;
    int d1 = 0, d2 = 0, d3 = 0, d4 = 0;
    static LeaveBands fromRates(const rates::RatesRow& row);
};

// The rates row covering every day of `month` on the rates file; none when no single row does.
std::optional<rates::RatesRow> ratesRowOf(const QSqlDatabase& ratesDb, const WorkingPeriod& month);

// Completed years of service for the leave report, by anniversaries of the entry date: 0
// before the first anniversary (and when `reference` is before `entry`).
int completedYears(const QDate& entry, const QDate& reference);

// Days earned in total and in the current service year; both empty for 0 years.
struct LeaveEntitlement {
    std::optional<int> earned;   // `hakedilenizin`
    std::optional<int> thisYear; // `buyilizin`
};
LeaveEntitlement leaveEntitlement(int years, const LeaveBands& bands);

struct LeaveLine {
    QString pkod, adi, soyadi;
    QDate giris, cikis;
    std::optional<int> oncekiIzin; // `onceki_yillik_izin`
    std::optional<int> uciztop;    // sum of `yillik_izinli_gun`
    std::optional<int> odenenizgun; // sum of `izinodemegun`
    QString bolum, isyeri;
    int yilfarki = 0;
    LeaveEntitlement entitlement;
    int kalanizin = 0; // earned less used, paid and earlier leave; may be negative
};

// Every person with at least one payroll row (all months), under the restriction, computed as
// of `endDate` (or the exit date), in code order.
std::vector<LeaveLine> leaveReport(const QSqlDatabase& db, const RaporRestriction& r, const QDate& endDate,
                                   const LeaveBands& bands);
// The person's leave in the text window, labels 36 characters wide.
QStringList leaveDetail(const QSqlDatabase& db, const LeaveLine& line, const QDate& endDate);

// ---- severance ----

// The parameters the severance report reads, as values: the ceiling of the end date's month
// and the meal and other daily allowances of the working month.
struct SeveranceParams {
    double kidemtavan = 0;
    double ktdv = 0;
    double yemekgunluk = 0;
    int yemekgun = 0;
    double digergunluk = 0;
    int digergun = 0;
};
// The end date's month's rates, without moving the working month; the loader's message when
// that month has no rates row. The allowances come from the working month's parameters when
// it has rates, else they are 0.
std::variant<SeveranceParams, QString> loadSeveranceParams(const QSqlDatabase& ratesDb, const QDate& endDate,
                                                           const WorkingPeriod& workingMonth,
                                                           const rates::PayrollOptions& options);

struct Severance {
    int years = 0;                 // `yilfarki`
    int days = 0;                  // `gunfarki`
    std::optional<double> amount;  // `kidemtazminati`, empty below one year
};
// Severance of a service from `entry` through `last` (the exit date, or the report's end date).
Severance severanceOf(const QDate& entry, const QDate& last, double brut, double bonusesPerYear,
                      const SeveranceParams& p);

struct SeveranceLine {
    QString pkod, adi, soyadi;
    QDate giris, cikis;
    double brut = 0;
    std::optional<double> odenenKidem; // `odenen_kidem_tazminati`
    std::optional<int> ikramiyeSay;    // `aldigi_ikramiye_say`
    QString bolum, isyeri;
    Severance severance;
};
std::vector<SeveranceLine> severanceReport(const QSqlDatabase& db, const RaporRestriction& r, const QDate& endDate,
                                           const SeveranceParams& p);
// "Brüt Ücret Toplamı" and "Kıdem Toplamı" over the listed persons, in kuruş.
struct SeveranceTotals {
    qint64 brutKurus = 0;
    qint64 kidemKurus = 0;
};
SeveranceTotals severanceTotals(const std::vector<SeveranceLine>& lines);

// The reports' descriptions.
QString leaveDescription(const QDate& endDate);
QString severanceDescription(const QDate& endDate);

} // namespace velmora::management
