#pragma once
#include "common/service_period.h"

#include <QDate>
#include <QString>

namespace velmora::documents {

// The values of the card's group "Kıdem Tazminatı Ayarları", read as numbers (empty is 0).
struct SeveranceSettings {
    double bonusAmount = 0;  // IkramiyeTutarEdit: one bonus payment
    double bonusCount = 0;   // IkramiyeAdetiEdit: bonus payments a year
    double mealAmount = 0;   // YemekBedeliEdit: a day, or a month without a day count
    double mealDays = 0;     // YemekGunEdit
    QString otherName = QStringLiteral("Diğer İlave"); // DigerIlaveAdiEdit: the other extra's label
    double otherAmount = 0;  // DigerIlaveEdit: a day, or a month without a day count
    double otherDays = 0;    // DigerIlaveGunEdit
    double missingDays = 0;  // EksikGunleriEdit: days not worked during the service
    QString missingDaysText = QStringLiteral("0"); // EksikGunleriEdit as typed, printed as it stands
};

// What the severance of one person is computed from.
struct SeveranceInput {
    QDate entry;            // giris_tarihi
    QDate end;              // cikis_tarihi, else the document date
    double gross = 0;       // aldigi_ucret_brut
    double cardBonusCount = 0; // aldigi_ikramiye_say
    QString exemption;      // bosnot3: "D" frees the stamp tax
    SeveranceSettings settings;
};

enum class SeveranceStatus {
    Computed,
    NoEntryDate,  // no start of service
    UnderOneYear, // the service has not reached its first anniversary
};

struct SeveranceResult {
    SeveranceStatus status = SeveranceStatus::NoEntryDate;
    int missingDays = 0;    // the settings' missing days as a whole number
    QDate start;            // the entry day moved on by the missing days
    ServicePeriod service;  // start through end: full years, days after them, every day
    double bonusAmount = 0; // the bonus payment used (the gross when the card's count stands in)
    double bonusCount = 0;  // the bonus payments a year used
    int mealDays = 0, otherDays = 0;
    double bonusShare = 0;  // the bonuses' monthly share
    double meal = 0;        // the monthly meal allowance
    double other = 0;       // the monthly other extra
    double earnings = 0;    // gross + the three above
    double basis = 0;       // earnings, at most the ceiling
    double amount = 0;      // the severance pay
    double stampTax = 0;
    double net = 0;
};

// The start and the service only, and whether a severance is due: the refusal comes before
// the end month's rates are looked up.
SeveranceResult severanceService(const SeveranceInput& in);

// Severance pay: 30 days' wage (the monthly basis, capped at the ceiling of the end month)
// for every full year of service and the remaining days pro rata, full years counted by
// anniversaries, so equal services pay the same whatever leap days they hold. Stamp tax at
// `stampPerMille` (none for exemption "D").
SeveranceResult computeSeverance(const SeveranceInput& in, double ceiling, double stampPerMille);

// The refusal for a service under one year.
inline const QString kSeveranceUnderOneYear =
    QStringLiteral("Kıdem Tazminatı hesaplanacak kişinin bir yılını doldurmuş olması gerekir!");

} // namespace velmora::documents
