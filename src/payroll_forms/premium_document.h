#pragma once
#include "common/row_store.h"
#include "common/working_period.h"
#include "payroll/bordro_restriction.h"
#include "rates/rate_rules.h"

#include <QSqlDatabase>
#include <QString>
#include <array>
#include <optional>

namespace velmora::payroll_forms {

// The premium rates the monthly premium and service document prints, percent, from the
// month's `vergi` row: work-accident rates by hazard class and the employee and employer
// shares of each insurance branch.
struct PremiumRates {
    std::array<double, 12> ssktehlike{};
    double sskiskazaisv = 0;
    double sskanaisci = 0, sskanaisv = 0;
    double sskhastaisci = 0, sskhastaisv = 0;
    double sskyasliisci = 0, sskyasliisv = 0;
    double issiziscipr = 0, issizisverenpr = 0;
    double sgdpisci = 0, sgdpisveren = 0;
};
PremiumRates premiumRatesFromRow(const rates::RatesRow& row);
// The shipped legal rates of a month (none when no shipped period covers it).
std::optional<PremiumRates> statutoryPremiumRates(const WorkingPeriod& month);
// The open company's rates of the month (none when no single row covers it).
std::optional<PremiumRates> companyPremiumRates(const WorkingPeriod& month);

// The hazard class chosen for the document: "E" for the retired staff's support-premium
// document, else a class 1 to 12. Any other text is refused with `hazardClassMessage`.
struct HazardChoice {
    bool retired = false;
    int hazardClass = 0;
};
std::optional<HazardChoice> parseHazardClass(const QString& text);
QString hazardClassMessage(const QString& text);
inline const QString kMsgHazardConsistency = QStringLiteral(
    "Bu raporun tutarlı olabilmesi için, kısıtlamalara ait \n\rveya tamamı için tehlike derecesi aynı olmalıdır.\n\r\n\r"
    "Tehlike derecesi aynı değilse toplam tutarlarla\n\rliste farklı çıkacaktır!");

// Sums of one hazard-class group of the month's rows (the document's totals block).
struct PremiumGroup {
    int hazardClass = 0;
    double sskmatto = 0, izintut = 0, ucizinucrettop = 0, ssktop = 0;
    int sayitop = 0, sskgunto = 0, isciktop = 0, ucizinguntop = 0, uciziniscisay = 0, ucretsizguntop = 0, ucretsizsayi = 0;
};

// A line of the totals block: base, rate and premium, or a cleared line.
struct PremiumLine {
    bool filled = false;
    double base = 0, rate = 0, premium = 0; // the premium unrounded, as the form computes it
};

// The monthly premium and service document (Ek-3 and Ek-9) of the month's rows of one kind
// (retired or not) under the workplace and department restrictions.
struct PremiumDocument {
    HazardChoice hazard;
    std::vector<Row> rows;      // the list, by person code
    int hires = 0;              // rows hired within the month
    std::vector<PremiumGroup> groups; // by hazard class
    PremiumGroup totals;        // the first group, the one the totals block shows
    double sgkBase = 0, accidentBase = 0;
    // Ek-3 lines.
    PremiumLine accident, maternity, health, disability, support, unemployment, grand;
    // Ek-9 lines (maternity has none there, but its premium is in the grand total).
    PremiumLine shortTerm9, disability9, health9, support9, unemployment9, grand9;
};
PremiumDocument premiumDocument(const QSqlDatabase& db, const WorkingPeriod& month, const payroll::BordroRestriction& restriction,
                                const HazardChoice& hazard, const PremiumRates& rates);

// `giris_tarihiR`: the row's hire date when it falls in the month, else empty.
QVariant hireDateInMonthValue(const Row& row, const WorkingPeriod& month);

} // namespace velmora::payroll_forms
