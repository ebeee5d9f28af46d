#pragma once
#include "common/row_store.h"
#include "common/working_period.h"
#include "payroll/bordro_restriction.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::reporting {
class MemoryTable;
}

namespace velmora::payroll_reports {

// The month's sums over the `bordro` rows that pass the report restrictions: every payroll list
// prints its total line and premium block from these (dataset `rapor2Query`), never from its
// own column sums. Members carry the names the templates read.
struct MonthTotals {
    double brutto = 0, gunto = 0, bruthakto = 0, mesaitop = 0, tbrutto = 0, sskmatto = 0;
    double sskiscto = 0, sskisvto = 0, gvmatrto = 0, gvto = 0, dvto = 0, kesto = 0, netto = 0;
    double avansto = 0, odenecekto = 0, aileyardimito = 0, isriskito = 0, yolparasito = 0, yakacakparasito = 0;
    double cocuksayisito = 0, cocukyardimito = 0, sendikaaidatito = 0, yemektop = 0, isgunutop = 0;
    double asgarigecimindirimito = 0, agigelirvergisito = 0, sskprim = 0, issizprim = 0, sosyalprim = 0;
    double issiziscto = 0, issizisvto = 0, sosguviscto = 0, sosguvisvto = 0, ssktop = 0, sskgunto = 0;
    double sayitop = 0, gentop = 0, ilaveto = 0, egitimto = 0, icrato = 0, icrato2 = 0, BEStop = 0, ikramiyeto = 0;
    double Kidem_Tazminati = 0, Kidem_Tazminati_DV = 0, Ihbar_Tazminati = 0, Ihbar_Tazminati_DV = 0,
           Ihbar_Tazminati_GV = 0;
    double Tesvik_Vergi_TO = 0, Tesvik_DV_TO = 0, Tesvik_SGK_TO = 0;
    double Asgari_Ucret_istisna_TO = 0, Asgari_Vergi_istisna_TOP = 0;

    // The column names in the order of the dataset, and a value by name (0 for an unknown one).
    static QStringList names();
    double value(const QString& name) const;
    // One row named `rapor2Query` for a report.
    std::shared_ptr<reporting::MemoryTable> table() const;
};

// Sums of the month under the restrictions; one aggregate statement with bound values. A month
// without rows gives zeros. Throws DbError.
MonthTotals monthTotals(const QSqlDatabase& db, const WorkingPeriod& month, const payroll::BordroRestriction& restriction);

// The SGK bases of the rows under the incentive laws, with the part of each base that falls in
// manufacturing: a row's sector is its workplace's choice (`isyeri`.`imalat` found by name), else
// the company's.
struct IncentiveBases {
    double ssk5510matto = 0, ssk5510mattoImalat = 0; // laws "05510", "14857", "15510"
    double ssk6111matto = 0, ssk6111mattoImalat = 0; // law "06111"
    double ssk66486matto = 0, ssk66486sskguntop = 0; // laws "66486", "56486", "46486"
    bool companyManufacturing = false;
};
IncentiveBases incentiveBases(const QSqlDatabase& db, const WorkingPeriod& month,
                              const payroll::BordroRestriction& restriction, bool companyManufacturing);

// Minimum-living-allowance totals over the month and the two before it (`asgariTopQuery`).
struct AllowanceTotals {
    double asgarigecimindirimito = 0, agigelirvergisito = 0;
};
AllowanceTotals allowanceTotals(const QSqlDatabase& db, const WorkingPeriod& month,
                                const payroll::BordroRestriction& restriction);

// Hires of the month among `dates` (first to last day inclusive) and the count as the insurance
// notification prints it ("#,###", empty for none).
int hiresInMonth(const std::vector<QDate>& dates, const WorkingPeriod& month);
QString hireCountText(int count);
// `giris_tarihiR`: the hire date when it falls in the month.
std::optional<QDate> hireDateInMonth(const QDate& hired, const WorkingPeriod& month);

// The computed fields of the payroll history's rows (`net_ve_agi_toplami`, `netagidahil`,
// `ToplamGVMatrah`, `adsoyad`, `KumuleAsUcretMatrah`) set on a `bordro` row.
void addHistoryFields(Row& row);

// Per-group sums of the month, one row per group, groups in Turkish alphabetical order (rows
// without a group value form one group under the empty text):
// - `ffQuery6` by department (`calis_bolum`), every row of the month;
// - `ffQuery8` by workplace (`isyeri`), every row of the month; its overtime sums negative
//   corrections too;
// - `ffQuery5` by retired flag and hazard class (`emekli`, `tehlike_derecesi`), under the
//   workplace and department restrictions only.
// The departments and workplaces also carry `ASSKisciToplamiT`, the sum of the person lines'
// `ssk_isci_toplami` (unemployment share included), and `ToplamHakedis`, so a group line adds
// up to its people.
inline const QString kDepartmentTotalsDataset = QStringLiteral("ffQuery6");
inline const QString kWorkplaceTotalsDataset = QStringLiteral("ffQuery8");
inline const QString kSgkSummaryDataset = QStringLiteral("ffQuery5");
std::shared_ptr<reporting::MemoryTable> departmentTotals(const QSqlDatabase& db, const WorkingPeriod& month);
std::shared_ptr<reporting::MemoryTable> workplaceTotals(const QSqlDatabase& db, const WorkingPeriod& month);
std::shared_ptr<reporting::MemoryTable> sgkSummary(const QSqlDatabase& db, const WorkingPeriod& month,
                                                   const payroll::BordroRestriction& restriction);

// Whether the open company works in manufacturing (`firmalar`.`imalat` of the company file).
bool companyManufacturing(const QSqlDatabase& companyDb);

} // namespace velmora::payroll_reports
